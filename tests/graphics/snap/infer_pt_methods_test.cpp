// The snap methods as the user sets them on the snap-point toolbar, what
// the current selection context shows of them, and the selection filter a
// snap search gets from them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "headless/headless_toolbar_view.h"
#include "kvui/graphics/snap/infer_pt_internal.h"
#include "main_menubar_toggles.h"
#include "seli/model/sel_internal.h"
#include "session_fixture.h"
#include <kvui/infer_pt.h>
#include <kvui/infer_pt_pick.h>
#include <kvui/mb.h>
#include <kvui/mt_init.h>
#include <kvui/mt_toolbar.h>
#include <kvui/sel.h>
#include <kvui/sm_ui.h>
#include <kvui/tbr.h>
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

class InferPtToolbarTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    // The toolbar file is an application toolbar: found in the "application"
    // directory of a custom directory, with no default menu directory.
    unsetenv("KVII_DEFAULT_MENU_DIR");
    setenv("KVOPEN_CUSTOM_DIRS", KVUI_EXAMPLES_DIR "/custom", 1);
    make_main_menubar_toggles({});
    smUImanage(MB_ask_main_menubar());
    TBR_init_module();
    INFER_PT_init_module();
  }
  void TearDown() override {
    unsetenv("KVOPEN_CUSTOM_DIRS");
    SessionTest::TearDown();
  }
  static bool available(int id) { return MB_is_button_available(MB_ask_main_menubar(), id); }
  static bool in_state(int state) { return smUIinState(MB_ask_main_menubar(), state); }
};

TEST_F(InferPtToolbarTest, StartUpLoadsTheToolbarNotShownWithItsDefaultTogglesAndTheUserShowsAndPressesIt) {
  EXPECT_EQ(INFER_PT_ask_tb_toggles(), 0x40E0) << "control points, intersections, arc centres, tangents";
  EXPECT_FALSE(in_state(KVSTATE_INFER_POINT_STATE));
  std::vector<HL_toolbar_entry_s> entries;
  EXPECT_TRUE(HL_ask_toolbar_entries("Snap Point", &entries)) << "the toolbar is up";
  // It is loaded not shown and available: the user shows it, and hides it
  // again, through the toolbar layer.
  TBR_toolbar_id *bar = TBR__find_toolbar_by_file_part("kv_infer_point.tbr");
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(MT_ask_toolbar_vis(bar));
  MT_set_toolbar_vis(bar, true);
  EXPECT_TRUE(MT_ask_toolbar_vis(bar));
  MT_set_toolbar_vis(bar, false);
  EXPECT_FALSE(MT_ask_toolbar_vis(bar));
  MT_set_toolbar_vis(bar, true);
  EXPECT_TRUE(MT_ask_toolbar_vis(bar));
  // The user presses end points on and arc centres off: the menubar calls
  // the toggle callback with each button's new state.
  MB_callback_info_t on_info{1, nullptr}, off_info{0, nullptr};
  INFER_PT_edit_toggle(2100, nullptr, &on_info);
  INFER_PT_edit_toggle(2104, nullptr, &off_info);
  EXPECT_EQ(INFER_PT_ask_tb_toggles(), (0x40E0 | INFER_PT_METHOD_ENDP) & ~INFER_PT_METHOD_ACTR);

  // The dialog has no toggle: a word of it alone turns every toggle off.
  INFER_PT_set_tb_toggles(INFER_PT_METHOD_DIALOG);
  EXPECT_EQ(INFER_PT_ask_tb_toggles(), 0);
  INFER_PT_set_tb_toggles(INFER_PT_METHOD_INTX2 | INFER_PT_METHOD_SURF);
  EXPECT_EQ(INFER_PT_ask_tb_toggles(), INFER_PT_METHOD_INTX2 | INFER_PT_METHOD_SURF);
}

