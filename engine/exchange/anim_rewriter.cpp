// The animated model of automatic animation.
// Takes the statements of the parse pass and their blocks; writes the
// work file "animani" and the model's ANI file: a copy of the model with
// ANIM statements that create an object per transaction at its GENERATE,
// place it at every block it enters (BLO and the block number), send it
// over a return point (GOT and a number) where an IF, SPLIT or GOTO sends
// it elsewhere, and destroy it at its TERMINATE.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "exchange/atf_writer.h"
#include "exchange/auto_animation.h"
#include "exchange/parse_file.h"
#include "io/channels.h"
#include "io/fixed_format.h"
#include "model/engine.h"
#include "model/limits.h"
#include "support/diagnostics.h"
#include "support/stop.h"
#include "support/text_routines.h"

namespace kelvo {

namespace {

using namespace pop;  // the parse pass's operation codes

// The last column a statement may use (the translator refuses one that
// reaches k_stmt_end_col).
constexpr std::size_t k_statement_width = k_stmt_end_col - 1;

// A return point at the end of the animated model: transactions sent
// there are placed on the path GOTn and go on to the target.
struct ReturnPoint {
  int number = 0;
  int segment = 0;
  bool from_split = false;
  Text6 target;
  std::string label;  // GOTn, or the short label of a statement too long for it
};

std::string join_items(const std::vector<std::string>& items) {
  std::string s;
  for (std::size_t i = 0; i < items.size(); ++i) s += (i ? "," : "") + items[i];
  return s;
}

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = upcased(c);
  return u;
}

// The names the model uses that the copy must leave to it: its labels,
// its named parameters (P$name) and the numbers of its plain ones (Pj,
// P*j, PjNAME).
struct ModelNames {
  std::set<std::string> labels;
  std::set<std::string> parameters;  // the names after P$
  std::set<int> numbered;            // j
};

bool is_name_char(char c) { return is_letter(c) || is_digit_char(c); }

void note_parameters(ModelNames& m, std::string_view operands) {
  const std::string u = upper(operands);
  bool quoted = false;
  for (std::size_t i = 0; i < u.size(); ++i) {
    if (u[i] == '\'') quoted = !quoted;
    if (quoted || u[i] != 'P') continue;
    // A P inside a name (SP1, X$P1, FN$P1) is no parameter.
    if (i > 0 && (is_name_char(u[i - 1]) || u[i - 1] == '$' || u[i - 1] == '.')) continue;
    std::size_t k = i + 1;
    if (k < u.size() && u[k] == '$') {
      std::size_t end = k + 1;
      while (end < u.size() && is_name_char(u[end])) ++end;
      if (end > k + 1) m.parameters.insert(u.substr(k + 1, end - k - 1));
      continue;
    }
    if (k < u.size() && u[k] == '*') ++k;
    int number = 0;
    std::size_t digits = 0;
    while (k < u.size() && is_digit_char(u[k]) && digits < 2) number = 10 * number + (u[k++] - '0'), ++digits;
    if (digits > 0) m.numbered.insert(number);
  }
}

ModelNames model_names(const AnimState& a) {
  ModelNames m;
  for (const AnimStatement& s : a.statements) {
    if (s.op_code == 0) continue;
    if (!s.label.is_blank()) m.labels.insert(std::string(s.label.trimmed()));
    note_parameters(m, s.operands);
  }
  return m;
}

// A name of the copy's own that the model does not use: the preferred
// one, or that name with another first letter. The name is taken.
std::string fresh_name(std::set<std::string>& taken, const std::string& preferred) {
  std::string name = preferred;
  while (taken.count(name) != 0) {
    name[0] = name[0] == 'Z' ? 'A' : static_cast<char>(name[0] + 1);
    if (name == preferred) break;  // every letter taken: the translator says so
  }
  taken.insert(name);
  return name;
}

// Parameters a transaction has, and those written as Pj.
constexpr int k_transaction_parameters = 12;
constexpr int k_plain_parameters = 9;

// The words of a transaction's parameters that the translator keeps for
// itself: the number a TRACE shows, the family of an ASSEMBLE, the outcome
// of a TRY entry, and with PREEMPT the number by which a pre-emption finds
// a holder. The last is taken when a branch follows a SPLIT before an
// ASSEMBLE closes its family; in the copy the return points' GOTOs and the
// creation lines' expressions may be such branches, so it is counted for
// every model with a SPLIT and a PREEMPT.
int reserved_parameters(const AnimState& a) {
  bool trace = false, assemble = false, preempt = false, split = false, try_entry = false;
  for (const AnimStatement& s : a.statements) {
    if (s.op_code == 0) continue;
    const std::string word = upper(trim_blanks(s.word));
    const std::vector<std::string> items = operand_items(s.operands);
    const std::string first = items.empty() ? std::string() : upper(trim_blanks(items[0]));
    trace = trace || word == "TRACE" || (word == "HELP" && first == "TRACE");
    assemble = assemble || word.rfind("ASSEMB", 0) == 0;
    preempt = preempt || word.rfind("PREEMP", 0) == 0;
    split = split || word == "SPLIT";
    const bool entry = word == "SEIZE" || word == "ENTER";
    try_entry = try_entry || (entry && items.size() > 1 && upper(trim_blanks(items[1])) == "TRY");
  }
  return trace + assemble + try_entry + (split && preempt);
}

// The parameter that holds the object of each segment's transactions:
// P$SEGd (another name where the model has that one) while the model
// numbers no parameter itself, else the lowest numbers Pj that the model
// leaves free (named parameters take the numbers from 1, and a plain
// parameter with the number of a named one is refused). Empty when the
// model leaves too few beside the `reserved` words of the translator.
std::vector<std::string> object_parameters(const ModelNames& m, int segments, int reserved) {
  std::vector<std::string> objects;
  const int named = static_cast<int>(m.parameters.size());
  if (m.numbered.empty()) {
    if (named + segments + reserved > k_transaction_parameters) return {};
    std::set<std::string> taken = m.parameters;
    for (int d = 1; d <= segments; ++d) objects.push_back("P$" + fresh_name(taken, "SEG" + std::to_string(d)));
    return objects;
  }
  for (int j = named + 1; j <= k_plain_parameters && static_cast<int>(objects.size()) < segments; ++j) {
    if (m.numbered.count(j) == 0) objects.push_back("P" + std::to_string(j));
  }
  if (static_cast<int>(objects.size()) < segments) return {};
  // The translator's own words follow the highest parameter in use.
  int highest = std::max(named, *m.numbered.rbegin());
  for (const std::string& o : objects) highest = std::max(highest, std::atoi(o.c_str() + 1));
  if (highest + reserved > k_transaction_parameters) return {};
  return objects;
}

int copy_segments(const AnimState& a) { return std::clamp(a.segment_count, 0, k_anim_segment_limit); }

// True when a pre-empted holder may be sent to an address (PREEMPT
// f,,ADDR or f,PREEM:, ADVANCE A,B,ADDR): the holder may be any
// segment's transaction and is sent without passing a line of the copy,
// so all segments keep their objects in one parameter.
bool holders_sent_to_addresses(const AnimState& a) {
  for (const AnimStatement& s : a.statements) {
    if (s.op_code != preempt && s.op_code != advance) continue;
    const std::vector<std::string> items = operand_items(s.operands);
    if (items.size() > 2 && !trim_blanks(items[2]).empty()) return true;
    if (s.op_code == preempt && items.size() > 1 && upper(trim_blanks(items[1])) == "PREEM:") return true;
  }
  return false;
}

// The object parameters the copy needs: one per segment, or one for all.
int object_parameter_count(const AnimState& a) {
  const int segments = copy_segments(a);
  return holders_sent_to_addresses(a) ? std::min(segments, 1) : segments;
}

// True when a SEIZE or PREEMPT is the next block after statement i: the
// copy then keeps the two together, as a facility entered right after
// ARRIVE keeps no queue of its own.
bool facility_entry_follows(const AnimState& a, std::size_t i) {
  for (std::size_t j = i + 1; j < a.statements.size(); ++j) {
    const int code = a.statements[j].op_code;
    if (code >= 1 && code < simulate) return code == seize || code == preempt;
  }
  return false;
}

// ARRIVE, or QUEUE, its other word.
bool joins_line(const AnimStatement& s) { return s.op_code == arrive || upper(trim_blanks(s.word)) == "QUEUE"; }

class Rewriter {
 public:
  // A rewriter that writes nothing (`dry`) finds the labels of the SPLIT
  // copies' return points, which the creation lines count with their own.
  Rewriter(Engine& e, bool dry, std::map<int, std::vector<std::string>> split_labels = {})
      : e_(e), a_(e.anim), debug_(e.ctl.debug_mode), dry_(dry), names_(model_names(a_)), taken_(names_.labels),
        objects_(object_parameters(names_, object_parameter_count(a_), reserved_parameters(a_))),
        split_labels_(std::move(split_labels)) {}

