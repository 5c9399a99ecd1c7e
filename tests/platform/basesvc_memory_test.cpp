/*
 * Exercises the memory service through its public calls: named areas that count their blocks and
 * are freed as a whole, persistent blocks outside any area, growth by realloc, string copies, and
 * the reports that bad frees and unknown areas write to the log. Each test runs on the BasesvcTest
 * fixture and judges faults by counting how often the internal-error text appears in the captured
 * log. Because the count covers the whole test, each expected figure includes every earlier report
 * in that test. The last two tests check that the block tables hold up under a thousand blocks
 * freed out of order and under several threads allocating at once.
 */
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "basesvc_fixture.h"
#include "text_checks.h"

class MemoryTest : public BasesvcTest {
protected:
  // Counts every occurrence of the internal-error text in the log captured so far; these tests
  // never clear the log, so each expectation includes all earlier reports in the same test.
  int internal_errors() { return occurrences(log(), ERROR_internal_error_text); }
};

TEST_F(MemoryTest, AreaCountsItsBlocksAndFreesThemAsAWhole) {
  SM_area_id_t area = SM_create_area("UI Tools Area", 4096);
  ASSERT_NE(area, SM_null_area_id);
  EXPECT_TRUE(SM_is_valid_area(area));
  EXPECT_STREQ(SM_ask_area_name(area), "UI Tools Area");

  void *first = SM_alloc_in_area(area, 16);
  // Eight items of four bytes make 32 bytes, which the loop below checks are all zero.
  auto *zeroed = static_cast<unsigned char *>(SM_calloc_in_area(area, 8, 4));
  // A zero-size request still yields a non-null block that the area counts, as the assertion and
  // the count of three require.
  void *third = SM_alloc_in_area(area, 0);
  ASSERT_TRUE(first && zeroed && third);
  EXPECT_EQ(SM_ask_area_block_count(area), 3u);
  EXPECT_EQ(SM_ask_block_area(zeroed), area);
  for (int i = 0; i < 32; ++i)
    EXPECT_EQ(zeroed[i], 0) << i;

  SM_free(first);
  EXPECT_EQ(SM_ask_area_block_count(area), 2u);

  // Freeing the area takes its two remaining blocks with it; afterwards queries on the stale id
  // give zero, null and the null area instead of failing.
  SM_free_area(area);
  EXPECT_FALSE(SM_is_valid_area(area));
  EXPECT_EQ(SM_ask_area_block_count(area), 0u);
  EXPECT_EQ(SM_ask_area_name(area), nullptr);
  EXPECT_EQ(SM_ask_block_area(zeroed), SM_null_area_id);
  EXPECT_EQ(internal_errors(), 0);

  // A block that went with its area is no longer live.
  SM_free(zeroed);
  // This is the only report so far: freeing the area wrote none.
  EXPECT_EQ(internal_errors(), 1);
}

TEST_F(MemoryTest, AreasAreIndependent) {
  SM_area_id_t ui = SM_create_area("UI Tools Area", 4096);
  SM_area_id_t attributes = SM_create_area("MT item attributes area", 4096);
  EXPECT_NE(ui, attributes);
  void *kept = SM_alloc_in_area(ui, 8);
  // The pointer is dropped on purpose; freeing the area reclaims the block without touching the
  // other area's count.
  SM_alloc_in_area(attributes, 8);
  SM_free_area(attributes);
  EXPECT_EQ(SM_ask_area_block_count(ui), 1u);
  EXPECT_EQ(SM_ask_block_area(kept), ui);
  SM_free(kept);
  EXPECT_EQ(internal_errors(), 0);
}

TEST_F(MemoryTest, BadFreesAreReportedAndNothingElseHappens) {
  SM_area_id_t area = SM_create_area("area", 4096);
  void *persistent = SM_alloc_persistent(24);
  void *in_area = SM_alloc_in_area(area, 24);
  SM_free(persistent);
  SM_free(persistent); // twice
  // The first free of the persistent block is silent; only the second is reported.
  EXPECT_EQ(internal_errors(), 1);

  void *foreign = std::malloc(64);
  SM_free(foreign);
  EXPECT_EQ(internal_errors(), 2);
  // SM_free refused the malloc block, so the C allocator still owns it and it is released here.
  std::free(foreign);

  SM_free(static_cast<char *>(in_area) + 8); // inside a live block
  EXPECT_EQ(internal_errors(), 3);
  // The refused interior free leaves the block live, so the area still counts one.
  EXPECT_EQ(SM_ask_area_block_count(area), 1u);

  int on_stack = 0;
  SM_free(&on_stack);
  EXPECT_EQ(internal_errors(), 4);
  // The report for a pointer the service never handed out calls it not live.
  EXPECT_TRUE(logged("not live"));

  // A null pointer is ignored without a report.
  SM_free(nullptr);
  EXPECT_EQ(internal_errors(), 4);
}

