// The class selection dialog as the user meets it: its short form in the
// dialog bar, the full dialog, the OK check, the list kept or given back,
// the filter methods, the polygon and chain methods and up one level.
#include <cstdlib>
#include <string>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "basesvc/errors/error.h"
#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_graphics.h"
#include "seli/model/sel_internal.h"
#include "seli/ui/sel_ui_internal.h"
#include "sitedefaults/cd.h"
#include <kvui/dlg_gwif.h>
#include <kvui/git_context.h>
#include <kvui/kvui_reg.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel_ui.h>

namespace {

// Fixture for the class selection tests: each test gets the model below loaded and started,
// graphics window 0 open, and context_ prepared by SEL_init_select_class for view 1. TearDown
// frees the context lists and unsets the two environment variables a test may set, so no test sees
// another's state.
class SelClassDialogTest : public SelectionTest {
protected:
  // Object 10 lies inside the drag rectangle 90,90 to 210,130 that the tests use. Object 11, named
  // HOLE, covers the click point 310,350. Object 12 sits in group 30, an object of type 15, and
  // both boxes contain the click point 610,610.
  static constexpr const char *MODEL = R"(part 1
view 1 0 0 1000 800 work
object 10 type=3 box=1:100,100,200,120
object 11 type=5 name=HOLE box=1:300,300,320,400
object 12 type=3 group=30 box=1:600,600,620,620
object 30 type=15 box=1:590,590,630,630
)";
  // The dialog id the short form is expected to hold while the dialog is up and to give up once it
  // closes.
  static constexpr unsigned FIRST_FORM_ID = 137000;
  // Raised from a queued command to check what is left behind when an error escapes the dialog.
  static constexpr int ERROR_CLASS_DIALOG_TEST_CODE = 930001;

  void SetUp() override {
    SelectionTest::SetUp();
    // Kept static so the table whose address goes to KVUI_REG_register outlives SetUp. The stubs
    // answer OK to any layer request and ignore help contexts.
    static KVUI_REG_data_s services{};
    services.select_layers = [](const char *, const char *, int, std::uint8_t *) -> int { return MT_RESPONSE_OK; };
    services.set_help_context = [](const char *) {};
    services.reset_help_context = [] { return 0; };
    KVUI_REG_register(&services);
    load(MODEL);
    start();
    // The window opens only after the session has started; if it fails to open, the test stops
    // here.
    ASSERT_TRUE(HL_open_graphics_window(0));
    SEL_init_select_class(&context_, 0, nullptr, nullptr);
    context_.view = 1;
  }
  void TearDown() override {
    // Empties the context lists that a selection filled, so the next test starts with nothing
    // selected.
    SEL__free_context_lists(&context_);
    unsetenv("VELK_FORCE_CSD");
    unsetenv("KVII_CSD_ON_DIALOG_BAR");
    SelectionTest::TearDown();
  }
  static bool sensitive(const char *item) { return HL_desc_ask_sens(HL_desc_find_item(item)); }
  // Queues the check among the queued user actions, so it runs while the dialog is up at that
  // point in the sequence rather than after SEL_select_class returns.
  static void look(const std::function<void()> &check) { HL_queue_call(check, "look"); }
  std::vector<tag_t> selected() { return tags(&context_.selected_list); }
  KVUI_selection_s context_{};
};

// With flags 0, OK is insensitive until something is picked; flag 0x1 makes OK available on an
// empty list. An OK ending returns 3.
TEST_F(SelClassDialogTest, TheShortFormOffersOkOnlyOnceSomethingIsSelected) {
  look([] {
    EXPECT_FALSE(sensitive("OK")) << "nothing selected";
    // Passes either with the gwif toolbar state on or with no toolbar state object at all.
    EXPECT_TRUE(SEL_is_toolbar_state_on(SEL_IN_CLASS_SEL_GWIF_STATE) ||
                SEL_ask_toolbar_state_obj() == nullptr);
    EXPECT_NE(DLG_list_ask_gwif_data_by_dialog_id(FIRST_FORM_ID), nullptr) << "the lowest free id";
  });
  // The rectangle encloses object 10 and nothing else, so only tag 10 is expected.
  HL_queue_drag_graphics(0, 90, 90, 210, 130);
  look([] { EXPECT_TRUE(sensitive("OK")); });
  HL_queue_click_item("OK");
  // The queued look, drag and click all run inside this call.
  EXPECT_EQ(SEL_select_class("Pick", nullptr, &context_, 0), 3);
  EXPECT_EQ(selected(), (std::vector<tag_t>{10}));
  // After the call returns, the form, the gwif state and the dialog state must all be gone.
  EXPECT_EQ(DLG_list_ask_gwif_data_by_dialog_id(FIRST_FORM_ID), nullptr) << "the form went with the dialog";
  EXPECT_FALSE(SEL_is_toolbar_state_on(SEL_IN_CLASS_SEL_GWIF_STATE));
  EXPECT_FALSE(SEL_is_toolbar_state_on(SEL_IN_CLASS_SEL_DLG_STATE));

  // Cleared so the second run starts with an empty list, which only flag 0x1 lets through OK.
  SEL__free_context_lists(&context_);
  look([] { EXPECT_TRUE(sensitive("OK")) << "flag 0x1 allows OK with nothing"; });
  HL_queue_click_item("OK");
  EXPECT_EQ(SEL_select_class("Pick", nullptr, &context_, 0x1), 3);
}

