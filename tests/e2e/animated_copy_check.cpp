// Automatic animation against every model that runs. Each model of the
// end-to-end cases (the model their zwxyq.jav or console input names, with
// the case's other files beside it), of examples/ and of docs/ (the
// ```model blocks), and a seeded set of generated models, is run under the
// front end twice: plainly, and with the marker zwxyqani (with zwxyqdeb too
// where the case has it, and for some generated models). A model whose
// plain run ends with status 0 and no ERR file must animate: the animated
// copy translates and runs (status 0, no ERR file, an ATF file that holds
// no "Due to error, no ATF file produced" and ends with END), and its
// trace creates each object before it places, colours or destroys it,
// never creates a number that is alive, and destroys each object once;
// the classes it creates and the places it puts objects on are defined in
// the layout file.
//
// Refusals: a model the animation refuses by the rules of the README is
// passed over, but only with the refusal's own message and only when the
// model shows what the message is about (an ANIM statement, a WAITIF, ...),
// so an engine that refuses everything fails here.
//
// The copy's delay: the copy holds transactions X$DUM = 5 time units at
// most blocks, which overflows the transaction pool of some models that
// run plainly (" Unspecified error nr    1"), and puts apart two QTABLE
// queues entered at one clock (" Illegal nesting of queues using
// QTABLEs..."). As the README and the
// animation guide say, such a model animates with a LET X$DUM line before
// its first GENERATE: the check then runs it again with LET X$DUM=0 added
// there (0 keeps the model's own times) and holds that run to the same
// rules.
//
// More generated models: KELVO_ANIM_MODELS=n runs n of them (default 120,
// 30 with the sanitized engine, which also takes every fourth model only),
// KELVO_ANIM_SEED=s starts their seeds at s (default 1); the seeds are
// printed with each fault, so a failing model is made again by its seed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine_under_test.h"

namespace fs = std::filesystem;

namespace {

using e2e::lines_of_file;

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string text_of_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// The operation word of a statement line (upper case), empty for a
// comment, a data line or a blank line.
std::string operation_of(const std::string& line) {
  if (line.empty() || line[0] == '*' || line[0] == '!') return "";
  const auto w = words(line.substr(0, line.find('!')));
  if (w.empty()) return "";
  const bool labelled = line[0] != ' ' && line[0] != '\t';
  return labelled ? (w.size() > 1 ? upper(w[1]) : "") : upper(w[0]);
}

bool has_operation(const std::string& model, const std::string& word) {
  std::istringstream in(model);
  for (std::string l; std::getline(in, l);) {
    if (operation_of(l).rfind(word, 0) == 0) return true;
  }
  return false;
}

int count_operation(const std::string& model, const std::string& word) {
  std::istringstream in(model);
  int n = 0;
  for (std::string l; std::getline(in, l);) n += operation_of(l) == word;
  return n;
}

// The model with `line` inserted in front of its first GENERATE.
std::string with_line_before_first_generate(const std::string& model, const std::string& line) {
  std::istringstream in(model);
  std::string out;
  bool done = false;
  for (std::string l; std::getline(in, l);) {
    if (!done && operation_of(l) == "GENERATE") out += line + "\n", done = true;
    out += l + "\n";
  }
  return out;
}

// ---- Running a model ----

struct Model {
  std::string where;  // the case, example or guide line it comes from
  std::string name;   // its file name
  std::string text;
  fs::path files;      // a case's files/ folder (copied beside the model), or empty
  int limit = 5;       // the run-time limit of zwxyq.jav, in seconds
  bool debug = false;  // zwxyqdeb as well under automatic animation
};

const std::set<std::string> k_markers = {"zwxyqani", "zwxyqdeb", "newparse.zwx", "zwxyq", "zwxyq.jav"};
// Files the animation writes: a case's own (an old one, or a folder in the
// way) is not copied.
const std::set<std::string> k_written = {".ERR", ".ATF", ".ANI", ".LAY"};

// Every file below `dir` whose name ends with ".EXT" in any case.
std::vector<fs::path> files_with_extension(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string n = upper(e.path().filename().string());
    if (e.is_regular_file() && n.size() > ext.size() && n.substr(n.size() - ext.size() - 1) == "." + ext) {
      out.push_back(e.path());
    }
  }
  return out;
}

