// Selection lists: growth, holes, iteration, duplicates, ordering, the
// change reports and the errors, as callers of the list see them.
#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/test_hooks.h"
#include "sel_fixture.h"
#include "seli/model/lists/sel_list_walk.h"
#include "seli/model/sel_internal.h"

namespace {

class SelListTest : public SelectionTest {
protected:
  void TearDown() override {
    SEL__free_list_items(&list_);
    SelectionTest::TearDown();
  }
  SEL_list_s list_{};
};

TEST_F(SelListTest, GrowsBy256AfterTheFirstSixteen) {
  struct step_s {
    int appends;
    int numalloc;
  } steps[] = {{1, 16}, {16, 16}, {17, 272}, {272, 272}, {273, 528}};
  int done = 0;
  for (const step_s &step : steps) {
    for (; done < step.appends; ++done)
      add(&list_, static_cast<tag_t>(done + 1));
    EXPECT_EQ(list_.numalloc, step.numalloc) << step.appends << " appends";
    EXPECT_EQ(list_.num_objs, step.appends);
    EXPECT_EQ(list_.next_slot, step.appends);
  }
}

TEST_F(SelListTest, RemovalLeavesHolesThatWalksSkipAndTheTopShrinks) {
  for (tag_t t : {1u, 2u, 3u})
    add(&list_, t);
  ASSERT_TRUE(SEL_find_and_remove_from_list(&list_, 2));
  EXPECT_EQ(list_.next_slot, 3) << "a hole in the middle stays";
  EXPECT_EQ(SEL_ask_num_objects_in_list(&list_), 2);
  EXPECT_EQ(tags(&list_), (std::vector<tag_t>{1, 3}));

  ASSERT_TRUE(SEL_find_and_remove_from_list(&list_, 3));
  EXPECT_EQ(list_.next_slot, 1) << "the top steps down over the hole";
  EXPECT_EQ(list_.num_objs, 1);
  ASSERT_TRUE(SEL_find_and_remove_from_list(&list_, 1));
  EXPECT_EQ(list_.next_slot, 0);
  EXPECT_FALSE(SEL_find_and_remove_from_list(&list_, 1));
}

TEST_F(SelListTest, RemovingTheRecordUnderTheCursorKeepsTheWalkGoing) {
  // Taking off the even tags leaves holes inside; taking off the odd ones
  // takes the last record too, and the walk then simply ends.
  for (tag_t parity : {0u, 1u}) {
    SEL__free_list_items(&list_);
    for (tag_t t = 1; t <= 5; ++t)
      add(&list_, t);
    std::vector<tag_t> seen;
    SEL_selected_object_s *cursor = nullptr;
    while (SEL_find_next_in_list(&list_, &cursor)) {
      seen.push_back(cursor->eid);
      if (cursor->eid % 2 == parity)
        SEL_remove_object_from_list(&list_, cursor);
    }
    EXPECT_EQ(seen, (std::vector<tag_t>{1, 2, 3, 4, 5})) << parity;
    EXPECT_EQ(tags(&list_), parity == 0 ? (std::vector<tag_t>{1, 3, 5}) : (std::vector<tag_t>{2, 4}));
    EXPECT_EQ(cursor, nullptr);
  }
}

TEST_F(SelListTest, TheNthRecordCountsOnlyLiveRecords) {
  for (tag_t t = 1; t <= 5; ++t)
    add(&list_, t);
  EXPECT_EQ(SEL__record_at(&list_, 4)->eid, 5u);
  ASSERT_TRUE(SEL_find_and_remove_from_list(&list_, 2));
  struct case_s {
    int n;
    tag_t tag; // NULL_TAG: none
  };
  for (const case_s c : {case_s{0, 1}, case_s{1, 3}, case_s{3, 5}, case_s{4, NULL_TAG}, case_s{-1, NULL_TAG}}) {
    const SEL_selected_object_s *record = SEL__record_at(&list_, c.n);
    EXPECT_EQ(record != nullptr ? record->eid : NULL_TAG, c.tag) << c.n;
  }
}

// Lists read by position, short ones (walked) and long ones (indexed),
// with holes where records were taken off and slots appended with the null
// tag: the n-th record is the n-th a walk meets, and there is none past
// them.
TEST_F(SelListTest, TheNthRecordIsTheOneAWalkMeets) {
  struct case_s {
    const char *name;
    tag_t length;
    tag_t null_every;                // a null-tag record after every such tag; 0 none
    std::function<bool(tag_t)> off; // the tags taken off
  };
  const auto none = [](tag_t) { return false; };
  const case_s cases[] = {
      {"short", 10, 0, none},
      {"short, null-tag records", 10, 3, none},
      {"short, holes and null-tag records", 10, 4, [](tag_t t) { return t % 2 == 0; }},
      {"long", 200, 0, none},
      {"long, holes at the head", 200, 0, [](tag_t t) { return t <= 50; }},
      {"long, null-tag records", 200, 7, none},
      {"long, holes spread and null-tag records", 200, 5, [](tag_t t) { return t % 3 == 0; }},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.name);
    SEL__free_list_items(&list_);
    for (tag_t t = 1; t <= c.length; ++t) {
      add(&list_, t);
      if (c.null_every != 0 && t % c.null_every == 0) {
        SEL_selected_object_s empty = object(NULL_TAG);
        SEL_dup_to_list(&list_, &empty);
      }
    }
    for (tag_t t = 1; t <= c.length; ++t)
      if (c.off(t)) {
        ASSERT_TRUE(SEL_find_and_remove_from_list(&list_, t));
      }
    const std::vector<tag_t> walked = tags(&list_);
    for (int n = 0; n < static_cast<int>(walked.size()) + 2; ++n) {
      const SEL_selected_object_s *record = SEL__record_at(&list_, n);
      const tag_t expected = n < static_cast<int>(walked.size()) ? walked[static_cast<std::size_t>(n)] : NULL_TAG;
      ASSERT_EQ(record != nullptr ? record->eid : NULL_TAG, expected) << "record " << n;
    }
  }
}

