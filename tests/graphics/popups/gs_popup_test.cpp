// The object pop-up's operations: what the registry refuses and keeps, the
// operations offered for the objects the persistent selection tracks
// (classes through their superclasses, several objects, the work part,
// dual objects, filters), default actions and builds over a given list.
#include <algorithm>
#include <string>
#include <vector>

#include "../../seli_model/sel_fixture.h"
#include "basesvc/memory/sm.h"
#include "main_menubar_toggles.h"
#include "modeldoc/model/object_classes.h"
#include "seli/model/sel_internal.h"
#include <kvui/dyn_pop.h>
#include <kvui/gs.h>
#include <kvui/mb.h>

namespace {

// How an operation is registered in these tests.
struct gs_test_op_s {
  // type is the operation's group; entries of different groups are kept apart by separators in the
  // pop-up.
  int type = 0;
  bool multiple = true;
  bool outside_work_part = true;
  bool default_action = false;
  GS_filter_fn_t filter = nullptr;
};

class GsPopupTest : public SelectionTest {
protected:
  // Buttons of the main menubar the operations stand for.
  static constexpr int SHOW = 4101, MEASURE = 4102, EDIT = 4103, PROPERTIES = 4104, HIDE = 4105;
  // Tags of the model: lines and an arc of the work part, a line of another
  // part, a feature with two general objects, a note of a class of its own.
  static constexpr tag_t LINE = 10, ARC = 11, OTHER_PART_LINE = 12, FEATURE = 20, GENERAL_LINE = 21,
                         SECTION = 30;

  void SetUp() override {
    SelectionTest::SetUp();
    load("part 1 work\npart 2\nview 1 0 0 1000 800 work\n"
         "object 10 type=3 part=1 box=1:100,100,300,110\nobject 11 type=5 part=1 box=1:180,180,220,220\n"
         "object 12 type=3 part=2\nobject 20 type=205 part=1\nobject 21 type=3 part=1 general=20\n"
         "object 22 type=5 part=1 general=20\nobject 30 type=25 part=1 class=TABNOT_section_c\n");
    start();
    // Menubar toggles for the buttons, so entries without a label read as TEST_TOGGLE_<button>,
    // which label() builds.
    make_main_menubar_toggles({SHOW, MEASURE, EDIT, PROPERTIES, HIDE});
    ASSERT_EQ(GS_init_module(), 0);
  }

  static std::int32_t cls(const char *name) { return static_cast<std::int32_t>(MODEL_ask_class_by_name(name)); }

  // Resolves each class by name, copies the options and returns GS_register_operation's code, 0
  // for success.
  static int reg(int button, std::vector<const char *> classes, gs_test_op_s op = {}) {
    GS_button_registration_s *r = GS_new_registration_node(static_cast<int>(classes.size()));
    for (std::size_t i = 0; i < classes.size(); ++i)
      r->classes[i] = cls(classes[i]);
    r->type = op.type;
    r->multiple = op.multiple ? 1 : 0;
    r->outside_work_part = op.outside_work_part ? 1 : 0;
    r->default_action = op.default_action ? 1 : 0;
    r->filter = op.filter;
    return GS_register_operation(button, r, nullptr);
  }

  static void select(std::vector<tag_t> objects) {
    for (tag_t tag : objects) {
      SEL_selected_object_s o = object(tag);
      // Objects are handed to GS_process_selection one at a time; an ASSERT failure here only
      // returns from the helper.
      ASSERT_EQ(GS_process_selection(1, &o), 0);
    }
  }
  static void deselect(std::vector<tag_t> objects) {
    for (tag_t tag : objects) {
      SEL_selected_object_s o = object(tag);
      ASSERT_EQ(GS_process_deselection(1, &o), 0);
    }
  }

