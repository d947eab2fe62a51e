// The stations' books, checked on generated models: a seeded generator
// writes models of facilities and storages (SEIZE, PREEMPT, PREEMPT ...,PR
// over several priority classes, ENTER/LEAVE of several units, also through
// P1, WAITIF on the same stations, ARRIVE/DEPART around them, constant
// times, sometimes a warm-up ended by RESET), runs each through the engine
// and holds its report against a log the model writes of itself: every
// transaction PRINTs its number and the clock when it asks for a station,
// gets it, gives it back, waits at a WAITIF and passes it. From that log:
// - books: a facility's utilisation is the time some holder held it, and
//   that is the sum of the holders' service times; a storage's average
//   utilisation is the units the holders held over time;
// - capacity: never above 100 %; the contents a holder sees are whole,
//   within capacity and the units the log shows held; a SEIZE never gets
//   a facility that another holder (also a pre-empted one) still holds;
// - finish: every transaction asks, gets, gives back and ends, also a
//   pre-empted one (only a WAITIF on not in use, empty or not full may
//   hold one for ever: nothing forces its station to change);
// - error: the run ends without an error (no model can deadlock: a
//   transaction holds one station at a time and asks at most its capacity);
// - order: no waiter is served while a waiter ahead of it in line (higher
//   priority, or the same and asked earlier) whose request fits the units
//   free then waits on to a later clock (for a facility: SEIZE waiters);
// - waitif: a WAITIF passer finds its condition false;
// - zeros: each queue's entries, zero entries (DEPART at the clock of the
//   transaction's own ARRIVE), average and current contents.
// Every time is whole and a RESET falls at a half unit, so no event shares
// the RESET's clock. A transaction that asks at the clock at which the
// station was given back may go ahead of the woken waiters (they run
// later at that clock), so the order and SEIZE checks leave it alone.
//
// The models are deterministic. More models, other seeds, another engine
// (the variables in one command line, with the program last):
//   KELVO_BOOKS_MODELS=5000 KELVO_BOOKS_SEED=100001
//   KELVO_E2E_BINARY=/path/to/kelvo build/tests/e2e/station_books_check
// A failing check prints its first failing model, shrunk to a small one;
// KELVO_BOOKS_VERBOSE=1 lists every failure of every failing model.
#include "engine_under_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- models

enum class Take { seize, preempt, preempt_pr, enter };

struct Step {
  int station = 0;
  Take take = Take::seize;
  int units = 1;              // storage units
  bool by_p1 = false;         // ENTER and LEAVE name the units as P1
  int service = 1;            // the holder's ADVANCE
  int retake_after = 0;       // > 0: one unit given back and taken again then
  int queue = -1;             // ARRIVE/DEPART queue, -1: none
  int wait_station = -1;      // WAITIF before the request, -1: none
  std::string wait_cond;      // U NU E F NE NF
  bool wait_queue = false;    // ARRIVE/DEPART around the WAITIF
};

struct Class {
  int first = 0, interval = 1, count = 1, priority = 0, p1 = 0;
  std::vector<Step> steps;
};

struct Station {
  std::string name;
  int capacity = 0;  // 0: a facility
  bool implicit_queue = false;
  std::vector<std::string> queues;
};

struct ModelPlan {
  std::vector<Station> stations;
  std::vector<Class> classes;
  double reset_at = 0;  // 0: no warm-up
};