// Every record of a long list with holes read by position, and its head:
// each read looks at a few slots (a search of the holes, counted once at
// the first read), not at every slot before it, as a walk from the head
// would (about LENGTH * LENGTH / 3 slots in all here).
TEST_F(SelListTest, ReadingByPositionLooksAtAFewSlotsARead) {
  constexpr tag_t LENGTH = 3000;
  constexpr long SLOTS_A_READ = 16; // the holes' search: about log2(LENGTH / 64) + 2
  for (tag_t t = 1; t <= LENGTH; ++t)
    add(&list_, t);
  for (tag_t t = 1; t <= LENGTH; ++t)
    if (t <= LENGTH / 10 || t % 3 == 0) {
      ASSERT_TRUE(SEL_find_and_remove_from_list(&list_, t));
    }
  const std::vector<tag_t> walked = tags(&list_);
  const long before = SEL__ask_list_steps_for_tests();
  for (std::size_t n = 0; n < walked.size(); ++n) {
    const SEL_selected_object_s *record = SEL__record_at(&list_, static_cast<int>(n));
    ASSERT_NE(record, nullptr) << n;
    ASSERT_EQ(record->eid, walked[n]) << n;
  }
  EXPECT_LE(SEL__ask_list_steps_for_tests() - before, static_cast<long>(walked.size()) * SLOTS_A_READ);
  const long head_before = SEL__ask_list_steps_for_tests();
  SEL_selected_object_s *head = nullptr;
  ASSERT_TRUE(SEL_find_head_of_list(&list_, &head));
  EXPECT_EQ(head->eid, walked.front());
  EXPECT_LE(SEL__ask_list_steps_for_tests() - head_before, SLOTS_A_READ);
}