// Runs the model under the front end in a fresh folder `dir`, with the
// markers given; the exit status, or -1 when the engine did not end.
int run(const fs::path& dir, const Model& m, const std::string& text, const std::vector<std::string>& markers) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  if (!m.files.empty()) {
    for (const auto& e : fs::directory_iterator(m.files)) {
      const std::string n = e.path().filename().string();
      if (k_markers.count(n) != 0) continue;
      const std::string u = upper(n);
      if (u.size() > 4 && k_written.count(u.substr(u.size() - 4)) != 0) continue;
      fs::copy(e.path(), dir / n, fs::copy_options::recursive);
    }
  }
  std::ofstream(dir / m.name) << text;
  char limit[16];
  std::snprintf(limit, sizeof limit, "%7d", m.limit);
  std::ofstream(dir / "zwxyq.jav") << m.name << "\n" << limit << "\n";
  for (const auto& k : markers) std::ofstream(dir / k).flush();
  const std::string cmd = "cd '" + dir.string() + "' && '" + e2e::engine_binary() + "' </dev/null >stdout 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ---- The trace ----

// The names the layout file defines after `what` ("Path", "Class").
std::set<std::string> defined(const std::vector<std::string>& layout, const std::string& what) {
  std::set<std::string> names;
  for (const auto& line : layout) {
    const auto w = words(line);
    if (w.size() >= 3 && w[0] == "Define" && w[1] == what) names.insert(w[2]);
  }
  return names;
}

// The faults of a trace: a number placed, coloured or destroyed while no
// object of it lives, a number created while one lives, a number too wide
// for its field, a class or place that the layout does not define.
std::vector<std::string> trace_faults(const std::vector<std::string>& atf, const std::vector<std::string>& layout) {
  const std::set<std::string> paths = defined(layout, "Path"), classes = defined(layout, "Class");
  std::vector<std::string> faults;
  std::set<std::string> live;
  std::string time = "0";
  auto fault = [&](const std::string& what) {
    if (faults.size() < 3) faults.push_back(what + " at time " + time);
  };
  for (const auto& line : atf) {
    const auto w = words(line);
    if (w.empty()) continue;
    std::string object;
    if (w[0] == "TIME" && w.size() == 2) {
      time = w[1];
      continue;
    }
    if (w[0] == "CREATE") {
      object = w.back();
      if (w.size() == 3 && classes.count(w[1]) == 0)
        fault("CREATE of class " + w[1] + ", which the layout does not define");
      if (object.find('*') != std::string::npos) fault("CREATE of a number too wide: " + line);
      if (!live.insert(object).second) fault("CREATE of " + object + ", which lives");
      continue;
    }
    if ((w[0] == "PLACE" || w[0] == "MOVE" || w[0] == "DESTROY") && w.size() >= 2) object = w[1];
    if (w[0] == "SET" && w.size() >= 3 && (w[2] == "COLOR" || w[2] == "CLASS" || w[2] == "SPEED")) object = w[1];
    if (object.empty()) continue;
    if (w[0] == "PLACE" && w.size() == 4 && w[2] == "ON" && paths.count(w[3]) == 0) {
      fault("PLACE on " + w[3] + ", which the layout does not define");
    }
    if (live.count(object) == 0) fault(w[0] + " of " + object + ", which does not live");
    if (w[0] == "DESTROY") live.erase(object);
  }
  return faults;
}

// The refusals the README lists, each with what the model must show for
// it. A refusal of the parse pass (STORAGE, ANIM) is written to the ERR
// file today, the others to the ATF file: the message is looked for in
// both.
struct Refusal {
  const char* message;
  std::function<bool(const std::string& model)> shown;
};

