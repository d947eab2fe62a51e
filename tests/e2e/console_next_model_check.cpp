// A model named at the console's stop question runs as a fresh one: each
// pair of models (the bundled examples and end-to-end case models, each
// with the next of the list) is run in one run of the engine, the second
// named at " Do you want to stop?", and the second's console output and
// files must be those of the second run alone. A file both write must be
// the second's; one only the first writes, as the first alone ended by Y
// leaves it.
#include "engine_under_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Blank lines after each model name: the report pauses and " Press Enter"
// take what they need, the stop question answers the rest with " Answer
// Y or N" and reads on.
constexpr int k_blank_answers = 30;
const std::string k_stop_question = " Do you want to stop?  Y, N or new name";

std::string text_of_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Model {
  std::string label;  // where it comes from
  std::string text;
};

// Models of its own: the bank with the second table of preset numbers
// ('}' in column 3 of its first line), SEEDS, and a series whose VALUT
// asks for comparisons followed by one whose VALUT does not.
const char* const k_own_models[] = {
    "* } the second preset table\n"
    "       SIMULATE\n"
    "       GENERATE  10,4\n"
    "       SEIZE     MACH\n"
    "       ADVANCE   8,3\n"
    "       RELEASE   MACH\n"
    "       TERMINATE 1\n"
    "       START     50\n"
    "       END\n",
    "       SIMULATE\n"
    "       GENERATE  10,4\n"
    "       SEIZE     MACH\n"
    "       ADVANCE   8,3\n"
    "       RELEASE   MACH\n"
    "       TERMINATE 1\n"
    "       SEEDS     7,11\n"
    "       START     50\n"
    "       END\n",
    "       SIMULATE  2\n"
    "       GENERATE  10,4\n"
    "       LET       X$W=C1\n"
    "       HELP      VALUT,X$W,,,1\n"
    "       TERMINATE 1\n"
    "       START     3\n"
    "       END\n",
    "       SIMULATE  2\n"
    "       GENERATE  10,4\n"
    "       LET       X$W=C1\n"
    "       HELP      VALUT,X$W\n"
    "       TERMINATE 1\n"
    "       START     3\n"
    "       END\n",
};

// The examples, the models above and models of end-to-end cases whose
// folder holds only the model (and the front end's command file):
// series, VALUT statistics, RESET, storages, queues, tables and QTABLEs,
// PRINT, WAITIF, SPLIT and ASSEMBLE, pre-emption, functions, TRACE,
// GRAPH and matrices.
std::vector<Model> sample_models() {
  std::vector<Model> models;
  const auto example = [&models](const char* name) {
    models.push_back({std::string("examples/") + name, text_of_file(fs::path(EXAMPLES_DIR) / name)});
  };
  // The bank on either side of its copy that takes the other preset table.
  example("bank.txt");
  for (const char* text : k_own_models) models.push_back({"own model " + std::to_string(models.size()), text});
  for (const char* name : {"bank.txt", "tellers.txt", "repair.txt", "inventory.txt", "twostage.txt", "histogram.txt"}) example(name);
  for (const char* c : {"valut_plain_series_comparison", "valut_plain_series_statistics",
                        "print_and_savevalue_section_round_a_tie_alike", "preempt_holder_resumes_first",
                        "waitif_released_by_reset", "assemble_family_freed_whatever_the_order",
                        "flow_split_serials_and_assemble", "function_named_points", "report_storage_rows",
                        "table_value_far_beyond_classes_overflows", "print_table_front_end",
                        "run_simulate_series_each_run_its_own_seeds", "trace_front_end_lines",
                        "graph_identical_statements_share_a_file", "matrix_integer_first_row"}) {
    const fs::path dir = fs::path(E2E_CASES_DIR) / c / "files";
    EXPECT_TRUE(fs::exists(dir)) << c;
    if (!fs::exists(dir)) continue;
    for (const auto& f : fs::directory_iterator(dir)) {
      if (f.path().filename() != "zwxyq.jav") models.push_back({std::string("case ") + c, text_of_file(f.path())});
    }
  }
  // Last, as an experiment ends the engine: named at the stop question it
  // runs as its experiment.
  example("experiment.txt");
  return models;
}