  // The entries of a pop-up as the user reads them, "|" for a separator.
  static std::vector<std::string> entries(DYN_POP_manager_list_s *list) {
    std::vector<std::string> out;
    for (DYN_POP_item_s *item = list != nullptr ? list->first : nullptr; item != nullptr; item = item->next) {
      if (item->type == DYN_POP_SEPARATOR)
        out.push_back("|");
      else if (item->label != nullptr)
        out.push_back(item->label);
      else if (const char *shown = MB_ask_label(MB_ask_main_menubar(), item->id))
        out.push_back(shown);
      if ((item->flags & DYN_POP_FLAG_DEFAULT) != 0)
        out.back() += " (default)";
    }
    return out;
  }
  static std::string label(int button) { return "TEST_TOGGLE_" + std::to_string(button); }
  // The pop-up of what is tracked.
  static std::vector<std::string> offered(SEL_list_s *list = nullptr, bool given = false) {
    DYN_POP_manager_list_s *popup = nullptr;
    // With no list, the build covers the tracked selection; result is 0 when a pop-up came back
    // and 1 when there was nothing to offer.
    const int result = GS_build_popup(list, &popup, given, GS_MB3_POPUP_LOCATION);
    std::vector<std::string> out = entries(popup);
    EXPECT_EQ(result, popup != nullptr ? 0 : 1);
    if (popup != nullptr)
      DYN_POP_free_list(popup);
    return out;
  }
};

using gs_entries_t = std::vector<std::string>;

TEST_F(GsPopupTest, RegistryRefusesWhatCannotBeOfferedAndKeepsTheRest) {
  struct case_s {
    const char *what;
    int button;
    int type;
    bool default_action;
    int code;
  } const cases[] = {
      {"a default action of group 2", SHOW, 2, true, GS_ERR_INVALID_DEFAULT},
      {"a group beyond 6", SHOW, 7, false, GS_ERR_INVALID_OPERATION},
      {"no button and no generator", 0, 1, false, GS_ERR_INVALID_OPERATION},
      {"a default action of group 3", MEASURE, 3, true, 0},
  };
  for (const case_s &c : cases) {
    // Only the two non-default cases and the group 3 default are traced; group 2 may not be a
    // default, 7 is beyond the groups, and button 0 needs a generator.
    EXPECT_EQ(reg(c.button, {"Line"}, {.type = c.type, .default_action = c.default_action}), c.code) << c.what;
    EXPECT_EQ(GS_is_registered(c.button), c.code == 0) << c.what;
  }
  GS_button_registration_s *negative = GS_new_registration_node(1);
  // A negative class id is refused.
  negative->classes[0] = -4;
  EXPECT_EQ(GS_register_operation(SHOW, negative, nullptr), GS_ERR_INVALID_OPERATION);
  // EDIT has not been registered yet, so it cannot be reused; button 0 never can.
  EXPECT_EQ(GS_add_reuse_of_operation(EDIT, GS_new_registration_node(1), nullptr), GS_ERR_INVALID_OPERATION);
  EXPECT_EQ(GS_add_reuse_of_operation(0, GS_new_registration_node(1), nullptr), GS_ERR_INVALID_OPERATION);
  // A registration node needs at least one class.
  EXPECT_EQ(GS_new_registration_node(0), nullptr);

  // Registering again with the same group adds classes and takes the latest
  // settings; with another group nothing changes.
  ASSERT_EQ(reg(EDIT, {"Line"}, {.type = 1}), 0);
  ASSERT_EQ(reg(EDIT, {"Arc"}, {.type = 1, .multiple = false}), 0);
  ASSERT_EQ(reg(EDIT, {"Note"}, {.type = 4}), 0);
  // Arc's info shows the latest settings, multiple off; the returned node is freed here with
  // SM_free.
  GS_button_registration_s *info = GS_ask_info_of_operation(EDIT, cls("Arc"));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->multiple, 0);
  EXPECT_EQ(info->type, 1);
  SM_free(info);
  // The Note registration under group 4 was refused, so Note has no info.
  EXPECT_EQ(GS_ask_info_of_operation(EDIT, cls("Note")), nullptr);
  EXPECT_TRUE(GS_is_op_valid_for_obj(EDIT, ARC));
  EXPECT_FALSE(GS_is_op_valid_for_obj(EDIT, SECTION));
}