const Refusal k_refusals[] = {
    {" WAITIF with C in model stops animation", [](const std::string& m) { return has_operation(m, "WAITIF"); }},
    {" Address function in model stops animation", [](const std::string& m) { return has_operation(m, "FUNCTION"); }},
    {" Address function not allowed in automatic animation",
     [](const std::string& m) { return has_operation(m, "FUNCTION"); }},
    {" INPUT not allowed at automatic animation",
     [](const std::string& m) { return m.find("INPUT") != std::string::npos; }},
    {" Program has too many statements",
     [](const std::string& m) { return std::count(m.begin(), m.end(), '\n') > 99; }},
    {" Too many GENERATE blocks for automatic animation",
     [](const std::string& m) { return count_operation(m, "GENERATE") > 9; }},
    {" Automatic animation not allowed with ANIM", [](const std::string& m) { return has_operation(m, "ANIM"); }},
    {" STORAGE obsolete. Use CAPACITY", [](const std::string& m) { return has_operation(m, "STOR"); }},
    {" No free parameter for automatic animation",
     [](const std::string& m) { return m.find('P') != std::string::npos; }},
    {" Too many blocks and branches for animation",
     [](const std::string& m) { return std::count(m.begin(), m.end(), '\n') > 40; }},
};

// The first message line of a failed animated run: the line after the
// ATF file's "Due to error" header, or the first line of an ERR file.
std::string failure_message(const fs::path& dir) {
  if (!fs::exists(dir)) return "";
  for (const auto& p : files_with_extension(dir, "ATF")) {
    const auto l = lines_of_file(p);
    if (!l.empty() && l[0].rfind("Due to error", 0) == 0) {
      for (std::size_t i = 1; i < l.size(); ++i) {
        if (l[i].find_first_not_of(' ') != std::string::npos) return l[i];
      }
    }
  }
  for (const auto& p : files_with_extension(dir, "ERR")) {
    const auto l = lines_of_file(p);
    if (!l.empty()) return l[0];
  }
  return "";
}

bool is_refusal(const std::string& message, const std::string& model) {
  const std::string m = message.substr(0, message.find_last_not_of(' ') + 1);
  for (const auto& r : k_refusals) {
    if (m == r.message) return r.shown(model);
  }
  return false;
}

enum class Outcome { not_run_plainly, refused, animated, faulty };

struct Result {
  Outcome outcome = Outcome::faulty;
  std::string fault;
};

// What the animated run in `dir` did wrong, or empty.
std::string animated_run_fault(const fs::path& dir, int status) {
  if (status != 0) return "exit status " + std::to_string(status);
  const auto errs = files_with_extension(dir, "ERR");
  if (!errs.empty()) return "ERR file: " + failure_message(dir);
  const auto atfs = files_with_extension(dir, "ATF");
  if (atfs.size() != 1) return std::to_string(atfs.size()) + " ATF files";
  const auto atf = lines_of_file(atfs[0]);
  if (!atf.empty() && atf[0].rfind("Due to error", 0) == 0) return "ATF: " + failure_message(dir);
  if (atf.empty() || atf.back() != " END") return "the ATF file does not end with END";
  std::string faults;
  const auto lays = files_with_extension(dir, "LAY");
  if (lays.size() != 1) return std::to_string(lays.size()) + " LAY files";
  for (const auto& f : trace_faults(atf, lines_of_file(lays[0]))) faults += (faults.empty() ? "" : "; ") + f;
  return faults;
}

const std::string k_overflow = " Unspecified error nr    1";
// The delay also puts apart the entries into two QTABLE queues that the
// model makes at one clock.
const std::string k_split_qtable_entry = " Illegal nesting of queues using QTABLEs";

Result check_model(const fs::path& dir, const Model& m) {
  Result r;
  const int plain = run(dir / "plain", m, m.text, {});
  if (plain != 0 || !files_with_extension(dir / "plain", "ERR").empty()) {
    r.outcome = Outcome::not_run_plainly;
    r.fault = "the plain run: status " + std::to_string(plain) + ", " + failure_message(dir / "plain");
    return r;
  }
  std::vector<std::string> markers = {"zwxyqani"};
  if (m.debug) markers.push_back("zwxyqdeb");
  int status = run(dir / "animated", m, m.text, markers);
  std::string message = failure_message(dir / "animated");
  if (is_refusal(message, m.text)) {
    r.outcome = Outcome::refused;
    return r;
  }
  if (message.rfind(k_overflow, 0) == 0 || message.rfind(k_split_qtable_entry, 0) == 0) {
    status = run(dir / "animated", m, with_line_before_first_generate(m.text, "       LET       X$DUM=0"), markers);
  }
  r.fault = animated_run_fault(dir / "animated", status);
  r.outcome = r.fault.empty() ? Outcome::animated : Outcome::faulty;
  return r;
}

// ---- The models at hand ----

