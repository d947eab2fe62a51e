// Which chains the chain index serves: a line whose newcomers walk far
// from its tail is indexed once it is long; a line filed at its tail (first
// come, first served, the waiters of a WAITIF) is walked one step and never
// indexed, however long it grows.
#include "runtime/transaction_store.h"
#include "runtime_test_support.h"

namespace kelvo::test {
namespace {

class ChainIndexUse : public EmptyChainsTest {
 protected:
  // Files n waiters on chain k, waiter i with priority i * step (0: all
  // equal, each behind the last; 1: each outranks every one before it).
  void file_waiters(int k, int n, double step) {
    auto& c = e->act.cur_txn;
    for (int i = 1; i <= n; ++i) {
      c[tw::move_time] = 0;
      c[tw::priority] = step * i;
      c[tw::first_param] = i;
      insert_event_chain(*e, k);
    }
  }
};

TEST_F(ChainIndexUse, OnlyALineFiledAwayFromItsTailIsIndexedOnceLong) {
  struct Case {
    const char* line;
    int chain;
    double step;
    bool indexed;
  };
  const Case cases[] = {
      {"first come, first served", station_chain(1), 0.0, false},
      {"waiters of a WAITIF", k_waitif_chain, 0.0, false},
      {"each newcomer in front", station_chain(2), 1.0, true},
  };
  constexpr int n = 4 * k_index_above;
  for (const Case& c : cases) {
    file_waiters(c.chain, n, c.step);
    EXPECT_EQ(e->txn.chain_size[ix(c.chain)], n) << c.line;
    EXPECT_EQ(e->txn.index.indexed[ix(c.chain)], c.indexed) << c.line;
    // Indexed or not, the line keeps its order: the newest waiter first
    // when each outranks the others, else the first one first.
    const int head = e->txn.chain_head[ix(c.chain)];
    EXPECT_EQ(record_word(*e, head, tw::first_param), c.step > 0.0 ? n : 1) << c.line;
  }
}

}  // namespace
}  // namespace kelvo::test
