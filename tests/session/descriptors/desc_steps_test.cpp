// Selection-steps items as the toolkit's step logic and the windowing layer
// drive them: step options and private records, the active step and the
// walk to the next step, registered step functions, the item's step
// callbacks; and the models made for thumbnail-list and tree items.
#include <cstdint>
#include <vector>

#include "basesvc/errors/debug.h"
#include "desc_support.h"
#include <kvui/desc_steps.h>
#include <kvui/kvtl.h>
#include <kvui/tnl.h>
#include "kvui/session/descriptors/steps/desc_steps_internal.h"
#include "winlayer/graphics/uip.h"
#include "winlayer/dialogs/desc_steps_table.h"
#include "kvui/base/test_hooks.h"

namespace {

// Records what the registered step functions receive, in call order. SetUp resets it for each
// test. ask_filter_result is the number that ask_number_of_filter hands back.
struct calls_s {
  std::vector<std::pair<int, int>> active_changes;
  std::vector<std::pair<int, int>> filters;
  int ask_filter_result = 0;
};
// A function-local static, so the free callback functions below, which get no test object, can all
// reach the same record.
calls_s &calls() {
  static calls_s c;
  return c;
}

void ask_number_of_filter(DLG_cb_data_s *, int, int *result) { *result = calls().ask_filter_result; }
// Only records the (old, new) pair and sets nothing itself, so any change in the item's or the
// native step comes from the DESC_ call that invoked it.
void set_active_step(DLG_cb_data_s *, int old_step, int new_step) {
  calls().active_changes.push_back({old_step, new_step});
}
// Records (step, filter) and answers 5, so a test can tell that DESC_steps_set_step_filter passed
// the registered function's result back.
int set_step_filter(DLG_cb_data_s *, int step, int filter) {
  calls().filters.push_back({step, filter});
  return 5;
}
void update_sel_filter(DLG_cb_data_s *, int) {}

// Accepts an object only when its pointer value is even and client data is given. With the
// fixture's client data, object 3 gives 0 and object 4 gives 1.
int reject_odd(void *object, int *, void *client_data, KVUI_selection_s *) {
  return (reinterpret_cast<std::uintptr_t>(object) % 2 == 0) && client_data != nullptr;
}
// Answers 9 only when both client data and a selection arrive, and -9 otherwise, so a 9 from
// dispatch proves both were passed through.
int selection_seen(DLG_cb_data_s *, void *client_data, void *selection) {
  return client_data != nullptr && selection != nullptr ? 9 : -9;
}

class DescStepsTest : public DescTest {
protected:
  // Builds a dialog of two items, the steps item at index 0 and a label at index 1, with three
  // step definitions of one filter each. cb_ is pointed at this dialog so the DESC_ calls that
  // take callback data find it.
  void SetUp() override {
    DescTest::SetUp();
    calls() = calls_s{};
    // The names point at string literals. The const_cast only fits the char* field, and the first
    // test checks that the item keeps its own copies.
    defs_.assign(3, UICOM_step_definition_s{});
    const char *names[] = {"Edge", "Face", "Body"};
    for (int i = 0; i < 3; ++i) {
      defs_[i].name = const_cast<char *>(names[i]);
      defs_[i].num_filters = 1;
    }
    dialog_ = open(2);
    build(dialog_, KVUI_SELECTION_STEPS, "Steps");
    build(dialog_, KVUI_LABEL, "Label");
    DLG_set_steps_mt_index(dialog_, 0);
    // The callback data dialog creation gives the header.
    if (header(dialog_)->cb_data == nullptr)
      header(dialog_)->cb_data = DLG_allocate_cb_data();
    cb_ = header(dialog_)->cb_data;
    cb_->index = dialog_;
  }

