// The selection toolbar as the user meets it: which items its states leave
// available (no part open, a command's selection, the class selection
// dialog, chaining), the update pass that makes no call to the state
// manager when nothing changed, the levels an application pushes and pops,
// the modes' own lists, and the buttons that act on the current context.
#include <algorithm>
#include <string>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "bootstate/state_mgr.h"
#include "main_menubar_toggles.h"
#include <kvui/mb.h>
#include <kvui/sel_ui.h>

namespace {

// Every menubar button the toolbar's items name, as toggles on a main menubar.
const std::initializer_list<int> TOOLBAR_IDS = {
    2084, 2085, 2086, 2087, 2088, 2089, 2090, 2091, 2092, 2093, 2094, 2095, 2096, 2097, 2098,
    2099, 2119, 2120, 2124, 2125, 2126, 2127, 2128, 2132, 2136, 2137, 2138, 2139, 2140, 2141,
    2142, 2143, 2144};
constexpr int MODE_IDS[] = {2084, 2085, 2086};
constexpr int STANDARD_IDS[] = {2087, 2088, 2089, 2092, 2124, 2125};

class SelToolbarTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load("part 1\nview 1 0 0 1000 800 work\n");
    start();
    menubar_ = make_main_menubar_toggles(TOOLBAR_IDS);
    SEL_create_toolbar_state_obj();
    states_ = SEL_ask_toolbar_state_obj();
    ASSERT_NE(states_, nullptr);
  }

  // The names of the items the toolbar leaves unavailable.
  std::vector<std::string> unavailable() const {
    void *const *items = nullptr;
    std::vector<std::string> names;
    for (int i = 0, n = SEL_ask_toolbar_items(&items); i < n; ++i)
      if (!STATE_MGR_is_object_available(states_, items[i]))
        names.emplace_back(SEL_ask_toolbar_item_name(items[i]));
    return names;
  }
  bool available(const char *name) const {
    const std::vector<std::string> names = unavailable();
    return std::find(names.begin(), names.end(), name) == names.end();
  }
  bool on(int state) const { return STATE_MGR_is_state_on(states_, state); }
  void press(int id, bool pressed, MB_button_cb_t callback) {
    MB_callback_info_t info{pressed ? 1 : 0, nullptr};
    callback(id, nullptr, &info);
  }

  MB_menubar_data_s *menubar_ = nullptr;
  STATE_MGR_obj_s *states_ = nullptr;
};

TEST_F(SelToolbarTest, WithNoPartOpenEveryItemButTheTypeListsIsUnavailableUntilAPartComes) {
  MODEL__reset_for_tests(); // no part
  SEL_type_filter_update_cb();
  ASSERT_TRUE(on(SEL_NO_PART_OPEN));
  // Only the standard type list stays: its lists name no part (the custom
  // one is hidden while the type list shows).
  EXPECT_EQ(unavailable().size(), static_cast<std::size_t>(SEL_TOOLBAR_ITEM_COUNT - 1));
  EXPECT_TRUE(available("SEL_TYPE_FILTER_LIST_ITEM"));
  EXPECT_FALSE(MB_is_button_available(menubar_, 2092)) << "the menubar button follows its item";
  const long calls = STATE_MGR__ask_change_calls(states_);
  SEL_type_filter_update_cb();
  EXPECT_EQ(STATE_MGR__ask_change_calls(states_), calls) << "the pass waits for a part";
  load("part 2\nview 1 0 0 1000 800 work\n");
  SEL_toolbar_root_part_cb();
  EXPECT_FALSE(on(SEL_NO_PART_OPEN));
}

TEST_F(SelToolbarTest, ItemsFollowTheirConditionLists) {
  // Reset is offered while a filter-changed bit is set, but not while the
  // class selection dialog is up.
  EXPECT_FALSE(available("SEL_RESET_BUTTON"));
  STATE_MGR_enter_state(states_, SEL_IN_RESET_STATE);
  EXPECT_TRUE(available("SEL_RESET_BUTTON"));
  SEL_set_class_dialog_state(true);
  EXPECT_FALSE(available("SEL_RESET_BUTTON"));
  SEL_set_class_dialog_state(false);
  // Up one level during a command's selection: only with the class
  // selection dialog's graphics-window field active.
  STATE_MGR_enter_state(states_, SEL_IN_UP_ONE_LEVEL_STATE);
  STATE_MGR_enter_state(states_, SEL_IN_DIALOG_SELECTION_STATE);
  EXPECT_FALSE(available("SEL_UP_ONE_LEVEL_BUTTON"));
  SEL_set_class_gwif_state(true);
  EXPECT_TRUE(available("SEL_UP_ONE_LEVEL_BUTTON"));
  // Exactly one of the two type lists of the Detailed Filtering dialog.
  for (bool custom : {false, true}) {
    if (custom)
      STATE_MGR_enter_state(states_, SEL_IN_CUSTOM_TYPE_FILTER_STATE);
    EXPECT_NE(available("SEL_TYPE_FILTER_LIST_ITEM"), available("SEL_CUSTOM_TYPE_FILTER_LIST_ITEM"));
    EXPECT_EQ(available("SEL_CUSTOM_TYPE_FILTER_LIST_ITEM"), custom);
  }
}

