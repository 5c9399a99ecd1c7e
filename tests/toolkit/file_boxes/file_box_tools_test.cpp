// The extra items of a file box while it is up, as an application's tools
// and the user meet them: an action button makes the box extended, Return
// on it runs the button's activate callback, a new filter reaches the
// filter-change callback and the macro, and the items' values and
// sensitivity go through the box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/dlg_stack.h>
#include <kvui/dyn_pop.h>
#include <kvui/macro.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "headless/headless_files.h"
#include "kvui/base/test_hooks.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "macro_files.h"
#include "mt_items.h"
#include "session_fixture.h"

namespace {

// seen_s holds every callback call in order, plus the last cb_data and call_data that on_preview
// received. The two pointers start at 1, not null, so a later EXPECT_EQ against nullptr can pass
// only if on_preview overwrote them.
struct seen_s {
  std::vector<std::string> calls;
  DLG_cb_data_s *cb_data = reinterpret_cast<DLG_cb_data_s *>(1);
  void *call_data = reinterpret_cast<void *>(1);
};
// The callbacks are plain function pointers with no capture, so they report into this global.
// SetUp resets it before each test.
seen_s g_seen;

// This is the activate callback of the Preview button. client_data is the "preview" string from
// callbacks_[0], so a Return on the button adds the entry "activate preview".
int on_preview(DLG_cb_data_s *cb_data, void *client_data, void *call_data) {
  g_seen.calls.push_back(std::string("activate ") + static_cast<const char *>(client_data));
  g_seen.cb_data = cb_data;
  g_seen.call_data = call_data;
  return 0;
}
// This is the button's proc1. The tests expect it never to appear in g_seen.calls, because Return
// runs the button's activate callback list and not proc1.
int on_proc1(DLG_cb_data_s *, void *, void *) {
  g_seen.calls.push_back("proc1");
  return 0;
}
// Builds the entry from client_data ("changed") and the filter index that
// MT_fsb_get_current_data() gives at call time. After choosing filter 1 the entry reads "filter
// changed 1".
int on_filter(DLG_cb_data_s *, void *client_data, void *) {
  g_seen.calls.push_back(std::string("filter ") + static_cast<const char *>(client_data) + " " +
                         std::to_string(MT_fsb_get_current_data()));
  return 0;
}

class FileBoxToolsTest : public SessionTest {
protected:
  // The session comes first, then silenced output, then the UI marked up, then the dialog manager
  // with its geometry. The file box needs a current dialog level, which DLG_set_current_to_top
  // supplies.
  void SetUp() override {
    SessionTest::SetUp();
    g_seen = seen_s{};
    HL_set_output([](const std::string &) {});
    MT__set_ui_up(true);
    DLG_manager_init(10, 20, 400, 600);
    DLG_set_current_to_top();
    // The callback list has no count; it ends at the KVUI_NULL_REASON entry in callbacks_[1].
    callbacks_[0] = KVUI_cb_list_s{KVUI_ACTIVATE_REASON, on_preview, const_cast<char *>("preview"), 0, 1};
    callbacks_[1] = KVUI_cb_list_s{KVUI_NULL_REASON, nullptr, nullptr, 0, 0};
    preview_attributes_.callbacks = callbacks_;
    // Item 0: an action button whose activate callback is in its callback
    // list (its proc1 is not what Return runs); 1: a toggle; 2: the
    // filter-change callback.
    items_ = {mt_item(MT_ACTION_BUTTON, "Preview"), mt_item(MT_TOGGLE_BUTTON, "Keep", &keep_),
              mt_item(MT_FILE_FILTER_CHANGED_CB)};
    // attribs points into the fixture's own preview_attributes_, so items_ must not be used after
    // the fixture is gone.
    items_[0].attribs = &preview_attributes_;
    items_[0].proc1 = on_proc1;
    // The filter-change item carries its callback in proc1 and its client data in data1; the box
    // reads them from there.
    items_[2].proc1 = on_filter;
    items_[2].data1 = const_cast<char *>("changed");
  }