  KVUI_descriptor_s *steps() { return item(dialog_, 0); }
  UICOM_sel_step_data_s *data() { return DESC_steps_get_data(steps()); }
  HL_steps_item_s &native() { return HL_ask_steps_item(steps()); }
  // Passes all three definitions, and &defs_ as the client data that the first test expects back
  // in options_client_data.
  void set_options() { DESC_set_selection_steps_options(dialog_, steps(), defs_.data(), 3, &defs_); }
  // Until this runs, the DESC_ calls that need step logic only log a message saying that no
  // function is registered.
  static void register_all() {
    DESC_register_steps_functions(ask_number_of_filter, set_active_step, set_step_filter,
                                  update_sel_filter);
  }

  std::vector<UICOM_step_definition_s> defs_;
  int dialog_ = 0;
  DLG_cb_data_s *cb_ = nullptr;
};

// One step with two filters sets multi_filter. Each of the three steps gets an empty private
// record. Setting the options again with one filter per step clears multi_filter.
TEST_F(DescStepsTest, OptionsMakeEmptyPrivateRecordsAndNoteSeveralFilters) {
  defs_[1].num_filters = 2;
  set_options();
  ASSERT_NE(data(), nullptr);
  EXPECT_EQ(data()->n_steps, 3);
  EXPECT_EQ(data()->multi_filter, 1);
  EXPECT_EQ(data()->options_client_data, &defs_);
  EXPECT_EQ(DESC_steps_ask_num_steps(cb_), 3);
  EXPECT_EQ(DESC_steps_get_desc_from_data(cb_), steps());
  UICOM_private_step_definition_s *rec = nullptr;
  DESC_steps_get_private_step_rec(steps(), 2, &rec);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(SEL_ask_num_objects_in_list(&rec->selected_objects), 0);
  // Step 3 is past n_steps = 3, so the call sets rec back to null.
  DESC_steps_get_private_step_rec(steps(), 3, &rec);
  EXPECT_EQ(rec, nullptr);

  char **names = nullptr;
  // Answers the count, 3, and an array of copied names. The caller frees each name and then the
  // array.
  ASSERT_EQ(DESC__get_step_names(steps(), &names), 3);
  EXPECT_STREQ(names[1], "Face");
  EXPECT_NE(names[1], defs_[1].name);
  for (int i = 0; i < 3; ++i)
    SM_free(names[i]);
  SM_free(names);

  defs_[1].num_filters = 1;
  set_options();
  EXPECT_EQ(data()->multi_filter, 0);
}

// Cleaning resets the active step to -1, empties each step's object list and zeroes its selected
// object, here 77.
TEST_F(DescStepsTest, CleaningEmptiesTheListsAndForgetsTheActiveStep) {
  set_options();
  SEL_selected_object_s object;
  SEL_initialize_selected_object(&object, 77, 0, 0);
  UICOM_private_step_definition_s *rec = nullptr;
  DESC_steps_get_private_step_rec(steps(), 1, &rec);
  SEL_add_to_list(&rec->selected_objects, &object);
  DESC_steps_set_sel_object(steps(), 1, 77);
  EXPECT_EQ(DESC_steps_ask_sel_object(steps(), 1), 77u);
  data()->active_step = 1;
  DESC_clean_selection_steps_options(dialog_);
  EXPECT_EQ(data()->active_step, -1);
  EXPECT_EQ(SEL_ask_num_objects_in_list(&rec->selected_objects), 0);
  EXPECT_EQ(DESC_steps_ask_sel_object(steps(), 1), 0u);
}

// Step -1 comes back as -1 with nothing touched. With no functions registered, the change is
// logged but the native step is still set. Once they are registered, asking for the step already
// active calls nothing, and a real change reaches the registered function once.
TEST_F(DescStepsTest, ChangingTheActiveStep) {
  set_options();
  EXPECT_EQ(DESC_set_active_step(cb_, 0, -1), -1);
  EXPECT_EQ(native().set_active_calls, 0);
  EXPECT_TRUE(calls().active_changes.empty());

  // Nothing registered: reported, and the native step is still set.
  EXPECT_EQ(DESC_set_active_step(cb_, 0, 1), 1);
  EXPECT_TRUE(logged("There is no set active step function. Report this PR."));
  EXPECT_EQ(DESC_ask_active_step(cb_, 0), 1);

  register_all();
  // Set directly, so the "already active" case needs no earlier call.
  data()->active_step = 1;
  EXPECT_EQ(DESC_set_active_step(cb_, 0, 1), 1) << "already active";
  EXPECT_EQ(DESC_set_active_step(cb_, 0, 2), 2);
  EXPECT_EQ(calls().active_changes, (std::vector<std::pair<int, int>>{{1, 2}}));
  EXPECT_EQ(native().active_step, 2);

  // Item 1 is the label, so the requested step is simply returned.
  EXPECT_EQ(DESC_set_active_step(cb_, 1, 2), 2) << "not a steps item: the step comes back";
}

// A trace line needs both the DESC_STEPS__debug token and checking level 1. On the second call the
// old step is still -1, because the recording set_active_step never updates the item's active
// step.
TEST_F(DescStepsTest, TracingNeedsCheckingAndTheToken) {
  set_options();
  register_all();
  DEBUG_set_enabled("DESC_STEPS__debug", true);
  DESC_set_active_step(cb_, 0, 1);
  EXPECT_FALSE(logged("DESC_steps_set_active_step: old = -1, new = 1"));
  checking(1);
  DESC_set_active_step(cb_, 0, 2);
  EXPECT_TRUE(logged("DESC_steps_set_active_step: old = -1, new = 2"));
  EXPECT_FALSE(logged("DESC_set_active_step")) << "the other token is not set";
}

// The search starts after the active step, wraps around and ends at the active step itself, taking
// the first step that is both visible and sensitive. With active 1 and step 2 hidden it gives 0.
// With steps 0 and 2 insensitive it gives 1. When nothing qualifies it gives -1.
TEST_F(DescStepsTest, TheNextStepIsTheNextSensitiveAndVisibleOne) {
  set_options();
  native().active_step = 1;
  DESC_set_step_visibility(cb_, 0, 2, false);
  EXPECT_FALSE(DESC_ask_step_visibility(cb_, 0, 2));
  EXPECT_EQ(DESC_get_next_step(cb_), 0);
  DESC_set_step_visibility(cb_, 0, 2, true);
  EXPECT_EQ(DESC_get_next_step(cb_), 2);
  DESC_set_step_sensitivity(cb_, 0, 0, false);
  DESC_set_step_sensitivity(cb_, 0, 2, false);
  EXPECT_EQ(DESC_get_next_step(cb_), 1);
  native().active_step = -1;
  DESC_set_step_sensitivity(cb_, 0, 1, false);
  EXPECT_EQ(DESC_get_next_step(cb_), -1);
}

// With nothing registered, each call logs its message and the two asking calls answer 0. After
// registration, the answers are the registered functions' results, 4 and 5.
TEST_F(DescStepsTest, RegisteredFunctionsAndTheirAbsence) {
  set_options();
  EXPECT_EQ(DESC_steps_set_step_filter(cb_, 0, 1), 0);
  EXPECT_TRUE(logged("No set step filter function registered. Report this as a PR."));
  EXPECT_EQ(DESC_ask_step_filter(cb_, 0, 1), 0);
  EXPECT_TRUE(logged("There is no ask number of filter function. Report this PR."));
  DESC_steps_update_sel_filter(cb_, 0);
  EXPECT_TRUE(logged("There is no update sel filter function. Report this PR."));

  register_all();
  calls().ask_filter_result = 4;
  EXPECT_EQ(DESC_ask_step_filter(cb_, 0, 1), 4);
  EXPECT_EQ(DESC_steps_set_step_filter(cb_, 2, 1), 5);

  // A filter chosen in the native filter menu goes to the active step.
  native().active_step = 2;
  // The filter chosen natively is 3, on step 2. The filter callback hands the native active step
  // (2) and that filter to set_step_filter.
  DESC__steps_set_native_filter(steps(), 2, 3);
  DESC_step_filter_cb(nullptr, steps(), nullptr);
  EXPECT_EQ(calls().filters.back(), std::make_pair(2, 3));
  // The update callback reports a change from the item's own active step, never set here and so
  // -1, to the native active step, 2.
  DESC_step_update_cb(nullptr, steps(), nullptr);
  EXPECT_EQ(calls().active_changes.back(), std::make_pair(-1, 2));
}

// With no step callbacks processed, the filter dispatch accepts everything (1) and the selection
// dispatch answers 0. After processing, only enabled entries are used: reject_odd refuses 3 and
// accepts 4, and selection_seen answers 9 only once it is enabled.
TEST_F(DescStepsTest, StepCallbacksOfTheItem) {
  set_options();
  KVUI_selection_s selection{};
  KVUI_DIALOG_PICK_CB_s pick{KVUI_PICK_REASON_GESTURE, &selection};
  void *odd = reinterpret_cast<void *>(3);
  void *even = reinterpret_cast<void *>(4);
  EXPECT_EQ(DESC_steps_dispatch_filter(odd, nullptr, cb_, &selection), 1) << "no filter accepts all";
  EXPECT_EQ(DESC_steps_dispatch_sel(cb_, nullptr, &pick), 0);

  static int client = 0;
  // Entry 2's KVUI_NULL_REASON ends the list. The item's callbacks pointer is cleared right after
  // processing, yet dispatch still works, so processing keeps what it found.
  KVUI_cb_list_s list[4]{};
  list[0].reason = KVUI_STEP_OBJECT_FILTER_REASON;
  // An object filter is kept in the list's common type, as the application's is.
  list[0].callback = reinterpret_cast<KVUI_cb_fn_t>(reinterpret_cast<void (*)()>(reject_odd));
  list[0].client_data = &client;
  list[0].enabled = 1;
  list[1].reason = KVUI_STEP_SELECTION_REASON;
  list[1].callback = selection_seen;
  list[1].client_data = &client;
  list[1].enabled = 0;
  list[2].reason = KVUI_NULL_REASON;
  steps()->callbacks = list;
  DESC__steps_process_callbacks(steps());
  steps()->callbacks = nullptr;
  EXPECT_EQ(DESC_steps_dispatch_filter(odd, nullptr, cb_, &selection), 0);
  EXPECT_EQ(DESC_steps_dispatch_filter(even, nullptr, cb_, &selection), 1);
  EXPECT_EQ(DESC_steps_dispatch_sel(cb_, nullptr, &pick), 0) << "a disabled entry is not taken";

  list[1].enabled = 1;
  steps()->callbacks = list;
  DESC__steps_process_callbacks(steps());
  steps()->callbacks = nullptr;
  EXPECT_EQ(DESC_steps_dispatch_sel(cb_, nullptr, &pick), 9);
}

// Filter 1 of step 1 takes its name, "Line", from the item's labels. With checking on, filter 2
// (not below numOptions 2), step 3 (not below n_steps) and step -2 are each refused with a check
// message, and the name stays.
TEST_F(DescStepsTest, TheCurrentFilterNameComesFromTheItemsLabels) {
  set_options();
  char *labels[] = {const_cast<char *>("Any"), const_cast<char *>("Line")};
  steps()->options.other.labels = labels;
  steps()->options.other.numOptions = 2;
  DESC_steps_set_number_of_filter(steps(), 1, 1);
  // The name is written into the caller's definition, defs_[1], not into the item's data.
  EXPECT_STREQ(defs_[1].filter_name, "Line");
  checking(1);
  for (auto [step, filter] : {std::pair{1, 2}, {3, 0}, {-2, 0}})
    DESC_steps_set_number_of_filter(steps(), step, filter);
  EXPECT_STREQ(defs_[1].filter_name, "Line");
  EXPECT_TRUE(logged("filternumber < descriptor->options.other.numOptions"));
  EXPECT_TRUE(logged("step < step_data->n_steps"));
  // The labels array lives on this test's stack, so the item must not keep pointing at it.
  steps()->options.other.labels = nullptr;
  steps()->options.other.numOptions = 0;
}

// ---- Thumbnail-list and tree items -------------------------------------------------
bool native_list_result = true;
// What the fake create_in_parent received, for comparison with the item's list handle.
// native_list_result decides whether that creation succeeds.
TNL_thumbnail_list_s *native_list = nullptr;

class DescModelsTest : public DescTest {
protected:
  // The table is built once, with a capture-free lambda that fits the table's function pointer and
  // reads the globals above. It is registered for each test and removed in TearDown.
  void SetUp() override {
    DescTest::SetUp();
    static MT_thumbnail_list_table_s table = [] {
      MT_thumbnail_list_table_s t{};
      t.create_in_parent = [](void *, TNL_thumbnail_list_s *list, int, int) {
        native_list = list;
        return native_list_result;
      };
      return t;
    }();
    native_list_result = true;
    native_list = nullptr;
    UIP_register_interface(TNL_WINDOW_TABLE, &table);
    dialog_ = open(2);
    build(dialog_, KVUI_THUMBNAIL_LIST);
    build(dialog_, KVUI_TREE_CONTROL);
  }
  void TearDown() override {
    UIP_register_interface(TNL_WINDOW_TABLE, nullptr);
    DescTest::TearDown();
  }
  int dialog_ = 0;
};

// On success the item's handle is the same list that the native layer got, with the id and title
// set. When the native list fails, the item gets no handle and the thumbnail manager stays unused.
TEST_F(DescModelsTest, AThumbnailListItemGetsAModelUnlessTheNativeListFails) {
  int parent = 0;
  DESC_create_thumbnail_list(item(dialog_, 0), &parent, 0, 0);
  auto *list = static_cast<TNL_thumbnail_list_s *>(item(dialog_, 0)->list_handle);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(native_list, list);
  EXPECT_STREQ(list->id, "THUMBNAIL_LIST");
  EXPECT_STREQ(list->title, "THUMBNAIL_LIST_ITEM");
  TNL_delete_thumbnail_list(list);
  // Cleared so the second creation starts with no list on the item.
  item(dialog_, 0)->list_handle = nullptr;

  native_list_result = false;
  DESC_create_thumbnail_list(item(dialog_, 0), &parent, 0, 0);
  EXPECT_EQ(item(dialog_, 0)->list_handle, nullptr);
  EXPECT_EQ(TNL_ask_manager_used(), 0);
}

// A null parent is logged but the tree is still made and counted as one dialog tree. A parent once
// given stays with the item when it is rebuilt with a null parent.
TEST_F(DescModelsTest, ATreeItemKeepsItsParentAndIsRecordedInTheDialog) {
  KVUI_descriptor_s *tree_item = item(dialog_, 1);
  DESC_create_tree(tree_item, nullptr, 100, 80);
  EXPECT_TRUE(logged("Parent for TL_arborlist is NULL"));
  ASSERT_NE(tree_item->list_handle, nullptr);
  EXPECT_EQ(KVTL__ask_num_dialog_trees(), 1);
  TL_delete_tree(static_cast<TL_tree_list_s *>(tree_item->list_handle));
  KVTL_undo_tree_removed_from_dialog(static_cast<TL_tree_list_s *>(tree_item->list_handle));
  tree_item->list_handle = nullptr;

  int parent = 0;
  DESC_create_tree(tree_item, &parent, 100, 80);
  EXPECT_EQ(tree_item->tree_parent, &parent);
  DESC_create_tree(tree_item, nullptr, 100, 80);
  EXPECT_EQ(tree_item->tree_parent, &parent) << "a rebuilt item keeps its parent";
}

} // namespace