  // The labels of each segment's SPLIT return points, once run.
  std::map<int, std::vector<std::string>> split_labels() const {
    std::map<int, std::vector<std::string>> labels;
    for (const ReturnPoint& r : returns_) {
      if (r.from_split) labels[r.segment].push_back(r.label);
    }
    return labels;
  }

  void run() {
    for (std::size_t i = 0; i < a_.statements.size(); ++i) {
      index_ = i;
      rewrite(a_.statements[i]);
    }
    write_return_points();
    if (!start_line_.empty()) out(start_line_);
    out("   END");
  }

 private:
  // A line that began with EX would be read as an EX statement: it is
  // written one column to the right, where a label still is one.
  void out(std::string_view line) {
    if (dry_) return;
    const std::string_view l = trim_right(line);
    const bool ex = l.size() >= 2 && upcased(l[0]) == 'E' && upcased(l[1]) == 'X';
    if (ex && l.size() < k_statement_width) e_.ch.write(k_ani_model_unit, " " + std::string(l));
    else e_.ch.write(k_ani_model_unit, l);
  }

  // The parameter that holds the object of segment d's transactions (the
  // one of all segments where there is one).
  std::string object_of(int d) const {
    if (objects_.size() == 1 && d >= 1) return objects_[0];
    if (d >= 1 && d <= static_cast<int>(objects_.size())) return objects_[static_cast<std::size_t>(d - 1)];
    return "P$SEG" + std::to_string(d);
  }
  std::string object() const { return object_of(segment_); }
  std::string block_text() const { return std::to_string(block_); }