// The n-th record of a long list through churn in shuffled order, beside a
// plain copy, from a first read before the list has a hole on: removals
// anywhere, the last record's among them (the top then comes down over the
// holes below it), appends that grow the array past the slots first
// counted and that close the holes, null-tag records, and removals under
// an open walk, which keeps the top until the walk is over.
TEST_F(SelListTest, TheNthRecordFollowsChurnInShuffledOrder) {
  std::mt19937 random(23);
  std::vector<tag_t> plain; // the records in order
  tag_t next = 1;
  const auto append = [&](int count) {
    for (int i = 0; i < count; ++i, ++next) {
      add(&list_, next);
      plain.push_back(next);
      if (next % 40 == 0) {
        SEL_selected_object_s empty = object(NULL_TAG);
        SEL_dup_to_list(&list_, &empty);
      }
    }
  };
  const auto remove = [&](tag_t tag) {
    ASSERT_TRUE(SEL_find_and_remove_from_list(&list_, tag)) << tag;
    plain.erase(std::find(plain.begin(), plain.end(), tag));
  };
  // A shuffled part of the records taken off, and then the last one.
  const auto remove_some = [&](std::size_t count) {
    std::vector<tag_t> order = plain;
    std::shuffle(order.begin(), order.end(), random);
    order.resize(std::min(count, order.size()));
    for (tag_t t : order)
      remove(t);
    if (!plain.empty())
      remove(plain.back());
  };
  const auto agrees = [&](const char *when) {
    SCOPED_TRACE(when);
    for (int n = 0; n < static_cast<int>(plain.size()) + 2; ++n) {
      const SEL_selected_object_s *record = SEL__record_at(&list_, n);
      const tag_t expected = n < static_cast<int>(plain.size()) ? plain[static_cast<std::size_t>(n)] : NULL_TAG;
      ASSERT_EQ(record != nullptr ? record->eid : NULL_TAG, expected) << "record " << n;
    }
  };
  for (; next <= 100; ++next) {
    add(&list_, next);
    plain.push_back(next);
  }
  agrees("no hole yet");
  append(1500);
  remove_some(700);
  agrees("taken off in shuffled order");
  append(1500);
  remove_some(900);
  agrees("grown past the slots first counted, and taken off again");
  {
    SEL__list_walk_s walk(&list_);
    for (int i = 0; i < 10; ++i)
      walk.next();
    remove_some(600);
    agrees("taken off under a walk");
    append(300);
    agrees("appended under a walk");
  }
  remove(plain.back());
  agrees("the last record taken off after the walk");
  append(2000);
  agrees("appended after the holes were closed");
  remove_some(plain.size());
  agrees("every record taken off");
  append(100);
  agrees("appended to an emptied list");
}

