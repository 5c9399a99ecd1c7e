// Menubar families in the earlier release: a menubar made on its own keeps
// its own buttons (objects, attributes, availability, slots), a menubar made
// under another shares its parent's, and a family goes with its menubar.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "earlier/menus/mb_button_index_earlier.h"
#include "earlier/menus/mb_lookups_earlier.h"
#include "earlier/menus/mb_reports_earlier.h"
#include "kvui/menus/menu_files/mb_menu_file.h"
#include "kvui/menus/menus_internal.h"
#include "session_fixture.h"
#include <kvui/mb.h>
#include <kvui/sm_ui.h>

namespace {

// Menubars are built two ways here. read() parses menu text into a menubar of a given id, and
// code_menubar() builds one from a definition table under an optional parent, which decides
// whether it joins the parent's family or starts its own.
class EarlierFamiliesTest : public SessionTest {
protected:
  static MB_cb_status_t family_test_action(int, void *, void *) { return MB_CB_CONTINUE; }

  MB_menubar_data_s *main_ = nullptr;
  MB_menubar_data_s *popup_ = nullptr;

  void SetUp() override {
    SessionTest::SetUp();
    MB_init_module();
    // Kept static so the table stays valid after SetUp returns; the null row ends it and is
    // counted in the 2.
    static const MB_action_t actions[] = {{"fam_action", family_test_action, nullptr, {}},
                                          {nullptr, nullptr, nullptr, {}}};
    MB_register_user_actions(actions, 2);
  }

  // The same two buttons (a push button and a toggle) in a menubar of
  // that name and id, read from a menu file.
  MB_menubar_data_s *read(const char *menubar_name, int id, const char *label, const char *accelerator) {
    // The accelerator argument carries its own leading newline and ACCELERATOR keyword, so an
    // empty string adds no line after the label.
    const std::string text = std::string("VERSION 139\nCREATE ") + menubar_name +
                             "\nTITLE T\nTOP_MENU\n  CASCADE_BUTTON FAM_MENU\n  LABEL Menu\nEND_OF_TOP_MENU\n"
                             "MENU FAM_MENU\n  BUTTON FAM_SHARED\n  LABEL " +
                             label + accelerator +
                             "\n  ACTIONS fam_action\n  TOGGLE_BUTTON FAM_GRID\n  LABEL Grid\n"
                             "  ACTIONS fam_action\nEND_OF_MENU\n";
    MB_menubar_data_s *menubar = nullptr;
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
    // a failure returns null, which callers assert on.
    EXPECT_EQ(kvui::menus::file::create_menubar_from_text("fam.men", text.c_str(), id, &menubar), 0) << log();
    return menubar;
  }

  void read_both() {
    main_ = read(MB_MAIN_MENUBAR_NAME, MB_MAIN_MENUBAR, "Main", "\n  ACCELERATOR Ctrl+K");
    ASSERT_NE(main_, nullptr);
    // This becomes the main menubar, whose family the lookups by id alone consult.
    MB_set_main_menubar(main_);
    popup_ = read(MB_VIEW_POPUP_NAME, MB_VIEW_POPUP, "Popup", "");
    ASSERT_NE(popup_, nullptr);
  }

  static int defined_id(const char *name) {
    int id = 0;
    // An undefined name records a failure and yields 0.
    EXPECT_TRUE(MB_is_defined_button(name, &id)) << name;
    return id;
  }

  // A table of one push button and its terminator.
  static std::array<MB_button_definition_s, 2> one_button(int id, const char *name, const char *label) {
    // The all-zero row ends the table.
    return {{{id, MB_TYPE_BUTTON, name, label, nullptr, nullptr, nullptr, nullptr, 0},
             {0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0}}};
  }