  // The statement as the animated model holds it: four blanks, the label,
  // the statement word and the whole operand field. An operand field too
  // long for that layout keeps the user's own spacing-free form, so no
  // operand character is lost past the last column.
  std::string copy_line(const AnimStatement& s, const Text6& label, const std::string& operands) const {
    std::string line = "    " + std::string(label.view()) + " " + operation_word(s.op_code) + " " + operands;
    if (trim_right(line).size() <= k_statement_width) return line;
    line = (label.is_blank() ? std::string() : std::string(label.trimmed())) + " " + s.word + " " + operands;
    if (line.size() > k_statement_width && line[0] == ' ') line.erase(0, 1);
    return line;
  }
  std::string copy_line(const AnimStatement& s) const { return copy_line(s, s.label, s.operands); }

  void listing_line() {
    if (!debug_) return;
    const std::string n = block_text();
    // A PRINT labelled BLOTn (another first letter where the model has that
    // label) that writes "WRITE BLOnT" and its own entry count (width 0:
    // the standard form), the number in one or two digits.
    const std::string label = fresh_name(taken_, "BLOT" + n);
    const std::string text = " " + label + (n.size() == 1 ? "  " : " ") + "PRINT 'WRITE BLO" + n + "T',N$" + label + ",0";
    out(io::read_a(text, 47));
  }
  void dummy_advance() { out("     ADVANCE X$DUM"); }
  // " ANIM PLACE," the object and its block's place BLOn.
  std::string place_text() const { return " ANIM PLACE," + object() + ",BLO" + block_text(); }
  // The place line alone: under the block's label, or indented by five.
  void place_at_block(const Text6& label) {
    if (label.is_blank()) out("    " + place_text());
    else out(std::string(label.view()) + place_text());
  }
  void labelled_place(const Text6& label) {
    out(std::string(label.view()) + place_text());
    dummy_advance();
    listing_line();
  }
  void blank_prefixed_place() {
    out("     " + place_text());
    dummy_advance();
    listing_line();
  }
  // The place line in front of a block: it takes over the block's label,
  // so a transaction sent to the label is placed too.
  void place_before(const Text6& label) {
    if (label.is_blank()) blank_prefixed_place();
    else labelled_place(label);
  }

  // The operation of the model's block before the statement being
  // rewritten (0 where there is none).
  int previous_block_code() const {
    for (std::size_t j = index_; j-- > 0;) {
      const int code = a_.statements[j].op_code;
      if (code >= 1 && code < simulate && a_.statements[j].block > 0) return code;
    }
    return 0;
  }