// A walk whose list changes under it meets every record it has not met
// yet, once and in order, whatever the list does to make room or to
// shrink; and the list gives its array back to appends once the walk is
// over.
TEST_F(SelListTest, AWalkMeetsEveryRecordLeftOrAppendedUnderIt) {
  const auto append = [](SEL_list_s *list, std::initializer_list<tag_t> tags) {
    for (tag_t t : tags)
      add(list, t);
  };
  struct case_s {
    const char *name;
    tag_t length;    // tags 1 to length appended first
    tag_t off_first; // and tags 1 to off_first taken off
    std::size_t at;  // the change comes when the walk has met this many records
    std::function<void(SEL_list_s *)> change;
    std::vector<tag_t> met;
  };
  const case_s cases[] = {
      // The first array full, half of it holes: the next append would close
      // the holes, moving the records the walk has not met behind it.
      {"an append that would compact the list", SEL_LIST_FIRST_SIZE, SEL_LIST_FIRST_SIZE / 2, 3,
       [&](SEL_list_s *list) { append(list, {17, 18}); },
       {9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
      // The top would come down over the slot the walk has passed.
      {"the last record taken off, then one appended", 5, 0, 5,
       [&](SEL_list_s *list) {
         ASSERT_TRUE(SEL_find_and_remove_from_list(list, 5));
         append(list, {6});
       },
       {1, 2, 3, 4, 5, 6}},
      {"the last records taken off, then the tail asked", 5, 0, 5,
       [&](SEL_list_s *list) {
         ASSERT_TRUE(SEL_find_and_remove_from_list(list, 5));
         ASSERT_TRUE(SEL_find_and_remove_from_list(list, 4));
         SEL_selected_object_s *tail = nullptr;
         ASSERT_TRUE(SEL_find_tail_of_list(list, &tail));
         EXPECT_EQ(tail->eid, 3u);
         append(list, {6});
       },
       {1, 2, 3, 4, 5, 6}},
      {"every record taken off, then more appended", 3, 0, 2,
       [&](SEL_list_s *list) {
         ASSERT_TRUE(SEL_find_and_remove_objects_from_list(list, 3, std::vector<tag_t>{1, 2, 3}.data()));
         append(list, {7, 8});
       },
       {1, 2, 7, 8}},
      {"the list freed and filled again", 5, 0, 3,
       [&](SEL_list_s *list) {
         SEL__free_list_items(list);
         append(list, {7, 8});
       },
       {1, 2, 3, 7, 8}},
      {"records taken off behind and ahead", 6, 0, 3,
       [&](SEL_list_s *list) {
         ASSERT_TRUE(SEL_find_and_remove_from_list(list, 2));
         ASSERT_TRUE(SEL_find_and_remove_from_list(list, 5));
       },
       {1, 2, 3, 4, 6}},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.name);
    SEL__free_list_items(&list_);
    for (tag_t t = 1; t <= c.length; ++t)
      add(&list_, t);
    for (tag_t t = 1; t <= c.off_first; ++t)
      ASSERT_TRUE(SEL_find_and_remove_from_list(&list_, t));
    std::vector<tag_t> met;
    {
      SEL__list_walk_s walk(&list_);
      while (const SEL_selected_object_s *o = walk.next()) {
        met.push_back(o->eid);
        if (met.size() == c.at)
          c.change(&list_);
      }
    }
    EXPECT_EQ(met, c.met);
  }
  // Once the walk is over, an append into a full array that is half holes
  // closes them again instead of growing it.
  SEL__free_list_items(&list_);
  for (tag_t t = 1; t <= SEL_LIST_FIRST_SIZE; ++t)
    add(&list_, t);
  for (tag_t t = 1; t <= SEL_LIST_FIRST_SIZE / 2; ++t)
    ASSERT_TRUE(SEL_find_and_remove_from_list(&list_, t));
  {
    SEL__list_walk_s walk(&list_);
    EXPECT_EQ(walk.next()->eid, 9u);
  }
  add(&list_, 17);
  EXPECT_EQ(list_.numalloc, SEL_LIST_FIRST_SIZE);
  EXPECT_EQ(tags(&list_), (std::vector<tag_t>{9, 10, 11, 12, 13, 14, 15, 16, 17}));
}

TEST_F(SelListTest, DuplicatesOnOrdinaryListsAndTheLastIsFound) {
  SEL_selected_object_s first = object(7);
  first.flags = 1;
  SEL_selected_object_s second = object(7);
  second.flags = 2;
  SEL_add_to_list(&list_, &first);
  SEL_add_to_list(&list_, &second);
  EXPECT_EQ(list_.num_objs, 2) << "only the persistent list keeps tags unique";
  SEL_selected_object_s *found = nullptr;
  ASSERT_TRUE(SEL_find_in_list(&list_, 7, &found));
  EXPECT_EQ(found->flags, 2);
  SEL_selected_object_s *untouched = found;
  EXPECT_FALSE(SEL_find_in_list(&list_, 8, &untouched));
  EXPECT_EQ(untouched, found) << "the cursor is left alone when nothing is found";
}

TEST_F(SelListTest, IndexedListAgreesWithASetThroughChurn) {
  // Long enough to be indexed; duplicates and removals in random order, for
  // neighbouring tags, tags with strides that line up with the index's
  // layout, and the highest tags (the very highest among them).
  struct pattern_s {
    const char *name;
    tag_t (*tag)(tag_t k);
  } patterns[] = {
      {"neighbours", [](tag_t k) { return k; }},
      {"stride 16", [](tag_t k) { return k * 16; }},
      {"stride 4096", [](tag_t k) { return k * 4096; }},
      {"highest", [](tag_t k) { return ~tag_t{0} - (k - 1); }},
  };
  for (const pattern_s &pattern : patterns) {
    SCOPED_TRACE(pattern.name);
    SEL__free_list_items(&list_);
    std::mt19937 random(7);
    std::multiset<tag_t> expected;
    for (int step = 0; step < 5000; ++step) {
      const tag_t tag = pattern.tag(static_cast<tag_t>(random() % 400 + 1));
      if (random() % 3 == 0) {
        const bool removed = SEL_find_and_remove_from_list(&list_, tag);
        auto it = expected.find(tag);
        ASSERT_EQ(removed, it != expected.end()) << "step " << step;
        if (it != expected.end())
          expected.erase(it);
      } else {
        SEL_selected_object_s o = object(tag);
        SEL_dup_to_list(&list_, &o);
        expected.insert(tag);
      }
      ASSERT_EQ(list_.num_objs, static_cast<int>(expected.size()));
    }
    for (tag_t k = 1; k <= 400; ++k) {
      SEL_selected_object_s *found = nullptr;
      const tag_t tag = pattern.tag(k);
      const bool held = SEL_find_in_list(&list_, tag, &found);
      ASSERT_EQ(held, expected.count(tag) != 0) << tag;
      if (held) {
        EXPECT_EQ(found->eid, tag);
      }
    }
    std::vector<tag_t> walked = tags(&list_);
    std::sort(walked.begin(), walked.end());
    EXPECT_TRUE(std::equal(walked.begin(), walked.end(), expected.begin(), expected.end()));
  }
}

TEST_F(SelListTest, FifoChurnReusesItsArray) {
  tag_t next = 1, head = 1;
  for (; next <= 1000; ++next)
    add(&list_, next);
  for (int step = 0; step < 100000; ++step) {
    add(&list_, next++);
    ASSERT_TRUE(SEL_find_and_remove_from_list(&list_, head++));
  }
  EXPECT_EQ(list_.num_objs, 1000);
  EXPECT_LE(list_.numalloc, 2 * 1000 + SEL_LIST_GROWTH) << "memory stays bounded";
  std::vector<tag_t> live = tags(&list_);
  ASSERT_EQ(live.size(), 1000u);
  EXPECT_EQ(live.front(), head) << "order is kept";
  EXPECT_EQ(live.back(), next - 1);
}

// The counts a list keeps fit its storage.
::testing::AssertionResult counts_fit(const SEL_list_s &list) {
  if (0 <= list.num_objs && list.num_objs <= list.next_slot && list.next_slot <= list.numalloc)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "num_objs " << list.num_objs << ", next_slot "
                                       << list.next_slot << ", numalloc " << list.numalloc;
}

// Records appended with the null tag count until they go: with the slots
// above a lowered top, or when a full array is compacted for an append.
// The count then never passes the top, and a copy of the list is whole.
TEST_F(SelListTest, CountsFitTheStorageWhenNullTagRecordsGo) {
  const auto append_null = [&] {
    SEL_selected_object_s empty = object(NULL_TAG);
    SEL_dup_to_list(&list_, &empty);
  };
  std::vector<tag_t> live;
  for (tag_t t = 1; t <= 272; ++t) {
    if (t % 9 == 0) {
      append_null();
    } else {
      add(&list_, t);
      live.push_back(t);
    }
    ASSERT_TRUE(counts_fit(list_)) << "after appending " << t;
  }
  for (int i = 0; i < 150; ++i) {
    ASSERT_TRUE(SEL_find_and_remove_from_list(&list_, live.front()));
    live.erase(live.begin());
    ASSERT_TRUE(counts_fit(list_)) << "after " << i + 1 << " removals";
  }
  add(&list_, 1000);
  live.push_back(1000);
  EXPECT_EQ(list_.numalloc, 272) << "the array was reused";
  EXPECT_TRUE(counts_fit(list_));
  EXPECT_EQ(SEL_ask_num_objects_in_list(&list_), static_cast<int>(live.size()));
  EXPECT_EQ(tags(&list_), live);
  SEL_list_s copy{};
  SEL_copy_selection_list(&list_, &copy);
  EXPECT_EQ(tags(&copy), live);
  SEL__free_list_items(&copy);

  SEL__free_list_items(&list_);
  add(&list_, 1);
  append_null();
  append_null();
  SEL_selected_object_s *tail = nullptr;
  ASSERT_TRUE(SEL_find_tail_of_list(&list_, &tail));
  EXPECT_EQ(tail->eid, 1u);
  EXPECT_EQ(list_.next_slot, 1) << "the top steps down over the null records";
  EXPECT_TRUE(counts_fit(list_));
}

// An operation given one list for both of its lists reads the records the
// list held when it began, each once and in order, whatever its appends do
// to the array. The list starts full with its first 200 records taken off,
// so that the first append would compact it.
TEST_F(SelListTest, OneListGivenForBothOfAnOperationsLists) {
  using tags_t = std::vector<tag_t>;
  const auto twice = [](const tags_t &held) {
    tags_t both = held;
    both.insert(both.end(), held.begin(), held.end());
    return both;
  };
  constexpr SEL_list_s KVUI_selection_s::*selected = &KVUI_selection_s::selected_list;
  constexpr SEL_list_s KVUI_selection_s::*deselected = &KVUI_selection_s::deselected_list;
  struct case_s {
    const char *name;
    SEL_list_s KVUI_selection_s::*list; // the context's list the case works on
    std::function<void(KVUI_selection_s &, SEL_list_s *)> run;
    std::function<tags_t(const tags_t &)> expected;
  } cases[] = {
      {"appended to itself", selected, [](KVUI_selection_s &, SEL_list_s *l) { SEL_append_selection_list(l, l); },
       twice},
      {"copied to itself", selected, [](KVUI_selection_s &, SEL_list_s *l) { SEL_copy_selection_list(l, l); },
       [](const tags_t &held) { return held; }},
      {"moved onto its own tail", selected,
       [](KVUI_selection_s &, SEL_list_s *l) { SEL_move_append_selection_list(l, l); },
       [](const tags_t &held) { return held; }},
      {"compared with nothing, its removals onto itself", selected,
       [](KVUI_selection_s &, SEL_list_s *l) {
         SEL_list_s none{}, added{};
         SEL_comp_changes(l, &none, &added, l);
         EXPECT_EQ(added.num_objs, 0);
       },
       twice},
      {"compared with nothing, its additions onto itself", selected,
       [](KVUI_selection_s &, SEL_list_s *l) {
         SEL_list_s none{}, removed{};
         SEL_comp_changes(&none, l, l, &removed);
         EXPECT_EQ(removed.num_objs, 0);
       },
       twice},
      {"its gesture group copied onto itself", selected,
       [](KVUI_selection_s &, SEL_list_s *l) {
         SEL_selected_object_s *cursor = nullptr;
         EXPECT_EQ(SEL_find_next_gesture_in_list(l, &cursor, l), 72);
       },
       twice},
      {"the selected objects asked into the selected list", selected,
       [](KVUI_selection_s &context, SEL_list_s *l) {
         context.last_object = l->objs[209].eid;
         EXPECT_EQ(SEL_ask_selected_objects(&context, l), 62);
       },
       [](const tags_t &held) { return tags_t(held.begin() + 10, held.end()); }},
      {"the deselected objects asked into the deselected list", deselected,
       [](KVUI_selection_s &context, SEL_list_s *l) {
         EXPECT_EQ(SEL_ask_deselected_objects(&context, l), 72);
       },
       [](const tags_t &held) { return held; }},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.name);
    KVUI_selection_s context{};
    context.g = KVUI_SELECT_SINGLE;
    SEL_list_s *list = &(context.*c.list);
    tags_t held;
    for (tag_t t = 1; t <= 272; ++t) {
      SEL_selected_object_s o = object(t);
      o.int_flag = SEL_OBJ_POLYGON; // one gesture group
      SEL_add_to_list(list, &o);
      if (t > 200)
        held.push_back(t);
    }
    for (tag_t t = 1; t <= 200; ++t)
      ASSERT_TRUE(SEL_find_and_remove_from_list(list, t));
    ASSERT_EQ(list->next_slot, list->numalloc);
    c.run(context, list);
    EXPECT_EQ(tags(list), c.expected(held));
    EXPECT_TRUE(counts_fit(*list));
    SEL__free_list_items(&context.selected_list);
    SEL__free_list_items(&context.deselected_list);
  }
}

