// The pool the command model's records live in: which places come back,
// when, and in what order; records that stay where they are when the pool
// must grow elsewhere; and, under the address sanitizer, a freed record
// that is still caught when used.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <vector>

#include <sys/mman.h>

#include "kvui/customize/actions/amx_record_pool.h"

namespace {

struct record_s {
  std::uint64_t value = 7;
  char payload[40] = {};
};
using pool_t = kvui::amx::record_pool<record_s, 64, true>; // tracked
constexpr std::size_t DELAY = pool_t::PER_BLOCK;

enum order_t { OLDEST_FIRST, NEWEST_FIRST, SHUFFLED };

std::vector<std::size_t> order_of(std::size_t n, order_t order) {
  std::vector<std::size_t> at(n);
  std::iota(at.begin(), at.end(), std::size_t{0});
  if (order == NEWEST_FIRST)
    std::reverse(at.begin(), at.end());
  if (order == SHUFFLED)
    std::shuffle(at.begin(), at.end(), std::mt19937(3));
  return at;
}

// `count` records made one after another, and each one's place in that
// making order.
struct made_s {
  std::vector<record_s *> records;
  std::map<record_s *, std::size_t> at;
};

// A page of someone else's just above the pool's first part of memory, so
// that the pool cannot grow there and must start a new run of addresses.
class taken_above_first_part {
public:
  explicit taken_above_first_part(const record_s *first_record)
      : at_(reinterpret_cast<const char *>(first_record) + sm::pool::place_memory::SMALL_PART_BYTES) {
    void *page = ::mmap(const_cast<char *>(at_), PAGE, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    taken_ = page == at_;
    if (page != MAP_FAILED && !taken_)
      ::munmap(page, PAGE);
  }
  ~taken_above_first_part() {
    if (taken_)
      ::munmap(const_cast<char *>(at_), PAGE);
  }
  taken_above_first_part(const taken_above_first_part &) = delete;
  taken_above_first_part &operator=(const taken_above_first_part &) = delete;
  bool taken() const { return taken_; }
  bool holds(const void *at) const {
    const auto *byte = static_cast<const char *>(at);
    return byte >= at_ - sm::pool::place_memory::SMALL_PART_BYTES && byte < at_ + PAGE;
  }

private:
  static constexpr std::size_t PAGE = 4096;
  const char *at_;
  bool taken_ = false;
};

// With `taken`, the addresses above the first part are taken once the
// first record is made.
made_s make_records(pool_t &pool, std::size_t count, std::unique_ptr<taken_above_first_part> *taken = nullptr) {
  made_s made;
  for (std::size_t i = 0; i < count; ++i) {
    made.records.push_back(pool.make());
    made.at[made.records.back()] = i;
    if (i == 0 && taken != nullptr)
      *taken = std::make_unique<taken_above_first_part>(made.records[0]);
  }
  return made;
}

// Records made, all freed in some order, then as many made again: the places
// freed last wait, the others come back in the order they were first made
// (so records made together lie together again), and every record is made
// fresh.
TEST(RecordPoolTest, PlacesFreedInAnyOrderComeBackInTheOrderTheyWereMade) {
  struct case_s {
    const char *what;
    order_t order;
    std::size_t count;
    bool second_run = false; // the pool cannot grow above its first part
  };
  const case_s cases[] = {
      {"oldest first", OLDEST_FIRST, 3 * DELAY + 5},
      {"newest first", NEWEST_FIRST, 3 * DELAY + 5},
      {"shuffled", SHUFFLED, 3 * DELAY + 5},
      {"fewer than the delay", SHUFFLED, DELAY / 2},
      {"more than 2 MB of them", SHUFFLED, 2 * 1024 * 1024 / sizeof(record_s) + 3 * DELAY},
      {"in two runs, shuffled", SHUFFLED, 3 * DELAY + 5, true},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    pool_t pool;
    std::unique_ptr<taken_above_first_part> taken;
    const auto [first, made_at] = make_records(pool, c.count, c.second_run ? &taken : nullptr);
    if (c.second_run) {
      ASSERT_TRUE(taken->taken());
      EXPECT_FALSE(taken->holds(first[DELAY])) << "the places after the first part lie elsewhere";
      for (std::size_t i = 0; i < c.count; ++i)
        ASSERT_TRUE(pool.holds(first[i])) << i;
    }
    for (std::size_t i = 0; i < c.count; ++i)
      first[i]->value = i;
    ASSERT_EQ(made_at.size(), c.count) << "every live record has a place of its own";

    const auto order = order_of(c.count, c.order);
    for (std::size_t i : order)
      pool.release(first[i]);
    std::set<record_s *> waiting;
    for (std::size_t k = c.count > DELAY ? c.count - DELAY : 0; k < c.count; ++k)
      waiting.insert(first[order[k]]);

    std::vector<std::size_t> reused;
    std::set<record_s *> second;
    for (std::size_t i = 0; i < c.count; ++i) {
      record_s *record = pool.make();
      EXPECT_EQ(record->value, 7u) << "a record is made default";
      EXPECT_TRUE(second.insert(record).second) << "a place is handed out once while its record lives";
      EXPECT_FALSE(waiting.contains(record)) << "a place freed among the last " << DELAY << " came back";
      if (const auto found = made_at.find(record); found != made_at.end())
        reused.push_back(found->second);
    }
    EXPECT_EQ(reused.size(), c.count - waiting.size()) << "every place that waited long enough is used again";
    EXPECT_TRUE(std::is_sorted(reused.begin(), reused.end())) << "reused places follow the order of first making";
    for (record_s *record : second)
      pool.release(record);
  }
}

// Records come and go one at a time, as a session makes and drops commands:
// a freed place comes back only after a block's worth of others went after
// it.
TEST(RecordPoolTest, AFreedPlaceComesBackOnlyAfterTheDelay) {
  pool_t pool;
  std::vector<record_s *> live;
  for (std::size_t i = 0; i < 4 * DELAY; ++i)
    live.push_back(pool.make());
  std::map<record_s *, std::size_t> freed_at; // by the count of frees so far
  std::size_t frees = 0;
  std::size_t reused = 0;
  std::mt19937 random(5);
  for (int step = 0; step < 20000; ++step) {
    const std::size_t at = random() % live.size();
    freed_at[live[at]] = frees++;
    pool.release(live[at]);
    record_s *record = pool.make();
    if (const auto found = freed_at.find(record); found != freed_at.end()) {
      ASSERT_GE(frees - found->second - 1, DELAY) << "at step " << step;
      freed_at.erase(found);
      ++reused;
    }
    live[at] = record;
  }
  EXPECT_GT(reused, 0u);
  for (record_s *record : live)
    pool.release(record);
}

// Ready places go out from where the last one was taken, upwards; places
// that became ready below it wait until the sweep comes round again.
TEST(RecordPoolTest, ReadyPlacesBelowTheSweepWaitForItToComeRound) {
  pool_t pool;
  const auto [first, made_at] = make_records(pool, 4 * DELAY);
  const auto release = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
      pool.release(first[i]);
  };
  const std::size_t d = DELAY;
  release(d, 2 * d);
  release(3 * d, 4 * d); // the second block's places are ready now
  std::vector<record_s *> taken;
  for (std::size_t i = 0; i < d / 2; ++i)
    taken.push_back(pool.make());
  release(0, d); // the fourth block's places are ready now
  for (record_s *record : taken)
    pool.release(record); // and the first half of the first block's