  void statement_error(const AnimStatement& s, std::string_view message) {
    e_.diag.current_statement.assign(s.raw);
    begin_statement_diagnostics(e_);
    e_.ch.close_delete(k_ani_model_unit);
    flag_error_without_hint(e_, message);
    stop_program(e_);
  }

  const AnimBlock& block_of(const AnimStatement& s) const { return a_.blocks[static_cast<std::size_t>(s.block)]; }

  // Sends the object on to the target: a target in another segment's
  // blocks places and destroys its objects through that segment's
  // parameter, which is given the object first.
  void send_to(int from_segment, const Text6& target) {
    for (const AnimBlock& b : a_.blocks) {
      if (b.label != target) continue;
      if (b.generate_segment >= 1 && object_of(b.generate_segment) != object_of(from_segment)) {
        out("     LET " + object_of(b.generate_segment) + "=" + object_of(from_segment));
      }
      break;
    }
    out("     GOTO " + std::string(target.trimmed()));
  }

  // The operand field with the address that leads away replaced by the
  // return point's label: the last operand of an IF, the second of a
  // SPLIT, the first of a GOTO.
  std::string retarget(const AnimStatement& s, const std::string& label) {
    std::vector<std::string> items = operand_items(s.operands);
    std::size_t k = 0;
    if (s.op_code == if_ || s.op_code == if_alt) {
      if (items.size() < 2) statement_error(s, " C operand compulsory in IF block");
      k = items.size() - 1;
    } else if (s.op_code == split) {
      if (items.size() < 2) statement_error(s, " Compulsory B operand missing in SPLIT block");
      k = 1;
    }
    items[k] = label;
    return join_items(items);
  }

  // Sends the statement to its return point: the operand field that leads
  // there, and the return point's entry. The label is GOTn unless the
  // statement would then pass its last column even when written compactly;
  // it then gets a three-character label of its own (no longer than the
  // address it replaces, which has at least three), so the copy always
  // translates.
  std::string to_return_point(const AnimStatement& s, bool from_split) {
    const AnimBlock& b = block_of(s);
    std::string label = "GOT" + std::to_string(b.return_point);
    std::string operands = retarget(s, label);
    if (trim_right(copy_line(s, Text6(), operands)).size() > k_statement_width) {
      label = short_label(b.return_point);
    } else {
      label = fresh_name(taken_, label);
    }
    operands = retarget(s, label);
    returns_.push_back({b.return_point, segment_, from_split, b.target, label});
    return operands;
  }

  // Three letters: "G" and the return point's number in two letters (A 0
  // to Z 25; a third character may not be a digit), or, when the model has
  // that label already, another letter in place of the G.
  std::string short_label(int number) {
    const std::string tail{static_cast<char>('A' + number / 26 % 26), static_cast<char>('A' + number % 26)};
    return fresh_name(taken_, "G" + tail);
  }

  // The number of segment d's k-th object: k + 1000 (d - 1) + 1000 (m - 1)
  // q, with q = (k - 1) div 1000 and m the count of segments rounded up to
  // 1, 2, 5 or 10. Segment d takes the d-th thousand of every m thousand
  // numbers, so no two segments' objects share one, whatever the counts.
  // Written with r = (k - 1) % 1000, as the model's expressions have no
  // integer division: m k - (m - 1) r + 1000 (d - 1) - (m - 1).
  static int number_spread(int segments) {
    segments = std::clamp(segments, 1, k_anim_segment_limit);
    return segments == 1 ? 1 : segments == 2 ? 2 : segments <= 5 ? 5 : 10;
  }
  std::string object_number(int d, const std::string& k) const {
    const int m = number_spread(a_.segment_count);
    if (m == 1) return k;
    const int offset = 1000 * (d - 1) - (m - 1);
    std::string value = k + "*" + std::to_string(m) + "-(" + k + "-1)%1000";
    if (m > 2) value += "*" + std::to_string(m - 1);
    return value + (offset < 0 ? "-" : "+") + std::to_string(std::abs(offset));
  }