TEST_F(SelListTest, StaleRecordRaisesAndLeavesTheListWhole) {
  for (tag_t t : {1u, 2u, 3u})
    add(&list_, t);
  SEL_selected_object_s stranger = object(99);
  EXPECT_EQ(raised([&] { SEL_remove_object_from_list(&list_, &stranger); }), SEL_ERR_NOT_IN_LIST);
  EXPECT_STREQ(ERROR_decode(SEL_ERR_NOT_IN_LIST), "Object %u supplied to list funct not in list");
  EXPECT_EQ(tags(&list_), (std::vector<tag_t>{1, 2, 3})) << "the user's objects stay";
  SEL_selected_object_s *cursor = &stranger;
  EXPECT_EQ(raised([&] { SEL_find_next_in_list(&list_, &cursor); }), SEL_ERR_NOT_IN_LIST);
  EXPECT_EQ(list_.num_objs, 3);
}

// The same error raised for one object after another: each report names
// its object, and the catalogue keeps the one text it was given first.
TEST_F(SelListTest, RaisedErrorsNameTheirObjectAndTheCatalogueKeepsOneText) {
  add(&list_, 1);
  const char *catalogued = nullptr;
  for (tag_t t = 100; t < 1100; ++t) {
    SEL_selected_object_s stranger = object(t);
    std::string report;
    try {
      SEL_remove_object_from_list(&list_, &stranger);
    } catch (const ERROR_exception_s &error) {
      report = error.what();
    }
    ASSERT_EQ(report, "error 930004: Object " + std::to_string(t) + " supplied to list funct not in list");
    if (catalogued == nullptr)
      catalogued = ERROR_decode(SEL_ERR_NOT_IN_LIST);
    ASSERT_EQ(ERROR_decode(SEL_ERR_NOT_IN_LIST), catalogued) << "registered again for " << t;
  }
  EXPECT_EQ(tags(&list_), (std::vector<tag_t>{1}));
}

