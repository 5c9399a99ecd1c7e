// A command's context inherits what the user selected first: what it can
// use, within its maximum, after asking the user when some of it does not
// fit, at once or when its dialog's loop is entered.
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "commonkit/stub.h"
#include "headless/headless_graphics.h"
#include "sel_fixture.h"
#include "seli/model/sel_internal.h"
#include "sitedefaults/cd.h"
#include <kvui/sel_hilite.h>
#include <kvui/sel_inherit.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_pscm.h>

namespace {

// Objects 10 and 11 are lines (type 3), 20 and 21 are type 205 features, and 60 and 61 are type
// 191, which both filters enable through SEL_enable_rm_types.
constexpr const char *INHERIT_MODEL = R"(part 1
view 1 0 0 1000 800 work
object 10 type=3 box=1:100,100,200,120
object 11 type=3 box=1:300,300,320,400
object 20 type=205 box=1:500,100,520,120
object 21 type=205 box=1:500,300,520,320
object 60 type=191 subtype=4 box=1:850,100,900,150
object 61 type=191 subtype=4 box=1:850,300,900,350
)";

std::vector<std::string> g_boxes;
std::vector<int> g_answers; // taken in turn; 0 ("&Yes") when none is left
// Stands in for the information dialog. It records the first line of each message and returns the
// next queued answer, or 0 once the queue is empty.
int box(const char *, const char *const *lines, int, bool, const MT_BUTTONS_t *) {
  g_boxes.push_back(lines[0]);
  if (g_answers.empty())
    return 0;
  const int answer = g_answers.front();
  g_answers.erase(g_answers.begin());
  return answer;
}

class SelInheritTest : public SelectionTest {
protected:
  // The global context accepts every standard type plus 191, while the target context, allocated
  // persistent and zeroed, accepts only 191 at first. The site default starts at 0, so the object
  // hierarchy is not searched.
  void SetUp() override {
    SelectionTest::SetUp();
    load(INHERIT_MODEL);
    start();
    ASSERT_TRUE(HL_open_graphics_window(0));
    global_ = SEL_ask_persistent_context();
    SEL_enable_all_std_types(&global_->filter);
    const int udo = 191;
    SEL_enable_rm_types(&global_->filter, 1, &udo);
    STUB_register_mtInformationDialog_fp(box);
    g_boxes.clear();
    g_answers.clear();
    site_defaults("KV_searchObjectHierarchy: 0\n");
    target_ = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
    // The command takes objects that are highlighted already: the user's.
    SEL_set_defaults(target_, GIT_GCB_SINGLE_SELECTION | GIT_GCB_RECTANGLE_SELECTION, SEL_OPT_HILITED_OK,
                     nullptr, nullptr, nullptr);
    SEL_enable_rm_types(&target_->filter, 1, &udo);
  }
  // The target's lists are freed before the target itself, then the global lists, and the defaults
  // file is removed.
  void TearDown() override {
    SEL__free_context_lists(target_);
    SM_free(target_);
    SEL__free_context_lists(global_);
    std::filesystem::remove(defaults_);
    SelectionTest::TearDown();
  }
  // Writes the settings to a temporary file and loads them; the test fails at once if the file
  // cannot be opened or loaded.
  void site_defaults(const char *text) {
    FILE *f = std::fopen(defaults_.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    std::fclose(f);
    ASSERT_EQ(CD_load_defaults_file(defaults_.c_str()), 0);
  }
  // The user picks objects one by one in the main window.
  void picks(std::vector<std::pair<tag_t, int>> objects) {
    // Each pick is made inside the top-level loop: it is set as the single selection, added to the
    // global list and highlighted.
    in_loop(EVT_EVENT_TOP_LEVEL, global_, [&] {
      for (auto [tag, type] : objects) {
        SEL_selected_object_s o = object(tag, type);
        SEL_set_selected_object_as_single(&o, 0, false);
        SEL_add_to_list(&global_->selected_list, &o);
        SEL_highlight_single(&o);
      }
    });
  }
  // Runs the queued user actions, such as a drag, then one pass of the top-level loop to handle
  // them.
  void user(const std::function<void()> &actions) {
    actions();
    in_loop(EVT_EVENT_TOP_LEVEL, global_, [] {});
  }
  KVUI_selection_s *global_ = nullptr;
  KVUI_selection_s *target_ = nullptr;
  // The process id in the name keeps concurrent runs from sharing a file.
  std::filesystem::path defaults_ =
      std::filesystem::temp_directory_path() / ("sel-inherit-" + std::to_string(getpid()) + ".def");
};

bool takes_only_feature_21(tag_t feature) { return feature == 21; }

// Both features pass the filter, but the acceptance callback refuses 20. The user is asked once,
// 21 is inherited, and 20 loses its highlight.
TEST_F(SelInheritTest, AnOperationOnFeaturesTakesOnlyTheFeaturesItAccepts) {
  const int kinds[] = {205};
  SEL_enable_rm_types(&target_->filter, 1, kinds);
  SEL_setup_feature_selection(target_, nullptr, takes_only_feature_21, nullptr);
  picks({{20, 205}, {21, 205}});
  int count = 0;
  in_loop(EVT_EVENT_TOP_LEVEL, global_, [&] { count = SEL_inherit_persistent_list(0, 0, target_); });
  EXPECT_EQ(count, 1);
  EXPECT_EQ(tags(&target_->selected_list), (std::vector<tag_t>{21}));
  EXPECT_EQ(g_boxes, (std::vector<std::string>{"The selected objects are not all supported by this operation."}));
  EXPECT_FALSE(ES_is_highlit(20)) << "the refused feature lost its highlight";
}

TEST_F(SelInheritTest, TheSitesSearchSettingIsAWholeNumberOrSearchesNothing) {
  const int kinds[] = {205};
  SEL_enable_rm_types(&target_->filter, 1, kinds);
  struct case_s {
    const char *setting;
    std::vector<std::string> boxes;
  };
  // Only a setting of 1 takes whatever the proxies find, and asks nothing.
  const case_s cases[] = {{"1", {}},
                          {"0", {"The selected objects are not all supported by this operation."}},
                          {"one", {"The selected objects are not all supported by this operation."}},
                          {"1.0", {"The selected objects are not all supported by this operation."}}};
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.setting);
    site_defaults((std::string("KV_searchObjectHierarchy: ") + c.setting + "\n").c_str());
    g_boxes.clear();
    SEL__free_context_lists(target_);
    picks({{10, 3}, {20, 205}});
    int count = 0;
    in_loop(EVT_EVENT_TOP_LEVEL, global_, [&] { count = SEL_inherit_persistent_list(0, 0, target_); });
    EXPECT_EQ(count, 1);
    EXPECT_EQ(tags(&target_->selected_list), (std::vector<tag_t>{20}));
    EXPECT_EQ(g_boxes, c.boxes);
  }
  // Only the setting "1.0" is checked in the log for the whole-number message.
  EXPECT_NE(log().find("KV_searchObjectHierarchy is \"1.0\", which is no whole number"), std::string::npos);
}