  // The line labelled `label` (a creation line FIGd, or a SPLIT copy's
  // return point) that gives segment d's object parameter the number of
  // the segment's next object. k counts the segment's objects: the
  // entries of its creation line and of its SPLIT copies' return points
  // together, so every creation and every copy takes a number of its own.
  // A segment without SPLIT copies counts its creation line alone, in one
  // line; otherwise the sum is taken first (over as many lines as it needs,
  // the label's own count first) and numbered in a line of its own.
  void number_object(int d, const std::string& label) {
    const std::string p = object_of(d);
    std::vector<std::string> counts{"N$" + label};
    const auto add = [&](const std::string& l) {
      if (l != label) counts.push_back("N$" + l);
    };
    add(creation_labels_[d]);
    if (const auto it = split_labels_.find(d); it != split_labels_.end()) {
      for (const std::string& l : it->second) add(l);
    }
    const std::string lead = label.size() <= 4 ? io::read_a(label, 4) + "  " : label + " ";
    if (counts.size() == 1) {
      out(lead + "LET " + p + "=" + object_number(d, counts[0]));
      return;
    }
    std::string line = lead + "LET " + p + "=" + counts[0];
    for (std::size_t i = 1; i < counts.size(); ++i) {
      if (line.size() + 1 + counts[i].size() > k_statement_width) {
        out(line);
        line = "     LET " + p + "=" + p;
      }
      line += "+" + counts[i];
    }
    out(line);
    if (number_spread(a_.segment_count) > 1) out("     LET " + p + "=" + object_number(d, p));
  }

  void rewrite(const AnimStatement& s) {
    const int code = s.op_code;
    if (code == 0) {
      out(s.raw);  // a data line, as the user wrote it
      return;
    }
    // The copy's places carry the model's block numbers.
    if (s.block > 0) block_ = s.block;
    // Before the first GENERATE the translator takes a statement of a
    // block's word (TRACE ON, LET+) as a control statement: no transaction
    // passes it, and a place line there would be a block before the first
    // GENERATE.
    if (segment_ == 0 && code != generate && is_block_word(code)) {
      out(copy_line(s));
      return;
    }
    switch (code) {
      case simulate:
        out("SIMULATE 1");
        if (!e_.parse.model_sets_x_dum) out("    LET X$DUM=5");
        return;
      case experi: {
        // The start-value line the parse-file writer built from it. The
        // EXPERI also defines its outvalue savevalue, which statements
        // below may name: the copy gives it the start value 0.
        out(" " + std::string(e_.parse.experi_start_line.trimmed_right()));
        const std::vector<std::string> items = operand_items(s.operands);
        if (items.size() > 1) {
          const std::string in = upper(trim_blanks(items[0])), result = upper(trim_blanks(items[1]));
          if (result.rfind("X$", 0) == 0 && result != in) out(" LET " + result + "=0");
        }
        return;
      }
      case reset:
      case endrun:
      case end:
        return;
      case input:
        e_.ch.close_delete(k_ani_model_unit);
        stop_animation(e_, " INPUT not allowed at automatic animation");
      case start:
        // Kept for the end of the model, ",NP" after its last operand.
        start_line_ = copy_line(s, s.label, std::string(trim_right(s.operands)) + ",NP");
        return;
      case generate:
        out(copy_line(s));
        ++segment_;
        if (segment_ > k_anim_segment_limit) statement_error(s, too_many<"GENERATE blocks for automatic animation">());
        {
          // FIGd labels the creation line (its entry count numbers the
          // objects) and names the segment's class.
          const std::string d = std::to_string(segment_);
          const std::string label = fresh_name(taken_, "FIG" + d);
          creation_labels_[segment_] = label;
          number_object(segment_, label);
          out("      ANIM CREATE," + object() + ",FIG" + d);
        }
        return;
      case advance:
        // The ADVANCE keeps its label, so the model's W$ and N$ of it count
        // as in the model; a labelled one gets its count line behind it,
        // where transactions sent to the label pass too. Behind a TERMINATE
        // only the label leads to it: its place line, which no transaction
        // would pass in front of it, follows it.
        if (!s.label.is_blank() && previous_block_code() == terminate) {
          out(copy_line(s));
          place_at_block(Text6());
          listing_line();
          return;
        }
        if (s.label.is_blank()) listing_line();
        place_at_block(Text6());
        out(copy_line(s));
        if (!s.label.is_blank()) listing_line();
        return;
      case terminate:
        labelled_place(s.label);
        out("     ANIM DESTROY," + object());
        out(copy_line(s, Text6(), s.operands));
        return;
      case if_:
      case if_alt:
        // An IF that assigns does not branch: placed like any other block.
        if (is_if_assignment(s.operands)) break;
        rewrite_branch(s);
        return;
      case split:
        rewrite_branch(s);
        return;
      case go_to:
        rewrite_goto(s);
        return;
      case waitif:
        if (!s.label.is_blank()) out(std::string(s.label.view()) + " ADVANCE");
        blank_prefixed_place();
        out(copy_line(s, Text6(), s.operands));
        return;
      case print:
        out(std::string(s.label.view()) + " PRINT ");
        labelled_place(Text6());
        return;
      case assemble:
        out(copy_line(s));
        return;
      default:
        break;
    }
    if (joins_line(s) && facility_entry_follows(a_, index_)) {
      // Placed in front, so the SEIZE or PREEMPT still follows it directly.
      place_before(s.label);
      out(copy_line(s, Text6(), s.operands));
      return;
    }
    out(copy_line(s));
    if (s.block > 0) blank_prefixed_place();
  }