TEST_F(SelListTest, ChecksOfACheckingRun) {
  ERROR_set_checking_level(1);
  struct case_s {
    const char *what;
    std::function<void()> call;
    int code;
  } cases[] = {
      {"head of null", [] { SEL_find_head_of_list(nullptr, nullptr); }, SEL_ERR_HEAD_NULL},
      {"next of null", [] {
         SEL_selected_object_s *c = nullptr;
         SEL_find_next_in_list(nullptr, &c);
       }, SEL_ERR_NEXT_NULL},
      {"tail of null", [] { SEL_find_tail_of_list(nullptr, nullptr); }, SEL_ERR_TAIL_NULL},
      {"find in null", [] { SEL_find_in_list(nullptr, 1, nullptr); }, SEL_ERR_FIND_NULL},
      {"remove from empty", [this] {
         SEL_selected_object_s o = object(1);
         SEL_remove_object_from_list(&list_, &o);
       }, SEL_ERR_REMOVE_EMPTY},
  };
  for (const case_s &c : cases)
    EXPECT_EQ(raised(c.call), c.code) << c.what;
  ERROR_set_checking_level(0);
  EXPECT_EQ(raised([] { SEL_find_head_of_list(nullptr, nullptr); }), 0) << "quiet below checking";
}

TEST_F(SelListTest, CorruptListsRaiseInEveryRun) {
  SEL_list_s corrupt{};
  corrupt.num_objs = 3;
  EXPECT_EQ(raised([&] { SEL_find_head_of_list(&corrupt, nullptr); }), SEL_ERR_HEAD_CORRUPT);
  EXPECT_EQ(raised([&] { SEL_find_tail_of_list(&corrupt, nullptr); }), SEL_ERR_TAIL_CORRUPT);
}

