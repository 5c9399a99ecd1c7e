// Tree controls of dialogs: the tree the windowing layer has made for the
// item when its widgets were built, asked, made again at the dialog area's
// width and deleted while the dialog is up; misuse and tree icons; tree
// events reaching the dialog that shows the tree.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/toolkit/mt_item_access_fixture.h"
#include "winlayer/graphics/uip.h"
#include <kvui/kvtl.h>
#include <kvui/dlg_stack.h>
#include <kvui/mt_tree.h>
#include <kvui/ui_states.h>
#include "kvui/base/test_hooks.h"

namespace {

class TreeControlTest : public RuntimeTest {
protected:
  // A failed ask is reported through EXPECT_TRUE, but the state is returned anyway.
  static TL__tree_state_s state_of(const TL_tree_list_s *tree) {
    TL__tree_state_s state;
    EXPECT_TRUE(TL__ask_tree_state(tree, &state));
    return state;
  }
};

TEST_F(TreeControlTest, TheItemsTreeIsAskedRecreatedAndDeleted) {
  // The label gives a second item that has no tree, which the misuse test uses.
  run({mt_item(MT_TREE_CONTROL), mt_item(MT_LABEL, "Label")}, {[&](DLG_cb_data_s *h) {
        TL_tree_list_s *tree = MT_ask_tree_control(h, 0);
        ASSERT_NE(tree, nullptr);
        const KVUI_descriptor_s *item = widget(0).descriptor;
        // The tree made when the widgets were built hangs from the item's widget, is shown, and
        // names the item's descriptor as its owner.
        EXPECT_EQ(state_of(tree).parent, item->widget);
        EXPECT_TRUE(state_of(tree).shown);
        EXPECT_EQ(TL_tree_ask_request(tree, TL_REQUEST_OWNER), item);
        EXPECT_TRUE(TL__is_initialized());

        // Recreating an item that already has a tree returns that tree and makes no second one.
        EXPECT_EQ(MT_recreate_tree_control(h, 0), tree) << "an item with a tree keeps it";
        EXPECT_EQ(TL__ask_num_trees(), 1);

        MT_delete_tree_control(h, 0);
        EXPECT_EQ(MT_ask_tree_control(h, 0), nullptr);
        EXPECT_EQ(TL__ask_num_trees(), 0);
        EXPECT_EQ(KVTL__ask_num_dialog_trees(), 0);
        // Deleting again, when the item has no tree, logs the message instead.
        MT_delete_tree_control(h, 0);
        EXPECT_TRUE(logged("The widgets for this item are not build"));

        TL_tree_list_s *again = MT_recreate_tree_control(h, 0);
        ASSERT_NE(again, nullptr);
        const TL__tree_state_s made = state_of(again);
        // A recreated tree takes the dialog area's width: 395 from an area 400 wide.
        EXPECT_EQ(made.width, 395) << "the dialog area is 400 wide";
        EXPECT_EQ(made.height, 100);
        EXPECT_EQ(made.parent, item->widget) << "the item kept its parent";
        EXPECT_EQ(KVTL__ask_num_dialog_trees(), 1);
      }});
  EXPECT_EQ(TL__ask_num_trees(), 0) << "the dialog's end deletes its tree";
}

TEST_F(TreeControlTest, MisuseIsReportedAndAnswersNothing) {
  struct case_s {
    bool null_handle;
    int item;
    const char *message;
  };
  // A null handle, item 7 (beyond the dialog's two items), and item 1 (a label).
  const case_s cases[] = {
      {true, 0, "dialog_data is NULL."},
      {false, 7, "Descriptor is NULL."},
      {false, 1, "This function is only used for tree control items"},
  };
  run({mt_item(MT_TREE_CONTROL), mt_item(MT_LABEL, "Label")}, {[&](DLG_cb_data_s *h) {
        for (const case_s &c : cases) {
          SCOPED_TRACE(c.message);
          DLG_cb_data_s *handle = c.null_handle ? nullptr : h;
          const int before = logged_times(c.message);
          EXPECT_EQ(MT_ask_tree_control(handle, c.item), nullptr);
          EXPECT_EQ(MT_recreate_tree_control(handle, c.item), nullptr);
          MT_delete_tree_control(handle, c.item);
          // Each of the three calls logs the message once, so the count rises by 3.
          EXPECT_EQ(logged_times(c.message), before + 3);
        }
      }});
}

TEST_F(TreeControlTest, IconsComeFromTheBitmapService) {
  // A null interface stands for no bitmap service, and every icon ask then answers null.
  UIP_register_interface("MTBitmap", nullptr);
  EXPECT_EQ(MT_ask_tree_icon(nullptr, "folder"), nullptr) << "no bitmap service";
  // Only the table's second slot is read here, as the icon lookup.
  struct bitmap_table_s {
    void (*slot0)();
    void *(*ask_tree_icon)(DLG_cb_data_s *, const char *);
  };
  // Static so the captureless lambda, which converts to the table's function pointer, can return
  // its address.
  static int icon = 0;
  static bitmap_table_s table{nullptr, [](DLG_cb_data_s *, const char *name) -> void * {
                                return std::string(name) == "folder" ? &icon : nullptr;
                              }};
  UIP_register_interface("MTBitmap", &table);
  EXPECT_EQ(MT_ask_tree_icon(nullptr, "folder"), &icon);
  EXPECT_EQ(MT_ask_tree_icon(nullptr, "file"), nullptr);
}

// ---- Tree events ----

std::vector<std::string> g_calls;
// Records whether the engine ran at module top, which tells the two event paths apart.
void engine(TL_tree_event_s *) { g_calls.push_back(kvUIatModuleTop() ? "engine at top" : "engine"); }
void completion(TL_tree_event_s *) { g_calls.push_back("completion"); }
// The error code is only checked in the log after the run.
void raising_engine(TL_tree_event_s *) { ERROR_raise(4711); }

TEST_F(TreeControlTest, DialogEventsRunOutOfModuleTopAndOthersStraightThrough) {
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  // Without can_launch_dialog, a dialog event is logged as misuse (see the next test).
  attributes.can_launch_dialog = true;
  DLG_set_current_to_top();
  run({mt_item(MT_TREE_CONTROL)}, {[&](DLG_cb_data_s *h) {
        TL_tree_list_s *tree = MT_ask_tree_control(h, 0);
        TL_tree_entry_s dialog_entry{TL_ENTRY_DIALOG_EVENTS}, own_entry{0};
        struct case_s {
          int kind;
          TL_tree_entry_s *entry;
          bool through_dialog;
        };
        // Chosen and command events on a dialog-events entry run through the dialog, outside
        // module top. Kind 2 on that entry, and an entry of its own, run straight through at top.
        const case_s cases[] = {{TL_EVENT_CHOSEN, &dialog_entry, true},
                                {TL_EVENT_COMMAND, &dialog_entry, true},
                                {2, &dialog_entry, false},
                                {TL_EVENT_CHOSEN, &own_entry, false}};
        // Module top is set first, so a straight-through event sees it while a dialog event does
        // not.
        kvUIsetModuleTopStates();
        for (const case_s &c : cases) {
          g_calls.clear();
          TL_tree_event_s event{c.kind, c.entry, tree};
          TL_raise_event(&event, engine, completion);
          EXPECT_EQ(g_calls, (std::vector<std::string>{c.through_dialog ? "engine" : "engine at top",
                                                        "completion"}))
              << "kind " << c.kind;
          EXPECT_TRUE(kvUIatModuleTop()) << "module top again after the event";
        }

        // An error of the engine is logged and goes no further.
        g_calls.clear();
        TL_tree_event_s event{TL_EVENT_CHOSEN, &dialog_entry, tree};
        // The engine's error is logged and goes no further; module top comes back all the same.
        TL_raise_event(&event, raising_engine, completion);
        EXPECT_TRUE(kvUIatModuleTop());
      }},
      HL_NAV_OK, &attributes);
  EXPECT_TRUE(logged("4711"));
}

TEST_F(TreeControlTest, ATreeInADialogThatMayNotLaunchDialogsIsReported) {
  // With checking level 1, the missing launching attribute is logged, yet the event still calls
  // both functions.
  ERROR_set_checking_level(1);
  run({mt_item(MT_TREE_CONTROL)}, {[&](DLG_cb_data_s *h) {
        TL_tree_entry_s entry{TL_ENTRY_DIALOG_EVENTS};
        TL_tree_event_s event{TL_EVENT_CHOSEN, &entry, MT_ask_tree_control(h, 0)};
        g_calls.clear();
        TL_raise_event(&event, engine, completion);
        EXPECT_EQ(g_calls.size(), 2u) << "the event still runs";
      }});
  EXPECT_TRUE(logged("The dialog must be dialog launching."));
}

// The engine hears the event as it was raised, even when the event had to
// wait for a rewind.
std::vector<std::int32_t> g_kinds;
// Records the kind before passing the event on, to show a delayed event keeps the kind it was
// raised with.
void kind_engine(TL_tree_event_s *event) {
  g_kinds.push_back(event->kind);
  engine(event);
}

MT_attributes_s launching_attributes() {
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  attributes.can_launch_dialog = true;
  return attributes;
}

// Another dialog was opened above the tree's dialog: the event closes it
// first (as a dialog-launching item's callback does), then runs at top.
TEST_F(TreeControlTest, AnEventOnADialogBeneathAnOpenDialogRewindsItFirst) {
  MT_attributes_s attributes = launching_attributes();
  DLG_set_current_to_top();
  static int above_response;
  above_response = 0;
  run({mt_item(MT_TREE_CONTROL)},
      {[&](DLG_cb_data_s *h) {
        TL_tree_list_s *tree = MT_ask_tree_control(h, 0);
        g_calls.clear();
        g_kinds.clear();
        // The queued event fires while the Count dialog is up above the tree's dialog, so it has
        // to wait for that dialog to be rewound.
        HL_queue_call(
            [tree] {
              static TL_tree_entry_s entry{TL_ENTRY_DIALOG_EVENTS};
              TL_tree_event_s event{TL_EVENT_COMMAND, &entry, tree};
              TL_raise_event(&event, kind_engine, completion);
              EXPECT_TRUE(g_calls.empty()) << "it waits for the dialog above to go";
            },
            "tree event beneath");
        // Makes the Count dialog open above the tree's dialog.
        DLG_continue_from_top();
        int count = 1;
        std::vector<MT_item_s> items = {mt_item(MT_INTEGER, "Count", &count)};
        // The rewind closes this dialog, so mtDialog returns MT_CANCEL_RESPONSE; the press below
        // then ends the tree's dialog.
        above_response = mtDialog("Count", "Above", 1, items.data());
        HL_queue_press(HL_NAV_OK);
      }},
      -1, &attributes);
  EXPECT_EQ(above_response, MT_CANCEL_RESPONSE) << "the rewind closed it";
  EXPECT_EQ(g_calls, (std::vector<std::string>{"engine", "completion"}));
  EXPECT_EQ(g_kinds, std::vector<std::int32_t>{TL_EVENT_COMMAND});
  EXPECT_FALSE(KVUI_is_any_rewind_in_progress());
}

// The tree's dialog runs beneath the top level: the event runs beside it at
// once, and the top dialog stays.
TEST_F(TreeControlTest, AnEventOnADialogBeneathTheTopLevelRunsBesideIt) {
  MT_attributes_s attributes = launching_attributes();
  DLG_set_current_to_top();
  static int top_dialog;
  run({mt_item(MT_LABEL, "Top")},
      {[&](DLG_cb_data_s *h) {
        // Static so the nested callback's check after the inner run can reach it.
        top_dialog = h->index;
        DLG_continue_from_top();
        // The tree's dialog runs beneath the top dialog, which stays open.
        run({mt_item(MT_TREE_CONTROL)},
            {[&](DLG_cb_data_s *beneath) {
              ASSERT_FALSE(DLG_is_top(beneath->index));
              TL_tree_entry_s entry{TL_ENTRY_DIALOG_EVENTS};
              TL_tree_event_s event{TL_EVENT_CHOSEN, &entry, MT_ask_tree_control(beneath, 0)};
              g_calls.clear();
              kvUIsetModuleTopStates();
              TL_raise_event(&event, engine, completion);
              EXPECT_EQ(g_calls, (std::vector<std::string>{"engine at top", "completion"}))
                  << "at once, module top left as it was";
              EXPECT_FALSE(KVUI_is_any_rewind_in_progress());
              // The event left the current dialog where it was; the press below goes to the top
              // dialog.
              EXPECT_EQ(DLG_ask_current(), beneath->index);
              HL_queue_press(HL_NAV_OK); // the top dialog's turn
            }},
            HL_NAV_OK, &attributes);
        EXPECT_TRUE(DLG_is_top(top_dialog));
      }},
      -1);
}

} // namespace