TEST_F(SelClassDialogTest, CancelKeepsOrGivesBackTheListAsTheFlagsSay) {
  struct case_s {
    int flags;
    std::vector<tag_t> after;
    const char *what;
  };
  // Each case starts with object 10 selected; the click adds HOLE (11) and Cancel ends the call
  // with 2. The flags then decide the list: none empties it, 0x2 keeps 10 and 11, 0x6 goes back to
  // just 10.
  const case_s cases[] = {
      {0x0, {}, "no flag: the list is cleared"},
      {0x2, {10, 11}, "0x2: the list as the user left it"},
      {0x6, {10}, "0x6: the list as it was before"},
  };
  for (const case_s &k : cases) {
    SCOPED_TRACE(k.what);
    // Resetting before each case keeps one case's result from leaking into the next case's
    // starting list.
    SEL__free_context_lists(&context_);
    add(&context_.selected_list, 10);
    HL_queue_click_graphics(0, 310, 350);
    HL_queue_click_item("Cancel");
    EXPECT_EQ(SEL_select_class("Pick", nullptr, &context_, k.flags), 2);
    EXPECT_EQ(selected(), k.after);
  }
}

// A name lookup that selects nothing leaves the text in place the first time. Repeating the same
// failing name clears the field, and a name that matches is selected.
TEST_F(SelClassDialogTest, ANameThatSelectsNothingIsClearedWhenItIsTriedAgain) {
  look([] { ASSERT_NE(HL_desc_find_item("Name"), nullptr) << "the full dialog is forced"; });
  // Typing the name and Enter looks it up once.
  HL_queue_set_item("Name", "NOPE");
  look([] { EXPECT_EQ(HL_desc_ask_value(HL_desc_find_item("Name")), "NOPE") << "the lookup keeps it"; });
  HL_queue_press(HL_NAV_OK);
  // Pressing OK on the unchanged NOPE repeats the failed lookup, and this time the field is
  // emptied.
  look([] { EXPECT_EQ(HL_desc_ask_value(HL_desc_find_item("Name")), "") << "the same failure clears it"; });
  HL_queue_set_item("Name", "HOLE");
  HL_queue_press(HL_NAV_OK);
  EXPECT_EQ(select_class_no_inherit("Pick", nullptr, &context_, 0), 3);
  // Only HOLE carries the name, so tag 11 alone is expected.
  EXPECT_EQ(selected(), (std::vector<tag_t>{11})) << "a name that selects is taken";
}

TEST_F(SelClassDialogTest, EnvironmentAndSiteDefaultsShapeTheDialog) {
  // VELK_FORCE_CSD is set to the empty string on purpose: being set at all is what forces the full
  // dialog.
  setenv("VELK_FORCE_CSD", "", 1);
  setenv("KVII_CSD_ON_DIALOG_BAR", "0", 1);
  // The variables are changed before the session is reset and the model reloaded, and the dialog
  // here reflects the new values.
  kvui::reset_session();
  load(MODEL);
  start();
  ASSERT_TRUE(HL_open_graphics_window(0));
  look([] { EXPECT_NE(HL_desc_find_item("Name"), nullptr) << "set, even empty, forces the full dialog"; });
  HL_queue_press(HL_NAV_CANCEL);
  EXPECT_EQ(SEL_select_class("Pick", nullptr, &context_, 0), 2);

  unsetenv("VELK_FORCE_CSD");
  kvui::reset_session();
  load(MODEL);
  start();
  ASSERT_TRUE(HL_open_graphics_window(0));
  // Groups stay pickable only with a whole number other than 0.
  for (const char *value : {"1", "yes", "0"}) {
    SCOPED_TRACE(value);
    CD_set_default("KV_groupInClassSelectionMenus", value);
    // All standard types are enabled and type 15 is switched on by hand, so any loss of bit 15
    // comes from the dialog applying the site default.
    SEL_enable_all_std_types(&context_.filter);
    const int group = 15;
    SEL_enable_rm_types(&context_.filter, 1, &group);
    look([] { EXPECT_NE(HL_desc_find_item("Class Selection"), nullptr) << "the form reveals the dialog"; });
    // Clicking this item in the short form opens the full dialog, which the next look checks.
    HL_queue_click_item("Class Selection");
    look([] { EXPECT_NE(HL_desc_find_item("Name"), nullptr) << "the full dialog shows"; });
    HL_queue_press(HL_NAV_CANCEL);
    EXPECT_EQ(SEL_select_class("Pick", nullptr, &context_, 0), 2);
    // Bit 15 is expected on only for "1", and off for "yes" and "0".
    EXPECT_EQ(SEL__filter_type_bit(&context_.filter, 15), std::string(value) == "1");
  }
}