// The drag from 50,50 to 350,450 covers the boxes of 10 and 11 but not that of 20. The result is
// -1, with the message that says "not supported" rather than "not all", and both lines lose their
// highlight.
TEST_F(SelInheritTest, OnlyRectanglePicksForASinglePickCommandAreAllRefused) {
  GIT_set_gesture_mask(target_, GIT_GCB_SINGLE_SELECTION);
  const int lines = 3;
  SEL_enable_rm_types(&target_->filter, 1, &lines);
  user([] { HL_queue_drag_graphics(0, 50, 50, 350, 450); });
  ASSERT_EQ(tags(&global_->selected_list), (std::vector<tag_t>{10, 11}));
  int count = 0;
  in_loop(EVT_EVENT_TOP_LEVEL, global_, [&] { count = SEL_inherit_persistent_list(0, 0, target_); });
  EXPECT_EQ(count, -1);
  EXPECT_EQ(g_boxes, (std::vector<std::string>{"The selected objects are not supported by this operation."}));
  EXPECT_TRUE(tags(&target_->selected_list).empty());
  EXPECT_FALSE(ES_is_highlit(10) || ES_is_highlit(11));
}

// With a maximum of 1 and two picks, the later pick 61 is kept and the earlier pick 60 is
// unhighlighted.
TEST_F(SelInheritTest, TheMaximumKeepsTheNewestGroupAfterTheQuestion) {
  picks({{60, 191}, {61, 191}});
  int count = 0;
  in_loop(EVT_EVENT_TOP_LEVEL, global_, [&] { count = SEL_inherit_persistent_list(0, 1, target_); });
  EXPECT_EQ(count, 1);
  EXPECT_EQ(tags(&target_->selected_list), (std::vector<tag_t>{61}));
  EXPECT_FALSE(ES_is_highlit(60));
  EXPECT_TRUE(ES_is_highlit(61));
  EXPECT_EQ(g_boxes, (std::vector<std::string>{
                         "The number of selected objects exceeds the required number."}));
}