  // IF and SPLIT: the place line in front, the address replaced by the
  // return point, which the end of the model leads on to the address.
  void rewrite_branch(const AnimStatement& s) {
    const AnimBlock& b = block_of(s);
    std::string operands = s.operands;
    if (b.return_point > 0) {
      operands = to_return_point(s, s.op_code == split);
    } else if (operand_items(s.operands).size() < 2) {
      retarget(s, "");  // no address at all: the statement error
    }
    place_before(s.label);
    out(copy_line(s, Text6(), operands));
  }

  // GOTO: placed at its block and on its return point, then sent on. A
  // GOTO with further operands keeps them and goes over a return point
  // at the end of the model instead.
  void rewrite_goto(const AnimStatement& s) {
    const AnimBlock& b = block_of(s);
    if (b.return_point == 0) {
      place_before(s.label);
      out(copy_line(s, Text6(), s.operands));
      return;
    }
    if (operand_items(s.operands).size() > 1) {
      const std::string operands = to_return_point(s, false);
      place_before(s.label);
      out(copy_line(s, Text6(), operands));
      return;
    }
    returns_.push_back({b.return_point, segment_, false, b.target, fresh_name(taken_, "GOT" + std::to_string(b.return_point))});
    listing_line();
    place_at_block(s.label);
    dummy_advance();
    out("     ANIM PLACE," + object() + ",GOT" + std::to_string(b.return_point));
    dummy_advance();
    send_to(segment_, b.target);
  }

  void write_return_points() {
    for (const ReturnPoint& r : returns_) {
      const std::string n = std::to_string(r.number);
      const std::string d = std::to_string(r.segment);
      const std::string obj = object_of(r.segment);
      if (r.from_split) {
        number_object(r.segment, r.label);
        out("ANIM CREATE," + obj + ",FIG" + d);
        out("ANIM COLOR," + obj + ",7");
        out(" ANIM PLACE," + obj + ",GOT" + n);
      } else {
        out("  " + r.label + " ANIM PLACE," + obj + ",GOT" + n);
      }
      dummy_advance();
      send_to(r.segment, r.target);
    }
  }

