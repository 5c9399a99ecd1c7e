// The headless layer's pool of command widgets when it cannot grow where
// its widgets lie: it goes on in a new run of addresses, the widgets made
// stay where they are, and every handle in either run is answered for
// itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <sys/mman.h>

#include "platform/rasterhost/headless/commands/widget_pool.h"

namespace {

struct widget_s {
  std::uint64_t value = 5;
  char text[40] = {};
};
using pool_t = hl::commands::widget_pool<widget_s>;
constexpr std::size_t SLOT = 64; // a widget's slot is a cache line
constexpr std::size_t PAGE = 4096;

TEST(HeadlessWidgetPool, WidgetsInEveryRunAnswerForThemselves) {
  constexpr std::size_t FIRST_PART_SLOTS = sm::pool::place_memory::SMALL_PART_BYTES / SLOT;
  // Past the first run's one part, and past a large part of the second run.
  constexpr std::size_t COUNT = FIRST_PART_SLOTS + sm::pool::place_memory::LARGE_PART_BYTES / SLOT + 100;
  pool_t pool;
  std::vector<widget_s *> made{pool.make()};
  // Someone else's page just above the first part.
  char *above = reinterpret_cast<char *>(made[0]) + sm::pool::place_memory::SMALL_PART_BYTES;
  void *page = ::mmap(above, PAGE, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  ASSERT_EQ(page, above);
  while (made.size() < COUNT)
    made.push_back(pool.make());
  const auto address = [](const void *at, std::ptrdiff_t bytes) {
    return static_cast<const void *>(static_cast<const char *>(at) + bytes);
  };
  widget_s *later = made[FIRST_PART_SLOTS];
  EXPECT_TRUE(reinterpret_cast<char *>(later) < reinterpret_cast<char *>(made[0]) || reinterpret_cast<char *>(later) > above)
      << "the widgets after the first part lie elsewhere";

  for (std::size_t i = 0; i < COUNT; ++i) {
    made[i]->value = i;
    pool.set_flag(made[i], i % 3 == 0);
  }
  for (std::size_t i = 0; i < COUNT; ++i) {
    ASSERT_EQ(pool.find(made[i]), made[i]) << i;
    ASSERT_EQ(pool.flagged(made[i]), i % 3 == 0) << i;
  }
  const struct {
    const char *what;
    const void *at;
  } never[] = {
      {"inside a widget of the first run", address(made[1], 8)},
      {"inside a widget of the second run", address(later, 8)},
      {"a slot of the second run not handed out yet", address(made.back(), SLOT)},
      {"the page above the first part", above},
      {"null", nullptr},
  };
  for (const auto &c : never) {
    EXPECT_EQ(pool.find(c.at), nullptr) << c.what;
    EXPECT_FALSE(pool.flagged(c.at)) << c.what;
  }

  for (std::size_t i = 0; i < COUNT; i += 2)
    pool.destroy(made[i]);
  EXPECT_EQ(pool.size(), COUNT / 2);
  std::size_t visited = 0;
  pool.for_each([&](const widget_s &widget) {
    EXPECT_EQ(widget.value % 2, 1u);
    ++visited;
  });
  EXPECT_EQ(visited, COUNT / 2);
  for (std::size_t i = 0; i < COUNT; ++i) {
    ASSERT_EQ(pool.find(made[i]), i % 2 == 0 ? nullptr : made[i]) << i;
    if (i % 2 != 0) {
      ASSERT_EQ(made[i]->value, i) << "a widget keeps its slot and contents as the pool grows";
    }
  }
  pool.clear();
  ::munmap(above, PAGE);
}

} // namespace
