// The toolbar front-end: application toolbar names, visibility, hiding and
// showing all, the hold of hiding, combo boxes, option menus and panels.
#include <kvui/mt_toolbar.h>

#include <cstdlib>
#include <string>

#include "basesvc/errors/error.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "headless/headless_colour.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include <kvui/amx.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_init.h>
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

// Each test gets a fresh temporary directory set as the default menu directory, so files written
// with dir.write are what MT_show_toolbar finds. The toolbar module is started after the session
// setup.
class ToolbarFrontEndTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    // Set before TBR_init_module is called.
    setenv("KVII_DEFAULT_MENU_DIR", dir.path().c_str(), 1);
    TBR_init_module();
  }
  void TearDown() override {
    // Unset so a later test does not see this test's directory.
    unsetenv("KVII_DEFAULT_MENU_DIR");
    SessionTest::TearDown();
  }
  // Writes a minimal one-button toolbar file under the given name and shows it. Answers null when
  // the name is refused or the file does not load.
  TBR_toolbar_id *load(const std::string &name) {
    dir.write(name, "TITLE " + name + "\nVERSION 170\nBUTTON OPEN\nLABEL Open\n");
    return MT_show_toolbar(name.c_str(), true);
  }
  temp_dir dir;
};

// Each refused name logs its own reason, and the availability setter refuses it too. 257
// characters is one over the limit, while 256 passes the check.
TEST_F(ToolbarFrontEndTest, ApplicationToolbarNamesAreCheckedBeforeTheStoreIsAsked) {
  const struct {
    std::string name;
    const char *refusal;
  } cases[] = {
      {std::string(257, 'a'), "too long"},
      {"menus/app.tbr", "Should not include directoy path for application toolbars"},
      {"menus\\app.tbr", "Should not include directoy path for application toolbars"},
      {"", "Incorrect filename passed : "},
  };
  for (const auto &c : cases) {
    // Both '/' and '\\' are refused, since application toolbars are named without a directory.
    EXPECT_EQ(MT_show_toolbar(c.name.c_str(), true), nullptr) << c.name;
    EXPECT_TRUE(logged(c.refusal)) << c.name;
    EXPECT_FALSE(MT_set_toolbar_available_by_name(c.name.c_str(), true)) << c.name;
  }
  // "$$TBR::APP:1:" prefixes the store's failed-load message, so its absence shows that every
  // refusal came before the store.
  EXPECT_FALSE(logged("$$TBR::APP:1:")) << "no refused name reached the store";
  // 256 characters pass the check; the store then does not find the file.
  const std::string longest(256, 'b');
  EXPECT_EQ(MT_show_toolbar(longest.c_str(), true), nullptr);
  // The store's message carries the full 256-character name.
  EXPECT_TRUE(logged("$$TBR::APP:1: Could not load application toolbar " + longest));
}

// With the UI up, a tab or a DEL character in the name brings up an error box instead of a log
// line. Each box needs a queued "OK" answer to close.
TEST_F(ToolbarFrontEndTest, ANameTheFileSpecificationCannotParseIsShownToTheUserInAnErrorBox) {
  // Keeps the answer that closes a box from ending the headless session.
  HL_set_quit_ends_session(false);
  MT__set_ui_up(true);
  HL_queue_answer("OK");
  EXPECT_EQ(MT_show_toolbar("app\ttab.tbr", true), nullptr);
  HL_queue_answer("OK");
  EXPECT_FALSE(MT_set_toolbar_available_by_name("app\x7f.tbr", true));
  // One box per call, two in all, each carrying the same single line.
  const std::vector<HL_box_state_s> boxes = HL_ask_shown_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  for (const HL_box_state_s &box : boxes) {
    EXPECT_EQ(box.kind, ERROR_MB);
    EXPECT_EQ(box.lines, (std::vector<std::string>{"The file specification contains an invalid character"}));
  }
  EXPECT_FALSE(logged("$$TBR::APP:1:")) << "the store was not asked";
}