TEST_F(SelToolbarTest, TheUpdatePassFollowsTheContextsGesturesAndCallsNothingWhenNothingChanged) {
  const struct {
    std::uint32_t mask;
    std::vector<int> on, off;
  } cases[] = {
      {0, {SEL_NO_SELECTION}, {SEL_IN_SINGLE_SELECTION_STATE, SEL_IN_MULTI_SELECTION_STATE}},
      {0x04, {SEL_IN_SINGLE_SELECTION_STATE, SEL_IN_NAME_SELECTION_STATE}, {SEL_NO_SELECTION}},
      {0x10, {SEL_IN_MULTI_SELECTION_STATE}, {SEL_IN_MULTI_DESELECTION_STATE, SEL_NO_SELECTION}},
      {0x20, {SEL_IN_MULTI_SELECTION_STATE, SEL_IN_MULTI_DESELECTION_STATE}, {SEL_IN_SINGLE_SELECTION_STATE}},
  };
  for (const auto &c : cases) {
    KVUI_selection_s context{};
    SEL_set_defaults(&context, c.mask, 0, nullptr, nullptr, nullptr);
    in_loop(EVT_EVENT_MODAL_DIALOG, &context, [&] {
      SEL_type_filter_update_cb(); // sets the toolbar's filters up for the context first
      SEL_type_filter_update_cb();
      EXPECT_TRUE(on(SEL_IN_DIALOG_SELECTION_STATE));
      EXPECT_TRUE(on(SEL_NO_OBJECTS_SELECTED_STATE));
      for (int state : c.on)
        EXPECT_TRUE(on(state)) << "mask " << c.mask << " state " << state;
      for (int state : c.off)
        EXPECT_FALSE(on(state)) << "mask " << c.mask << " state " << state;
      const long calls = STATE_MGR__ask_change_calls(states_);
      SEL_type_filter_update_cb();
      EXPECT_EQ(STATE_MGR__ask_change_calls(states_), calls) << "mask " << c.mask;
    });
    SEL__free_context_lists(&context);
  }
}

TEST_F(SelToolbarTest, TheClassSelectionDialogEndsChainingAndHoldsTheToolbarAsItWas) {
  press(SEL_BUTTON_CHAINING, true, SEL_toolbar_chaining);
  ASSERT_TRUE(on(SEL_IN_CHAINING));
  MB_main_set_toggle_state(SEL_BUTTON_CHAINING, true);
  SEL_set_class_dialog_state(true);
  EXPECT_FALSE(on(SEL_IN_CHAINING));
  bool toggle = true;
  MB_ask_toggle_state(menubar_, SEL_BUTTON_CHAINING, &toggle);
  EXPECT_FALSE(toggle);
  const long calls = STATE_MGR__ask_change_calls(states_);
  SEL_type_filter_update_cb();
  EXPECT_EQ(STATE_MGR__ask_change_calls(states_), calls) << "the pass stops while the dialog is up";
  SEL_set_class_dialog_state(false);
  EXPECT_FALSE(on(SEL_IN_CLASS_SEL_DLG_STATE));
}