TEST_F(GsPopupTest, DeletingTheLastClassRemovesTheOperationAndRenumbersTheOthers) {
  ASSERT_EQ(reg(SHOW, {"Line"}), 0);
  ASSERT_EQ(reg(MEASURE, {"Curve"}), 0);
  ASSERT_EQ(reg(EDIT, {"Arc", "Line"}), 0);
  const std::int32_t line[] = {cls("Line")};
  // SHOW had only Line, so removing it removes SHOW; EDIT keeps Arc.
  EXPECT_EQ(GS_delete_classes_for_operation(SHOW, 1, line), 0);
  EXPECT_FALSE(GS_is_registered(SHOW));
  EXPECT_EQ(GS_delete_classes_for_operation(EDIT, 1, line), 0);
  EXPECT_TRUE(GS_is_registered(EDIT));
  // The operations after the removed one keep answering for their own.
  EXPECT_TRUE(GS_is_op_valid_for_obj(MEASURE, LINE));
  EXPECT_FALSE(GS_is_op_valid_for_obj(EDIT, LINE));
  EXPECT_TRUE(GS_is_op_valid_for_obj(EDIT, ARC));
  EXPECT_FALSE(GS_is_op_valid_for_obj(SHOW, LINE));
  // The log names SHOW by its index 0 and its button 4101.
  EXPECT_TRUE(logged("The operation 0  (4101) is not registered"));
  select({LINE});
  // A line now gets only MEASURE, through Curve.
  EXPECT_EQ(offered(), (gs_entries_t{label(MEASURE)}));
}

TEST_F(GsPopupTest, NothingChangesWhileObjectsAreTracked) {
  ASSERT_EQ(reg(SHOW, {"Line"}), 0);
  select({LINE});
  const std::int32_t arc[] = {cls("Arc")};
  // While any object is tracked, every change to the registry answers GS_ERR_SELECTION_STARTED.
  EXPECT_EQ(reg(MEASURE, {"Arc"}), GS_ERR_SELECTION_STARTED);
  EXPECT_EQ(GS_add_classes_for_operation(SHOW, 1, arc), GS_ERR_SELECTION_STARTED);
  EXPECT_EQ(GS_delete_classes_for_operation(SHOW, 1, arc), GS_ERR_SELECTION_STARTED);
  EXPECT_EQ(GS_deregister_all_operations(), GS_ERR_SELECTION_STARTED);
  EXPECT_TRUE(logged("Can not register while selection in progress"));
  deselect({LINE});
  EXPECT_EQ(reg(MEASURE, {"Arc"}), 0);
  select({ARC});
  // GS_cleanup with the arc still tracked lets the registry change again.
  EXPECT_EQ(GS_cleanup(), 0);
  EXPECT_EQ(GS_deregister_all_operations(), 0);
}

TEST_F(GsPopupTest, SeveralObjectsAreOfferedWhatAllTheirClassesAllowTogether) {
  ASSERT_EQ(reg(SHOW, {"Displayable"}), 0);               // every object, through the superclasses
  ASSERT_EQ(reg(MEASURE, {"Curve"}, {.type = 1}), 0);     // lines and arcs
  ASSERT_EQ(reg(EDIT, {"Line"}, {.type = 1, .multiple = false}), 0);
  ASSERT_EQ(reg(PROPERTIES, {"Arc"}, {.type = 2}), 0);
  select({LINE});
  // Trace: a line alone gets SHOW (group 0), a separator, then MEASURE and EDIT of group 1.
  EXPECT_EQ(offered(), (gs_entries_t{label(SHOW), "|", label(MEASURE), label(EDIT)}));
  select({ARC});
  // With the arc added, EDIT (single object only) and the arc-only PROPERTIES drop out.
  EXPECT_EQ(offered(), (gs_entries_t{label(SHOW), "|", label(MEASURE)}));
  select({SECTION});
  // The section is only Displayable, so only SHOW is left.
  EXPECT_EQ(offered(), (gs_entries_t{label(SHOW)}));
  deselect({SECTION, LINE});
  // The arc alone gets one entry from each of groups 0, 1 and 2, with separators between.
  EXPECT_EQ(offered(), (gs_entries_t{label(SHOW), "|", label(MEASURE), "|", label(PROPERTIES)}));
  deselect({ARC});
  EXPECT_EQ(offered(), gs_entries_t{});
}