// Each model with the next of the sample, and a series whose run ends in
// a run-time error followed by an experiment whose EXPERI statement is
// refused (the refusal shows its statement).
std::vector<std::pair<Model, Model>> sample_pairs() {
  const auto models = sample_models();
  std::vector<std::pair<Model, Model>> pairs;
  for (std::size_t i = 0; i + 1 < models.size(); ++i) pairs.emplace_back(models[i], models[i + 1]);
  const auto case_model = [](const char* c) {
    return Model{std::string("case ") + c, text_of_file(fs::path(E2E_CASES_DIR) / c / "files" / "M.TXT")};
  };
  pairs.emplace_back(case_model("exp_file_apart_from_err_series"), case_model("experi_alternatives_low_equals_high"));
  return pairs;
}

// Runs the console with `input` in a fresh folder holding `files`; the
// console output.
std::string run_console(const fs::path& dir, const std::map<std::string, std::string>& files, const std::string& input) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& [name, text] : files) std::ofstream(dir / name, std::ios::binary) << text;
  std::ofstream(dir / "console.in") << input;
  const std::string cmd = "cd '" + dir.string() + "' && timeout 30 '" + e2e::engine_binary() +
                          "' <console.in >console.out 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << dir;
  return text_of_file(dir / "console.out");
}

std::string answers_for(const std::string& name) { return name + "\n" + std::string(k_blank_answers, '\n'); }

// The files a run wrote: every file of its folder but the models and the
// console's.
std::map<std::string, std::string> written_files(const fs::path& dir, const std::set<std::string>& given) {
  std::map<std::string, std::string> files;
  for (const auto& f : fs::recursive_directory_iterator(dir)) {
    if (!f.is_regular_file()) continue;
    const std::string rel = fs::relative(f.path(), dir).string();
    if (given.count(rel) == 0 && rel != "console.in" && rel != "console.out") files[rel] = text_of_file(f.path());
  }
  return files;
}

// The console output of a model alone, from after the name prompt.
std::string after_prompt(const std::string& out) {
  const std::string prompt = " At least 4 characters\n";
  const auto at = out.find(prompt);
  return at == std::string::npos ? std::string() : out.substr(at + prompt.size());
}

// The console output of the model named at the first stop question.
std::string after_first_stop(const std::string& out) {
  auto at = out.find(k_stop_question + "\n");
  if (at == std::string::npos) return {};
  at += k_stop_question.size() + 1;
  const std::string again = " Answer Y or N\n";
  while (out.compare(at, again.size(), again) == 0) at += again.size();
  return out.substr(at);
}

TEST(ConsoleNextModel, RunsAsTheModelAloneWhateverRanBefore) {
  const auto pairs = sample_pairs();
  ASSERT_GE(pairs.size(), 20u);
  const fs::path root = e2e::scratch_root() / "console_next_model";
  for (const auto& [first, next] : pairs) {
    ASSERT_FALSE(first.text.empty() || next.text.empty()) << first.label << " " << next.label;
    SCOPED_TRACE(first.label + " then " + next.label);
    const std::map<std::string, std::string> one{{"ONE.TXT", first.text}}, two{{"TWO.TXT", next.text}};
    // The first alone is ended by Y at the stop question, as the second's
    // name ends it in the pair.
    const std::string first_out = run_console(root / "one", one, answers_for("ONE.TXT") + "Y\n");
    ASSERT_NE(first_out.find(k_stop_question), std::string::npos) << "the first model must reach the stop question";
    const std::string alone = after_prompt(run_console(root / "two", two, answers_for("TWO.TXT")));
    ASSERT_FALSE(alone.empty()) << "the second model alone writes to the console";

    std::map<std::string, std::string> both = one;
    both.insert(two.begin(), two.end());
    const std::string pair_out = run_console(root / "pair", both, answers_for("ONE.TXT") + answers_for("TWO.TXT"));
    EXPECT_EQ(after_first_stop(pair_out), alone) << "console output of the second model";

    std::map<std::string, std::string> want = written_files(root / "one", {"ONE.TXT"});
    for (const auto& [name, text] : written_files(root / "two", {"TWO.TXT"})) want[name] = text;
    const auto got = written_files(root / "pair", {"ONE.TXT", "TWO.TXT"});
    for (const auto& [name, text] : want) {
      const auto g = got.find(name);
      ASSERT_NE(g, got.end()) << name << " missing";
      EXPECT_EQ(g->second, text) << name;
    }
    for (const auto& [name, text] : got) EXPECT_EQ(want.count(name), 1u) << name << " written by neither alone";
  }
}

}  // namespace