TEST_F(MemoryTest, UnknownAreasAreReported) {
  SM_area_id_t area = SM_create_area("gone", 4096);
  SM_free_area(area);
  // Three reports follow: allocating in a freed area, allocating in the null area, and freeing the
  // freed area a second time.
  EXPECT_EQ(SM_alloc_in_area(area, 8), nullptr);
  EXPECT_EQ(SM_calloc_in_area(SM_null_area_id, 1, 8), nullptr);
  SM_free_area(area);
  EXPECT_EQ(internal_errors(), 3);
}

TEST_F(MemoryTest, GrowthKeepsContentsAndArea) {
  SM_area_id_t area = SM_create_area("area", 4096);
  auto *text = static_cast<char *>(SM_alloc_in_area(area, 6));
  std::memcpy(text, "hello", 6);
  // Growing to 100000 bytes may move the block, so the pointer is replaced; the contents carry
  // over and the area still counts one block.
  text = static_cast<char *>(SM_realloc_in_area(area, text, 100000));
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "hello");
  EXPECT_EQ(SM_ask_area_block_count(area), 1u);
  EXPECT_EQ(SM_ask_block_area(text), area);
  // Shrinking keeps only the leading bytes and drops the terminator, so memcmp is used instead of
  // a string compare.
  text = static_cast<char *>(SM_realloc_in_area(area, text, 3));
  EXPECT_EQ(std::memcmp(text, "hel", 3), 0);

  auto *numbers = static_cast<int *>(SM_calloc_persistent(4, sizeof(int)));
  numbers[3] = 42;
  numbers = static_cast<int *>(SM_realloc_persistent(numbers, 1000 * sizeof(int)));
  EXPECT_EQ(numbers[3], 42);
  // A persistent block belongs to no area, so its area query gives the null id.
  EXPECT_EQ(SM_ask_block_area(numbers), SM_null_area_id);

  // A null block is a new one.
  void *fresh = SM_realloc_in_area(area, nullptr, 8);
  EXPECT_EQ(SM_ask_area_block_count(area), 2u);

  // Growing a freed block is refused and reported.
  SM_free(numbers);
  EXPECT_EQ(SM_realloc_persistent(numbers, 8), nullptr);
  // Only the refused realloc is reported; the free just before it was the block's first.
  EXPECT_EQ(internal_errors(), 1);
  SM_free(fresh);
  SM_free_area(area);
}

TEST_F(MemoryTest, SizesThatOverflowGiveNull) {
  // SIZE_MAX / 2 times 4 overflows size_t, so the product has to be caught instead of wrapping to
  // a small size.
  EXPECT_EQ(SM_calloc_persistent(SIZE_MAX / 2, 4), nullptr);
  // A request close to SIZE_MAX gives null instead of a block.
  EXPECT_EQ(SM_alloc(SIZE_MAX - 4), nullptr);
  void *block = SM_alloc(8);
  // The failed growth leaves the original block as it was, so the free below is its first and
  // draws no report.
  EXPECT_EQ(SM_realloc_persistent(block, SIZE_MAX - 4), nullptr);
  SM_free(block); // still live and whole
  EXPECT_EQ(internal_errors(), 0);
}

TEST_F(MemoryTest, StringCopies) {
  char *copy = SM_string_copy("Layout");
  EXPECT_STREQ(copy, "Layout");
  EXPECT_EQ(SM_string_copy(nullptr), nullptr);
  // The format follows printf rules, so a negative offset after a plus sign prints as +-20.
  char *made = SM_sprintf("%dx%d+%d+%d", 640, 480, 10, -20);
  EXPECT_STREQ(made, "640x480+10+-20");
  SM_free(copy);
  SM_free(made);
  EXPECT_EQ(internal_errors(), 0);
}

