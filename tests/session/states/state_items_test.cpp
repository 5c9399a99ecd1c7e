// Dialog items that follow a state object of libbootstate: entering and
// leaving states changes the items' sensitivity, pictures and values as the
// user sees them; repeated reports are skipped until the items are told to
// take the next one; the copied values are freed with their list.
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "bootstate/state_mgr.h"
#include "tests/toolkit/mt_item_access_fixture.h"
#include <kvui/state_items.h>

namespace {

// State numbers 1 and 2. STATE_NAMES is indexed by them, with index 0 unnamed, and each manager is
// created with 3 states.
constexpr int BUSY = 1, SELECTED = 2;
const char *const STATE_NAMES[] = {"", "Busy", "Selected"};

int g_refreshes = 0;
// Counts every refresh call; returning true lets the refresh set the value.
bool count_refresh(STATE_MGR_item_s *, STATE_MGR_object_state_t) {
  ++g_refreshes;
  return true;
}
// Returning false while the previous state is unknown skips the value. So the very first report,
// from the unknown state, leaves Notes empty until a later state change.
bool only_when_known(STATE_MGR_item_s *, STATE_MGR_object_state_t previous) {
  ++g_refreshes;
  return previous != STATE_MGR_STATE_UNKNOWN;
}

class StateItemsTest : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    g_refreshes = 0;
    // Copied strings and lines are held in this area; the tests check that its block count returns
    // to 0 once a list is freed.
    area_ = SM_create_area("state items test", 4096);
    mgr_ = STATE_MGR_create("state items test", 0, nullptr, 3, STATE_NAMES, nullptr,
                            STATE_MGR_ask_states_of_object, STATE_MGR_set_object_state, nullptr);
    ASSERT_NE(mgr_, nullptr);
  }
  // The manager is deleted before the area it may still refer to is freed.
  void TearDown() override {
    STATE_MGR_delete(mgr_);
    SM_free_area(area_);
    RuntimeTest::TearDown();
  }

  // Button "Run": off while Selected is off or Busy is on. Integer "Count":
  // off while Selected is off, set to 7. Multi-line "Notes": off while both
  // Busy and Selected are off.
  int run_items(const std::function<void(DLG_cb_data_s *)> &fn) {
    int count = 0;
    return run({mt_item(MT_ACTION_BUTTON, "Run"), mt_item(MT_INTEGER, "Count", &count),
                mt_item(MT_MULTI_LINE_TEXT, "Notes")},
               {fn});
  }

  STATE_MGR_obj_s *mgr_ = nullptr;
  int area_ = SM_null_area_id;
};