TEST_F(GsPopupTest, WorkPartFeaturesAndFiltersDecidePerObject) {
  ASSERT_EQ(reg(SHOW, {"Line"}, {.outside_work_part = false}), 0);
  ASSERT_EQ(reg(MEASURE, {"Feature"}), 0);
  ASSERT_EQ(reg(EDIT, {"Curve"}), 0);
  ASSERT_EQ(reg(PROPERTIES, {"Line"}), 0);
  static tag_t refused;
  refused = LINE;
  // refused is static because the captureless lambda must convert to GS_filter_fn_t; a raise in
  // the filter makes HIDE invalid for that object and is logged.
  ASSERT_EQ(reg(HIDE, {"Curve"}, {.filter = [](tag_t object) {
                                    if (object == refused)
                                      ERROR_raise(820004);
                                    return true;
                                  }}),
            0);
  struct case_s {
    tag_t object;
    std::vector<int> valid;
  } const cases[] = {
      {LINE, {SHOW, EDIT, PROPERTIES}},
      {OTHER_PART_LINE, {EDIT, PROPERTIES, HIDE}},
      // The feature's own operations and those of all its general objects.
      {FEATURE, {MEASURE, EDIT, HIDE}},
      // A general object takes its feature's operations too.
      {GENERAL_LINE, {SHOW, MEASURE, EDIT, PROPERTIES, HIDE}},
  };
  for (const case_s &c : cases)
    for (int button : {SHOW, MEASURE, EDIT, PROPERTIES, HIDE})
      EXPECT_EQ(GS_is_op_valid_for_obj(button, c.object),
                std::find(c.valid.begin(), c.valid.end(), button) != c.valid.end())
          << "object " << c.object << ", button " << button;
  EXPECT_TRUE(logged("Failed trying to determine gs_popup state"));
  // The line no longer makes the filter raise.
  refused = 0;
  GS_button_registration_s *raising = GS_new_registration_node(1);
  raising->classes[0] = cls("Arc");
  raising->filter = [](tag_t) -> bool { ERROR_raise(1234); };
  ASSERT_EQ(GS_register_operation(HIDE + 1, raising, nullptr), 0);
  // This filter's raise comes out of GS_is_op_valid_for_obj to the caller.
  EXPECT_EQ(raised([] { GS_is_op_valid_for_obj(HIDE + 1, ARC); }), 1234);
}

// Whether an object's part matters, and what a deselected object leaves
// behind, follow the registrations made since the last question.
TEST_F(GsPopupTest, TheWorkPartCountsOnceAnOperationNeedsItAndALeftSetNoLonger) {
  ASSERT_EQ(reg(SHOW, {"Line"}), 0);
  // No registration needs the work part yet, so the line of part 2 qualifies.
  EXPECT_TRUE(GS_is_op_valid_for_obj(SHOW, OTHER_PART_LINE));
  ASSERT_EQ(reg(MEASURE, {"Line"}, {.outside_work_part = false}), 0);
  EXPECT_FALSE(GS_is_op_valid_for_obj(MEASURE, OTHER_PART_LINE));
  EXPECT_TRUE(GS_is_op_valid_for_obj(MEASURE, LINE));
  ASSERT_EQ(reg(EDIT, {"Curve"}), 0);
  select({LINE, ARC, OTHER_PART_LINE});
  // The arc is not a Line, and MEASURE excludes the part 2 line, so only EDIT is common to all
  // three.
  EXPECT_EQ(offered(), (gs_entries_t{label(EDIT)}));
  deselect({ARC});
  // Both lines are Lines, so SHOW comes back; MEASURE still fails on the part 2 line.
  EXPECT_EQ(offered(), (gs_entries_t{label(SHOW), label(EDIT)}));
  select({ARC});
  EXPECT_EQ(offered(), (gs_entries_t{label(EDIT)}));
}

TEST_F(GsPopupTest, DefaultActionsRankByGroup) {
  ASSERT_EQ(reg(SHOW, {"Line"}, {.type = 1, .default_action = true}), 0);
  ASSERT_EQ(reg(MEASURE, {"Curve"}, {.type = 3, .default_action = true}), 0);
  ASSERT_EQ(reg(EDIT, {"Arc"}, {.type = 6, .default_action = true}), 0);
  ASSERT_EQ(reg(PROPERTIES, {"Arc"}, {.type = 4, .outside_work_part = false, .default_action = true}), 0);
  struct case_s {
    tag_t object;
    bool found;
    int button;
  } const cases[] = {
      {LINE, true, MEASURE},             // group 3 before group 1
      {ARC, true, MEASURE},              // group 3 before 4 and 6
      {OTHER_PART_LINE, true, MEASURE},
      {SECTION, false, 0},
      {0, false, 0},
  };
  for (const case_s &c : cases) {
    // Starts at -1 so the expected 0 shows the call writes 0 when there is no default.
    int button = -1;
    // Traces: MEASURE (group 3) wins for both curves; the section and tag 0 have none.
    EXPECT_EQ(GS_ask_default_action(c.object, &button), c.found) << "object " << c.object;
    EXPECT_EQ(button, c.button) << "object " << c.object;
  }
  const std::int32_t curve[] = {cls("Curve")};
  ASSERT_EQ(GS_delete_classes_for_operation(MEASURE, 1, curve), 0);
  int button = 0;
  EXPECT_TRUE(GS_ask_default_action(ARC, &button));
  // Without MEASURE the arc gets PROPERTIES (group 4) rather than EDIT (group 6).
  EXPECT_EQ(button, PROPERTIES);
}