TEST_F(InferPtToolbarTest, AHiddenToolbarLeavesTheBasicMethodsAvailableAndEntersItsState) {
  // The main menu holds the snap buttons too.
  make_main_menubar_toggles({2100, 2101, 2102, 2103, 2104, 2105, 2106, 2107, 2108, 2109, 2110, 2111});
  INFER_PT_update_tb_display(false);
  for (int id = 2100; id <= 2111; ++id)
    EXPECT_EQ(available(id), id <= 2106) << id;
  EXPECT_TRUE(in_state(KVSTATE_INFER_POINT_STATE));
  INFER_PT_update_tb_display(true);
  EXPECT_FALSE(in_state(KVSTATE_INFER_POINT_STATE));

  INFER_PT_set_tb_methods_vis(INFER_PT_METHOD_TANG | INFER_PT_METHOD_DIALOG);
  for (int id = 2100; id <= 2111; ++id)
    EXPECT_EQ(available(id), id == 2109 || id == 2110) << id;
  INFER_PT_set_tb_methods_sens(INFER_PT_METHOD_ENDP | INFER_PT_METHOD_INTX2);
  for (int state = KVSTATE_INFER_PT_END; state <= KVSTATE_INFER_PT_DIALOG; ++state)
    EXPECT_EQ(in_state(state), state != KVSTATE_INFER_PT_END && state != KVSTATE_INFER_PT_2PICK) << state;
}

TEST_F(InferPtToolbarTest, TheDialogButtonCallsTheCurrentContextsDialogAndNotesAWrongButton) {
  EXPECT_EQ(INFER_PT_dialog_button(2100, nullptr, nullptr), MB_CB_CONTINUE);
  EXPECT_TRUE(logged("INFER_PT_dialog_button dispatched for incorrent button"));
  EXPECT_EQ(INFER_PT_edit_toggle(2109, nullptr, nullptr), MB_CB_CONTINUE) << "not a toggle: ignored";
  EXPECT_EQ(INFER_PT_ask_tb_toggles(), 0x40E0);
}

// What the snap toolbar shows of one entry: "[x] End Point", "[ ] Midpoint",
// "[ ] (Midpoint)" when greyed; "" when it is not on the bar.
std::string shown_entry(const std::string &title) {
  std::vector<HL_toolbar_entry_s> entries;
  if (!HL_ask_toolbar_entries("Snap Point", &entries))
    return "no toolbar";
  for (const HL_toolbar_entry_s &entry : entries)
    if (entry.text.find(title) != std::string::npos)
      return entry.text;
  return "";
}

// The user presses the toolbar's toggles: each runs its method's toggle
// callback and shows its new state; what the current context offers and
// allows decides whether an entry is there and can be pressed.
TEST_F(InferPtToolbarTest, PressingTheToolbarsTogglesChangesTheMethods) {
  // The main menubar holds the snap buttons, as the session's menu file
  // does; it is read after the toolbar is up.
  MB_menubar_data_s *main = make_main_menubar_toggles(
      {2100, 2101, 2102, 2103, 2104, 2105, 2106, 2107, 2108, 2109, 2110, 2111});
  MB_build_native_menus(main);
  smUImanage(main);
  std::string why;
  ASSERT_TRUE(HL_press_toolbar_entry("Snap Point", {"End Point"}, &why)) << why;
  EXPECT_EQ(INFER_PT_ask_tb_toggles(), 0x40E0 | INFER_PT_METHOD_ENDP);
  EXPECT_EQ(shown_entry("End Point"), "[x] End Point");
  ASSERT_TRUE(HL_press_toolbar_entry("Snap Point", {"Arc Center"}, &why)) << why;
  EXPECT_EQ(INFER_PT_ask_tb_toggles(), (0x40E0 | INFER_PT_METHOD_ENDP) & ~INFER_PT_METHOD_ACTR);
  EXPECT_EQ(shown_entry("Arc Center"), "[ ] Arc Center");

  // A context that offers no end points takes the entry off the bar; one
  // that does not allow midpoints greys theirs, also when it stopped
  // allowing them while they were off the bar.
  constexpr std::int32_t ALL_METHODS = 0x7FF8;
  INFER_PT_set_tb_methods_vis(ALL_METHODS & ~(INFER_PT_METHOD_ENDP | INFER_PT_METHOD_MIDP));
  EXPECT_EQ(shown_entry("End Point"), "");
  EXPECT_FALSE(HL_press_toolbar_entry("Snap Point", {"End Point"}, &why));
  EXPECT_EQ(why, "the entry \"End Point\" is hidden");
  INFER_PT_set_tb_methods_sens(ALL_METHODS & ~INFER_PT_METHOD_MIDP);
  INFER_PT_set_tb_methods_vis(ALL_METHODS);
  EXPECT_EQ(shown_entry("End Point"), "[x] End Point");
  EXPECT_EQ(shown_entry("Midpoint"), "[ ] (Midpoint)");
  EXPECT_FALSE(HL_press_toolbar_entry("Snap Point", {"Midpoint"}, &why));
  EXPECT_EQ(INFER_PT_ask_tb_toggles() & INFER_PT_METHOD_MIDP, 0);
  INFER_PT_set_tb_methods_sens(ALL_METHODS);
  ASSERT_TRUE(HL_press_toolbar_entry("Snap Point", {"Midpoint"}, &why)) << why;
  EXPECT_EQ(shown_entry("Midpoint"), "[x] Midpoint");
  EXPECT_NE(INFER_PT_ask_tb_toggles() & INFER_PT_METHOD_MIDP, 0);
}