  std::vector<std::size_t> expected;
  for (std::size_t i = d + d / 2; i < 2 * d; ++i)
    expected.push_back(i);
  for (std::size_t i = 3 * d; i < 4 * d; ++i)
    expected.push_back(i);
  for (std::size_t i = 0; i < d / 2; ++i)
    expected.push_back(i);
  std::vector<std::size_t> got;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto found = made_at.find(pool.make());
    got.push_back(found != made_at.end() ? found->second : SIZE_MAX);
  }
  EXPECT_EQ(got, expected);
}

// The pool says whether one of its records stands at an address, whatever
// the address: a record made, one released, one made again in a released
// place, and addresses that were never a record's.
TEST(RecordPoolTest, ThePoolKnowsWhichOfItsRecordsStand) {
  pool_t pool;
  auto [records, made_at] = make_records(pool, DELAY + 3); // into a second block
  record_s *gone = records[1];
  kvui::amx::reuse_places_at_once = true;
  pool.release(gone);
  for (record_s *record : records)
    EXPECT_EQ(pool.holds(record), record != gone) << made_at[record];
  record_s *again = pool.make();
  kvui::amx::reuse_places_at_once = false;
  ASSERT_EQ(again, gone);
  EXPECT_TRUE(pool.holds(again));

  const auto address = [](const void *at, std::ptrdiff_t bytes) {
    return static_cast<const void *>(static_cast<const char *>(at) + bytes);
  };
  record_s on_stack;
  const struct {
    const char *what;
    const void *at;
  } never[] = {
      {"inside a record", address(records[0], 8)},
      {"just below the first place", address(records[0], -64)},
      {"between two places", address(records[DELAY], -8)},
      {"a place not handed out yet", address(records[DELAY + 2], 64)}, // places lie 64 bytes apart
      {"not the pool's", &on_stack},
      {"null", nullptr},
  };
  for (const auto &c : never)
    EXPECT_FALSE(pool.holds(c.at)) << c.what;

  for (record_s *record : records)
    pool.release(record);
  for (record_s *record : records)
    EXPECT_FALSE(pool.holds(record));
}
} // namespace