int by_tag_descending(const SEL_selected_object_s *a, const SEL_selected_object_s *b, void *) {
  return a->eid > b->eid ? -1 : a->eid < b->eid ? 1 : 0;
}

TEST_F(SelListTest, SortIsStableFillsHolesAndLeavesASortedListInPlace) {
  for (tag_t t : {3u, 9u, 5u, 1u})
    add(&list_, t);
  SEL_find_and_remove_from_list(&list_, 5);
  SEL_sort_list(&list_, by_tag_descending, nullptr);
  EXPECT_EQ(tags(&list_), (std::vector<tag_t>{9, 3, 1}));
  EXPECT_EQ(list_.next_slot, list_.num_objs) << "no holes after a sort";
  const SEL_selected_object_s *array = list_.objs;
  SEL_sort_list(&list_, by_tag_descending, nullptr);
  EXPECT_EQ(list_.objs, array) << "an already sorted list keeps its array";
}

TEST_F(SelListTest, PriorityOrderIsLowestFirstAndStable) {
  for (tag_t t = 1; t <= 6; ++t)
    add(&list_, t);
  SEL__priority_data_s *table = SEL__create_priority_data(&list_, 0);
  const int priority[] = {2, 0, 1, 0, 2, 1};
  for (int i = 0; i < 6; ++i)
    SEL__set_object_priority(&list_, table, &list_.objs[i], priority[i]);
  SEL_order_list_by_priority(&list_, table);
  SEL__free_priority_data(table);
  EXPECT_EQ(tags(&list_), (std::vector<tag_t>{2, 4, 3, 6, 1, 5}));
}