class InferPtFilterTest : public SessionTest {
protected:
  // A context that took every type, prepared for a snap search.
  KVUI_selection_s *filtered(std::int32_t methods, std::int32_t options) {
    INFER_PT_data_s *data = INFER_PT_create_data();
    INFER_PT_set_methods_mask(data, methods);
    INFER_PT_set_options(data, options);
    context_ = KVUI_selection_s{};
    SEL_enable_all_std_types(&context_.filter);
    INFER_PT__set_selection_filter(data, &context_);
    INFER_PT_free_data(data);
    return &context_;
  }
  KVUI_selection_s context_{};
};

TEST_F(InferPtFilterTest, EachMethodLetsItsObjectsBeCandidates) {
  constexpr int POINT = 2, LINE = 3, ARC = 5, SPLINE = 9, TRACE_LINE = 164, TOLERANCE_FEATURE = 248, JOINT = 86;
  const struct {
    const char *what;
    std::int32_t methods, options;
    std::vector<int> types_on, types_off, subtypes_on, subtypes_off;
  } cases[] = {
      {"no method", 0, 0, {}, {POINT, LINE, ARC, SPLINE}, {94}, {110}},
      {"end points", INFER_PT_METHOD_ENDP, 0, {LINE, ARC, SPLINE}, {POINT, TRACE_LINE}, {110, 94}, {}},
      {"end points on trace lines", INFER_PT_METHOD_ENDP, INFER_PT_OPT_TRACE_LINES, {TRACE_LINE}, {}, {}, {}},
      {"existing points", INFER_PT_METHOD_EXPT, 0, {POINT, JOINT}, {LINE, TOLERANCE_FEATURE}, {}, {94}},
      {"existing points with annotations", INFER_PT_METHOD_EXPT, INFER_PT_OPT_ANNOTATIONS, {TOLERANCE_FEATURE}, {},
       {}, {}},
      {"points on faces", INFER_PT_METHOD_SURF, 0, {}, {LINE, POINT}, {84, 109}, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    KVUI_selection_s *context = filtered(c.methods, c.options);
    for (const int type : c.types_on)
      EXPECT_TRUE(SEL__filter_type_bit(&context->filter, type)) << type;
    for (const int type : c.types_off)
      EXPECT_FALSE(SEL__filter_type_bit(&context->filter, type)) << type;
    for (const int code : c.subtypes_on)
      EXPECT_TRUE(SEL__filter_subtype_bit(&context->filter, code)) << code;
    for (const int code : c.subtypes_off)
      EXPECT_FALSE(SEL__filter_subtype_bit(&context->filter, code)) << code;
  }
}

TEST_F(InferPtFilterTest, TheOptionsDecideSelectedObjectsObjectSelectionAndIntersectionsTwoPicks) {
  KVUI_selection_s *context = filtered(INFER_PT_METHOD_INTX, INFER_PT_OPT_SELECTION_OPTION_2);
  EXPECT_NE(SEL_ask_options_mask(context) & SEL_OPT_HILITED_OK, 0u) << "selected objects may be candidates";
  EXPECT_EQ(context->object_selection, 2);
  EXPECT_EQ(context->num_to_select, 2);
  context = filtered(INFER_PT_METHOD_CURV, INFER_PT_OPT_SELECTED_EXCLUDED);
  EXPECT_EQ(SEL_ask_options_mask(context) & SEL_OPT_HILITED_OK, 0u);
  EXPECT_EQ(context->object_selection, 0);
}

} // namespace