TEST_F(StateItemsTest, ItemsFollowTheStatesTheirListsName) {
  // The token lists end with 0. Following the fixture comment, "NOT SELECTED, BUSY" reads as off
  // while Selected is off or Busy is on, and STATE_MGR_AND joins two conditions in the Notes list.
  static const int run_states[] = {STATE_MGR_NOT, SELECTED, BUSY, 0};
  static const int count_states[] = {STATE_MGR_NOT, SELECTED, 0};
  static const int notes_states[] = {STATE_MGR_NOT, BUSY, STATE_MGR_AND, STATE_MGR_NOT, SELECTED, 0};
  run_items([&](DLG_cb_data_s *h) {
    STATE_MGR_item_s run_item, count_item, notes_item;
    STATE_MGR_init_item(&run_item, STATE_MGR_IS_AN_ITEM, 0, 0, run_states, "run_on.bmp", "run_off.bmp");
    STATE_MGR_init_item(&count_item, STATE_MGR_IS_AN_ITEM, 1, 0, count_states, nullptr, nullptr);
    STATE_MGR_set_refresh_integer(&count_item, count_refresh, 7);
    STATE_MGR_init_item(&notes_item, STATE_MGR_IS_MULTI_LINE_TEXT, 2, 0, notes_states, nullptr, nullptr);
    const char *lines[] = {"first", "second"};
    // The lines are copied into area_, so they live until STATE_MGR_free_item_list rather than
    // depending on the local array.
    STATE_MGR_set_refresh_multi_string(area_, &notes_item, only_when_known, 2, lines);
    STATE_MGR_item_list_s list;
    STATE_MGR_init_item_list(area_, &list);
    for (STATE_MGR_item_s *item : {&run_item, &count_item, &notes_item}) {
      STATE_MGR_add_to_item_list(&list, item);
      // Adding an object reports its state at once, so the widgets already reflect the no-state
      // case.
      STATE_MGR_add_object(mgr_, item, h);
    }
    EXPECT_FALSE(widget(0).sensitive);
    EXPECT_EQ(widget(0).pixmap, "run_off.bmp");
    EXPECT_FALSE(widget(1).sensitive);
    EXPECT_EQ(widget(1).value, "7") << "the first report refreshes";
    EXPECT_TRUE(widget(2).lines.empty()) << "this refresh waits for a known state";

    // Selected on with Busy off: Run is on and shows its on picture, Count is on, and Notes is
    // refreshed, since the previous state is now known.
    STATE_MGR_enter_state(mgr_, SELECTED);
    EXPECT_TRUE(widget(0).sensitive);
    EXPECT_EQ(widget(0).pixmap, "run_on.bmp");
    EXPECT_TRUE(widget(1).sensitive);
    EXPECT_EQ(widget(2).lines, (std::vector<std::string>{"first", "second"}));

    STATE_MGR_enter_state(mgr_, BUSY);
    EXPECT_FALSE(widget(0).sensitive);
    EXPECT_TRUE(widget(2).sensitive);
    // Leaving and re-entering Selected turns Count off and on again, giving two refreshes. With
    // Busy still on, Run stays off and Notes stays on, so neither of them reports.
    const int refreshes = g_refreshes;
    STATE_MGR_exit_state(mgr_, SELECTED);
    STATE_MGR_enter_state(mgr_, SELECTED); // Notes stayed on throughout
    EXPECT_EQ(g_refreshes, refreshes + 2) << "only Count was refreshed, off and on";

    // Freeing the list releases its copies from the area and resets the list's area and count.
    STATE_MGR_free_item_list(&list);
    EXPECT_EQ(SM_ask_area_block_count(area_), 0u) << "the copied lines went with the list";
    EXPECT_EQ(list.area, SM_null_area_id);
    EXPECT_EQ(list.count, 0);
    STATE_MGR_remove_object(mgr_, &run_item);
    STATE_MGR_remove_object(mgr_, &count_item);
    STATE_MGR_remove_object(mgr_, &notes_item);
  });
}

// The item has no state list, so the state is set directly. A report equal to the remembered state
// is skipped, even when the widget has been changed by other code in the meantime.
TEST_F(StateItemsTest, ARepeatedReportIsSkippedUntilTheItemsAreToldToTakeIt) {
  run_items([&](DLG_cb_data_s *h) {
    STATE_MGR_item_s count_item;
    STATE_MGR_init_item(&count_item, STATE_MGR_IS_AN_ITEM, 1, 0, nullptr, nullptr, nullptr);
    STATE_MGR_set_refresh_integer(&count_item, count_refresh, 3);
    STATE_MGR_set_object_state(mgr_, &count_item, 1, h);
    EXPECT_EQ(g_refreshes, 1);
    mtChangeItemSensitivity(h, 1, false); // someone else greys it
    STATE_MGR_set_object_state(mgr_, &count_item, 1, h);
    EXPECT_EQ(g_refreshes, 1) << "the same state again changes nothing";
    EXPECT_FALSE(widget(1).sensitive);
    STATE_MGR_item_s *items[] = {&count_item};
    // Clears the remembered state, so the next report of state 1 is taken again and restores the
    // widget's sensitivity.
    STATE_MGR_init_object_states(items, 1);
    STATE_MGR_set_object_state(mgr_, &count_item, 1, h);
    EXPECT_EQ(g_refreshes, 2);
    EXPECT_TRUE(widget(1).sensitive);
    STATE_MGR_item_list_s list;
    STATE_MGR_init_item_list(area_, &list);
    STATE_MGR_add_to_item_list(&list, &count_item);
    STATE_MGR_free_item_list(&list);
  });
}

