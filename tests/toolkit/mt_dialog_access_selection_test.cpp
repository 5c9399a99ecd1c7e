// The selection context of a running dialog handed out to the application
// and taken back: copies in either direction own their lists, so that each
// side frees what it holds and nothing is freed twice (AddressSanitizer and
// the allocator's own check of every free watch over it).
#include "basesvc/errors/debug.h"
#include "mt_item_access_fixture.h"
#include <kvui/sel.h>

namespace {

class SelectionDataTest : public RuntimeTest {
protected:
  void TearDown() override {
    SEL_free_list(&context_.selected_list, false);
    SEL_free_list(&context_.q_cand_list, false);
    RuntimeTest::TearDown();
  }

  static void add(SEL_list_s *list, std::uint32_t tag) {
    SEL_selected_object_s object;
    SEL_initialize_selected_object(&object, tag, 70, 0);
    SEL_add_to_list(list, &object);
  }

  static std::vector<std::uint32_t> tags(SEL_list_s &list) {
    std::vector<std::uint32_t> found;
    SEL_selected_object_s *cursor = nullptr;
    while (SEL_find_next_in_list(&list, &cursor))
      found.push_back(cursor->eid);
    return found;
  }

  // A dialog whose callbacks run with the context the application gave it.
  int run_with_context(std::vector<std::function<void(DLG_cb_data_s *)>> actions) {
    context_ = KVUI_selection_s{};
    context_.type = 1;
    SEL_initialize_selection_list(&context_.selected_list);
    SEL_initialize_selection_list(&context_.q_cand_list);
    add(&context_.selected_list, 11);
    add(&context_.selected_list, 12);
    add(&context_.q_cand_list, 21);
    for (auto &action : actions)
      HL_queue_call([this, action] { action(dialog_handle()); }, "application callback");
    HL_queue_press(HL_NAV_OK);
    KVUI_cb_list_s callbacks[] = {{KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
    return MT_create_custom_dialog("Cue", "Selection", 1, callbacks, &context_, nullptr);
  }

  bool no_bad_frees() const { return !logged("not live"); }

  KVUI_selection_s context_{};
};

TEST_F(SelectionDataTest, AskedCopyHasItsOwnSelectedListAndNoCandidates) {
  run_with_context({[&](DLG_cb_data_s *h) {
    KVUI_selection_s *own = nullptr;
    MT_ask_selection_ptr(h, &own);
    ASSERT_EQ(own, &context_);

    KVUI_selection_s copy{};
    mtAskSelectionData(h, &copy);
    EXPECT_EQ(copy.type, 1);
    EXPECT_EQ(tags(copy.selected_list), (std::vector<std::uint32_t>{11, 12}));
    EXPECT_NE(copy.selected_list.objs, context_.selected_list.objs);
    EXPECT_EQ(copy.q_cand_list.objs, nullptr);
    EXPECT_EQ(copy.q_cand_list.num_objs, 0);
    EXPECT_EQ(copy.q_cand_list.numalloc, 0);
    // The dialog keeps its candidates.
    EXPECT_EQ(tags(context_.q_cand_list), (std::vector<std::uint32_t>{21}));
    EXPECT_EQ(context_.q_cand_list.num_objs, 1);

    // Growing the copy leaves the dialog's list alone.
    add(&copy.selected_list, 13);
    EXPECT_EQ(tags(context_.selected_list), (std::vector<std::uint32_t>{11, 12}));
    SEL_free_list(&copy.selected_list, false);
  }});
  EXPECT_TRUE(no_bad_frees());
}

TEST_F(SelectionDataTest, SetContextTakesItsOwnCopiesOfTheCallersLists) {
  run_with_context({[&](DLG_cb_data_s *h) {
    KVUI_selection_s mine{};
    mine.type = 2;
    SEL_initialize_selection_list(&mine.selected_list);
    SEL_initialize_selection_list(&mine.q_cand_list);
    add(&mine.selected_list, 31);
    add(&mine.q_cand_list, 41);
    mtSetSelectionData(h, &mine);
    EXPECT_EQ(context_.type, 2);
    EXPECT_EQ(tags(context_.selected_list), (std::vector<std::uint32_t>{31}));
    EXPECT_NE(context_.selected_list.objs, mine.selected_list.objs);
    EXPECT_NE(context_.q_cand_list.objs, mine.q_cand_list.objs);
    // The caller frees what it holds; the dialog's context stays whole.
    SEL_free_list(&mine.selected_list, false);
    SEL_free_list(&mine.q_cand_list, false);
    EXPECT_EQ(tags(context_.selected_list), (std::vector<std::uint32_t>{31}));
    EXPECT_EQ(tags(context_.q_cand_list), (std::vector<std::uint32_t>{41}));

    // Round trip: ask, change, set back, free the copy.
    KVUI_selection_s copy{};
    mtAskSelectionData(h, &copy);
    add(&copy.selected_list, 32);
    mtSetSelectionData(h, &copy);
    SEL_free_list(&copy.selected_list, false);
    EXPECT_EQ(tags(context_.selected_list), (std::vector<std::uint32_t>{31, 32}));
    EXPECT_EQ(tags(context_.q_cand_list), (std::vector<std::uint32_t>{}))
        << "an asked copy carries no candidates back";

    // The context itself handed back changes nothing.
    KVUI_selection_s *own = nullptr;
    MT_ask_selection_ptr(h, &own);
    mtSetSelectionData(h, own);
    EXPECT_EQ(tags(context_.selected_list), (std::vector<std::uint32_t>{31, 32}));
  }});
  EXPECT_TRUE(no_bad_frees());
}

// Selections long enough for the list's tag index, one of them holding
// records appended with the null tag and reusing its array, copied out and
// back again and again: each copy is whole, and nothing is left behind (the
// test build's leak checker watches the heap).
TEST_F(SelectionDataTest, LongSelectionsCopyWholeEitherWay) {
  constexpr std::uint32_t kFirstTag = 100;
  constexpr std::uint32_t kObjects = 1000;
  run_with_context({[&](DLG_cb_data_s *h) {
    std::vector<std::uint32_t> held = tags(context_.selected_list);
    for (std::uint32_t t = kFirstTag; t < kFirstTag + kObjects; ++t) {
      add(&context_.selected_list, t);
      held.push_back(t);
    }
    for (int round = 0; round < 3; ++round) {
      KVUI_selection_s copy{};
      mtAskSelectionData(h, &copy);
      ASSERT_EQ(tags(copy.selected_list), held);
      mtSetSelectionData(h, &copy);
      SEL_free_list(&copy.selected_list, false);
      ASSERT_EQ(tags(context_.selected_list), held);
    }

    // A full array of which every ninth record has the null tag, most of its
    // records taken off and one more appended: the append reuses the array.
    KVUI_selection_s mine{};
    std::vector<std::uint32_t> live;
    for (std::uint32_t t = 1; t <= 272; ++t) {
      if (t % 9 == 0) {
        SEL_selected_object_s empty;
        SEL_initialize_selected_object(&empty, NULL_TAG, 70, 0);
        SEL_dup_to_list(&mine.selected_list, &empty);
      } else {
        add(&mine.selected_list, t);
        live.push_back(t);
      }
    }
    for (int i = 0; i < 150; ++i) {
      ASSERT_TRUE(SEL_find_and_remove_from_list(&mine.selected_list, live.front()));
      live.erase(live.begin());
    }
    add(&mine.selected_list, 5000);
    live.push_back(5000);
    mtSetSelectionData(h, &mine);
    SEL_free_list(&mine.selected_list, false);
    EXPECT_EQ(tags(context_.selected_list), live);
    EXPECT_EQ(SEL_ask_num_objects_in_list(&context_.selected_list), static_cast<int>(live.size()));
  }});
  EXPECT_FALSE(logged("Bad selectionList"));
  EXPECT_TRUE(no_bad_frees());
}

struct broken_case_s {
  const char *name;
  int num_objects;
  bool storage;
};

class BrokenListTest : public SelectionDataTest,
                       public ::testing::WithParamInterface<broken_case_s> {};

TEST_P(BrokenListTest, BrokenSelectedListLeavesAnEmptyList) {
  const broken_case_s c = GetParam();
  run_with_context({[&](DLG_cb_data_s *h) {
    SEL_selected_object_s one{};
    SEL_initialize_selected_object(&one, 51, 70, 0);
    KVUI_selection_s bad{};
    bad.selected_list.objs = c.storage ? &one : nullptr;
    bad.selected_list.num_objs = c.num_objects;
    bad.selected_list.next_slot = c.num_objects > 0 ? c.num_objects : 0;
    bad.selected_list.numalloc = c.storage ? 1 : 0;
    mtSetSelectionData(h, &bad);
    EXPECT_EQ(context_.selected_list.num_objs, 0);
    EXPECT_EQ(context_.selected_list.objs, nullptr);
  }});
  EXPECT_TRUE(logged("mtSetSelectionData: Bad selectionList (numObjects = " +
                     std::to_string(c.num_objects) + "); initializing list!"));
  EXPECT_TRUE(no_bad_frees());
}

INSTANTIATE_TEST_SUITE_P(Lists, BrokenListTest,
                         ::testing::Values(broken_case_s{"negative count", -1, true},
                                           broken_case_s{"no storage", 3, false},
                                           broken_case_s{"count beyond storage", 4, true}),
                         [](const auto &info) {
                           std::string name = info.param.name;
                           for (char &ch : name)
                             if (ch == ' ')
                               ch = '_';
                           return name;
                         });

TEST_F(SelectionDataTest, DialogWithoutContextIsLeftAlone) {
  run(std::vector<MT_item_s>{mt_item(MT_LABEL, "Plain")}, {[&](DLG_cb_data_s *h) {
        KVUI_selection_s copy{};
        copy.type = 9;
        mtAskSelectionData(h, &copy);
        EXPECT_EQ(copy.type, 9) << "nothing is copied";
        mtSetSelectionData(h, &copy);
        KVUI_selection_s *own = &copy;
        MT_ask_selection_ptr(h, &own);
        EXPECT_EQ(own, nullptr);
      }});
  EXPECT_TRUE(logged("mtAskSelectionData cannot return valid structure, selection is null"));
}

TEST_F(SelectionDataTest, TraceLinesWithTheDebugToken) {
  ERROR_set_checking_level(1);
  DEBUG_set_enabled(MT_SEL_DATA_DEBUG_TOKEN, true);
  run_with_context({[&](DLG_cb_data_s *h) {
    KVUI_selection_s copy{};
    mtAskSelectionData(h, &copy);
    mtSetSelectionData(h, &copy);
    SEL_free_list(&copy.selected_list, false);
  }});
  EXPECT_TRUE(logged("mtAskSelectionData: original sel is"));
  EXPECT_TRUE(logged("mtSetSelectionData: app's sel is"));
  EXPECT_TRUE(logged("Structure assigment!"));
}

} // namespace