struct Rng {
  std::uint64_t s;
  std::uint64_t next() {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int in(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }
  bool chance(int percent) { return in(1, 100) <= percent; }
};

int last_arrival(const ModelPlan& m) {
  int t = 0;
  for (const auto& c : m.classes) t = std::max(t, c.first + (c.count - 1) * c.interval);
  return t;
}

// Past the last arrival, some service goes on while any work is left
// (no transaction holds one station while it waits for another), so all
// is done by then.
int end_time(const ModelPlan& m) {
  int work = 0;
  for (const auto& c : m.classes)
    for (const auto& s : c.steps) work += c.count * s.service;
  return last_arrival(m) + work + 5;
}

// A RESET before the run's end (the shrinking of a model may pass it).
bool warm_up(const ModelPlan& m) { return m.reset_at > 0 && m.reset_at < end_time(m) - 1; }

// A WAITIF may name a facility only when some block takes it (else the
// model has no such facility): other waits are dropped.
void drop_waits_on_unused_facilities(ModelPlan& m) {
  std::set<int> taken;
  for (const auto& c : m.classes)
    for (const auto& s : c.steps) taken.insert(s.station);
  for (auto& c : m.classes)
    for (auto& s : c.steps)
      if (s.wait_station >= 0 && m.stations[static_cast<std::size_t>(s.wait_station)].capacity == 0 &&
          taken.count(s.wait_station) == 0)
        s.wait_station = -1;
}

ModelPlan generate(std::uint64_t seed) {
  Rng r{seed * 7919u + 17u};
  ModelPlan m;
  // Some models are all pre-emption: one or two facilities.
  const bool facilities_only = r.chance(40);
  const int stations = facilities_only ? r.in(1, 2) : r.in(1, 3);
  const bool units_by_p1 = r.chance(60);
  for (int i = 0; i < stations; ++i) {
    Station s;
    const char letter = static_cast<char>('A' + i);
    s.capacity = facilities_only || r.chance(50) ? 0 : r.in(2, 5);
    s.name = std::string(s.capacity == 0 ? "FAC" : "TNK") + letter;
    s.implicit_queue = s.capacity == 0 && r.chance(25);
    const int queues = s.implicit_queue ? 0 : r.in(1, 2);
    for (int q = 0; q < queues; ++q) s.queues.push_back(std::string("LN") + letter + static_cast<char>('A' + q));
    m.stations.push_back(s);
  }
  static const int priorities[] = {0, 0, 1, 1, 2, 3, 5, -500000, 600000};
  const int classes = r.in(3, 6);
  for (int c = 0; c < classes; ++c) {
    Class k;
    k.count = r.in(1, 5);
    k.interval = r.in(1, 10);
    k.first = r.in(0, 15);
    k.priority = priorities[r.chance(85) ? r.in(0, 6) : r.in(7, 8)];
    k.p1 = r.in(0, 9);
    int p1_units = 0;
    const int steps = r.chance(70) ? 1 : 2;
    for (int j = 0; j < steps; ++j) {
      Step s;
      s.station = r.in(0, stations - 1);
      const Station& st = m.stations[static_cast<std::size_t>(s.station)];
      s.service = r.in(1, 9);
      if (st.capacity == 0) {
        const int pick = r.in(1, 20);
        s.take = pick <= 7 ? Take::seize : pick <= 12 || st.implicit_queue ? Take::preempt : Take::preempt_pr;
      } else {
        s.take = Take::enter;
        s.units = r.in(1, st.capacity);
        if (units_by_p1 && r.chance(40) && (p1_units == 0 || p1_units == s.units)) {
          s.by_p1 = true;
          p1_units = s.units;
        }
        if (s.service >= 2 && r.chance(25)) s.retake_after = r.in(1, s.service - 1);
      }
      if (!st.queues.empty() && (st.capacity == 0 || r.chance(80)))
        s.queue = r.in(0, static_cast<int>(st.queues.size()) - 1);
      if (r.chance(30)) {
        s.wait_station = r.in(0, stations - 1);
        static const char* const facility_conds[] = {"U", "NU"};
        static const char* const storage_conds[] = {"E", "F", "NE", "NF"};
        s.wait_cond = m.stations[static_cast<std::size_t>(s.wait_station)].capacity == 0 ? facility_conds[r.in(0, 1)]
                                                                                        : storage_conds[r.in(0, 3)];
        s.wait_queue = r.chance(50);
      }
      k.steps.push_back(s);
    }
    if (p1_units > 0) k.p1 = p1_units;
    m.classes.push_back(k);
  }
  if (r.chance(60)) m.reset_at = r.in(1, last_arrival(m) + 10) + 0.5;
  drop_waits_on_unused_facilities(m);
  return m;
}

std::string line(const std::string& label, const std::string& op, const std::string& operands) {
  std::string l = label;
  l.resize(7, ' ');
  std::string o = op;
  o.resize(10, ' ');
  return l + o + operands + "\n";
}

std::string num(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

// The model's text. Every logged value is the transaction's number
// (100 times its class, 1-based, plus its count in the class) times 10000
// plus the clock.
std::string render(const ModelPlan& m) {
  std::string t = line("", "SIMULATE", "");
  std::set<int> used;
  for (const auto& c : m.classes)
    for (const auto& s : c.steps) {
      used.insert(s.station);
      if (s.wait_station >= 0) used.insert(s.wait_station);
    }
  for (int i : used) {
    const Station& st = m.stations[static_cast<std::size_t>(i)];
    if (st.capacity > 0) t += line(st.name, "CAPACITY", std::to_string(st.capacity));
  }
  // The logged values, those of a second step and of a retake only when
  // some class has one.
  bool second = false, retake = false;
  for (const auto& c : m.classes)
    for (const auto& s : c.steps) {
      second = second || c.steps.size() > 1;
      retake = retake || s.retake_after > 0;
    }
  for (const char* name : {"BEG", "FIN"}) t += line(name, "VALUEOF", "P2*10000+CL");
  for (int j = 1; j <= (second ? 2 : 1); ++j)
    for (const char* name : {"WTS", "WTP", "WBD", "REQ", "GOT", "END", "RTL", "RTK"})
      if (retake || name[0] != 'R' || name[1] != 'T') t += line(name + std::to_string(j), "VALUEOF", "P2*10000+CL");
  auto log = [](const std::string& what) { return line("", "PRINT", "V$" + what + ",,12,0"); };
  for (std::size_t ci = 0; ci < m.classes.size(); ++ci) {
    const Class& c = m.classes[ci];
    const std::string cn = std::to_string(ci + 1);
    t += line("", "GENERATE",
              std::to_string(c.interval) + ",0," + std::to_string(c.first) + "," + std::to_string(c.count) + "," +
                  std::to_string(c.priority));
    t += line("", "LET+", "X$CNT" + cn + ",1");
    t += line("", "LET", "P2=" + cn + "00+X$CNT" + cn);
    t += line("", "LET", "P1=" + std::to_string(c.p1));
    t += log("BEG");
    std::string bad_blocks;
    for (std::size_t j = 0; j < c.steps.size(); ++j) {
      const Step& s = c.steps[j];
      const std::string sj = std::to_string(j + 1);
      const Station& st = m.stations[static_cast<std::size_t>(s.station)];
      if (s.wait_station >= 0) {
        const std::string& wn = m.stations[static_cast<std::size_t>(s.wait_station)].name;
        const std::string cond = wn + "=" + s.wait_cond;
        t += log("WTS" + sj);
        if (s.wait_queue) t += line("", "ARRIVE", "WQ" + wn.substr(3));
        t += line("", "WAITIF", cond);
        if (s.wait_queue) t += line("", "DEPART", "WQ" + wn.substr(3));
        t += line("", "IF", cond + ",BAD" + cn + sj);
        t += line("OKW" + cn + sj, "PRINT", "V$WTP" + sj + ",,12,0");
        bad_blocks += line("BAD" + cn + sj, "PRINT", "V$WBD" + sj + ",,12,0") + line("", "GOTO", "OKW" + cn + sj);
      }
      const std::string units = s.by_p1 ? "P1" : std::to_string(s.units);
      t += log("REQ" + sj);
      if (s.queue >= 0) t += line("", "ARRIVE", st.queues[static_cast<std::size_t>(s.queue)]);
      switch (s.take) {
        case Take::seize: t += line("", "SEIZE", st.name); break;
        case Take::preempt: t += line("", "PREEMPT", st.name); break;
        case Take::preempt_pr: t += line("", "PREEMPT", st.name + ",PR"); break;
        case Take::enter: t += line("", "ENTER", st.name + "," + units); break;
      }
      if (s.queue >= 0) t += line("", "DEPART", st.queues[static_cast<std::size_t>(s.queue)]);
      t += log("GOT" + sj);
      if (st.capacity > 0) t += line("", "PRINT", "S$" + st.name + ",,12,2");
      if (s.retake_after > 0) {
        t += line("", "ADVANCE", std::to_string(s.retake_after));
        t += line("", "LEAVE", st.name + ",1");
        t += log("RTL" + sj);
        t += line("", "ENTER", st.name + ",1");
        t += log("RTK" + sj);
        t += line("", "ADVANCE", std::to_string(s.service - s.retake_after));
      } else {
        t += line("", "ADVANCE", std::to_string(s.service));
      }
      switch (s.take) {
        case Take::seize: t += line("", "RELEASE", st.name); break;
        case Take::preempt:
        case Take::preempt_pr: t += line("", "RETURN", st.name); break;
        case Take::enter: t += line("", "LEAVE", st.name + "," + units); break;
      }
      t += log("END" + sj);
    }
    t += log("FIN");
    t += line("", "TERMINATE", "");
    t += bad_blocks;
  }
  if (warm_up(m)) t += line("", "GENERATE", "0,0," + num(m.reset_at) + ",1") + line("", "TERMINATE", "1");
  t += line("", "GENERATE", "0,0," + std::to_string(end_time(m)) + ",1") + line("", "TERMINATE", "1");
  if (warm_up(m)) t += line("", "START", "1,NP") + line("", "RESET", "");
  t += line("", "START", "1") + line("", "END", "");
  return t;
}

// ---------------------------------------------------------- the checks

enum Check { error_check, finish_check, books_check, capacity_check, order_check, waitif_check, zeros_check, checks };
const char* const check_names[checks] = {"error", "finish", "books", "capacity", "order", "waitif", "zeros"};

struct Outcome {
  bool logged = false;  // the run wrote its log
  std::vector<std::string> failures[checks];
  bool fails(Check c) const { return !failures[c].empty(); }
};

struct Visit {
  double wts = -1, wtp = -1, req = -1, got = -1, end = -1, rtl = -1, rtk = -1;
  long req_seq = -1;
  double contents_seen = -1;  // S$ of a storage just after the entry
  double contents_held = -1;  // the units the log shows held then
};

struct Txn {
  int cls = 0;
  double beg = -1, fin = -1;
  Visit v[2];
};

std::vector<std::string> fields(const std::string& l) {
  std::istringstream in(l);
  std::vector<std::string> f;
  for (std::string w; in >> w;) f.push_back(w);
  return f;
}

double number(const std::string& s) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  return end != s.c_str() && *end == '\0' ? v : NAN;
}

// The fields of the report rows that begin with `name` and have `count` fields.
std::vector<std::string> row(const std::vector<std::string>& lines, const std::string& name, std::size_t count) {
  for (const auto& l : lines) {
    auto f = fields(l);
    if (f.size() == count && f[0] == name) return f;
  }
  return {};
}

// Length of the union of the intervals, cut to [from, to].
double union_length(std::vector<std::pair<double, double>> iv, double from, double to) {
  std::sort(iv.begin(), iv.end());
  double total = 0, cur_a = 0, cur_b = -1;
  for (auto [a, b] : iv) {
    a = std::max(a, from);
    b = std::min(b, to);
    if (b <= a) continue;
    if (a > cur_b) {
      if (cur_b > cur_a) total += cur_b - cur_a;
      cur_a = a;
      cur_b = b;
    } else {
      cur_b = std::max(cur_b, b);
    }
  }
  if (cur_b > cur_a) total += cur_b - cur_a;
  return total;
}

double overlap(double a, double b, double from, double to) { return std::max(0.0, std::min(b, to) - std::max(a, from)); }

Outcome check_run(const ModelPlan& m, const fs::path& dir, bool ran) {
  Outcome out;
  auto fail = [&](Check c, const std::string& what) { out.failures[c].push_back(what); };
  const auto err = e2e::lines_of_file(dir / "M.ERR");
  const auto sta = e2e::lines_of_file(dir / "M.STA");
  const auto que = e2e::lines_of_file(dir / "M.QUE");
  const auto log = e2e::lines_of_file(dir / "MR.TXT");
  // No utilisation above 100 %, also in a report written at a stop.
  for (const Station& st : m.stations) {
    const auto f = row(sta, st.name, st.capacity == 0 ? 4 : 6);
    const std::size_t k = st.capacity == 0 ? 1 : 3;
    if (!f.empty() && !(number(f[k]) <= 100.0))
      fail(capacity_check, st.name + " utilisation " + f[k] + " above 100 %");
  }
  // A run that stopped has the rest of its report at the stop: the error
  // is its failure.
  if (!err.empty()) {
    fail(error_check, "the run stopped:" + err[0]);
    out.logged = !log.empty();
    return out;
  }
  // (A model whose stations nobody took has an empty STA file.)
  if (!ran || log.empty()) {
    for (int c = 0; c < checks; ++c) fail(static_cast<Check>(c), "no report or no log");
    return out;
  }
  out.logged = true;
  const bool reset = warm_up(m);
  const double from = reset ? m.reset_at : 0.0, to = end_time(m);

  // Replay the log in its order.
  std::map<int, Txn> txns;
  std::vector<double> contents(m.stations.size(), 0.0);
  std::vector<double> last_release(m.stations.size(), -1.0);
  long seq = 0;
  Visit* last_got = nullptr;
  // Waiters passed over, each with the clock and the line order's failure
  // it is when the waiter is served later than that (served at the same
  // clock, it has waited no longer).
  struct PassedOver {
    const Visit* waiter;
    double clock;
    std::string what;
  };
  std::vector<PassedOver> passed_over;
  for (const auto& l : log) {
    const auto f = fields(l);
    if (f.size() != 2) continue;
    const double value = number(f[1]);
    if (f[0].rfind("S$", 0) == 0) {
      if (last_got != nullptr) last_got->contents_seen = value;
      continue;
    }
    if (f[0].rfind("V$", 0) != 0 || std::isnan(value)) continue;
    const std::string what = f[0].substr(2, 3);
    const int j = f[0].size() > 5 ? f[0][5] - '1' : 0;
    const int id = static_cast<int>(value / 10000);
    const double clock = value - id * 10000.0;
    const int cls = id / 100 - 1;
    ++seq;
    if (cls < 0 || cls >= static_cast<int>(m.classes.size()) || j < 0 ||
        j >= static_cast<int>(m.classes[static_cast<std::size_t>(cls)].steps.size())) {
      fail(finish_check, "a log line of no transaction: " + l);
      continue;
    }
    Txn& x = txns[id];
    x.cls = cls;
    const Class& c = m.classes[static_cast<std::size_t>(x.cls)];
    const Step& s = c.steps[static_cast<std::size_t>(j)];
    const Station& st = m.stations[static_cast<std::size_t>(s.station)];
    const std::size_t si = static_cast<std::size_t>(s.station);
    Visit& v = x.v[j];
    const std::string who = "transaction " + std::to_string(id) + " at " + num(clock) + ": ";
    if (what == "BEG") x.beg = clock;
    else if (what == "FIN") x.fin = clock;
    else if (what == "WBD") fail(waitif_check, who + "passed WAITIF " +
                                                   m.stations[static_cast<std::size_t>(s.wait_station)].name + "=" +
                                                   s.wait_cond + " while it holds");
    else if (what == "WTS") v.wts = clock;
    else if (what == "WTP") v.wtp = clock;
    else if (what == "REQ") {
      v.req = clock;
      v.req_seq = seq;
    } else if (what == "GOT") {
      v.got = clock;
      last_got = &v;
      // Who stands ahead of it in line and would fit the units free now?
      const double free = st.capacity == 0 ? 1 : st.capacity - contents[si];
      const bool newcomer = v.req == clock && last_release[si] == clock;
      if ((s.take == Take::seize || s.take == Take::enter) && !newcomer) {
        for (const auto& [yid, y] : txns) {
          if (yid == id) continue;
          const Class& yc = m.classes[static_cast<std::size_t>(y.cls)];
          for (std::size_t yj = 0; yj < yc.steps.size(); ++yj) {
            const Step& ys = yc.steps[yj];
            const Visit& yv = y.v[yj];
            if (ys.station != s.station || ys.take != s.take || yv.req < 0 || yv.got >= 0) continue;
            const bool ahead = yc.priority > c.priority || (yc.priority == c.priority && yv.req_seq < v.req_seq);
            const int units = st.capacity == 0 ? 1 : ys.units;
            if (ahead && units <= free)
              passed_over.push_back({&yv, clock,
                                     who + "got " + st.name + " while " + std::to_string(yid) + " (asked at " +
                                         num(yv.req) + ", priority " + std::to_string(yc.priority) + ", " +
                                         std::to_string(units) + " unit(s)) waits ahead of it; " + num(free) + " free"});
          }
        }
      }
      if (st.capacity == 0 && s.take == Take::seize && contents[si] > 0 && !newcomer)
        fail(capacity_check, who + "SEIZE got " + st.name + " while another holder has not given it back");
      contents[si] += st.capacity == 0 ? 1 : s.units;
      v.contents_held = contents[si];
    } else if (what == "END") {
      v.end = clock;
      contents[si] -= st.capacity == 0 ? 1 : s.units;
      last_release[si] = clock;
    } else if (what == "RTL") {
      v.rtl = clock;
      contents[si] -= 1;
      last_release[si] = clock;
    } else if (what == "RTK") {
      v.rtk = clock;
      contents[si] += 1;
    }
  }

  for (const auto& p : passed_over)
    if (p.waiter->got < 0 || p.waiter->got > p.clock) fail(order_check, p.what);

  // Finish: every transaction made, served and ended.
  std::vector<int> made(m.classes.size(), 0);
  for (const auto& [id, x] : txns) {
    if (x.beg >= 0) ++made[static_cast<std::size_t>(x.cls)];
    const Class& c = m.classes[static_cast<std::size_t>(x.cls)];
    bool may_hang = false;
    for (std::size_t j = 0; j < c.steps.size() && !may_hang; ++j) {
      const Step& s = c.steps[j];
      const Visit& v = x.v[j];
      const std::string who = "transaction " + std::to_string(id) + " at " +
                              m.stations[static_cast<std::size_t>(s.station)].name + " ";
      if (v.wts >= 0 && v.wtp < 0) {
        may_hang = s.wait_cond == "NU" || s.wait_cond == "E" || s.wait_cond == "NF";
        if (!may_hang) fail(finish_check, who + "never passed WAITIF " + s.wait_cond);
        continue;
      }
      if (v.req >= 0 && v.got < 0) fail(finish_check, who + "asked at " + num(v.req) + " and never got the station");
      if (v.got >= 0 && v.end < 0) fail(finish_check, who + "got the station at " + num(v.got) + " and never gave it back");
      if (v.rtl >= 0 && v.rtk != v.rtl) fail(finish_check, who + "gave a unit back at " + num(v.rtl) + " and did not take it again at once");
    }
    if (!may_hang && x.fin < 0) fail(finish_check, "transaction " + std::to_string(id) + " never ended");
  }
  for (std::size_t c = 0; c < m.classes.size(); ++c)
    if (made[c] != m.classes[c].count)
      fail(finish_check, "class " + std::to_string(c + 1) + " made " + std::to_string(made[c]) + " of " +
                             std::to_string(m.classes[c].count));

  // Books of every station used by a step.
  for (std::size_t si = 0; si < m.stations.size(); ++si) {
    const Station& st = m.stations[si];
    std::vector<std::pair<double, double>> held;
    double service = 0, area = 0;
    int holders = 0;
    for (const auto& [id, x] : txns) {
      const Class& c = m.classes[static_cast<std::size_t>(x.cls)];
      for (std::size_t j = 0; j < c.steps.size(); ++j) {
        const Step& s = c.steps[j];
        const Visit& v = x.v[j];
        if (s.station != static_cast<int>(si) || v.got < 0) continue;
        ++holders;
        const double until = v.end >= 0 ? v.end : to;
        held.emplace_back(v.got, until);
        service += s.service;
        area += s.units * overlap(v.got, until, from, to);
        if (v.rtl >= 0) area -= overlap(v.rtl, v.rtk >= 0 ? v.rtk : to, from, to);
        if (st.capacity > 0 && v.end >= 0 && v.end - v.got != s.service)
          fail(books_check, "transaction " + std::to_string(id) + " held " + st.name + " " + num(v.end - v.got) +
                                " for a service of " + std::to_string(s.service));
        if (st.capacity > 0) {
          const double seen = v.contents_seen;
          if (seen != std::floor(seen) || seen > st.capacity || seen != v.contents_held)
            fail(capacity_check, "transaction " + std::to_string(id) + " entered " + st.name + " and saw contents " +
                                     num(seen) + " of " + std::to_string(st.capacity) + ", held " +
                                     num(v.contents_held));
        }
      }
    }
    if (holders == 0) continue;
    const double span = to - from;
    if (st.capacity == 0) {
      const auto f = row(sta, st.name, 4);
      const double busy = union_length(held, 0, to);
      if (busy != service)
        fail(books_check, st.name + " was held " + num(busy) + " for services of " + num(service));
      const double expected = 100.0 * union_length(held, from, to) / span;
      // A facility nobody held since the RESET has no row.
      const double util = f.empty() ? (expected == 0 ? 0.0 : NAN) : number(f[1]);
      if (!(std::fabs(util - expected) <= 0.006))
        fail(books_check, st.name + " utilisation " + (f.empty() ? "missing" : f[1]) + ", held " + num(expected) + " %");
    } else {
      const auto f = row(sta, st.name, 6);
      const auto g = row(sta, st.name, 3);
      const double expected = 100.0 * area / (st.capacity * span);
      const double util = f.empty() ? NAN : number(f[3]);
      if (!(std::fabs(util - expected) <= 0.006))
        fail(books_check, st.name + " utilisation " + (f.empty() ? "missing" : f[3]) + ", held " + num(expected) + " %");
      const double now = g.empty() ? NAN : number(g[1]), max = g.empty() ? NAN : number(g[2]);
      if (now != contents[si] || !(max <= st.capacity) || max != std::floor(max))
        fail(capacity_check, st.name + " current and maximum contents " + (g.empty() ? "missing" : g[1] + " " + g[2]) +
                                 ", held " + num(contents[si]) + " of " + std::to_string(st.capacity));
    }
  }

  // Queues: each stay from the transaction's own ARRIVE to its DEPART.
  struct Stays {
    int entries = 0, zeros = 0, now = 0;
    double area = 0;
  };
  std::map<std::string, Stays> queues;
  // After a RESET the stays then under way count as entries too.
  auto stay = [&](const std::string& q, double a, double d) {
    Stays& s = queues[q];
    const bool after = !reset || a > from;
    if (after || d < 0 || d > from) ++s.entries;
    if (a == d && after) ++s.zeros;
    if (d < 0) ++s.now;
    s.area += overlap(a, d < 0 ? to : d, from, to);
  };
  for (const auto& [id, x] : txns) {
    const Class& c = m.classes[static_cast<std::size_t>(x.cls)];
    for (std::size_t j = 0; j < c.steps.size(); ++j) {
      const Step& s = c.steps[j];
      const Visit& v = x.v[j];
      const Station& st = m.stations[static_cast<std::size_t>(s.station)];
      if (s.wait_queue && v.wts >= 0)
        stay("WQ" + m.stations[static_cast<std::size_t>(s.wait_station)].name.substr(3), v.wts, v.wtp);
      if (v.req < 0) continue;
      if (s.queue >= 0) stay(st.queues[static_cast<std::size_t>(s.queue)], v.req, v.got);
      else if (st.implicit_queue) stay(st.name, v.req, v.got);
    }
  }
  for (const auto& [q, s] : queues) {
    const auto f = row(que, q, 6);
    const auto g = row(que, q, 4);
    const double avg = f.empty() ? NAN : number(f[2]);
    if (f.empty() || g.empty() || number(f[3]) != s.entries || number(f[4]) != s.zeros ||
        !(std::fabs(avg - s.area / (to - from)) <= 0.006) || number(g[3]) != s.now)
      fail(zeros_check, q + ": report " + (f.empty() ? "missing" : f[3] + " entries, " + f[4] + " zero, average " + f[2]) +
                            (g.empty() ? "" : ", current " + g[3]) + "; own stays: " + std::to_string(s.entries) +
                            " entries, " + std::to_string(s.zeros) + " zero, average " + num(s.area / (to - from)) +
                            ", current " + std::to_string(s.now));
  }
  return out;
}

Outcome run_plan(const ModelPlan& m, const fs::path& dir) {
  const bool ran = e2e::run_model(dir, render(m), false);
  return check_run(m, dir, ran || fs::exists(dir / "M.ERR"));
}

// A failure's text without its numbers: the same kind of failure.
std::string shape(const std::string& failure) {
  std::string s;
  for (char ch : failure)
    if ((ch < '0' || ch > '9') && ch != '.' && ch != '-') s += ch;
  return s;
}

// A smaller model that still fails `c` the way `failure` says: classes,
// transactions, steps, waits, retakes, queues and the warm-up are taken
// away while it does.
ModelPlan shrink(ModelPlan m, Check c, const std::string& failure, const fs::path& dir) {
  // A sanitized engine is slow to start: it shows the model unshrunk.
#ifdef E2E_SANITIZED_ENGINE
  int runs_left = 0;
#else
  int runs_left = 400;
#endif
  for (bool smaller = runs_left > 0; smaller;) {
    smaller = false;
    std::vector<ModelPlan> tries;
    if (m.reset_at > 0) {
      tries.push_back(m);
      tries.back().reset_at = 0;
    }
    for (std::size_t i = 0; i < m.classes.size(); ++i) {
      if (m.classes.size() > 1) {
        tries.push_back(m);
        tries.back().classes.erase(tries.back().classes.begin() + static_cast<long>(i));
      }
      Class& k = m.classes[i];
      if (k.count > 1) {
        tries.push_back(m);
        --tries.back().classes[i].count;
      }
      if (k.priority != 0) {
        tries.push_back(m);
        tries.back().classes[i].priority = 0;
      }
      for (std::size_t j = 0; j < k.steps.size(); ++j) {
        const Step& s = k.steps[j];
        auto step = [&]() -> Step& {
          tries.push_back(m);
          return tries.back().classes[i].steps[j];
        };
        if (k.steps.size() > 1) {
          tries.push_back(m);
          tries.back().classes[i].steps.erase(tries.back().classes[i].steps.begin() + static_cast<long>(j));
        }
        if (s.wait_station >= 0) step().wait_station = -1;
        if (s.retake_after > 0) step().retake_after = 0;
        if (s.queue >= 0 && s.take == Take::enter) step().queue = -1;
        if (s.service - 1 > std::max(s.retake_after, 0)) step().service = s.service - 1;
      }
    }
    for (ModelPlan& t : tries) {
      if (runs_left-- <= 0) break;
      drop_waits_on_unused_facilities(t);
      const Outcome o = run_plan(t, dir);
      const bool same = std::any_of(o.failures[c].begin(), o.failures[c].end(),
                                    [&](const std::string& f) { return shape(f) == shape(failure); });
      if (o.logged && same) {
        m = t;
        smaller = true;
        break;
      }
    }
  }
  return m;
}

int env_int(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::atoi(v) : fallback;
}

struct Results {
  int first_seed = 1;
  std::vector<Outcome> outcomes;
};

// Every model is run once, by a few threads, for all the checks.
const Results& results() {
  static const Results r = [] {
    Results res;
#ifdef E2E_SANITIZED_ENGINE
    const int fallback_count = 60;
#else
    const int fallback_count = 300;
#endif
    const int count = env_int("KELVO_BOOKS_MODELS", fallback_count);
    res.first_seed = env_int("KELVO_BOOKS_SEED", 1);
    res.outcomes.resize(static_cast<std::size_t>(std::max(count, 0)));
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
      workers.emplace_back([&] {
        for (int i; (i = next++) < count;) {
          const int seed = res.first_seed + i;
          const fs::path dir = e2e::scratch_root() / "station_books" / ("seed" + std::to_string(seed));
          Outcome o = run_plan(generate(static_cast<std::uint64_t>(seed)), dir);
          bool any = false;
          for (const auto& f : o.failures) any = any || !f.empty();
          if (!any) fs::remove_all(dir);
          res.outcomes[static_cast<std::size_t>(i)] = std::move(o);
        }
      });
    for (auto& w : workers) w.join();
    return res;
  }();
  return r;
}

void expect_no_failures(Check c) {
  const Results& r = results();
  ASSERT_FALSE(r.outcomes.empty());
  std::vector<int> failing;
  for (std::size_t i = 0; i < r.outcomes.size(); ++i)
    if (r.outcomes[i].fails(c)) failing.push_back(r.first_seed + static_cast<int>(i));
  if (failing.empty()) return;
  const int seed = failing.front();
  const fs::path dir = e2e::scratch_root() / "station_books" / ("shrunk_" + std::string(check_names[c]));
  const std::string& first = r.outcomes[static_cast<std::size_t>(seed - r.first_seed)].failures[c][0];
  const ModelPlan small = shrink(generate(static_cast<std::uint64_t>(seed)), c, first, dir);
  const Outcome o = run_plan(small, dir);
  std::string seeds;
  for (std::size_t i = 0; i < failing.size() && i < 20; ++i) seeds += " " + std::to_string(failing[i]);
  std::string why;
  for (std::size_t i = 0; i < o.failures[c].size() && i < 5; ++i) why += "  " + o.failures[c][i] + "\n";
  if (env_int("KELVO_BOOKS_VERBOSE", 0) != 0)
    for (int f : failing)
      for (const auto& w : r.outcomes[static_cast<std::size_t>(f - r.first_seed)].failures[c])
        why += "  seed " + std::to_string(f) + ": " + w + "\n";
  ADD_FAILURE() << "check " << check_names[c] << " fails on " << failing.size() << " of " << r.outcomes.size()
                << " models (seeds" << seeds << (failing.size() > 20 ? " ..." : "") << ")\n"
                << "first failure of seed " << seed << ": " << first
                << "\nshrunk to (in " << dir.string() << "):\n"
                << render(small) << why;
}

TEST(StationBooks, RunsEndWithoutError) { expect_no_failures(error_check); }
TEST(StationBooks, EveryTransactionIsServedAndEnds) { expect_no_failures(finish_check); }
TEST(StationBooks, UtilisationIsTheTimeTheHoldersHeld) { expect_no_failures(books_check); }
TEST(StationBooks, ContentsAreWholeAndWithinCapacity) { expect_no_failures(capacity_check); }
TEST(StationBooks, NoWaiterIsServedBeforeOneAheadOfItThatFits) { expect_no_failures(order_check); }
TEST(StationBooks, WaitifPassesOnlyWhenItsConditionIsFalse) { expect_no_failures(waitif_check); }
TEST(StationBooks, QueuesCountEachTransactionsOwnStay) { expect_no_failures(zeros_check); }

}  // namespace