  // Runs a box of two filters with the first `count` extra items.
  int run_box(int count, MT_fsb_tools_registration_data_s *registration = nullptr) {
    // MT_init_file_data resets dialog_ on every call, so a test that runs several boxes in a loop
    // starts each one clean. The types 1 and 2 give the two filters.
    MT_init_file_data(&dialog_);
    dialog_.title = "Open";
    dialog_.file_name = chosen_;
    dialog_.num_types = 2;
    dialog_.types[0] = 1;
    dialog_.types[1] = 2;
    // Only the first count entries of items_ reach the box. With count 0 the box has no extra
    // items at all.
    dialog_.num_items = count;
    dialog_.items = items_.data();
    // The dismiss is queued after whatever the test queued, so the test's actions run first and
    // then the box closes.
    HL_queue_dismiss();
    return MT_create_file_dialog(&dialog_, registration);
  }

  // There are two entries: the activate callback and the terminating null entry.
  KVUI_cb_list_s callbacks_[2]{};
  MT_element_attributes_s preview_attributes_{};
  std::vector<MT_item_s> items_;
  // The toggle's initial value. The tools test reads it back as integer_value 1.
  int keep_ = 1;
  MT_file_dialog_s dialog_{};
  // This receives the chosen name and must hold MT_FILE_NAME_SIZE characters.
  char chosen_[MT_FILE_NAME_SIZE] = "";
  macro_files macros_;
};

TEST_F(FileBoxToolsTest, ReturnOnAnActionButtonRunsItsActivateCallbackAndIsRecorded) {
  ASSERT_TRUE(macros_.record());
  // Both fields start at -1, so reading 1 and 0 afterwards shows the query wrote each one.
  MT_fsb_tools_call_data_s call{-1, -1};
  // The queue runs in order: Return on item 0, then filter 1, then the query. The expected calls
  // therefore list the activate entry before the filter entry.
  HL_queue_file_box_item_enter(0);
  HL_queue_filter(1);
  HL_queue_call([&] { MT_fsb_get_current_data(&call); }, "ask the current data");
  run_box(3);
  EXPECT_EQ(g_seen.calls, (std::vector<std::string>{"activate preview", "filter changed 1"}));
  EXPECT_EQ(g_seen.cb_data, nullptr);
  EXPECT_EQ(g_seen.call_data, nullptr);
  EXPECT_EQ(call.current_data, 1);
  EXPECT_EQ(call.reserved, 0);
  const std::string recorded = macros_.stop();
  // Both the button press and the filter change must reach the recorded macro, each with its
  // index.
  EXPECT_NE(recorded.find("FILE_DIALOG_ACTIVATE_BUTTONS 0\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("FILE_DIALOG_UPDATE 1\n"), std::string::npos) << recorded;
}

TEST_F(FileBoxToolsTest, ABoxWithoutAnActionButtonPassesNothingOn) {
  ASSERT_TRUE(macros_.record());
  // After rotate the order is toggle, filter item, button. The first two items then hold no action
  // button, and all three do.
  std::rotate(items_.begin(), items_.begin() + 1, items_.end()); // toggle, filter item, button
  EXPECT_FALSE(MT_fsb_check_action_button(items_.data(), 2));
  EXPECT_TRUE(MT_fsb_check_action_button(items_.data(), 3));
  HL_queue_filter(1);
  // Return is dispatched on item 0, now the toggle. Even the filter-change item, which lies within
  // the first two items, produces no call, and nothing FILE_DIALOG_ is recorded.
  HL_queue_call([] { MT_fsb_dispatch_mt_item_callback(0, MT_FSB_KEY_RETURN); }, "Return");
  run_box(2);
  EXPECT_TRUE(g_seen.calls.empty());
  EXPECT_EQ(macros_.stop().find("FILE_DIALOG_"), std::string::npos);
}

TEST_F(FileBoxToolsTest, ExtraItemsAreReachedThroughTheBoxWhileItIsUp) {
  // Checking level 1 makes the out-of-range index further down leave its failed condition in the
  // log.
  ERROR_set_checking_level(1);
  KVUI_value_cb_s first{};
  KVUI_value_cb_s changed{};
  KVUI_cb_fn_t callback = nullptr;
  void *data = nullptr;
  bool filter_found = false;
  // This starts true, so the false expected below proves the query answered.
  bool toggle_found = true;
  HL_queue_call(
      [&] {
        MT_ask_fsb_item_value(1, &first);
        const int off = 0;
        MT_set_fsb_item_value(1, &off);
        // With three items, index 3 is one past the end.
        MT_set_fsb_item_value(3, &off); // no such item: ignored
        MT_ask_fsb_item_value(1, &changed);
        filter_found = MT_fsb_get_dialog_level_cb_parms(MT_FILE_FILTER_CHANGED_CB, &callback, &data);
        toggle_found = MT_fsb_get_dialog_level_cb_parms(MT_TOGGLE_BUTTON, nullptr, nullptr);
        // Item 0 becomes insensitive here, so the Return queued after this call runs no callback.
        MT_set_fsb_item_sensitivity(0, false);
      },
      "the tools work the items");
  HL_queue_file_box_item_enter(0); // insensitive now: the user cannot press it
  run_box(3);
  EXPECT_EQ(first.mt_type, MT_TOGGLE_BUTTON);
  EXPECT_EQ(first.integer_value, 1);
  EXPECT_EQ(changed.integer_value, 0);
  EXPECT_TRUE(logged("item_index >= 0 && item_index < fsb_extended_data.fsb_number_mt_items"));
  EXPECT_TRUE(filter_found);
  EXPECT_EQ(callback, on_filter);
  EXPECT_STREQ(static_cast<const char *>(data), "changed");
  EXPECT_FALSE(toggle_found) << "an item without a callback does not count";
  EXPECT_TRUE(g_seen.calls.empty());
  // Outside a box there are no extra items.
  EXPECT_EQ(MT_fsb_get_mt_item(0), nullptr);
  EXPECT_FALSE(MT_fsb_get_dialog_level_cb_parms(MT_FILE_FILTER_CHANGED_CB, &callback, &data));
}

TEST_F(FileBoxToolsTest, ASubDialogOfAnExtendedBoxIsBegunOnceAsASpecialLevel) {
  std::vector<TILE_index_t> levels;
  HL_queue_call(
      [&] {
        // The first entry records the level before any sub-dialog. Only the first begin changes it
        // to TILE_special_function, and only the first end restores it, so entries 3 and 4 match.
        levels.push_back(DLG_ask_current_tile());
        MT_fsb_begin_sub_dialog();
        levels.push_back(DLG_ask_current_tile());
        MT_fsb_begin_sub_dialog(); // already open: nothing
        levels.push_back(DLG_ask_current_tile());
        MT_fsb_end_sub_dialog();
        levels.push_back(DLG_ask_current_tile());
        MT_fsb_end_sub_dialog(); // already closed: nothing
        levels.push_back(DLG_ask_current_tile());
      },
      "a dialog over the box");
  run_box(3);
  ASSERT_EQ(levels.size(), 5u);
  EXPECT_NE(levels[0], TILE_special_function);
  EXPECT_EQ(levels[1], TILE_special_function);
  EXPECT_EQ(levels[2], TILE_special_function);
  EXPECT_NE(levels[3], TILE_special_function);
  EXPECT_EQ(levels[4], levels[3]);
}

// A message a tool shows while the box is up stands over the box as its
// sub-dialog, which ends when the message is answered.
TEST_F(FileBoxToolsTest, AMessageOverTheBoxIsItsSubDialog) {
  // These are static because the callback below is a captureless lambda, converted to a plain
  // function pointer. They are reset here in case the test runs more than once.
  static TILE_index_t during;
  static TILE_index_t after;
  during = after = TILE_null_tile;
  // This replaces on_preview, so Return on the button shows an information box from inside the
  // activate callback.
  callbacks_[0].callback = [](DLG_cb_data_s *, void *, void *) {
    const char *lines[] = {"Nothing to preview"};
    const int response = mtInformationBox("Preview", lines, 1, nullptr);
    after = DLG_ask_current_tile();
    return response;
  };
  HL_queue_file_box_item_enter(0);
  // The call runs while the message box is still waiting for its answer. The "OK" answer that
  // follows ends the message and with it the sub-dialog.
  HL_queue_call([] { during = DLG_ask_current_tile(); }, "look while the message is up");
  HL_queue_answer("OK");
  run_box(3);
  EXPECT_EQ(during, TILE_special_function);
  EXPECT_NE(after, TILE_special_function);
}

TEST_F(FileBoxToolsTest, AManagerListIsFreedWithItsNodes) {
  // Both cases run: a list with one node and label, and a list with nothing.
  for (const bool with_node : {true, false}) {
    SCOPED_TRACE(with_node ? "a list with an entry" : "a list without entries");
    // In an area of its own, so that what is left can be counted.
    const SM_area_id_t area = SM_create_area("manager list", 0);
    auto *list = static_cast<DYN_POP_manager_list_s *>(
        SM_calloc_in_area(area, 1, sizeof(DYN_POP_manager_list_s)));
    if (with_node) {
      auto *node = static_cast<DYN_POP_item_s *>(SM_calloc_in_area(area, 1, sizeof(DYN_POP_item_s)));
      // The label has sizeof("Entry") bytes, six including the terminator, which is exactly what
      // snprintf writes.
      node->label = static_cast<char *>(SM_calloc_in_area(area, sizeof("Entry"), 1));
      std::snprintf(node->label, sizeof("Entry"), "%s", "Entry");
      list->first = node;
      list->count = 1;
    }
    MT_file_dialog_free_manager_list(list);
    // Zero blocks left means the free released the list, its node and the node's label.
    EXPECT_EQ(SM_ask_area_block_count(area), 0u);
    SM_free_area(area);
  }
  // A null list is also passed, and the test expects this call to return without effect.
  MT_file_dialog_free_manager_list(nullptr);
}

// This pull-down callback offers no list. The test only checks that it is kept as the
// registration's pulldown.
DYN_POP_manager_list_s *no_pulldown_list(MT_fsb_tools_call_data_s *, void *) { return nullptr; }

TEST_F(FileBoxToolsTest, TheToolsRegistrationIsTheBoxsWhileItIsUp) {
  int client = 0;
  MT_fsb_tools_registration_data_s tools{no_pulldown_list, &client};
  MT_fsb_tools_registration_data_s without_callback{nullptr, &client};
  // The box answers with a registration only when one is given and it has a pull-down callback. It
  // does so even when the box has no extra items.
  const struct {
    const char *name;
    MT_fsb_tools_registration_data_s *given;
    int items;
    bool kept;
  } cases[] = {{"a registration", &tools, 3, true},
               {"a registration on a box without an action button", &tools, 0, true},
               {"none", nullptr, 3, false},
               {"one without a pull-down callback", &without_callback, 3, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    MT_fsb_tools_registration_data_s seen{};
    bool answered = false;
    HL_queue_call(
        [&] {
          // This is asked while the box is up, and the registration is copied out before the box
          // closes.
          const MT_fsb_tools_registration_data_s *kept = MT_fsb_ask_tools_registration();
          answered = kept != nullptr;
          if (kept != nullptr)
            seen = *kept;
        },
        "the tools ask for the registration");
    run_box(c.items, c.given);
    EXPECT_EQ(answered, c.kept);
    if (c.kept) {
      EXPECT_EQ(seen.pulldown, no_pulldown_list);
      EXPECT_EQ(seen.client_data, &client);
    }
    // Once each box is down, the registration is gone again.
    EXPECT_EQ(MT_fsb_ask_tools_registration(), nullptr) << "no box is up";
  }
}

} // namespace