TEST_F(StateItemsTest, OtherItemKindsAndMisuse) {
  // In checking runs, misuse is logged; the two logged texts are checked after the dialog closes.
  ERROR_set_checking_level(1); // misuse is reported in checking runs
  run_items([&](DLG_cb_data_s *h) {
    STATE_MGR_item_s form, separator, wrong;
    STATE_MGR_init_item(&form, STATE_MGR_IS_FORM, 2, 0, nullptr, nullptr, nullptr);
    STATE_MGR_set_object_state(mgr_, &form, 0, h);
    EXPECT_FALSE(widget(2).sensitive);
    STATE_MGR_init_item(&separator, STATE_MGR_IS_SEPARATOR, 0, 0, nullptr, nullptr, nullptr);
    STATE_MGR_set_object_state(mgr_, &separator, 0, h);
    EXPECT_TRUE(widget(0).sensitive) << "a separator's state touches nothing";
    // The navigation-button item is misused twice: once with a real-number refresh and once with a
    // string refresh that has a null function. Each misuse logs one of the texts checked below.
    STATE_MGR_init_item(&wrong, STATE_MGR_IS_A_NAV_BUTTON, 0, 0, nullptr, nullptr, nullptr);
    STATE_MGR_set_refresh_real(&wrong, count_refresh, 1.5); // a navigation button takes no value
    STATE_MGR_set_refresh_string(area_, &wrong, nullptr, "x");
    STATE_MGR_item_list_s list;
    STATE_MGR_init_item_list(area_, &list);
    STATE_MGR_add_to_item_list(&list, &wrong);
    STATE_MGR_free_item_list(&list); // the misused item's copy goes too
    EXPECT_EQ(SM_ask_area_block_count(area_), 0u);
  });
  EXPECT_TRUE(logged("data->type == STATE_MGR_IS_AN_ITEM"));
  EXPECT_TRUE(logged("fun != NULL"));
}

// Every object gets the same static token list, and the apply function adds 10 when an object is
// available and 1 when it is not. Adding a and b while Selected is off gives 10 + 10 = 20, and the
// duplicate add of b is refused and applies nothing. Entering Selected makes both unavailable,
// giving 20 + 1 + 1 = 22.
TEST_F(StateItemsTest, TheStateObjectAnswersTheMonitorsQuestions) {
  static const int states[] = {SELECTED, STATE_MGR_AND, STATE_MGR_NOT, BUSY, 0};
  static int applied = 0;
  // Off while Selected is on and Busy off.
  STATE_MGR_obj_s *mgr = STATE_MGR_create(
      "monitor questions", 0, nullptr, 3, STATE_NAMES, nullptr,
      [](void *, void *) -> void * { return const_cast<int *>(states); },
      [](STATE_MGR_obj_s *, void *, int available, void *) { applied += available ? 10 : 1; }, nullptr);
  int a = 0, b = 0;
  // Only objects whose integer is 1 get a name, which is why a is set to 1 before it is added.
  STATE_MGR_set_named_objs_fn(mgr, [](void *object) -> const char * {
    return *static_cast<int *>(object) == 1 ? "Alpha" : nullptr;
  });
  a = 1;
  STATE_MGR_add_object(mgr, &a, nullptr);
  STATE_MGR_add_object(mgr, &b, nullptr);
  EXPECT_FALSE(STATE_MGR_add_object(mgr, &b, nullptr));
  EXPECT_EQ(applied, 20) << "each object is told its availability when added";
  EXPECT_EQ(STATE_MGR_ask_object_by_name(mgr, "Alpha"), &a);
  EXPECT_EQ(STATE_MGR_ask_object_by_name(mgr, "Beta"), nullptr);
  const int *tokens = nullptr;
  // The four tokens come back with AND and NOT replaced by their STATE_MGR_ASKED_ forms.
  ASSERT_EQ(STATE_MGR_ask_states_on_object(mgr, &a, &tokens), 4);
  EXPECT_EQ(std::vector<int>(tokens, tokens + 4),
            (std::vector<int>{SELECTED, STATE_MGR_ASKED_AND, STATE_MGR_ASKED_NOT, BUSY}));
  void *const *objects = nullptr;
  EXPECT_EQ(STATE_MGR_ask_named_objects_on_state(mgr, BUSY, &objects), 2);
  EXPECT_EQ(objects[1], &b);
  static int changes = 0;
  STATE_MGR_set_changed_objs_fn(mgr, [](STATE_MGR_obj_s *) { ++changes; });
  EXPECT_TRUE(STATE_MGR_enter_state(mgr, SELECTED));
  EXPECT_TRUE(STATE_MGR_is_state_on(mgr, SELECTED));
  EXPECT_EQ(applied, 22);
  EXPECT_EQ(changes, 1);
  // With 3 states, the valid numbers are 0 to 2, so 3 is refused; exiting state 0 is also refused.
  EXPECT_FALSE(STATE_MGR_enter_state(mgr, 3)) << "outside the states";
  EXPECT_FALSE(STATE_MGR_exit_state(mgr, 0));
  EXPECT_STREQ(STATE_MGR_ask_state_name(mgr, BUSY), "Busy");
  // A manager with a single state and no names is not created.
  EXPECT_EQ(STATE_MGR_create("none", 0, nullptr, 1, nullptr, nullptr, STATE_MGR_ask_states_of_object,
                             STATE_MGR_set_object_state, nullptr),
            nullptr);
  STATE_MGR_delete(mgr);
}