TEST_F(SelListTest, MoveUpPutsTheTailAtTheObjectsPlace) {
  for (tag_t t = 1; t <= 4; ++t)
    add(&list_, t);
  EXPECT_TRUE(SEL_move_up_in_list(&list_, &list_.objs[1]));
  EXPECT_EQ(tags(&list_), (std::vector<tag_t>{1, 4, 2, 3}));
  SEL_selected_object_s *tail = nullptr;
  SEL_find_tail_of_list(&list_, &tail);
  EXPECT_FALSE(SEL_move_up_in_list(&list_, tail));
  EXPECT_TRUE(SEL_move_up_in_list(&list_, nullptr));
  EXPECT_EQ(tags(&list_), (std::vector<tag_t>{3, 1, 4, 2}));
}

TEST_F(SelListTest, GestureGroups) {
  struct case_s {
    std::vector<int> gestures;
    int copied;
  } cases[] = {{{5, 5, 1, 5}, 3}, {{1, 5}, 1}};
  for (const case_s &c : cases) {
    SEL__free_list_items(&list_);
    tag_t tag = 1;
    for (int g : c.gestures) {
      SEL_selected_object_s o = object(tag++);
      o.int_flag = g == 1 ? SEL_OBJ_SINGLE_PICK : SEL_OBJ_POLYGON;
      SEL_add_to_list(&list_, &o);
    }
    SEL_list_s target{};
    SEL_selected_object_s *cursor = nullptr;
    EXPECT_EQ(SEL_find_next_gesture_in_list(&list_, &cursor, &target), c.copied);
    SEL__free_list_items(&target);
  }
}

TEST_F(SelListTest, ToolDataHasOneOwner) {
  SEL_selected_object_s o = object(1);
  o.tool_data = SM_alloc_persistent(8);
  SEL_add_to_list(&list_, &o); // the list takes it
  SEL_list_s copy{};
  SEL_copy_selection_list(&list_, &copy);
  EXPECT_EQ(copy.objs[0].tool_data, nullptr) << "a copy does not share it";
  SEL_list_s other{};
  add(&other, 5);
  // What `to` held is freed by the move, so nothing is lost.
  SEL_move_selection_list(&list_, &copy);
  EXPECT_EQ(tags(&copy), (std::vector<tag_t>{1}));
  EXPECT_EQ(list_.objs, nullptr);
  SEL_move_selection_list(&other, &copy);
  EXPECT_EQ(tags(&copy), (std::vector<tag_t>{5}));
  SEL__free_list_items(&copy);
  EXPECT_FALSE(logged("not live")) << "nothing freed twice";
}

TEST_F(SelListTest, ComparingListsFindsAddedAndRemoved) {
  SEL_list_s before{}, after{}, added{}, removed{};
  for (tag_t t : {1u, 2u, 3u})
    add(&before, t);
  for (tag_t t : {2u, 3u, 4u})
    add(&after, t);
  SEL_comp_changes(&before, &after, &added, &removed);
  EXPECT_EQ(tags(&added), (std::vector<tag_t>{4}));
  EXPECT_EQ(tags(&removed), (std::vector<tag_t>{1}));
  for (SEL_list_s *l : {&before, &after, &added, &removed})
    SEL__free_list_items(l);
}

} // namespace