// Resetting the session undoes the fixture's TBR_init_module, so even a valid file is not loaded.
TEST_F(ToolbarFrontEndTest, NothingIsLoadedBeforeTheToolbarModuleStarts) {
  kvui_test_reset_session();
  dir.write("app.tbr", "TITLE App\nVERSION 170\nBUTTON OPEN\n");
  EXPECT_EQ(MT_show_toolbar("app.tbr", true), nullptr);
  EXPECT_TRUE(logged("The Toolbar module is not initialized."));
}

// A shown toolbar is visible, and a second show of the same application name answers null.
TEST_F(ToolbarFrontEndTest, ALoadedToolbarIsShownAndItsVisibilityHintSpareTheStore) {
  TBR_toolbar_id *toolbar = load("app.tbr");
  ASSERT_NE(toolbar, nullptr);
  EXPECT_TRUE(MT_ask_toolbar_vis(toolbar));
  EXPECT_EQ(MT_show_toolbar("app.tbr", true), nullptr) << "an application toolbar loads once";
  EXPECT_TRUE(MT_set_toolbar_vis_hint(toolbar, true)) << "a visible toolbar's hint is not passed on";
  EXPECT_TRUE(MT_set_toolbar_vis(toolbar, false));
  EXPECT_FALSE(MT_ask_toolbar_vis(toolbar));
  // The toolbar is hidden at this point, so the hint is passed on and shows it.
  MT_set_toolbar_vis_hint(toolbar, true);
  EXPECT_TRUE(MT_ask_toolbar_vis(toolbar)) << "the hint shows a hidden toolbar";
  // Availability by name finds the loaded toolbar, while a null toolbar is refused.
  EXPECT_TRUE(MT_set_toolbar_available_by_name("app.tbr", false));
  EXPECT_FALSE(TBR__is_toolbar_available(toolbar));
  EXPECT_FALSE(MT_set_toolbar_available(nullptr, true));
}

// Hide all marks the plain and popup toolbars but skips the keep-on-hide-all kind. Show all clears
// marks only on kind zero, which load gives every toolbar, so the popup stays marked and
// unavailable.
TEST_F(ToolbarFrontEndTest, HidingAllMarksTheToolbarsAndShowingAllRestoresOnlyKindZero) {
  TBR_toolbar_id *plain = load("plain.tbr");
  TBR_toolbar_id *kept = load("kept.tbr");
  TBR_toolbar_id *other = load("other.tbr");
  // Kinds are set directly on the loaded records after load.
  kept->type = TBR_KIND_KEEP_ON_HIDE_ALL;
  other->type = TBR__B_TOOL_TYPE_POPUP;

  MT_hide_all_toolbars();
  EXPECT_NE(plain->flags & TBR_FLAG_HIDDEN_BY_HIDE_ALL, 0u);
  EXPECT_EQ(kept->flags & TBR_FLAG_HIDDEN_BY_HIDE_ALL, 0u);
  EXPECT_NE(other->flags & TBR_FLAG_HIDDEN_BY_HIDE_ALL, 0u);
  // The plain toolbar's action list ends up either invisible or unavailable.
  EXPECT_FALSE(AMX__ask_action_list_visibility(plain->action_list) && plain->action_list->available);

  // A second hide all with no show all between them logs the out-of-sync message and changes no
  // marks.
  MT_hide_all_toolbars();
  EXPECT_EQ(logged_times("The states of hide all and show all are out of sync"), 1);
  EXPECT_NE(plain->flags & TBR_FLAG_HIDDEN_BY_HIDE_ALL, 0u) << "the first call's marks stay";

  MT_show_all_toolbars();
  EXPECT_EQ(plain->flags & TBR_FLAG_HIDDEN_BY_HIDE_ALL, 0u);
  EXPECT_TRUE(plain->action_list->available);
  EXPECT_NE(other->flags & TBR_FLAG_HIDDEN_BY_HIDE_ALL, 0u) << "another kind keeps its mark";
  EXPECT_FALSE(other->action_list->available);
  // A second show all also logs, bringing the count to two.
  MT_show_all_toolbars();
  EXPECT_EQ(logged_times("The states of hide all and show all are out of sync"), 2);
}