// A pool that cannot grow where its records lie starts a new run of
// addresses: the records made stay where they are, and the pool still tells
// its records from any other address in either run.
TEST(RecordPoolTest, ThePoolKnowsItsRecordsInEveryRun) {
  pool_t pool;
  std::unique_ptr<taken_above_first_part> taken;
  auto [records, made_at] = make_records(pool, 2 * DELAY, &taken);
  ASSERT_TRUE(taken->taken());
  for (std::size_t i = 0; i < records.size(); ++i)
    records[i]->value = i;
  record_s *later = records[DELAY + 1];
  EXPECT_FALSE(taken->holds(later));
  const auto address = [](const void *at, std::ptrdiff_t bytes) {
    return static_cast<const void *>(static_cast<const char *>(at) + bytes);
  };
  EXPECT_FALSE(pool.holds(address(later, 8))) << "inside a record of the second run";
  EXPECT_FALSE(pool.holds(address(records.back(), 64))) << "a place of the second run not handed out yet";
  EXPECT_FALSE(pool.holds(address(records[DELAY - 1], 64))) << "past the first run's places";
  pool.release(later);
  EXPECT_FALSE(pool.holds(later));
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i] != later) {
      EXPECT_EQ(records[i]->value, i) << "a record keeps its place and contents as the pool grows";
      pool.release(records[i]);
    }
  }
}

#ifdef SM_POOL_SANITIZED
// Under the address sanitizer a freed place is poisoned until it is handed
// out again, so a use of a freed record is still reported.
TEST(RecordPoolTest, AUseOfAFreedRecordIsReported) {
  pool_t pool;
  auto [records, made_at] = make_records(pool, 3);
  record_s *gone = records[1];
  pool.release(gone);
  EXPECT_TRUE(__asan_address_is_poisoned(gone));
  EXPECT_FALSE(__asan_address_is_poisoned(records[0]));
  EXPECT_FALSE(__asan_address_is_poisoned(&records[2]->payload[sizeof(record_s::payload) - 1]));
  const auto *last = reinterpret_cast<const char *>(records.back());
  EXPECT_TRUE(__asan_address_is_poisoned(last + sizeof(record_s))) << "the room after a record in its place";
  EXPECT_TRUE(__asan_address_is_poisoned(last + 64)) << "a place not handed out yet"; // places lie 64 bytes apart
  // The system log's writer thread runs: the use is made in a new process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(std::printf("%d\n", static_cast<int>(gone->value)), "use-after-poison");

  kvui::amx::reuse_places_at_once = true;
  pool.release(records[0]);
  record_s *again = pool.make();
  kvui::amx::reuse_places_at_once = false;
  ASSERT_EQ(again, records[0]);
  EXPECT_FALSE(__asan_address_is_poisoned(again));
  EXPECT_EQ(again->value, 7u);
  pool.release(again);
  pool.release(records[2]);
}
#endif