TEST_F(GsPopupTest, ABuildOverAGivenListLeavesTheTrackedSelectionAlone) {
  ASSERT_EQ(reg(SHOW, {"Line"}, {.multiple = false}), 0);
  ASSERT_EQ(reg(MEASURE, {"Arc"}), 0);
  select({LINE});
  SEL_list_s list;
  SEL_initialize_selection_list(&list);
  add(&list, ARC);
  // With given set, only the list's arc is looked at, so MEASURE alone.
  EXPECT_EQ(offered(&list, true), (gs_entries_t{label(MEASURE)}));
  SEL__free_list_items(&list);
  // The tracked line alone still allows the single-object SHOW.
  EXPECT_EQ(offered(), (gs_entries_t{label(SHOW)}));
  // The registry still refuses changes: the line is still tracked.
  EXPECT_EQ(reg(EDIT, {"Line"}), GS_ERR_SELECTION_STARTED);
}

TEST_F(GsPopupTest, ThePersistentSelectionIsTrackedUntilItsListIsFreed) {
  ASSERT_EQ(reg(SHOW, {"Curve"}), 0);
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  ASSERT_NE(persistent, nullptr);
  // An object in the persistent context's list counts as tracked.
  add(&persistent->selected_list, LINE);
  EXPECT_EQ(offered(), (gs_entries_t{label(SHOW)}));
  // Freeing the persistent list ends tracking, so registration works again.
  SEL_free_persistent_list(false, false);
  EXPECT_EQ(offered(), gs_entries_t{});
  EXPECT_EQ(reg(MEASURE, {"Line"}), 0);
}

TEST_F(GsPopupTest, GeneratedEntriesComeAtPopupTimeAndARefusedGeneratorLeavesNoTrace) {
  static int second_calls;
  second_calls = 0;
  GS_button_registration_s *first = GS_new_registration_node(1);
  first->classes[0] = cls("Line");
  first->type = 1;
  first->dynamic_generation = [](GS_dynamic_data_s *data) {
    // Three dynamic buttons: a named one with no menubar button, EDIT shown by its menubar label,
    // HIDE under a name of its own.
    ASSERT_EQ(GS_init_dynamic_buttons(3, data), 0);
    data->buttons[0].menubar_button = 0;
    data->buttons[0].name = SM_string_copy("Inspect");
    data->buttons[1].id = EDIT;
    data->buttons[2].id = HIDE;
    data->buttons[2].name = SM_string_copy("Hide It");
  };
  // Button 0 is allowed here because the registration has a generator.
  ASSERT_EQ(GS_register_operation(0, first, nullptr), 0);
  // A second generator for the arc and the line: the line already has one,
  // so it is refused, and the arc keeps nothing of it.
  GS_button_registration_s *second = GS_new_registration_node(2);
  second->classes[0] = cls("Arc");
  second->classes[1] = cls("Line");
  second->dynamic_generation = [](GS_dynamic_data_s *) { ++second_calls; };
  // Refused as a whole, so the arc keeps nothing from it and second_calls stays 0.
  EXPECT_EQ(GS_register_operation(0, second, nullptr), GS_ERR_ALREADY_REGISTERED);
  ASSERT_EQ(reg(SHOW, {"Curve"}, {.type = 3, .default_action = true}), 0);
  select({ARC});
  EXPECT_EQ(offered(), (gs_entries_t{label(SHOW) + " (default)"}));
  EXPECT_EQ(second_calls, 0);
  deselect({ARC});
  select({LINE});
  // The generated entries come first in their order, then a separator and SHOW of group 3 marked
  // as default.
  EXPECT_EQ(offered(), (gs_entries_t{"Inspect", label(EDIT), "Hide It", "|", label(SHOW) + " (default)"}));
}

} // namespace