// While hiding is suspended, both remove and hide queue the toolbar instead of dropping it. The
// list therefore still counts two, with two queued, until resume processes the queue.
TEST_F(ToolbarFrontEndTest, RemovalsWaitWhileHidingIsSuspended) {
  TBR_toolbar_id *first = load("first.tbr");
  TBR_toolbar_id *second = load("second.tbr");
  MT_suspend_hide_toolbar();
  MT_remove_toolbar(first);
  MT_hide_toolbar(second);
  EXPECT_EQ(TBR__ask_toolbar_list()->count, 2);
  EXPECT_EQ(TBR__ask_toolbar_list()->removal_count, 2);
  MT_resume_hide_toolbar();
  EXPECT_EQ(TBR__ask_toolbar_list()->count, 0);
  EXPECT_EQ(TBR__ask_toolbar_list()->removal_count, 0);
  // The list is empty here, so third.tbr becomes toolbars[0].
  EXPECT_EQ(load("third.tbr") != nullptr, true);
  MT_remove_toolbar(TBR__ask_toolbar_list()->toolbars[0]);
  EXPECT_EQ(TBR__ask_toolbar_list()->count, 0) << "without the hold a removal is at once";

  // At checking level 1, the unbalanced resume logs its failed check "suspend_hide != 0".
  ERROR_set_checking_level(1);
  MT_resume_hide_toolbar();
  EXPECT_TRUE(logged("suspend_hide != 0"));
  // Suspending show holds the command model's layout until the matching resume.
  MT_suspend_show_toolbar();
  EXPECT_TRUE(AMX__is_layout_held());
  MT_resume_show_toolbar();
  EXPECT_FALSE(AMX__is_layout_held());
}

// Width and height must lie in 1..24, and text_limit must be positive or -1. The accepted -1 rows
// and the refused -2 row show that -1 is the no-limit value.
TEST_F(ToolbarFrontEndTest, ComboBoxSizesAndTextLimitsAreValidated) {
  const struct {
    int width, height, text_limit;
    const char *refusal; // null: accepted
  } cases[] = {
      {24, 24, -1, nullptr},
      {1, 1, 5, nullptr},
      {25, 8, -1, " The width of combobox should not be greater than 24"},
      {0, 8, -1, " The width of combobox should be > 0"},
      {8, 25, -1, " The height of combobox should not be greater than 24"},
      {8, 0, -1, " The height of combobox should be > 0"},
      {8, 8, 0, " The text_limit should be > 0 or MT_TOOLBAR_COMBOBOX_NO_TEXT_LIMIT"},
      {8, 8, -2, " The text_limit should be > 0 or MT_TOOLBAR_COMBOBOX_NO_TEXT_LIMIT"},
  };
  int n = 0;
  for (const auto &c : cases) {
    // Each case uses its own id, so a refused row does not meet an earlier registered one.
    const std::string id = "box" + std::to_string(n++);
    UICOM_toolbar_combobox_attributes_t attributes;
    MT_init_toolbar_combobox_attributes(&attributes, id.c_str());
    attributes.label = "Layer";
    // The attribute fields are 16-bit, hence the casts.
    attributes.width = static_cast<std::int16_t>(c.width);
    attributes.height = static_cast<std::int16_t>(c.height);
    attributes.text_limit = static_cast<std::int16_t>(c.text_limit);
    MT_init_toolbar_combobox(&attributes);
    UICOM_toolbar_combobox_data_t data;
    MT_init_toolbar_combobox_data(&data);
    data.value_cb = data.init_cb = [](TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *) {};
    // The refusal shows at registration: a refused attribute set leaves nothing to register under
    // its id.
    const bool made = MT_register_toolbar_combobox(id.c_str(), &data) != nullptr;
    EXPECT_EQ(made, c.refusal == nullptr) << id;
    if (c.refusal != nullptr) {
      EXPECT_TRUE(logged(c.refusal)) << id;
    }
  }
  // A record with neither label nor tooltip set is refused at init.
  UICOM_toolbar_combobox_attributes_t nameless;
  MT_init_toolbar_combobox_attributes(&nameless, "nameless");
  MT_init_toolbar_combobox(&nameless);
  EXPECT_TRUE(logged("Both Combobox Label and Tooltip can not be NULL"));
}