  Engine& e_;
  AnimState& a_;
  bool debug_;
  bool dry_;
  ModelNames names_;
  std::set<std::string> taken_;       // labels of the model and of the copy so far
  std::vector<std::string> objects_;  // object parameter of segment 1, 2, ...
  std::map<int, std::vector<std::string>> split_labels_;  // SPLIT return points of segment d
  std::map<int, std::string> creation_labels_;            // creation line of segment d
  std::size_t index_ = 0;             // the statement being rewritten
  int block_ = 0;
  int segment_ = 0;
  std::string start_line_;
  std::vector<ReturnPoint> returns_;
};

// The lines after END (data that the model reads after its END) are
// copied behind the animated model's END.
void copy_lines_after_end(Engine& e) {
  const int unit = e.ctl.unit_base;
  if (!e.ch.open_read(unit, e.ctl.program_file_name.trimmed())) return;
  std::string line;
  for (int n = 1; n <= e.ctl.parse_line_count; ++n) {
    if (e.ch.read_line(unit, line) != io::ReadStatus::ok) {
      e.ch.close(unit);
      return;
    }
  }
  while (e.ch.read_line(unit, line) == io::ReadStatus::ok) e.ch.write(k_ani_model_unit, line);
  e.ch.close(unit);
}

// The special statements (one slot each of the translator's table) that
// the copy holds: the ANIM lines it adds to every block (a PLACE; at a
// GENERATE a CREATE, at a TERMINATE a PLACE and a DESTROY; none at an
// ASSEMBLE; at an IF or GOTO that leads elsewhere a PLACE at the block and
// one at its return point, a GOTO of one operand one more on its way; a
// SPLIT's return point three), and the model's own GRAPH, TRACE, MATRIX,
// ANIM and HELP statements. A statement before the first GENERATE gets no
// ANIM line.
int copy_special_statements(const AnimState& a) {
  int n = 0;
  bool generate_seen = false;
  for (const AnimStatement& s : a.statements) {
    if (upper(trim_blanks(s.word)) == "HELP") ++n;
    const int code = s.op_code;
    if (code < 1 || code >= simulate || s.block < 1) continue;
    generate_seen = generate_seen || code == generate;
    if (!generate_seen) {
      // Copied as it stands (a control statement there).
      n += code == graph || code == trace || code == matrix || code == anim;
      continue;
    }
    const bool returns = a.blocks[static_cast<std::size_t>(s.block)].return_point > 0;
    switch (code) {
      case generate: n += 1; break;
      case terminate: n += 2; break;
      case assemble: break;
      case if_:
      case if_alt: n += returns && !is_if_assignment(s.operands) ? 2 : 1; break;
      case split: n += returns ? 4 : 1; break;
      case go_to: n += !returns ? 1 : operand_items(s.operands).size() > 1 ? 2 : 3; break;
      case graph:
      case trace:
      case matrix:
      case anim: n += 2; break;
      default: n += 1; break;
    }
  }
  return n;
}

}  // namespace

std::string_view animated_copy_refusal(const Engine& e) {
  const AnimState& a = e.anim;
  const int segments = object_parameter_count(a);
  if (segments > 0 && object_parameters(model_names(a), segments, reserved_parameters(a)).empty()) {
    return " No free parameter for automatic animation";
  }
  if (copy_special_statements(a) > k_spec_limit) return too_many<"blocks and branches for animation">();
  return {};
}

void prepare_auto_animation(Engine& e) {
  AnimState& a = e.anim;
  if (a.animani_written) return;
  a.animani_written = true;
  if (!e.ch.open_new(k_animani_unit, "animani")) return;
  for (const AnimStatement& s : a.statements) {
    if (s.op_code == 0) continue;
    e.ch.write(k_animani_unit, io::Rec().a(s.label.view(), k_label_cols).x(1).a(operation_word(s.op_code), 9).x(1).lit(s.operands));
  }
  e.ch.close(k_animani_unit);
}

void rewrite_model_for_animation(Engine& e) {
  // An animated copy holds its objects and return points already; it is
  // run as it stands.
  if (is_animated_copy_name(e.ctl.program_file_name)) return;
  e.ctl.auto_animation_flag = true;
  if (static_cast<int>(e.anim.blocks.size()) - 1 > k_anim_block_limit) {
    stop_animation(e, " Program has too many statements");
  }
  const Text125 ani = animated_model_name(e);
  e.ch.open_new(k_ani_model_unit, ani.trimmed());
  Rewriter dry(e, true);
  dry.run();
  Rewriter(e, false, dry.split_labels()).run();
  copy_lines_after_end(e);
  e.ch.close(k_ani_model_unit);
  // Nothing runs without the animated model: the trace file it would have
  // written is lost with it.
  if (e.ch.lost(ani.trimmed())) {
    e.ch.report_not_written(make_atf_file_name(e).trimmed(), ani.trimmed());
    stop_now(e);
  }
}

bool is_animated_copy_name(const Text125& name) {
  // A '.' followed by ANI, in any case.
  for (int col = 1; col <= Text125::size; ++col) {
    if (name.at(col) != '.') continue;
    if (upcased(name.at(col + 1)) == 'A' && upcased(name.at(col + 2)) == 'N' && upcased(name.at(col + 3)) == 'I') return true;
  }
  return false;
}

Text125 animated_model_name(Engine& e) {
  if (is_animated_copy_name(e.ctl.program_file_name)) return e.ctl.program_file_name;
  return Text125(make_anim_file_name(e).trimmed());
}

}  // namespace kelvo
