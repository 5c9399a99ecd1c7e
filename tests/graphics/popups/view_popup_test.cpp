// The view pop-up as the windowing layer brings it up: the menu info its
// commands read, the gateway that sets the layout buttons for the layout
// under the pointer, and the clean-up that puts them back.
#include <vector>

#include "../../seli_model/sel_fixture.h"
#include "headless/headless_graphics.h"
#include "kvui/menus/menus_internal.h"
#include "modeldoc/display/drawing_selection.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/view_placement.h"
#include "winlayer/window_sys.h"
#include <kvui/mb.h>
#include <kvui/sm_ui.h>
#include <kvui/uipopup.h>

namespace {

class ViewPopupTest : public SelectionTest {
protected:
  static constexpr int WINDOW = 1; // the window the model's layout is on
  static constexpr int LAYOUT_BUTTONS[] = {UIPOPUP_EXPAND_VIEW_BUTTON, UIPOPUP_LAYOUT_BUTTON_2,
                                           UIPOPUP_LAYOUT_BUTTON_3};

  void load_views(const char *views) {
    load((std::string("part 1 work root\n") + views).c_str());
    start();
    HL_open_graphics_window(WINDOW);
    DSS_set_display_open(true);
    make_view_popup();
  }

  // The view pop-up menubar with the three layout buttons, all sensitive.
  void make_view_popup() {
    static const MB_button_definition_s buttons[] = {
        {UIPOPUP_EXPAND_VIEW_BUTTON, MB_TYPE_TOGGLE, "TEST_EXPAND_WORK", "Expand", nullptr, nullptr, nullptr, nullptr, 0},
        {UIPOPUP_LAYOUT_BUTTON_2, MB_TYPE_BUTTON, "TEST_SELECT_WORK", "Work View", nullptr, nullptr, nullptr, nullptr, 0},
        {UIPOPUP_LAYOUT_BUTTON_3, MB_TYPE_BUTTON, "TEST_FIT_ALL", "Fit All", nullptr, nullptr, nullptr, nullptr, 0},
        {}};
    popup_ = MB__new_menubar(MB_VIEW_POPUP, nullptr, nullptr, false);
    MB__build_menubar_instances(popup_, nullptr, buttons);
    MB__register_button_instances(popup_, MB_ask_first_instance(popup_));
    MB_register_menubar(popup_);
    smUImanage(popup_);
  }

  std::vector<bool> sensitivities() const {
    std::vector<bool> out;
    for (int id : LAYOUT_BUTTONS) {
      bool sensitive = false;
      EXPECT_EQ(MB_ask_sensitivity(popup_, id, &sensitive), 0) << id;
      out.push_back(sensitive);
    }
    return out;
  }

  MB_menubar_data_s *popup_ = nullptr;
};

TEST_F(ViewPopupTest, MenuInfoIsTheWorkViewUntilAPopupWasAskedFor) {
  load_views("view 1 0 0 500 800\nview 2 500 0 1000 800 work\n");
  int vseq = -1;
  double point[3] = {9, 9, 9};
  EXPECT_TRUE(UIPOPUP_get_menu_info(&vseq, point));
  EXPECT_EQ(vseq, DSS_VIEW_ask_work_vseq());
  EXPECT_EQ(point[0], 0);
  const double at[3] = {1, 2, 3};
  UIPOPUP_set_menu_info(1, at);
  EXPECT_TRUE(UIPOPUP_get_menu_info(&vseq, point));
  EXPECT_EQ(vseq, 1);
  EXPECT_EQ(point[2], 3);
  UIPOPUP_reset_view_sequence_number();
  UIPOPUP_get_menu_info(&vseq, point);
  EXPECT_EQ(vseq, DSS_VIEW_ask_work_vseq());
  // The view under the pointer becomes the menu view.
  ASSERT_TRUE(UIPOPUP_view_menu_validate(WINDOW_SYS_ask_graphics_window(WINDOW), 100, 100));
  UIPOPUP_get_menu_info(&vseq, nullptr);
  EXPECT_EQ(vseq, 1);
  DSS_set_display_open(false);
  EXPECT_FALSE(UIPOPUP_view_menu_validate(WINDOW_SYS_ask_graphics_window(WINDOW), 700, 100));
  EXPECT_FALSE(UIPOPUP_should_set_gateway(WINDOW_SYS_ask_graphics_window(WINDOW), 700, 100));
}

TEST_F(ViewPopupTest, LayoutButtonsFollowTheLayoutWhileThePopupIsUp) {
  struct case_s {
    const char *views;
    std::vector<bool> while_up;
  } const cases[] = {
      {"view 1 0 0 1000 800 work\n", {false, false, false}},
      {"view 1 0 0 500 800\nview 2 500 0 1000 800 work\n", {true, true, true}},
  };
  for (const case_s &c : cases) {
    kvui::reset_session();
    MODEL__reset_for_tests();
    load_views(c.views);
    MB_set_sensitivity(popup_, UIPOPUP_LAYOUT_BUTTON_3, false);
    std::vector<bool> expected = c.while_up;
    expected[2] = false; // an insensitive button stays so
    ASSERT_TRUE(UIPOPUP_should_set_gateway(WINDOW_SYS_ask_graphics_window(WINDOW), 100, 100)) << c.views;
    EXPECT_EQ(sensitivities(), expected) << c.views;
    UIPOPUP_post_clean_up();
    EXPECT_EQ(sensitivities(), (std::vector<bool>{true, true, false})) << c.views;
    // A second clean-up puts back nothing it did not save.
    MB_set_sensitivity(popup_, UIPOPUP_EXPAND_VIEW_BUTTON, false);
    UIPOPUP_post_clean_up();
    EXPECT_EQ(sensitivities(), (std::vector<bool>{false, true, false})) << c.views;
  }
}

// Over a drawing whose positions all belong to the work view, the view
// under the pointer is looked up with the drawing's selection mode on, and
// the mode is off again once the pop-up's view is known.
TEST_F(ViewPopupTest, OverADrawingTheDrawingsSelectionModeLooksUpTheView) {
  struct case_s {
    const char *what;
    bool drawing;
    bool work_view_only;
    int times_on;
    int menu_view;
  } const cases[] = {
      {"a drawing, every position the work view's", true, true, 1, 1},
      {"a drawing, positions by the view under them", true, false, 0, 2},
      {"no drawing, every position the work view's", false, true, 0, 1},
  };
  for (const case_s &c : cases) {
    kvui::reset_session();
    MODEL__reset_for_tests();
    load_views("view 1 0 0 500 800 work\nview 2 500 0 1000 800\n");
    if (c.drawing) {
      ASSERT_TRUE(DSS_VIEW__set_kind(1, VIEW_TYPE_DRAWING, false, true));
    }
    EXPECT_EQ(DWG_ask_current_drawing(), c.drawing ? 1u : 0u) << c.what;
    if (c.work_view_only)
      ACOM_ask_record()->options |= ACOM_WORK_VIEW_ONLY;
    ASSERT_TRUE(UIPOPUP_view_menu_validate(WINDOW_SYS_ask_graphics_window(WINDOW), 700, 100)) << c.what;
    EXPECT_EQ(DWG__ask_selection_mode_count(), c.times_on) << c.what;
    EXPECT_FALSE(DWG_ask_selection_mode()) << c.what;
    int vseq = 0;
    UIPOPUP_get_menu_info(&vseq, nullptr);
    EXPECT_EQ(vseq, c.menu_view) << c.what;
  }
}

} // namespace