// Registration needs both value_cb and init_cb and answers null when only one is set.
TEST_F(ToolbarFrontEndTest, AComboBoxIsRegisteredWithItsTwoCallbacksAndQuietDuringAvailability) {
  UICOM_toolbar_combobox_attributes_t attributes;
  MT_init_toolbar_combobox_attributes(&attributes, "WORK_LAYER");
  attributes.tooltip = "Work layer";
  MT_init_toolbar_combobox(&attributes);
  UICOM_toolbar_combobox_data_t data;
  MT_init_toolbar_combobox_data(&data);
  data.value_cb = [](TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *) {};
  EXPECT_EQ(MT_register_toolbar_combobox("WORK_LAYER", &data), nullptr);
  EXPECT_TRUE(logged("Insufficient data passed to MT_register_toolbar_combobox."));
  data.init_cb = data.value_cb;
  TBR_combobox_s *box = MT_register_toolbar_combobox("WORK_LAYER", &data);
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(box->tooltip, "Work layer");
  MT_set_toolbar_combobox_value(box, "7");
  EXPECT_EQ(box->value, nullptr) << "no value before a toolbar shows the box";

  // After the lookup by name, the same value set is kept.
  ASSERT_EQ(TBR__find_combobox_by_name("WORK_LAYER"), box);
  MT_set_toolbar_combobox_value(box, "7");
  EXPECT_STREQ(box->value, "7");
  // The ITI setter is refused because this box was not registered as one.
  MT_set_toolbar_combobox_value_iti(box, "7");
  EXPECT_TRUE(logged("Combobox <WORK_LAYER> is not registered as an ITI"));

  // The change reaches the headless controls as available false with flag true.
  MT_set_toolbar_combobox_availability(box, false, true);
  EXPECT_FALSE(HL_ask_toolbar_controls().at("WORK_LAYER").available);
  EXPECT_TRUE(HL_ask_toolbar_controls().at("WORK_LAYER").flag);
  EXPECT_TRUE(box->enabled) << "the update flag is back after the change";

  // After unregistering, the availability setter logs and forwards nothing, so the headless
  // control keeps its earlier false.
  MT_unregister_toolbar_combobox(box);
  MT_set_toolbar_combobox_availability(box, true, false);
  EXPECT_TRUE(logged("Combobox <WORK_LAYER> is not registered"));
  EXPECT_FALSE(HL_ask_toolbar_controls().at("WORK_LAYER").available) << "nothing forwarded";
}