TEST_F(SelToolbarTest, PolygonNeedsAContextThatSelectsSeveralObjects) {
  KVUI_selection_s single{};
  SEL_set_defaults(&single, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
  in_loop(EVT_EVENT_MODAL_DIALOG, &single, [&] {
    press(SEL_BUTTON_POLYGON, true, SEL_toolbar_polygon);
    EXPECT_FALSE(on(SEL_IN_POLYGON));
  });
  SEL__free_context_lists(&single);
}

TEST_F(SelToolbarTest, LevelsShowTheButtonsTheyNameAndPoppingShowsTheOthersAgain) {
  SEL_define_sel_buttons(MODE_IDS, 3, STANDARD_IDS, static_cast<int>(std::size(STANDARD_IDS)));
  SEL_show_std_selection_toolbar();
  ASSERT_EQ(SEL_ask_toolbar_level(), 0);
  SEL_show_selection_toolbar("none.tbr", nullptr, 0, false);
  for (int id : STANDARD_IDS)
    EXPECT_TRUE(MB_is_button_hidden(menubar_, id)) << id;
  for (int id : MODE_IDS)
    EXPECT_TRUE(MB_is_button_hidden(menubar_, id)) << id;
  const int *ids = nullptr;
  ASSERT_EQ(SEL_ask_mode_button_ids(&ids), 3);
  EXPECT_EQ(std::vector<int>(ids, ids + 3), (std::vector<int>{0, 0, 0}));
  SEL_register_app_mode_buttons(nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(SEL_ask_mode_button_ids(&ids), 4) << "slot 3 stays empty";
  SEL_restore_selection_toolbar();
  for (int id : STANDARD_IDS)
    EXPECT_FALSE(MB_is_button_hidden(menubar_, id)) << id;
  for (int id : MODE_IDS)
    EXPECT_FALSE(MB_is_button_hidden(menubar_, id)) << id;
  EXPECT_EQ(SEL_ask_mode_button_ids(&ids), 3);
  EXPECT_EQ(ids[1], 2085);
}

TEST_F(SelToolbarTest, LevelAndModeIndexesOutOfRangeAreRefusedInEveryRun) {
  SEL_define_sel_buttons(MODE_IDS, 3, STANDARD_IDS, 2);
  for (int i = 0; i < SEL_TOOLBAR_LEVELS; ++i)
    SEL_show_selection_toolbar("level.tbr", MODE_IDS, 3, false);
  SEL_show_selection_toolbar("fifth.tbr", MODE_IDS, 3, false);
  EXPECT_EQ(SEL_ask_toolbar_level(), 3);
  EXPECT_TRUE(logged("Too many toolbar level: 4"));
  const int five[] = {3001, 3002, 3003, 3004, 3005};
  SEL_register_app_mode_buttons(five, nullptr, nullptr, nullptr, nullptr, 5);
  const int *ids = nullptr;
  EXPECT_EQ(SEL_ask_mode_button_ids(&ids), 3) << "nothing written";
  EXPECT_TRUE(logged("Mode count of 5 exceeds maximum number"));
  for (int i = 0; i < SEL_TOOLBAR_LEVELS; ++i)
    SEL_restore_selection_toolbar();
  EXPECT_EQ(SEL_ask_toolbar_level(), 0);
  EXPECT_TRUE(logged("Too many restores, current level: 0"));
  SEL_register_standard_mode_procs(7, nullptr, nullptr, nullptr);
  SEL_register_standard_mode_procs(-1, nullptr, nullptr, nullptr);
  SEL_mode_populate_fn_t populate = nullptr;
  SEL_ask_extended_mode_procs(6, &populate, nullptr, nullptr);
  EXPECT_EQ(populate, nullptr);
}

// A mode with its own list: what its populate procedure gives is shown only
// when it is a list with its chosen entry in range.
struct own_list_s {
  static inline int label_count = 3;
  static inline int selected = 1;
  static inline std::vector<int> told;
  static bool populate(SEL_mode_type_toolbar_data_t *data) {
    static const char *labels[] = {"Any", "Holes", "Pockets"};
    data->labels = labels;
    data->label_count = label_count;
    data->selected_index = selected;
    return true;
  }
  static void chosen(int index, SEL_mode_type_toolbar_data_t *) { told.push_back(index); }
};

TEST_F(SelToolbarTest, AModesOwnListIsUsedOnlyWhenItsChosenEntryIsInRange) {
  SEL_define_sel_buttons(MODE_IDS, 3, STANDARD_IDS, 2);
  SEL_show_std_selection_toolbar();
  SEL_register_standard_mode_procs(1, own_list_s::populate, own_list_s::chosen, nullptr);
  const struct {
    int count, selected;
    std::vector<int> told;
  } cases[] = {{3, 1, {1}}, {3, 3, {}}, {0, 0, {}}, {3, -1, {}}};
  for (const auto &c : cases) {
    own_list_s::label_count = c.count;
    own_list_s::selected = c.selected;
    own_list_s::told.clear();
    SEL_set_mode_button(2085);
    EXPECT_EQ(own_list_s::told, c.told) << c.count << " labels, chosen " << c.selected;
    SEL_set_mode_button(2084);
  }
}

} // namespace