// International texts are held as locale strings.
const TEXT_s *text(const char *chars) { return reinterpret_cast<const TEXT_s *>(chars); }

TEST_F(StateItemsTest, InternationalTextsAreCopiedShownAndFreedWithTheList) {
  std::string title = "Ready";
  char wide[133] = {};
  run({mt_item(MT_WIDE_STRING, "Title", wide), mt_item(MT_MULTI_LINE_TEXT, "Notes")},
      {[&](DLG_cb_data_s *h) {
        static const int states[] = {SELECTED, 0};
        STATE_MGR_item_s title_item, notes_item;
        STATE_MGR_init_item(&title_item, STATE_MGR_IS_AN_ITEM, 0, 0, states, nullptr, nullptr);
        // The record takes its own copy of the text, so reassigning title afterwards leaves the
        // widget showing "Ready".
        STATE_MGR_set_refresh_iti_string(&title_item, count_refresh, text(title.c_str()));
        title = "changed by the owner"; // the record keeps its own copy
        STATE_MGR_init_item(&notes_item, STATE_MGR_IS_MULTI_LINE_TEXT, 1, 0, states, nullptr, nullptr);
        // The null line is shown as an empty line.
        const TEXT_s *lines[] = {text("one"), nullptr};
        STATE_MGR_set_refresh_iti_multi_string(area_, &notes_item, count_refresh, 2, lines);
        STATE_MGR_item_list_s list;
        STATE_MGR_init_item_list(area_, &list);
        for (STATE_MGR_item_s *item : {&title_item, &notes_item}) {
          STATE_MGR_add_to_item_list(&list, item);
          STATE_MGR_add_object(mgr_, item, h);
        }
        EXPECT_EQ(widget(0).value, "Ready");
        EXPECT_EQ(widget(1).lines, (std::vector<std::string>{"one", ""}));
        STATE_MGR_remove_object(mgr_, &title_item);
        STATE_MGR_remove_object(mgr_, &notes_item);
        // The objects are removed before the list is freed; after the free, the area holds no
        // blocks, which shows the copied texts went with the list.
        STATE_MGR_free_item_list(&list);
        EXPECT_EQ(SM_ask_area_block_count(area_), 0u);
      }});
}

} // namespace
