// Dialog creation as a builder uses it: allocation, the dialog-level
// callback list, cached dialogs and top dialogs rebuilt after a reset, and
// what the windowing layer is asked to show.
#include <string>
#include <vector>

#include "dlg_run_support.h"
#include "kvui/base/test_hooks.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"

namespace {

using strings = std::vector<std::string>;

class CreateTest : public RunTest {};

// The arguments are identifier 120, no caching, toolkit class, a prompt, a caller name and a
// descriptor pool of 3. The dialog is not an input field, and the attributes pointer is returned
// through the last argument.
TEST_F(CreateTest, AllocationHandsTheBuilderAConstructingHeader) {
  KVUI_dialog_attributes_s *attributes = nullptr;
  const int dialog = DLG_allocate_dialog(120, false, KVUI_DIALOG_CLASS_TOOLKIT, "Pick an edge",
                                         "caller", 3, 0, false, &attributes);
  const KVUI_dialog_header_s *h = DLG_ask_header(dialog);
  ASSERT_NE(h, nullptr);
  // The attributes handed out live inside the header, so the builder writes straight into the
  // dialog being made while constructing is set.
  EXPECT_EQ(attributes, &h->attributes);
  EXPECT_STREQ(attributes->prompt, "Pick an edge");
  EXPECT_TRUE(h->constructing);
  EXPECT_TRUE(h->top);
  EXPECT_EQ(DESC_ask_pool_size(h->desc_control_pos), 3);
  EXPECT_EQ(h->cb_data->type, DLG_DIALOG_DATA);
  EXPECT_EQ(h->cb_data->index, dialog);
  unsigned id = 0;
  // The first dialog allocated here is a top dialog, so it becomes the last top dialog with
  // identifier 120, and the rebuild state moves to building top.
  EXPECT_EQ(DLG_ask_last_top_dialog(&id), dialog);
  EXPECT_EQ(id, 120u);
  EXPECT_EQ(DLG_ask_rebuild_state(), DLG_REBUILD_BUILDING_TOP);

  DLG_continue_from_top();
  const int beneath = build({});
  EXPECT_FALSE(DLG_ask_header(beneath)->top);
  // A dialog built beneath it does not change the rebuild state.
  EXPECT_EQ(DLG_ask_rebuild_state(), DLG_REBUILD_BUILDING_TOP); // the top one is still showing
}

// Holds one allocation case: the identifier, whether caching is asked for, whether the dialog is
// an input field, and the expected logged text.
struct bad_allocation_s {
  unsigned id;
  bool can_cache;
  bool input_field;
  const char *message; // null: nothing reported
};

class BadAllocationTest : public CreateTest,
                          public ::testing::WithParamInterface<bad_allocation_s> {};

TEST_P(BadAllocationTest, BuilderErrorsAreReportedAndTheDialogIsStillMade) {
  const bad_allocation_s &c = GetParam();
  KVUI_dialog_attributes_s *attributes = nullptr;
  const int dialog = DLG_allocate_dialog(c.id, c.can_cache, KVUI_DIALOG_CLASS_TOOLKIT, nullptr,
                                         nullptr, 0, 0, c.input_field, &attributes);
  EXPECT_NE(dialog, DLG_NULL_DIALOG);
  // When no message is expected, the test checks that no internal error was logged at all.
  if (c.message != nullptr)
    EXPECT_TRUE(logged(c.message)) << log();
  else
    EXPECT_FALSE(logged("Internal error")) << log();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadAllocationTest,
    ::testing::Values(
        bad_allocation_s{0, true, false,
                         "Cannot cache this dialog because no dialog_id attribute has been set."},
        bad_allocation_s{8000, false, false,
                         "Dialog Id attribute, 8000, is beyond its maximum value, 7799. Update "
                         "MT_LAST_BASE in mt_bases and recompile uidescriptor."},
        bad_allocation_s{8000, false, true, nullptr},
        bad_allocation_s{7799, true, false, nullptr}));

TEST_F(CreateTest, AnUnterminatedCallbackListIsReportedInCheckingRuns) {
  ERROR_set_checking_level(1);
  const int dialog = build({});
  // The list has no KVUI_NULL_REASON entry at its end. At checking level 1 this is reported.
  KVUI_cb_list_s list[] = {{KVUI_OK_REASON, call_test_cb, noting("ok"), 0, 1}};
  DLG_add_dialog_cb_list(dialog, 1, list);
  EXPECT_TRUE(logged("Callback list not terminated with KVUI_NULL_REASON"));
}

TEST_F(CreateTest, TheWindowingLayerShowsTheDialogWithItsItemsAndButtons) {
  int count = 3;
  double depth = 12.0;
  const int dialog = build({.title = "Pattern",
                            .items = {{KVUI_INTEGER, "Count", &count},
                                      {KVUI_REAL, "Depth", &depth},
                                      {KVUI_LABEL, "Along the edge"}}});
  // Apply is not visible by default, so it is made visible here. Back is made insensitive, which
  // the text shows as "(Back)" in parentheses and not in brackets.
  DLG_set_header_nav_vis(dialog, DLG_NAV_APPLY_MASK, true);
  DLG_set_header_nav_sens(dialog, DLG_NAV_BACK_MASK, false);
  std::string text;
  std::string title;
  bool modal_loop = false;
  then([&] {
    text = HL_dialog_text(dialog);
    title = HL_dialog_title(dialog);
    // The queued function runs while the dialog is up, so it sees the modal-dialog event context.
    modal_loop = EVT_loop_ask_current_context() == EVT_EVENT_MODAL_DIALOG;
  });
  HL_queue_press(HL_NAV_CANCEL);
  create(dialog);
  EXPECT_EQ(title, "Pattern");
  EXPECT_TRUE(modal_loop);
  // Each item shows its label and, for value items, the current value. The real 12.0 prints as 12,
  // and the navigation row follows the visibility and sensitivity just set.
  EXPECT_EQ(text, "=== Pattern ===\n  Count = 3\n  Depth = 12\n  Along the edge\n"
                  "  [OK]  [Apply]  (Back)  [Cancel]\n");
}

// A dialog beneath the top that may be cached keeps its header, descriptors
// and tile dialog for the next request of its identifier.
TEST_F(CreateTest, ACachedDialogIsReusedForTheSameIdentifier) {
  // Only a dialog beneath the top can be kept, so the test steps off the top first.
  DLG_continue_from_top();
  int width = 5;
  const spec_s spec{.id = 300,
                    .can_cache = true,
                    .items = {{KVUI_INTEGER, "Width", &width}},
                    .callbacks = {{KVUI_OK_REASON, noting("ok")}}};
  const int first = build(spec);
  HL_queue_press(HL_NAV_OK);
  create(first);
  const TILE_dialog_index_t tile_dialog = DLG__ask_tile_dialog(first);
  // After OK the dialog is no longer active, but identifier 300 stays cached.
  EXPECT_FALSE(DLG_is_dialog_active(first));
  EXPECT_TRUE(DLG_is_dialog_cached(300));

  // Changing the variable shows that a reused dialog reads the application value again: the text
  // shows Width = 9, not 5.
  width = 9;
  const int second = build(spec);
  // The same dialog index and the same tile dialog come back.
  EXPECT_EQ(second, first);
  EXPECT_TRUE(DLG_header_was_cached(second));
  EXPECT_EQ(DLG__ask_tile_dialog(second), tile_dialog);
  std::string seen;
  then([&] { seen = HL_dialog_text(second); });
  HL_queue_press(HL_NAV_OK);
  EXPECT_EQ(create(second).navigation, DLG_RESPONSE_OK);
  EXPECT_EQ(seen, "=== Extrude ===\n  Width = 9\n  [OK]  [Back]  [Cancel]\n");
  const std::string d = "d" + std::to_string(first);
  EXPECT_EQ(events, (strings{"ok " + d, "ok " + d}));
}

TEST_F(CreateTest, ACachedDialogWithAnotherNumberOfCallbacksIsReportedAndUsesTheNewList) {
  ERROR_set_checking_level(1);
  DLG_continue_from_top();
  const int first =
      build({.id = 301, .can_cache = true, .callbacks = {{KVUI_OK_REASON, noting("ok")}}});
  HL_queue_press(HL_NAV_OK);
  create(first);
  // The cached dialog had one callback. This request has two, so the mismatch is reported with the
  // cached count. The new list is still used, as the "ok again" event shows.
  const int second = build(
      {.id = 301,
       .can_cache = true,
       .callbacks = {{KVUI_BACK_REASON, noting("back")}, {KVUI_OK_REASON, noting("ok again")}}});
  EXPECT_EQ(second, first);
  EXPECT_TRUE(logged("must have the same number of callbacks as its cached version (2 callbacks)"));
  HL_queue_press(HL_NAV_OK);
  create(second);
  EXPECT_EQ(events.back(), "ok again d" + std::to_string(second));
}

// A top dialog ended with OK stays stranded; after a reset it waits on the
// Rebuild List and the next request of its identifier at the top rebuilds
// it with its kept tile dialog; the callbacks are the new request's, whose
// client data is alive where the first request's may not be.
TEST_F(CreateTest, ATopDialogEndedWithOkIsRebuiltAfterAReset) {
  const int first = build({.id = 500, .callbacks = {{KVUI_OK_REASON, noting("ok")}}});
  HL_queue_press(HL_NAV_OK);
  create(first);
  // The top dialog ended with OK, so it is stranded and not freed.
  EXPECT_EQ(DLG_ask_last_response(), DLG_RESPONSE_OK);
  const TILE_dialog_index_t tile_dialog = DLG__ask_tile_dialog(first);
  // After the reset it is the one element on the Rebuild List.
  DLG_reset();
  EXPECT_EQ(DLG__ask_list_num_elems(DLG_REBUILD_LIST), 1);

  // The same identifier at the top returns the same index, now rebuilding, with the kept tile
  // dialog. The new request's OK callback is the one that runs.
  const int again = build({.id = 500, .callbacks = {{KVUI_OK_REASON, noting("ok again")}}});
  EXPECT_EQ(again, first);
  EXPECT_TRUE(DLG_is_dialog_rebuilding(again));
  EXPECT_EQ(DLG__ask_tile_dialog(again), tile_dialog);
  bool shown = false;
  then([&] { shown = HL_dialog_on_top() == again; });
  HL_queue_press(HL_NAV_OK);
  EXPECT_EQ(create(again).navigation, DLG_RESPONSE_OK);
  EXPECT_TRUE(shown);
  const std::string d = "d" + std::to_string(first);
  EXPECT_EQ(events, (strings{"ok " + d, "ok again " + d}));
}

TEST_F(CreateTest, AnotherAllocationGivesUpTheDialogKeptForARebuild) {
  const int first = build({.id = 501});
  HL_queue_press(HL_NAV_OK);
  create(first);
  DLG_reset();
  ASSERT_EQ(DLG__ask_list_num_elems(DLG_REBUILD_LIST), 1);
  // An allocation with a different identifier takes the kept dialog off the Rebuild List, and the
  // new dialog is not rebuilding.
  const int other = build({.id = 502});
  EXPECT_EQ(DLG__ask_list_num_elems(DLG_REBUILD_LIST), 0);
  EXPECT_FALSE(DLG_is_dialog_rebuilding(other));
}

TEST_F(CreateTest, TheMenuResetCallbackBracketsEachRun) {
  static std::vector<bool> calls;
  calls.clear();
  DLG_register_menu_reset_cb([](bool on) { calls.push_back(on); });
  // A second registration does not replace the first. If it did, calls would start with false.
  DLG_register_menu_reset_cb([](bool) { calls.push_back(false); }); // the first one stays
  const int dialog = build({});
  HL_queue_press(HL_NAV_CANCEL);
  create(dialog);
  // The callback runs once with true when the run starts and once with false when it ends.
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

TEST_F(CreateTest, APersistentDialogIsShownAndReturnsAtOnce) {
  const int dialog = build({.dialog_class = KVUI_DIALOG_CLASS_PERSISTENT});
  // No press is queued. A persistent dialog returns cancel at once and stays active, nothing is
  // left pending, and the current tile is back to TILE_top.
  EXPECT_EQ(create(dialog).navigation, DLG_RESPONSE_CANCEL);
  EXPECT_TRUE(DLG_is_dialog_active(dialog));
  EXPECT_EQ(HL_pending_actions(), 0u);
  EXPECT_EQ(DLG_ask_current_tile(), TILE_top); // the persistent tile is left again
}

} // namespace