TEST_F(SelClassDialogTest, APolygonTakesEightyVerticesAndIgnoresARepeatedOne) {
  // Looks up the methods item #13 and reads whether its part 1 is sensitive. A part with no entry
  // in part_sensitive counts as sensitive; a missing widget counts as not offered.
  const auto end_offered = [] {
    const HL_desc_widget_s *methods = HL_desc_find_widget(HL_desc_find_item("#13"));
    if (methods == nullptr)
      return false;
    const auto part = methods->part_sensitive.find(1);
    return part == methods->part_sensitive.end() || part->second;
  };
  HL_queue_choose_item("#13", "Polygon");
  HL_queue_click_graphics(0, 20, 20);
  // The same point twice in a row, so the second click must not add a vertex.
  HL_queue_click_graphics(0, 20, 20);
  HL_queue_click_graphics(0, 980, 20);
  look([&] {
    // Once the polygon is begun, entry 1 of #13 reads End Polygon. With the repeat ignored there
    // are two vertices, too few to end.
    EXPECT_EQ(HL_desc_ask_items(HL_desc_find_item("#13"))[1], "End Polygon");
    EXPECT_FALSE(end_offered()) << "the repeated vertex did not count";
  });
  HL_queue_click_graphics(0, 980, 780);
  look([&] { EXPECT_TRUE(end_offered()) << "three vertices"; });
  // Each click alternates x between 20 and 21 while y drops by one, so no two in a row repeat.
  // Added to the three vertices so far, the 80 clicks pass the limit of 80 vertices, and the
  // status bar reports it.
  for (int i = 0; i < 80; ++i)
    HL_queue_click_graphics(0, 20 + i % 2, 780 - i);
  look([] { EXPECT_EQ(HL_ask_status_bar().status, "Maximum number of vertices has been specified"); });
  HL_queue_choose_item("#13", "End Polygon");
  HL_queue_press(HL_NAV_OK);
  EXPECT_EQ(select_class_no_inherit("Pick", nullptr, &context_, 0), 3);
  EXPECT_FALSE(selected().empty()) << "the polygon selected what it encloses";
}

TEST_F(SelClassDialogTest, TheColourToolSetsTheColoursAndResetPutsThemBack) {
  // Lists each colour number whose bit is set in the 7 words of 32 bits, from 1 upward with bit 0
  // skipped. For example, colour 35 is bit 3 of word 1.
  const auto colours = [this] {
    std::vector<int> on;
    for (int n = 1; n < 7 * 32; ++n)
      if ((context_.full_filter.colours[n / 32] >> (n % 32)) & 1u)
        on.push_back(n);
    return on;
  };
  // Every colour starts enabled, so the script's effect can be seen.
  SEL_enable_attributes(&context_.full_filter);
  std::string error;
  // A script line setting item #7 to 3 5 leaves exactly colours 3 and 5 on.
  ASSERT_TRUE(HL_load_script_text("set #7 = 3 5\n", &error)) << error;
  look([&] { EXPECT_EQ(colours(), (std::vector<int>{3, 5})); });
  ASSERT_TRUE(HL_load_script_text("set #7 = -1\n", &error)) << error;
  look([&] { EXPECT_TRUE(colours().empty()) << "-1 alone: none chosen"; });
  // Reset, chosen from #5, turns every colour back on after the -1 cleared them all.
  HL_queue_choose_item("#5", "Reset");
  look([&] { EXPECT_FALSE(colours().empty()) << "Reset enables every colour again"; });
  HL_queue_press(HL_NAV_CANCEL);
  EXPECT_EQ(select_class_no_inherit("Pick", nullptr, &context_, 0), 2);
}