  // A menubar built by code from a one-entry table of that id.
  static MB_menubar_data_s *code_menubar(MB_menubar_data_s *parent, const MB_button_definition_s *table) {
    // A nullptr parent starts a new family; otherwise the menubar uses the parent's record.
    // Instances are built from the table and registered from the first one, so the whole chain
    // gets slots.
    MB_menubar_data_s *menubar = MB__new_menubar(MB_OTHER_MENUBAR, "FAM_CODE", parent, false);
    MB__build_menubar_instances(menubar, nullptr, table);
    EXPECT_TRUE(MB__register_button_instances(menubar, menubar->first));
    return menubar;
  }
};

TEST_F(EarlierFamiliesTest, TwoFamiliesKeepTheirOwnObjectsOfOneId) {
  read_both();
  const int shared = defined_id("FAM_SHARED");
  const int grid = defined_id("FAM_GRID");
  // Both menubars were read separately with no parent, so each has its own family record.
  EXPECT_NE(MB__ask_family_data(main_), MB__ask_family_data(popup_));

  const MB_button_attributes_s *in_main = MB_ask_button_attributes(main_, shared);
  const MB_button_attributes_s *in_popup = MB_ask_button_attributes(popup_, shared);
  ASSERT_NE(in_main, nullptr);
  ASSERT_NE(in_popup, nullptr);
  EXPECT_NE(in_main, in_popup) << "one object per family";
  EXPECT_EQ(in_main->button_id, in_popup->button_id);
  // MB_ask_button_name takes no menubar, so it answers from the main menubar's family.
  EXPECT_EQ(MB_ask_button_name(shared), std::string("FAM_SHARED")) << "by id alone: the main menubar's";

  MB_button_instance_s *main_instance = MB__find_button_in_menubar(main_, shared);
  MB_button_instance_s *popup_instance = MB__find_button_in_menubar(popup_, shared);
  ASSERT_NE(main_instance, nullptr);
  ASSERT_NE(popup_instance, nullptr);
  EXPECT_EQ(main_instance->attributes, in_main);
  EXPECT_EQ(popup_instance->attributes, in_popup);
  EXPECT_STREQ(MB_ask_label(main_, shared), "Main");
  EXPECT_STREQ(MB_ask_label(popup_, shared), "Popup");

  // The accelerator report reads each family's attributes.
  std::vector<std::string> report;
  // keep_line captures nothing, so it reaches the local vector through this static pointer.
  static std::vector<std::string> *report_sink = nullptr;
  report_sink = &report;
  auto keep_line = [](const std::string &line) { report_sink->push_back(line); };
  kvui::earlier::accelerator_report_lines(popup_instance, keep_line);
  EXPECT_TRUE(report.empty()) << "the popup's button has no accelerator";
  kvui::earlier::accelerator_report_lines(main_instance, keep_line);
  ASSERT_EQ(report.size(), 1u);
  EXPECT_NE(report[0].find("Ctrl+K"), std::string::npos) << report[0];

  // Availability, sensitivity and toggles are each family's own.
  MB_set_availability(popup_, shared, false);
  // Availability set on the popup leaves the main menubar's copy available; the popup's change
  // shows as insensitivity below.
  EXPECT_FALSE(MB_is_button_available(popup_, shared));
  EXPECT_TRUE(MB_is_button_available(main_, shared));
  bool sensitive = false;
  ASSERT_EQ(MB_ask_sensitivity(main_, shared, &sensitive), MB_RESULT_OK);
  EXPECT_TRUE(sensitive);
  ASSERT_EQ(MB_ask_sensitivity(popup_, shared, &sensitive), MB_RESULT_OK);
  EXPECT_FALSE(sensitive);
  ASSERT_EQ(MB_set_toggle_state(main_, grid, true), MB_RESULT_OK);
  bool on = false;
  // The toggle was set on main only, so the popup's stays off.
  ASSERT_EQ(MB_ask_toggle_state(popup_, grid, &on), MB_RESULT_OK);
  EXPECT_FALSE(on);
  ASSERT_EQ(MB_ask_toggle_state(main_, grid, &on), MB_RESULT_OK);
  EXPECT_TRUE(on);

  // A label set in one family leaves the other's.
  MB_set_label(popup_, shared, "Relabelled", false);
  EXPECT_STREQ(MB_ask_label(popup_, shared), "Relabelled");
  EXPECT_STREQ(MB_ask_label(main_, shared), "Main");

  // Walks and visits stay in the family.
  std::vector<MB_button_instance_s *> visited;
  // Returning false keeps the walk going, so every instance is collected.
  auto collect = [](MB_button_instance_s *instance, void *data, int *) {
    static_cast<std::vector<MB_button_instance_s *> *>(data)->push_back(instance);
    return false;
  };
  MB_do_cycle_button_instances(popup_, shared, collect, &visited);
  EXPECT_EQ(visited, std::vector<MB_button_instance_s *>{popup_instance});
  visited.clear();
  // A walk of the whole popup collects only instances whose menubar is the popup.
  MB_do_cycle_buttons_all(popup_, collect, &visited);
  ASSERT_FALSE(visited.empty());
  for (const MB_button_instance_s *instance : visited)
    EXPECT_EQ(instance->menubar, popup_);
  int attributes_seen = 0;
  MB_do_cycle_buttons(
      popup_,
      [](const MB_button_attributes_s *, void *data, int *) {
        ++*static_cast<int *>(data);
        return false;
      },
      &attributes_seen);
  // There is one attributes object per instance here, so the attribute walk counts as many as the
  // instance walk.
  EXPECT_EQ(attributes_seen, static_cast<int>(visited.size())) << "the popup family's buttons only";

  // The popup's family goes with it; the main menubar's button and its
  // name stay.
  MB_unregister_menubar(popup_);
  // Cleared so that nothing below touches the freed popup.
  popup_ = nullptr;
  EXPECT_TRUE(MB_is_defined_button("FAM_SHARED", nullptr));
  EXPECT_EQ(MB_ask_button_attributes(main_, shared), in_main);
  // The lookup over any menubar now finds main's instance, the only one left with that id.
  EXPECT_EQ(MB__find_button_inst_any_menubar(shared), main_instance);
  EXPECT_EQ(MB_ask_button_by_name(main_, "FAM_SHARED"), shared);
}

// Three code-built menubars all use button id 1: child sits under root, and other has no parent.
TEST_F(EarlierFamiliesTest, AChildMenubarSharesItsParentsRecordAndSlotsGrowPerFamily) {
  const auto first_table = one_button(1, "FAM_CODE_ONE", "One");
  const auto far_table = one_button(351, "FAM_CODE_FAR", "Far");
  MB_menubar_data_s *root = code_menubar(nullptr, first_table.data());
  MB_menubar_data_s *child = code_menubar(root, first_table.data());
  MB_menubar_data_s *other = code_menubar(nullptr, first_table.data());

  ASSERT_NE(MB__ask_family_data(root), nullptr);
  EXPECT_EQ(MB__ask_family_data(child), MB__ask_family_data(root)) << "a child uses its parent's record";
  EXPECT_NE(MB__ask_family_data(other), MB__ask_family_data(root));
  EXPECT_EQ(MB_ask_button_attributes(child, 1), MB_ask_button_attributes(root, 1));
  EXPECT_NE(MB_ask_button_attributes(other, 1), MB_ask_button_attributes(root, 1));
  // The attributes are shared with root, but each menubar still owns its own instance.
  EXPECT_EQ(MB__find_button_in_menubar(child, 1), child->first) << "each menubar's own instance";
  EXPECT_EQ(MB__find_button_in_menubar(root, 1), root->first);

  // Slot 0 in use: 350 slots each. Id 351 takes slot 350 of the other
  // family only, which grows to 700.
  EXPECT_EQ(MB__ask_family_data(root)->slots_in_use, 1);
  EXPECT_EQ(MB__ask_family_data(root)->slots_allocated, 350);
  // The far button is appended after id 1 in other's chain; only the last instance, found by
  // walking next, is registered.
  MB__build_menubar_instances(other, nullptr, far_table.data());
  MB_button_instance_s *far = other->first;
  while (far->next != nullptr)
    far = far->next;
  ASSERT_TRUE(MB__register_button_instances(other, far));
  EXPECT_EQ(MB__ask_family_data(other)->slots_in_use, 351);
  // Without groups, id 351 takes slot 350, so 351 slots are in use. An allocation of 350 is not
  // enough, so the array grows by one block to 700, while root's stays at 350.
  EXPECT_EQ(MB__ask_family_data(other)->slots_allocated, 700);
  EXPECT_EQ(MB__ask_family_data(root)->slots_allocated, 350);
  EXPECT_EQ(MB_ask_button_attributes(root, 351), nullptr);
  EXPECT_NE(MB_ask_button_attributes(other, 351), nullptr);
  // Lookups by id alone search only registered menubars' families, and other is unregistered until
  // the next line.
  EXPECT_EQ(MB_ask_button_name(351), nullptr) << "by id alone, a family of no registered menubar is not asked";
  MB_register_menubar(other);
  ASSERT_NE(MB_ask_button_name(351), nullptr) << "by id alone, a registered menubar's family is asked";
  EXPECT_STREQ(MB_ask_button_name(351), "FAM_CODE_FAR");

  // Groups are a family's own too.
  const MB__group_slots_s groups[] = {{1, 10}, {2, 10}};
  // Root already has slot 0 in use, so its groups can no longer be set.
  EXPECT_FALSE(MB__set_family_groups(root, 2, groups)) << "the family has slots in use";
  MB_menubar_data_s *fresh = MB__new_menubar(MB_OTHER_MENUBAR, "FAM_FRESH", nullptr, false);
  ASSERT_TRUE(MB__set_family_groups(fresh, 2, groups));
  const auto grouped_table = one_button(2049, "FAM_CODE_GROUPED", "Grouped");
  MB__build_menubar_instances(fresh, nullptr, grouped_table.data());
  ASSERT_TRUE(MB__register_button_instances(fresh, fresh->first));
  // The groups are {1,10} and {2,10}. Group 1 takes ids 1025 to 1034 in slots 0 to 9, and group 2
  // starts at id 2049 in slot 10, so using it puts 11 slots in use.
  EXPECT_EQ(MB__ask_family_data(fresh)->slots_in_use, 11) << "id 2049: the first slot of group 2";
  int first = 0, count = 0;
  EXPECT_TRUE(MB_ask_group_data(fresh, 2, &first, &count));
  EXPECT_EQ(first, 2049);
  EXPECT_FALSE(MB_ask_group_data(root, 2, &first, &count)) << "the root's family has no groups";

  // The child is freed before its root, whose family record it uses.
  for (MB_menubar_data_s *menubar : {child, root, other, fresh})
    MB_free_custom_data(menubar);
}


TEST_F(EarlierFamiliesTest, ASecondTableJoinsTheEndOfTheMenubarOrMenu) {
  // Static so that the cascade row of the static first_table can hold a pointer into it.
  static const auto inner_table = one_button(3, "FAM_JOIN_INNER", "Inner");
  static const MB_button_definition_s first_table[] = {
      {1, MB_TYPE_BUTTON, "FAM_JOIN_ONE", "One", nullptr, nullptr, nullptr, nullptr, 0},
      {2, MB_TYPE_CASCADE, "FAM_JOIN_MENU", "Menu", nullptr, nullptr, inner_table.data(), nullptr, 0},
      {0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0}};
  const auto second_table = one_button(4, "FAM_JOIN_TWO", "Two");
  const auto more_inner_table = one_button(5, "FAM_JOIN_MORE", "More");
  MB_menubar_data_s *menubar = code_menubar(nullptr, first_table);
  // A nullptr parent instance appends the second table to the top-level chain; passing the cascade
  // instead appends to its children.
  MB__build_menubar_instances(menubar, nullptr, second_table.data());
  MB_button_instance_s *cascade = MB__find_button_in_menubar(menubar, 2);
  ASSERT_NE(cascade, nullptr);
  MB__build_menubar_instances(menubar, cascade, more_inner_table.data());

  // Collects the labels along next and checks that each previous link points back.
  auto labels = [](const MB_button_instance_s *first) {
    std::vector<std::string> seen;
    for (const MB_button_instance_s *at = first; at != nullptr; at = at->next) {
      seen.emplace_back(at->label);
      if (at->next != nullptr) {
        EXPECT_EQ(at->next->previous, at) << at->label;
      }
    }
    return seen;
  };
  ASSERT_EQ(labels(menubar->first), (std::vector<std::string>{"One", "Menu", "Two"}))
      << "the first table's chain stays in the menubar";
  ASSERT_EQ(labels(cascade->first_child), (std::vector<std::string>{"Inner", "More"}));

  // Only the new instances join the index.
  ASSERT_TRUE(MB__register_button_instances(menubar, menubar->first->next->next));
  ASSERT_TRUE(MB__register_button_instances(menubar, cascade->first_child->next));
  MB__rebuild_name_hash(menubar);
  for (int id = 1; id <= 5; ++id)
    EXPECT_NE(MB__find_button_in_menubar(menubar, id), nullptr) << id;
  MB_free_custom_data(menubar);
}


// A family's record comes with the menubar that starts it.
TEST_F(EarlierFamiliesTest, AFamilysRecordComesWithItsMenubar) {
  MB_menubar_data_s *empty = MB__new_menubar(MB_OTHER_MENUBAR, "FAM_EMPTY", nullptr, false);
  ASSERT_NE(MB__ask_family_data(empty), nullptr) << "made with the menubar, before any button";
  EXPECT_EQ(MB__ask_family_data(empty)->slots_in_use, 0);
  // A menubar made under empty gets no record of its own.
  MB_menubar_data_s *under = MB__new_menubar(MB_OTHER_MENUBAR, "FAM_UNDER", empty, false);
  EXPECT_EQ(MB__ask_family_data(under), MB__ask_family_data(empty));
  MB_free_custom_data(under);
  EXPECT_NE(MB__ask_family_data(empty), nullptr) << "a child menubar does not free its family";
  MB_free_custom_data(empty);
}

// A family's objects go with it: a menubar made and freed again and again
// leaves no objects behind, and the objects made after it take their places.
TEST_F(EarlierFamiliesTest, AFreedFamilysObjectsMakeRoomForTheNext) {
  // Each round makes and unregisters a code menubar that reuses FAM_SHARED's id and name.
  read_both();
  const int shared = defined_id("FAM_SHARED");
  const auto cycle_table = one_button(shared, "FAM_SHARED", "Cycled");
  std::size_t objects_after_first = 0;
  for (int round = 0; round < 3; ++round) {
    MB_menubar_data_s *cycled = code_menubar(nullptr, cycle_table.data());
    MB_register_menubar(cycled);
    ASSERT_NE(MB_ask_button_attributes(cycled, shared), nullptr) << round;
    EXPECT_NE(MB_ask_button_attributes(cycled, shared), MB_ask_button_attributes(main_, shared));
    EXPECT_STREQ(MB_ask_label(cycled, shared), "Cycled");
    // The count is taken while round 0's menubar is still alive. Equal counts in later rounds mean
    // each unregister freed its objects and the next round took their places.
    if (round == 0)
      objects_after_first = kvui::menus::objects().size();
    EXPECT_EQ(kvui::menus::objects().size(), objects_after_first) << "round " << round;
    MB_unregister_menubar(cycled);
  }
  // After the rounds, the name and labels still lead to main's and popup's own objects.
  EXPECT_EQ(MB_ask_button_by_name(main_, "FAM_SHARED"), shared) << "the name leads to the main menubar's";
  EXPECT_STREQ(MB_ask_label(main_, shared), "Main");
  EXPECT_STREQ(MB_ask_label(popup_, shared), "Popup");
}

// Each family has its own state manager: a state entered on the view
// pop-up makes its buttons that name the state insensitive and back, and
// the main menubar's states are its own.
TEST_F(EarlierFamiliesTest, APopupsButtonsFollowThePopupsOwnStates) {
  // States named here make the button insensitive while entered, as the checks below show; the 0
  // ends the list.
  static const int blocked_by[] = {KVSTATE_UNDO_OFF, 0};
  MB_standard_buttons_t record{};
  record.button_id = 7001;
  record.type = 'b';
  record.name = "FAM_STATE_BUTTON";
  record.source = __FILE__;
  record.required_states = blocked_by;
  record.owning_menubars = 2; // the view pop-up
  MB_register_standard_buttons(&record, 1);
  main_ = read(MB_MAIN_MENUBAR_NAME, MB_MAIN_MENUBAR, "Main", "");
  ASSERT_NE(main_, nullptr);
  MB_set_main_menubar(main_);
  // The view popup's top menu holds the standard button directly.
  const std::string text = std::string("VERSION 139\nCREATE ") + MB_VIEW_POPUP_NAME +
                           "\nTITLE T\nTOP_MENU\n  BUTTON FAM_STATE_BUTTON\n  LABEL Stated\nEND_OF_TOP_MENU\n";
  MB_menubar_data_s *popup = nullptr;
  ASSERT_EQ(kvui::menus::file::create_menubar_from_text("fam_state.men", text.c_str(), MB_VIEW_POPUP, &popup), 0)
      << log();
  ASSERT_NE(popup, nullptr);
  // The popup is managed before its states are asked or entered.
  smUImanage(popup);
  const int id = defined_id("FAM_STATE_BUTTON");
  const auto sensitive = [&] {
    bool value = false;
    EXPECT_EQ(MB_ask_sensitivity(popup, id, &value), MB_RESULT_OK);
    return value;
  };
  ASSERT_NE(MB_ask_button_state_data(popup, id), nullptr);
  EXPECT_EQ(*MB_ask_button_state_data(popup, id), SM_BUTTON_SENSITIVE) << "registered with the pop-up";
  EXPECT_TRUE(sensitive());

  // Entering the state on the popup makes its button insensitive; exiting restores it.
  smUIenterState(popup, KVSTATE_UNDO_OFF);
  EXPECT_FALSE(sensitive());
  EXPECT_TRUE(smUIinState(popup, KVSTATE_UNDO_OFF));
  EXPECT_FALSE(smUIinState(main_, KVSTATE_UNDO_OFF)) << "the main menubar's states are its own";
  smUIexitState(popup, KVSTATE_UNDO_OFF);
  EXPECT_TRUE(sensitive());

  // Entering the same state on main touches only main's state manager.
  smUIenterState(main_, KVSTATE_UNDO_OFF);
  EXPECT_TRUE(sensitive()) << "a main menubar's state does not reach another family";
  EXPECT_FALSE(smUIinState(popup, KVSTATE_UNDO_OFF));
  smUIexitState(main_, KVSTATE_UNDO_OFF);
}

} // namespace