// Init fills in width 70 and dimension 8 as defaults. It then refuses a record with no label or
// tooltip, and one with width 0.
TEST_F(ToolbarFrontEndTest, OptionMenusTakeTheirStyleAndRefuseBadRecords) {
  UICOM_toolbar_optionmenu_attributes_t attributes;
  MT_init_toolbar_optionmenu_attributes(&attributes, "FONTS");
  EXPECT_EQ(attributes.width, 70);
  EXPECT_EQ(attributes.dimension, 8);
  MT_init_toolbar_optionmenu(&attributes, TBR_OPTIONMENU_PALETTE_STYLE);
  EXPECT_TRUE(logged("Both Optionmenu Label and Tooltip can not be NULL"));
  attributes.label = "Font";
  attributes.width = 0;
  MT_init_toolbar_optionmenu(&attributes, TBR_OPTIONMENU_PALETTE_STYLE);
  EXPECT_TRUE(logged(" The width of optionmenu should be > 0"));
  attributes.width = 40;
  MT_init_toolbar_optionmenu(&attributes, TBR_OPTIONMENU_PALETTE_STYLE);

  UICOM_toolbar_optionmenu_data_t data;
  MT_init_toolbar_optionmenu_data(&data);
  data.value_cb = data.init_cb = [](TBR_optionmenu_s *, void *, UICOM_toolbar_optionmenu_cb_data_t *) {};
  TBR_optionmenu_s *menu = MT_register_toolbar_optionmenu("FONTS", &data);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->style, TBR_OPTIONMENU_PALETTE_STYLE);
  // The palette-style menu gets the "blank" bitmap.
  EXPECT_STREQ(menu->bitmap, "blank");
  MT_set_toolbar_optionmenu_dimension(menu, 0);
  EXPECT_EQ(menu->dimension, 8) << "a dimension of 0 is not passed on";
  // A positive dimension replaces the default 8.
  MT_set_toolbar_optionmenu_dimension(menu, 4);
  EXPECT_EQ(menu->dimension, 4);
  const char *labels[] = {"Solid", "Dashed"};
  ASSERT_EQ(TBR__find_optionmenu_by_name("FONTS"), menu) << "a toolbar shows the palette";
  // Palette-style items can be set only once, so the second identical call is refused with a log.
  MT_set_toolbar_optionmenu_items(menu, 2, labels, nullptr);
  MT_set_toolbar_optionmenu_items(menu, 2, labels, nullptr);
  EXPECT_TRUE(logged("Items for Optionmenu <FONTS> with Palette style could be set only once"));

  // At checking level 1, the unknown style 3 fails the style check, which logs its condition text.
  ERROR_set_checking_level(1);
  MT_init_toolbar_optionmenu(&attributes, 3);
  EXPECT_TRUE(logged("style == TBR_OPTIONMENU_LIST_STYLE || style == TBR_OPTIONMENU_PALETTE_STYLE"));
}

// Positions 0 to 3 map to panel kinds 1 to 4, and any other position, here 7 and -1, falls back to
// kind 1.
TEST_F(ToolbarFrontEndTest, PanelPositionsBecomePanelKinds) {
  int window = 0;
  const struct {
    int position, kind;
  } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {7, 1}, {-1, 1}};
  for (const auto &c : cases) {
    const std::string id = "panel" + std::to_string(c.position);
    TBR_toolbar_id *panel = MT_create_panel_toolbar(id.c_str(), &window, c.position);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->dock, c.kind) << c.position;
  }
}

// The setter answers the tooltip it set, and the headless toolbar manager records it under the
// button name.
TEST_F(ToolbarFrontEndTest, ButtonTooltipsGoToTheToolbarManager) {
  EXPECT_STREQ(MT_set_button_tooltip("OPEN", "Open a part"), "Open a part");
  EXPECT_EQ(HL_ask_button_tooltip("OPEN"), "Open a part");
}

// The name comes from the top of the command model's stack, whether that is an application or a
// task pushed over it. A pop brings back the one below.
TEST_F(ToolbarFrontEndTest, TheApplicationNameIsTheOneOnTopOfTheCommandModelsStack) {
  EXPECT_EQ(MT_get_appname(), nullptr) << "no application is on the stack yet";
  AMX_push_application("MODELING");
  AMX_push_task("SKETCH");
  EXPECT_STREQ(MT_get_appname(), "SKETCH");
  AMX_pop_task("SKETCH");
  EXPECT_STREQ(MT_get_appname(), "MODELING");
}

} // namespace