TEST_F(MemoryTest, ResetReleasesEverything) {
  SM_area_id_t area = SM_create_area("area", 4096);
  SM_alloc_in_area(area, 8);
  void *persistent = SM_alloc_persistent(8);
  // The reset drops every area and block, so the persistent block is no longer live and freeing it
  // is reported.
  SM__reset_for_tests();
  EXPECT_FALSE(SM_is_valid_area(area));
  SM_free(persistent);
  EXPECT_EQ(internal_errors(), 1);
  // Ids are not handed out again.
  EXPECT_NE(SM_create_area("next", 4096), area);
}

// Blocks freed in any order leave every other block known: each is freed
// once without a report, and a second free of any is reported.
TEST_F(MemoryTest, ManyBlocksFreedInAnyOrderStayKnownUntilFreed) {
  constexpr int kBlocks = 1000;
  SM_area_id_t area = SM_create_area("area", 4096);
  std::vector<void *> blocks;
  for (int i = 0; i < kBlocks; ++i)
    blocks.push_back(SM_alloc_in_area(area, static_cast<std::size_t>(8 + i % 40)));
  // Every third block is freed first in rising order, then the rest from the top down, so frees
  // come from both ends and the middle.
  std::vector<int> order;
  for (int i = 0; i < kBlocks; i += 3)
    order.push_back(i);
  for (int i = kBlocks - 1; i >= 0; --i)
    if (i % 3 != 0)
      order.push_back(i);
  for (std::size_t n = 0; n < order.size(); ++n) {
    SM_free(blocks[static_cast<std::size_t>(order[n])]);
    // On every 97th free, every 50th block still waiting to be freed is checked to belong to the
    // area, so a free that disturbs another entry shows up early.
    if (n % 97 == 0) {
      for (std::size_t later = n + 1; later < order.size(); later += 50)
        ASSERT_EQ(SM_ask_block_area(blocks[static_cast<std::size_t>(order[later])]), area);
    }
  }
  EXPECT_EQ(SM_ask_area_block_count(area), 0u);
  EXPECT_EQ(internal_errors(), 0);
  for (int i = 0; i < kBlocks; i += 111)
    SM_free(blocks[static_cast<std::size_t>(i)]);
  // Indices 0, 111, ..., 999 give ten second frees, and (1000 + 110) / 111 is 10, the ceiling of
  // 1000 / 111; each is reported.
  EXPECT_EQ(internal_errors(), (kBlocks + 110) / 111);
  SM_free_area(area);
}

// Threads allocating and freeing at once, in one area and outside any,
// leave the tables whole: every block is freed once without a report, the
// area's count comes back to the blocks kept, and each kept block still
// holds what its thread wrote.
TEST_F(MemoryTest, ThreadsAllocatingAndFreeingAtOnceLeaveTheTablesWhole) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 2000;
  SM_area_id_t area = SM_create_area("area", 4096);
  std::vector<std::vector<unsigned char *>> kept(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([area, t, &kept] {
      for (int i = 0; i < kRounds; ++i) {
        auto *in_area = static_cast<unsigned char *>(SM_alloc_in_area(area, 16));
        char *copy = SM_string_copy("Toolbar");
        in_area[0] = static_cast<unsigned char>(t);
        // Each thread writes its own index into the first byte and keeps every hundredth block, so
        // 20 blocks per thread survive the loop.
        if (i % 100 == 0)
          kept[static_cast<std::size_t>(t)].push_back(in_area);
        else
          SM_free(in_area);
        SM_free(copy);
      }
    });
  for (std::thread &thread : threads)
    thread.join();
  // Four threads times 20 kept blocks leaves 80 blocks counted once every thread has joined.
  EXPECT_EQ(SM_ask_area_block_count(area), static_cast<std::size_t>(kThreads * kRounds / 100));
  for (int t = 0; t < kThreads; ++t)
    for (unsigned char *block : kept[static_cast<std::size_t>(t)]) {
      // The byte still holding the thread's index shows that no other thread was handed the same
      // block while it was live.
      EXPECT_EQ(block[0], t);
      EXPECT_EQ(SM_ask_block_area(block), area);
      SM_free(block);
    }
  EXPECT_EQ(SM_ask_area_block_count(area), 0u);
  EXPECT_EQ(internal_errors(), 0);
  SM_free_area(area);
}