// Answer -4 to the unsupported question in round one means round two takes 60 without asking. The
// question about the number of objects is still asked afterwards.
TEST_F(SelInheritTest, YesAlwaysSilencesOnlyItsOwnQuestion) {
  for (int round = 0; round < 2; ++round) {
    g_answers = {-4};
    picks({{10, 3}, {60, 191}});
    int count = 0;
    in_loop(EVT_EVENT_TOP_LEVEL, global_, [&] { count = SEL_inherit_persistent_list(0, 0, target_); });
    EXPECT_EQ(count, 1) << round;
    EXPECT_EQ(tags(&target_->selected_list), (std::vector<tag_t>{60})) << round;
    SEL__free_list(&target_->selected_list, true, false); // the command is done
  }
  EXPECT_EQ(g_boxes, (std::vector<std::string>{
                         "The selected objects are not all supported by this operation."}))
      << "asked the first time only";
  picks({{60, 191}, {61, 191}});
  in_loop(EVT_EVENT_TOP_LEVEL, global_, [&] { SEL_inherit_persistent_list(0, 1, target_); });
  EXPECT_EQ(g_boxes.back(), "The number of selected objects exceeds the required number.");
}

// Answer -3 gives -1, leaves the target empty and unhighlights even the supported 60.
TEST_F(SelInheritTest, AnsweringNoTakesNothing) {
  g_answers = {-3};
  picks({{10, 3}, {60, 191}});
  int count = 0;
  in_loop(EVT_EVENT_TOP_LEVEL, global_, [&] { count = SEL_inherit_persistent_list(0, 0, target_); });
  EXPECT_EQ(count, -1);
  EXPECT_TRUE(tags(&target_->selected_list).empty());
  EXPECT_FALSE(ES_is_highlit(60));
}

// With a maximum of 0 the answer is 1, not 2, and neither the target nor the global list changes.
TEST_F(SelInheritTest, TestOnlyAnswersAtTheFirstGroupAndChangesNothing) {
  picks({{60, 191}, {61, 191}});
  int count = 0;
  in_loop(EVT_EVENT_TOP_LEVEL, global_, [&] {
    count = SEL_inherit_selection_list(global_, SEL_INHERIT_TEST_ONLY, 0, target_);
  });
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(tags(&target_->selected_list).empty());
  EXPECT_EQ(tags(&global_->selected_list), (std::vector<tag_t>{60, 61}));
}

// The call returns 2 at once, but the target stays empty until a modal dialog loop for the target
// is entered. After that the pending flag is cleared.
TEST_F(SelInheritTest, DelayedInheritanceFillsTheTargetWhenItsLoopIsEntered) {
  picks({{60, 191}, {61, 191}});
  int count = 0;
  std::vector<tag_t> at_entry;
  in_loop(EVT_EVENT_TOP_LEVEL, global_, [&] {
    count = SEL_inherit_persistent_list(SEL_INHERIT_DELAYED, 0, target_);
    EXPECT_TRUE(tags(&target_->selected_list).empty()) << "nothing yet";
    EXPECT_TRUE(SEL_ask_delayed_inheritance());
    in_loop(EVT_EVENT_MODAL_DIALOG, target_, [&] { at_entry = tags(&target_->selected_list); });
  });
  EXPECT_EQ(count, 2);
  EXPECT_EQ(at_entry, (std::vector<tag_t>{60, 61}));
  EXPECT_FALSE(SEL_ask_delayed_inheritance());
}

// Activating for a context other than the pending target returns -2 and leaves the inheritance
// pending. After a reset, activating for the target returns 0.
TEST_F(SelInheritTest, APendingInheritanceForAnotherContextWaits) {
  picks({{60, 191}});
  KVUI_selection_s other{};
  in_loop(EVT_EVENT_TOP_LEVEL, global_, [&] {
    SEL_inherit_persistent_list(SEL_INHERIT_DELAYED, 0, target_);
  });
  EXPECT_EQ(SEL_activate_inheritance(&other), -2);
  EXPECT_TRUE(SEL_ask_delayed_inheritance());
  SEL_reset_inheritance();
  EXPECT_FALSE(SEL_ask_delayed_inheritance());
  EXPECT_EQ(SEL_activate_inheritance(target_), 0);
}

} // namespace