std::vector<Model> case_models() {
  std::vector<Model> out;
  std::vector<fs::path> dirs;
  for (const auto& e : fs::directory_iterator(E2E_CASES_DIR)) dirs.push_back(e.path());
  std::sort(dirs.begin(), dirs.end());
  for (const auto& d : dirs) {
    const fs::path files = d / "files";
    if (!fs::is_directory(files)) continue;
    Model m;
    m.where = "case " + d.filename().string();
    m.files = files;
    if (fs::is_regular_file(files / "zwxyq.jav")) {
      const auto l = lines_of_file(files / "zwxyq.jav");
      if (!l.empty()) m.name = words(l[0]).empty() ? "" : words(l[0])[0];
      // The case's own limit, at most 5 seconds (one that is not
      // positive is what its case is about: 5 then).
      const int limit = l.size() > 1 ? std::atoi(l[1].substr(0, 7).c_str()) : 0;
      if (limit > 0) m.limit = std::min(limit, 5);
    } else if (fs::is_regular_file(d / "stdin")) {
      const auto l = lines_of_file(d / "stdin");
      if (!l.empty() && !words(l[0]).empty()) m.name = words(l[0])[0];
    }
    // "$" names an experiment read from extern.dat, no model file.
    if (m.name.empty() || m.name == "$" || !fs::is_regular_file(files / m.name)) continue;
    m.text = text_of_file(files / m.name);
    m.debug = fs::exists(files / "zwxyqdeb");
    out.push_back(m);
  }
  return out;
}

std::vector<Model> guide_and_example_models() {
  std::vector<Model> out;
  std::vector<fs::path> examples;
  for (const auto& e : fs::directory_iterator(EXAMPLES_DIR)) {
    if (e.path().extension() == ".txt") examples.push_back(e.path());
  }
  std::sort(examples.begin(), examples.end());
  for (const auto& p : examples) {
    out.push_back({"example " + p.filename().string(), p.filename().string(), text_of_file(p), {}, 5, false});
  }
  std::vector<fs::path> docs;
  for (const auto& e : fs::directory_iterator(DOCS_DIR)) {
    if (e.path().extension() == ".md") docs.push_back(e.path());
  }
  std::sort(docs.begin(), docs.end());
  for (const auto& p : docs) {
    const auto lines = lines_of_file(p);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].rfind("```model ", 0) != 0) continue;
      const auto head = words(lines[i].substr(3));
      Model m{"docs " + p.filename().string() + " " + head.at(1),
              fs::path(head.at(1)).filename().string(),
              "",
              {},
              5,
              false};
      for (++i; i < lines.size() && lines[i] != "```"; ++i) m.text += lines[i] + "\n";
      out.push_back(m);
    }
  }
  return out;
}

#ifdef E2E_SANITIZED_ENGINE
// The sanitized engine needs most of a second to start and end: it runs
// every fourth model.
constexpr int k_stride = 4;
#else
constexpr int k_stride = 1;
#endif

struct Tally {
  int not_run_plainly = 0, refused = 0, animated = 0;
  std::vector<std::string> faults;
};

Tally check_models(const std::vector<Model>& models, const std::string& folder) {
  Tally t;
  int n = 0;
  for (const auto& m : models) {
    if (n++ % k_stride != 0) continue;
    const fs::path dir = e2e::scratch_root() / "animated_copy" / folder / std::to_string(n);
    const Result r = check_model(dir, m);
    switch (r.outcome) {
      case Outcome::not_run_plainly:
        ++t.not_run_plainly;
        break;
      case Outcome::refused:
        ++t.refused;
        break;
      case Outcome::animated:
        ++t.animated;
        break;
      case Outcome::faulty:
        t.faults.push_back(m.where + " (" + dir.string() + "): " + r.fault);
        break;
    }
  }
  return t;
}

void report(const Tally& t) {
  for (const auto& f : t.faults) ADD_FAILURE() << f;
  std::printf("animated %d, refused %d, not run plainly %d, faulty %zu\n", t.animated, t.refused,
              t.not_run_plainly, t.faults.size());
}

TEST(AnimatedCopy, EveryCaseModelThatRunsAnimates) {
  const Tally t = check_models(case_models(), "cases");
  report(t);
  // Most of the cases' models run plainly and animate.
  EXPECT_GE(t.animated, 110 / k_stride);
}

