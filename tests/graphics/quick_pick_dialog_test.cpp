// The "QuickPick" list dialog: its row of category toggles, switching the
// list between categories, and the place and size it keeps between runs.
#include <string>
#include <vector>

#include "gestures/git_context_fixture.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_quick_pick.h"
#include <kvui/kvtl.h>
#include <kvui/mt_runtime.h>
#include <kvui/mt_tree.h>
#include <kvui/sel_fp.h>
#include <kvui/ui_qp.h>

namespace {

struct toggle_s {
  std::string label;
  bool sensitive;
};

// The six toggles of the dialog on top, in order.
std::vector<toggle_s> toggles() {
  std::vector<toggle_s> out;
  for (void *handle : HL_desc_dialog_widgets(HL_desc_top_dialog())) {
    const HL_desc_widget_s *w = HL_desc_find_widget(handle);
    if (w->type == KVUI_TOGGLE)
      out.push_back({w->label, w->sensitive});
  }
  return out;
}

class QuickPickDialogTest : public GitContextTest {
protected:
  void SetUp() override {
    GitContextTest::SetUp();
    GIT_set_use_quick_pick(true);
    SEL_update_fp_ui(); // the modelling set: its categories have icons
    items_ = UI_QP_create_items();
    // Two candidates in the first category, one in the second.
    UI_QP_add_item(items_, 0, 0, "line 10", "line");
    UI_QP_add_item(items_, 1, 1, "face 20", "face");
    UI_QP_add_item(items_, 0, 2, "line 11", "line");
  }
  void TearDown() override {
    UI_QP_free_items(items_);
    GitContextTest::TearDown();
  }
  int run() {
    const int position[2] = {100, 100};
    return UI_QP_run(items_, WINDOW, position, nullptr, nullptr, nullptr);
  }
  UI_QP_sectors_s *items_ = nullptr;
};

TEST_F(QuickPickDialogTest, SixTogglesOneCategoryOnAndEmptyOnesGreyed) {
  // A set with fewer than five categories that have icons.
  SEL_push_fp_set(SEL_ask_fp_view_type(1), SEL_FP_SET_CAE);
  UI_QP_free_items(items_);
  items_ = UI_QP_create_items();
  UI_QP_add_item(items_, 0, 0, "line 10", "line");
  UI_QP_add_item(items_, 1, 1, "mesh 20", "mesh");
  std::vector<toggle_s> seen;
  HL_queue_call([&] {
    seen = toggles();
    UI_QP_finish(UI_QP_CANCEL);
  }, "look");
  run();
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[0].label, "All Objects");
  EXPECT_TRUE(seen[0].sensitive);
  int with_items = 0, blank = 0;
  for (std::size_t i = 1; i < seen.size(); ++i) {
    if (seen[i].label == "blank") {
      ++blank;
      EXPECT_FALSE(seen[i].sensitive) << "a blank button is greyed";
    } else if (seen[i].sensitive) {
      ++with_items;
    }
  }
  EXPECT_EQ(with_items, 2) << "the two categories with candidates";
  EXPECT_GT(blank, 0) << "the set has fewer than five categories with icons";
}

TEST_F(QuickPickDialogTest, ACategoryTogglePutsItsCandidatesInTheList) {
  // The second category holds candidate 1 alone; pressing its toggle again
  // leaves it on.
  HL_queue_click_item("#2");
  HL_queue_click_item("#2");
  HL_queue_call([] {
    EXPECT_EQ(UI_QP_ask_current_sector(), 2);
    UI_QP_finish(UI_QP_CURRENT_ITEM);
  }, "choose the current");
  EXPECT_EQ(run(), 1);
}

TEST_F(QuickPickDialogTest, TheSecondRunOpensWithTheSizeTheFirstEndedWith) {
  int first_width = 0, second_width = 0;
  HL_queue_call([&] {
    void *dialog = HL_ask_quick_pick().dialog;
    first_width = MT_ask_dialog_width(dialog);
    mtSetDialogWidth(dialog, 300);
    UI_QP_finish(UI_QP_CURRENT_ITEM);
  }, "widen");
  run();
  HL_queue_call([&] {
    second_width = MT_ask_dialog_width(HL_ask_quick_pick().dialog);
    UI_QP_finish(UI_QP_CURRENT_ITEM);
  }, "look");
  run();
  EXPECT_EQ(first_width, 215);
  EXPECT_EQ(second_width, 300);
}

TEST_F(QuickPickDialogTest, TheListHasItsThreeColumnsOnceHoweverOftenTheDialogIsShown) {
  // The dialog's post-construct work runs each time it is shown; the tree
  // item (after the six toggles and the separator) keeps one tree.
  std::vector<std::string> titles;
  int columns = 0;
  HL_queue_call([&] {
    TL_tree_list_s *tree = MT_ask_tree_control(static_cast<DLG_cb_data_s *>(HL_ask_quick_pick().dialog),
                                               UI_QP_SECTOR_COUNT + 1);
    ASSERT_NE(tree, nullptr);
    columns = tree->ops->column_count(tree);
    for (int column = 0; column < columns; ++column) {
      TL_column_info_s info{};
      info.mask = TL_COLUMN_TITLE;
      tree->ops->get_column_info(tree, column, &info);
      titles.emplace_back(info.title != nullptr ? info.title : "");
    }
    UI_QP_finish(UI_QP_CANCEL);
  }, "look");
  run();
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(titles, (std::vector<std::string>{"Item", "Icon", "Label"}));
}

} // namespace