// A filter step closed with OK returns to the class dialog. A second step closed with Cancel ends
// the whole call with 2.
TEST_F(SelClassDialogTest, AfterAFilterStepThatIsNotCancelledTheDialogComesBack) {
  HL_queue_choose_item("#5", "Type");
  look([] { EXPECT_NE(HL_desc_top_dialog(), DLG_NULL_DIALOG); });
  HL_queue_press(HL_NAV_OK);
  look([] { EXPECT_NE(HL_desc_find_item("Name"), nullptr) << "class selection again"; });
  HL_queue_choose_item("#5", "Type");
  HL_queue_press(HL_NAV_CANCEL);
  EXPECT_EQ(select_class_no_inherit("Pick", nullptr, &context_, 0), 2) << "a cancelled step ends";
}

TEST_F(SelClassDialogTest, UpOneLevelReplacesTheLastObjectByItsGroupAndEndsAsOk) {
  // The click picks object 12, since only it and its group contain the point.
  HL_queue_click_graphics(0, 610, 610);
  HL_queue_choose_item("#12", "Up One Level");
  // Up One Level ends the call as OK (3) without any OK press, and the list holds the group
  // instead of the object.
  EXPECT_EQ(select_class_no_inherit("Pick", nullptr, &context_, 0), 3);
  EXPECT_EQ(selected(), (std::vector<tag_t>{30}));
  // Asked with object 12 and type 15 after the step, the status is false because the group is
  // already selected.
  EXPECT_TRUE(SEL__ask_upOneLevel_status(&context_, 12, 15) == false) << "its group is selected now";
}

// Back ends the call with MT_RESPONSE_BACK + 5. Without a flag the list is emptied; with 0x2 it
// goes back to what it held before the dialog, dropping the picked HOLE.
TEST_F(SelClassDialogTest, BackGivesTheListItHadBackOrClearsIt) {
  struct case_s {
    int flags;
    std::vector<tag_t> after;
    const char *what;
  };
  const case_s cases[] = {
      {0x0, {}, "no flag: the list is cleared"},
      {0x2, {10}, "0x2: the list as it was before the dialog"},
  };
  for (const case_s &k : cases) {
    SCOPED_TRACE(k.what);
    SEL__free_context_lists(&context_);
    add(&context_.selected_list, 10);
    HL_queue_click_graphics(0, 310, 350);
    // Checked before Back, so the later result proves that 11 was removed, not that it was never
    // added.
    look([this] { EXPECT_EQ(selected().size(), 2u) << "the hole was picked"; });
    HL_queue_press(HL_NAV_BACK);
    EXPECT_EQ(select_class_no_inherit("Pick", nullptr, &context_, k.flags), MT_RESPONSE_BACK + 5);
    EXPECT_EQ(selected(), k.after);
    // The dialog toolbar state is off after Back as well as after OK.
    EXPECT_FALSE(SEL_is_toolbar_state_on(SEL_IN_CLASS_SEL_DLG_STATE));
  }
}

TEST_F(SelClassDialogTest, AnErrorWhileTheDialogRunsLeavesNothingOfItBehind) {
  // Saved now so that after the throw the gesture mask can be compared with the value it had
  // before the dialog.
  const std::uint32_t mask = GIT_ask_gesture_mask(&context_);
  add(&context_.selected_list, 10);
  HL_queue_click_graphics(0, 310, 350);
  // The error is raised inside the dialog's event loop and must come out of SEL_select_class as
  // ERROR_exception_s.
  HL_queue_call([] { ERROR_raise(ERROR_CLASS_DIALOG_TEST_CODE); }, "an error in a command");
  EXPECT_THROW(SEL_select_class("Pick", nullptr, &context_, 0), ERROR_exception_s);
  // Flag 0 applies on an error too, so the list is emptied just as Cancel without 0x2 would do.
  EXPECT_TRUE(selected().empty()) << "without 0x2 the list goes";
  EXPECT_EQ(GIT_ask_gesture_mask(&context_), mask);
  EXPECT_FALSE(SEL_is_toolbar_state_on(SEL_IN_CLASS_SEL_DLG_STATE));
  EXPECT_FALSE(SEL_is_toolbar_state_on(SEL_IN_CLASS_SEL_GWIF_STATE));
  EXPECT_EQ(DLG_list_ask_gwif_data_by_dialog_id(FIRST_FORM_ID), nullptr) << "the form went";
  // The next class selection runs as the first did.
  HL_queue_drag_graphics(0, 90, 90, 210, 130);
  HL_queue_click_item("OK");
  EXPECT_EQ(SEL_select_class("Pick", nullptr, &context_, 0), 3);
  EXPECT_EQ(selected(), (std::vector<tag_t>{10}));
}

} // namespace