TEST(AnimatedCopy, EveryExampleAndGuideModelThatRunsAnimates) {
  const Tally t = check_models(guide_and_example_models(), "guide");
  report(t);
  EXPECT_GE(t.animated, 40 / k_stride);
}

// ---- Generated models ----

// A small generator of its own, so that a seed gives the same model on
// every platform.
struct Rng {
  std::uint32_t state;
  int below(int n) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
  }
  bool chance(int percent) { return below(100) < percent; }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(below(static_cast<int>(v.size())))];
  }
};

struct Statement {
  std::string label, word, operands, comment;
  std::string target;  // a branch's address, filled once the labels are known
};

// A model that runs plainly and that the animation does not refuse: up to
// seven GENERATE segments of units (a delay, a facility or storage held
// and given back, a queue, a pre-emption, an ADVANCE with an address for
// a pre-empted holder, assignments to savevalues and parameters, a table,
// IFs, GOTOs and a SPLIT forward to a later label, in the same or a later
// segment, a SPLIT to an ASSEMBLE, WAITIF, PRINT, GRAPH, MATRIX, TRACE),
// labels (some of them names the copy also makes), located blocks, and a
// segment that ends the run at time 400.
std::string generated_model(std::uint32_t seed, bool& debug) {
  Rng r{seed * 2654435761u + 12345u};
  debug = r.chance(25);
  // Up to seven segments and the timer's, within 99 blocks, the 150
  // special statements of the copy and the 12 parameters of a transaction
  // (the copy's objects, the model's parameters and up to three words the
  // translator keeps for TRACE, ASSEMBLE and PREEMPT with SPLIT).
  const int segments = r.chance(70) ? 1 + r.below(4) : 5 + r.below(3);
  // Parameters as Pj (leaving the copy P4 to P9 for its objects), else as
  // P$name.
  const bool numbered = segments <= 5 && r.chance(40);
  const std::vector<std::string> params = numbered        ? std::vector<std::string>{"P1", "P2", "P3"}
                                          : segments <= 4 ? std::vector<std::string>{"P$COST", "P$KIND", "P$SEG1"}
                                                          : std::vector<std::string>{"P$SEG1"};
  std::vector<Statement> st;
  // Statements a branch may lead to, with their segment; the statements
  // whose address is open, with the one it must be (an ASSEMBLE right
  // behind a SPLIT) and whether it must lie in the same segment.
  std::vector<std::pair<std::size_t, int>> unit_starts;
  struct Branch {
    std::size_t at, target;
    bool same_segment;
  };
  std::vector<Branch> branches;
  constexpr std::size_t open = ~std::size_t{0};
  // Half the models trace.
  const bool traced = r.chance(50);
  auto add = [&](const std::string& word, const std::string& operands) {
    st.push_back({"", word, operands, "", ""});
    return st.size() - 1;
  };
  for (int seg = 0; seg < segments; ++seg) {
    add("GENERATE", std::to_string(3 + r.below(12)) + "," + std::to_string(r.below(3)) + ",," +
                        std::to_string(3 + r.below(12)) + (r.chance(20) ? "," + std::to_string(r.below(5)) : ""));
    const int units = 2 + r.below(6);
    for (int u = 0; u < units && st.size() < 60; ++u) {
      unit_starts.push_back({st.size(), seg});
      const std::string fac = r.chance(50) ? "MACH" : "DRILL";
      switch (r.below(16)) {
        case 0: {
          const std::vector<std::string> times = {std::to_string(1 + r.below(9)) + "," + std::to_string(r.below(2)),
                                                  "3*FN$EXPO", "FN$SRV", "V$TWICE", "X$SERV"};
          add("ADVANCE", r.pick(times));
          break;
        }
        case 1:
          add("SEIZE", fac), add("ADVANCE", std::to_string(1 + r.below(4))), add("RELEASE", fac);
          break;
        case 2:
          add("ARRIVE", "LINE"), add("SEIZE", "BENCH"), add("DEPART", "LINE");
          add("ADVANCE", "2"), add("RELEASE", "BENCH");
          break;
        case 3: {
          const std::string n = r.chance(50) ? "" : ",2";
          add("ENTER", "PUMP" + n), add("ADVANCE", std::to_string(1 + r.below(5))), add("LEAVE", "PUMP" + n);
          break;
        }
        case 4:
          // A holder sent to an address, in its own segment or another.
          if (r.chance(50)) {
            const std::string own = "OWN" + std::to_string(seg + 1);
            add("SEIZE", own), branches.push_back({add("ADVANCE", "20,0,"), open, r.chance(50)}), add("RELEASE", own);
            if (r.chance(50)) {
              add("PREEMPT", own), add("ADVANCE", "1"), add("RETURN", own);
            } else {
              branches.push_back({add("PREEMPT", own + ",,"), open, false}), add("ADVANCE", "1"), add("RETURN", own);
            }
            break;
          }
          add("PREEMPT", fac), add("ADVANCE", "1"), add("RETURN", fac);
          break;
        case 5:
          add("LET", r.pick(params) + "=" + std::to_string(r.below(5)) + "+C1/100");
          break;
        case 6:
          add(r.chance(50) ? "LET+" : "LET-", "X$CNT,1");
          break;
        case 7:
          add("TABULATE", "TSV");
          break;
        case 8: {
          const std::vector<std::string> tests = {"X$CNT>2", r.pick(params) + "=2", "PUMP=E", "X$BIG>3", "C1>50"};
          branches.push_back({add("IF", r.pick(tests) + ","), open, false});
          break;
        }
        case 9:
          // Long operand fields: the copy writes them compactly.
          if (r.chance(50))
            add("LET", "X$BIG=X$CNT*2");
          else if (r.chance(50))
            add("LET", "X$BIG=X$CNT*2+X$CNT*3+X$CNT*4+X$CNT*5+X$CNT*6+X$CNT*7");
          else
            branches.push_back({add("IF", "X$CNT+X$BIG*2+X$CNT*3+X$BIG*4+X$CNT*5>X$BIG*1000,"), open, false});
          break;
        case 10:
          branches.push_back({add("GOTO", r.chance(50) ? "" : ",.4"), open, false});
          break;
        case 11:
          if (r.chance(15)) {
            // The parent ends; its copy goes on at the labelled ADVANCE
            // behind the TERMINATE, which only the label leads to.
            const std::size_t b = add("SPLIT", "1,");
            add("TERMINATE", "");
            branches.push_back({b, add("ADVANCE", "2"), false});
          } else if (r.chance(40)) {
            // Parent and copies meet at an ASSEMBLE right behind the SPLIT.
            const bool two = r.chance(30);
            const std::size_t b = add("SPLIT", std::string(two ? "2" : "1") + (numbered ? ",,P3" : ","));
            branches.push_back({b, add("ASSEMBLE", two ? "3" : "2"), false});
          } else {
            branches.push_back({add("SPLIT", r.chance(30) ? "2," : "1,"), open, false});
          }
          break;
        case 12:
          add("WAITIF", r.chance(50) ? "X$CNT<-100" : "C1<3");
          break;
        case 13:
          add("PRINT", r.chance(50) ? "X$CNT" : "'passed'");
          break;
        case 14:
          add(r.chance(50) ? "GRAPH" : "MATRIX", r.chance(50) ? "1,X$CNT" : "1,2,C1");
          break;
        default:
          if (r.chance(50)) {
            if (r.chance(50))
              add("QUEUE", "LINE");
            else
              add("PRIORITY", "2");
          }
          else if (traced)
            add("TRACE", r.chance(50) ? "ON" : "OFF");
          else
            add("ADVANCE", "2");
          break;
      }
    }
    unit_starts.push_back({st.size(), seg});
    add("TERMINATE", "");
  }
  add("GENERATE", "400,0,400,1");
  unit_starts.push_back({st.size(), segments});
  add("TERMINATE", "1");
  // MATRIX with two operands is a GRAPH's form: GRAPH 1,2,C1 plots two.
  for (auto& s : st) {
    if (s.word == "MATRIX" && s.operands == "1,X$CNT") s.operands = "1,1,X$CNT";
  }
  // Each branch leads to the start of a later unit, or a SPLIT to an
  // ASSEMBLE of the family put in front of one.
  const std::vector<std::string> own_names = {"GOT1", "FIG1", "FIG2", "BLOT3", "EXIT", "EXTRA", "HOT1", "GAB"};
  int next_label = 0;
  auto label_of = [&](std::size_t i) {
    if (st[i].label.empty()) {
      const std::string n = own_names[static_cast<std::size_t>(r.below(static_cast<int>(own_names.size())))];
      bool used = false;
      for (const auto& s : st) used = used || s.label == n;
      st[i].label = !used && r.chance(30) ? n : "L" + std::to_string(++next_label) + "X";
    }
    return st[i].label;
  };
  for (std::size_t k = branches.size(); k-- > 0;) {
    const Branch& br = branches[k];
    const std::size_t b = br.at;
    int segment = 0;
    for (const auto& u : unit_starts) segment = u.first <= b ? u.second : segment;
    std::vector<std::size_t> later;
    for (const auto& u : unit_starts) {
      if (u.first > b && (!br.same_segment || u.second == segment)) later.push_back(u.first);
    }
    const std::size_t t =
        br.target != open ? br.target : later[static_cast<std::size_t>(r.below(static_cast<int>(later.size())))];
    const std::string label = label_of(t);
    std::string& ops = st[b].operands;
    if (st[b].word == "GOTO")
      ops = label + ops;
    else if (st[b].word == "SPLIT")
      ops.insert(2, label);
    else
      ops += label;
  }
  // Labels on other blocks, and located blocks.
  for (std::size_t i = 0; i < st.size(); ++i) {
    if (r.chance(10)) label_of(i);
    if (i > 0 && st[i].word != "GENERATE" && st[i - 1].word != "GENERATE" && st[i].operands.size() < 30 &&
        r.chance(8)) {
      st[i].comment = std::string("!(Loc: +") + (r.chance(50) ? "1" : "2") + "," +
                      r.pick(std::vector<std::string>{"-1", "+1", "+2"}) + ")";
    }
  }
  std::string m = "       SIMULATE\n";
  // An experiment (the copy runs its low value), or a plain start value.
  const bool experiment = r.chance(15);
  m += experiment ? "       EXPERI    X$SERV,X$CNT,2,1,3,1\n" : "       LET       X$SERV=2\n";
  if (traced && r.chance(50)) m += "       TRACE     ON\n";
  m += "SRV    FUNCTION  RN1,D3\n0.2,1/0.7,2/1.0,4\n";
  m += "TWICE  VALUEOF   2*X$SERV+1\n";
  if (!experiment) m += r.chance(50) ? "       LET       X$CNT=1\n" : "       LET       X$CNT=0\n";
  m += "       LET       X$BIG=0\n";
  m += "TSV    TABLE     X$CNT,0,1,5\n";
  m += "PUMP   CAPACITY  3\n";
  // Comment lines, comments behind statements, words in lower case, a
  // run before the last one.
  for (const auto& s : st) {
    if (r.chance(5)) m += "* a comment line\n";
    const std::string word = r.chance(10) ? lower(s.word) : s.word;
    char line[100];
    std::snprintf(line, sizeof line, "%-6s %-9s %s", s.label.c_str(), word.c_str(), s.operands.c_str());
    std::string l = line;
    if (!s.comment.empty())
      l += " " + s.comment;
    else if (s.operands.size() < 30 && r.chance(5))
      l += " ! said";
    m += l + "\n";
  }
  if (r.chance(20)) m += "       START     1\n       RESET\n";
  m += "       START     1\n       END\n";
  return m;
}

int env_number(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::atoi(v) : fallback;
}

TEST(AnimatedCopy, GeneratedModelsAnimate) {
  const int count = env_number("KELVO_ANIM_MODELS", 120 / k_stride);
  const int first = env_number("KELVO_ANIM_SEED", 1);
  Tally t;
  for (int seed = first; seed < first + count; ++seed) {
    Model m;
    m.where = "seed " + std::to_string(seed);
    m.name = "M.TXT";
    m.text = generated_model(static_cast<std::uint32_t>(seed), m.debug);
    const fs::path dir = e2e::scratch_root() / "animated_copy" / "generated" / std::to_string(seed);
    const Result r = check_model(dir, m);
    // The generator makes only models that run and are not refused.
    if (r.outcome == Outcome::animated)
      ++t.animated;
    else
      t.faults.push_back(m.where + " (" + dir.string() + "): " + (r.fault.empty() ? "not animated" : r.fault));
  }
  report(t);
  EXPECT_EQ(t.animated, count);
}

}  // namespace
