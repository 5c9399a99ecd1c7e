// Run-time dialog access through a dialog built from an item array and shown
// by the headless windowing layer: title, size, sensitivity, visibility,
// focus, prompt, item values as a whole, property pages, pop-up buttons and
// the end of the dialog's modal loop.
#include <string>

#include <kvui/macro.h>
#include <kvui/mb.h>
#include "macro_files.h"
#include "mt_item_access_fixture.h"
#include "headless/headless_boxes.h"
#include "kvui/base/test_hooks.h"

namespace {

// Fixture whose three items are bound to count, name and flag, so the tests can compare the
// application's variables with what the widgets show.
class DialogAccessTest : public RuntimeTest {
protected:
  int count = 3;
  // The string item writes into this buffer; its size also bounds the snprintf that refills it.
  char name[133] = "abc";
  int flag = 0;

  // 0 Count, 1 Name, 2 Flag
  std::vector<MT_item_s> basic_items() {
    return {mt_item(MT_INTEGER, "Count", &count), mt_item(MT_STRING, "Name", name),
            mt_item(MT_TOGGLE_BUTTON, "Flag", &flag)};
  }
};

TEST_F(DialogAccessTest, TitleAndSizeAreTheWindowsOwn) {
  run(basic_items(), {[&](DLG_cb_data_s *h) {
        mtSetDialogTitle(h, "Renamed");
        EXPECT_EQ(HL_dialog_title(h->index), "Renamed");
        // The title goes both to the windowing layer's dialog and to the tile record that the
        // tests read.
        EXPECT_EQ(tile(h).title, "Renamed");

        mtSetDialogWidth(h, 300);
        EXPECT_EQ(MT_ask_dialog_width(h), TILE_ask_dialog_width(DLG_ask_tile_dialog(h->index)));
        EXPECT_EQ(tile(h).width, MT_ask_dialog_width(h));
        // Width is checked only by difference, so any constant gap between the value set and the
        // width the window reports cancels out: going from 300 to 360 must widen it by 60.
        const int before = tile(h).width;
        mtSetDialogWidth(h, 360);
        EXPECT_EQ(tile(h).width - before, 60);

        MT_set_dialog_height(h, 200);
        // Height is checked the same way: going from 200 to 250 must add 50.
        const int inner = MT_ask_dialog_height(h);
        MT_set_dialog_height(h, 250);
        EXPECT_EQ(MT_ask_dialog_height(h) - inner, 50);
      }});
}

TEST_F(DialogAccessTest, SensitivityVisibilityAndFocusOfTheWholeDialog) {
  run(basic_items(), {[&](DLG_cb_data_s *h) {
        // The sensitivity call returns the state before the change: the dialog starts sensitive,
        // so turning it off returns true and turning it back on returns false.
        EXPECT_TRUE(mtChangeDialogSensitivity(h, false));
        EXPECT_EQ(tile(h).sensitive & TILE_WIDGETS_WHOLE, 0);
        EXPECT_FALSE(mtChangeDialogSensitivity(h, true));
        EXPECT_NE(tile(h).sensitive & TILE_WIDGETS_WHOLE, 0);

        // MT_set_dialog_vis also returns the earlier visibility, VISIBLE first and INVISIBLE on
        // the way back.
        EXPECT_EQ(MT_set_dialog_vis(h, MT_DIALOG_INVISIBLE), MT_DIALOG_VISIBLE);
        EXPECT_FALSE(tile(h).shown);
        EXPECT_EQ(MT_ask_dialog_vis(h), MT_DIALOG_INVISIBLE);
        EXPECT_EQ(MT_set_dialog_vis(h, MT_DIALOG_VISIBLE), MT_DIALOG_INVISIBLE);
        EXPECT_TRUE(tile(h).shown);

        EXPECT_TRUE(mtChangeDialogVisibility(h, false));
        EXPECT_FALSE(tile(h).shown);
        EXPECT_FALSE(mtChangeDialogVisibility(h, true));
        EXPECT_TRUE(tile(h).shown);

        {
          // The block scopes the macro player: while it plays, the focus request leaves the focus
          // alone. Once it is destroyed, the same call below moves the focus to this dialog.
          macro_files macros;
          ASSERT_TRUE(macros.play("RESET\n"));
          mtSetInputFocus(h, true);
          EXPECT_FALSE(tile(h).focus) << "a macro being played back keeps the focus where it is";
        }
        mtSetInputFocus(h, true);
        EXPECT_TRUE(tile(h).focus);
        EXPECT_EQ(HL_tile_focus_dialog(), DLG_ask_tile_dialog(h->index));
      }});
}

TEST_F(DialogAccessTest, PromptBellAndItemValuesOfTheWholeDialog) {
  run(basic_items(), {[&](DLG_cb_data_s *h) {
        MT_set_dialog_prompt(h, "Pick a face");
        EXPECT_STREQ(DLG_ask_prompt(h->index), "Pick a face");
        EXPECT_EQ(HL_ask_status_bar().prompt, "Pick a face");

        // The count is compared with its own earlier value, so bells rung before this test do not
        // matter.
        const int bells = HL_desc_bell_count();
        MT_ring_bell();
        EXPECT_EQ(HL_desc_bell_count(), bells + 1);

        // The widgets show the application's variables again.
        count = 17;
        std::snprintf(name, sizeof name, "%s", "fresh");
        // Variables flow to the widgets: 17 and "fresh" show up in items 0 and 1.
        mtUpdateItemValues(h);
        EXPECT_EQ(widget(0).value, "17");
        EXPECT_EQ(widget(1).value, "fresh");

        // And the variables take what the widgets show.
        int shown = 23;
        // The widget of item 0 takes 23 through the pointer; MT_update_dialog_data then carries
        // widget values back into the bound variables, so count becomes 23.
        mtSetItemValue(h, 0, &shown);
        MT_update_dialog_data(h);
        EXPECT_EQ(count, 23);
      }});
}

TEST_F(DialogAccessTest, PopupButtonsOfTheCurrentDialogAreConfigured) {
  run(basic_items(), {[&](DLG_cb_data_s *h) {
        const int ids[] = {101, 102};
        // The popup calls act on the current dialog, so the test first makes sure that it is this
        // one.
        ASSERT_EQ(DLG_ask_current(), h->index);
        MT_set_popup_items_vis(h, ids, 2, true);
        EXPECT_TRUE(MB_is_button_available(MB_ask_main_menubar(), 101));
        KVUI_dialog_header_s *header = DLG_ask_cb_data_header(h);
        ASSERT_NE(header, nullptr);
        ASSERT_NE(header->popup_list, nullptr);
        // Hiding the buttons takes them off the main menubar and clears the header's popup list.
        MT_set_popup_items_vis(h, ids, 2, false);
        EXPECT_FALSE(MB_is_button_available(MB_ask_main_menubar(), 102));
        EXPECT_EQ(header->popup_list, nullptr);

        EXPECT_FALSE(MT_ask_is_dialog_cached(4711));
        MT_remove_panic_cb(h);
      }});
  // A call inside the run reports a non-DA1 dialog; its message is checked once the run is over.
  EXPECT_TRUE(logged("Function called on a non-DA1 dialog"));
}

TEST_F(DialogAccessTest, PopupButtonsAreGreyedOnTheMainMenubar) {
  const int ids[] = {101, 0, 102}; // 0 is no button: the others still change
  auto sensitive = [](int id) {
    bool on = false;
    EXPECT_EQ(MB_ask_sensitivity(MB_ask_main_menubar(), id, &on), MB_RESULT_OK);
    return on;
  };
  // A null handle works on the main menubar alone. Id 0 is skipped without stopping the loop, and
  // 103, which is not in the list, stays sensitive.
  MT_set_popup_items_sens(nullptr, ids, 3, false);
  EXPECT_FALSE(sensitive(101));
  EXPECT_FALSE(sensitive(102));
  EXPECT_TRUE(sensitive(103));
  // A count of 1 limits the call to the first id, so 101 turns back on and 102 stays grey.
  MT_set_popup_items_sens(nullptr, ids, 1, true);
  EXPECT_TRUE(sensitive(101));
  EXPECT_FALSE(sensitive(102));
  MT_set_popup_items_sens(nullptr, nullptr, 3, true); // no ids: nothing
  EXPECT_FALSE(sensitive(102));
}

// ---- Property pages --------------------------------------------------------------------

TEST_F(DialogAccessTest, DialogWithoutPropertyPagesHasNoActivePage) {
  run(basic_items(), {[&](DLG_cb_data_s *h) {
        EXPECT_EQ(MT_ask_active_property_page(h), -1);
        // On a dialog with no pages, setting page -1 is only expected to return.
        MT_set_active_property_page(h, -1);
      }});
}

TEST_F(DialogAccessTest, PropertyPagesOfTheDialogSwitchInItsWindow) {
  int first = 1, second = 2;
  std::vector<MT_item_s> items{mt_item(MT_BEGIN_PROPERTY_PAGE, "One"), // 0
                               mt_item(MT_INTEGER, "First", &first),   // 1
                               mt_item(MT_END_PROPERTY_PAGE),          // 2
                               mt_item(MT_BEGIN_PROPERTY_PAGE, "Two"), // 3
                               mt_item(MT_INTEGER, "Second", &second), // 4
                               mt_item(MT_END_PROPERTY_PAGE)};         // 5
  run(items, {[&](DLG_cb_data_s *h) {
        EXPECT_EQ(MT_ask_active_property_page(h), 0);
        // Pages are named by the item number of their begin item, while the window counts pages
        // from 0: item 3 starts page 1.
        MT_set_active_property_page(h, 3);
        EXPECT_EQ(tile(h).active_page, 1);
        EXPECT_EQ(MT_ask_active_property_page(h), 3);
        EXPECT_EQ(MT_ask_page_index_for_item_number(h, 3), 1);

        // A page has no descriptor: its window is asked.
        EXPECT_TRUE(MT_ask_sens(h, 3));
        // Tile index 1 is the page begun at item 3, so making it insensitive there turns
        // MT_ask_sens for item 3 false.
        TILE_set_item_sensitivity(DLG_ask_tile_dialog(h->index), 1, false);
        EXPECT_FALSE(MT_ask_sens(h, 3));
        EXPECT_TRUE(MT_ask_vis(h, 0));

        second = 44;
        // Only the items of the page begun at item 3 are refreshed, and item 4 shows 44.
        MT_update_property_page_item_values(h, 3);
        EXPECT_EQ(widget(4).value, "44");
        int shown = 55;
        mtSetItemValue(h, 1, &shown);
        // The page begun at item 0 writes its widgets back, so first takes the 55 set into item 1.
        MT_update_property_page_data(h, 0);
        EXPECT_EQ(first, 55);
      }});
}

TEST_F(DialogAccessTest, TabPagesSwitchInTheirTabControl) {
  int first = 1, second = 2;
  std::vector<MT_item_s> items{mt_item(MT_BEGIN_TAB_CONTROL),          // 0
                               mt_item(MT_BEGIN_PROPERTY_PAGE, "One"), // 1
                               mt_item(MT_INTEGER, "First", &first),   // 2
                               mt_item(MT_END_PROPERTY_PAGE),          // 3
                               mt_item(MT_BEGIN_PROPERTY_PAGE, "Two"), // 4
                               mt_item(MT_INTEGER, "Second", &second), // 5
                               mt_item(MT_END_PROPERTY_PAGE),          // 6
                               mt_item(MT_END_TAB_CONTROL)};           // 7
  run(items, {[&](DLG_cb_data_s *h) {
        // Inside a tab control the active page is held by the tab control's widget, item 0, and
        // item 4 starts its page 1.
        MT_set_active_property_page(h, 4);
        EXPECT_EQ(widget(0).active_page, 1);
        EXPECT_EQ(MT_ask_page_index_for_item_number(h, 4), 1);
        EXPECT_EQ(MT_ask_page_index_for_item_number(h, 1), 0);

        second = 66;
        MT_update_property_page_item_values(h, 4);
        EXPECT_EQ(widget(5).value, "66");
        EXPECT_EQ(widget(2).value, "1");
        int shown = 77;
        mtSetItemValue(h, 2, &shown);
        MT_update_property_page_data(h, 1);
        EXPECT_EQ(first, 77);

        ERROR_set_checking_level(1);
        // Item 2 is an integer inside page One, not a page begin. With checking on, the call logs
        // the failed condition on the tab descriptor's type, which the check after the run
        // expects.
        MT_set_active_property_page(h, 2);
        ERROR_set_checking_level(0);
      }});
  EXPECT_TRUE(logged("tab_desc->type == KVUI_BEGIN_TAB"));
}

// ---- Ending the modal loop -------------------------------------------------------------

struct end_case_s {
  int response;
};
class EndEventLoopTest : public DialogAccessTest,
                         public ::testing::WithParamInterface<end_case_s> {};

TEST_P(EndEventLoopTest, TheCallbackEndsTheRunWithItsResponse) {
  const int response = GetParam().response;
  // With -1 where other runs pass a navigation press, the test expects run to return the response
  // handed to mtEndEventLoop.
  EXPECT_EQ(run(basic_items(), {[&](DLG_cb_data_s *h) { mtEndEventLoop(h, response); }}, -1),
            response);
}

INSTANTIATE_TEST_SUITE_P(Responses, EndEventLoopTest,
                         ::testing::Values(end_case_s{DLG_RESPONSE_OK},
                                           end_case_s{DLG_RESPONSE_CANCEL},
                                           end_case_s{DLG_RESPONSE_BACK}),
                         [](const auto &info) {
                           // Names the instances. Any response other than OK or Cancel is named
                           // Back, which here is only DLG_RESPONSE_BACK.
                           switch (info.param.response) {
                           case DLG_RESPONSE_OK:
                             return std::string("Ok");
                           case DLG_RESPONSE_CANCEL:
                             return std::string("Cancel");
                           default:
                             return std::string("Back");
                           }
                         });

TEST_F(DialogAccessTest, EndEventLoopReportsBadHandlesInEveryRunAndGoesOn) {
  const int response = run(basic_items(), {[&](DLG_cb_data_s *h) {
                             mtEndEventLoop(nullptr, DLG_RESPONSE_OK);
                             // A bar handle naming the real dialog and a dialog handle naming
                             // index 99 are each refused with a logged message. The dialog keeps
                             // running until the queued Cancel press.
                             DLG_cb_data_s bar{DLG_DIALOG_BAR_DATA, h->index, nullptr};
                             mtEndEventLoop(&bar, DLG_RESPONSE_OK);
                             DLG_cb_data_s gone{DLG_DIALOG_DATA, 99, nullptr};
                             mtEndEventLoop(&gone, DLG_RESPONSE_OK);
                           }},
                           HL_NAV_CANCEL);
  EXPECT_EQ(response, DLG_RESPONSE_CANCEL) << "the user's Cancel ended the dialog";
  EXPECT_TRUE(logged("NULL dialogData passed to mtEndEventLoop"));
  EXPECT_TRUE(logged("dialogData doesn't belong to a Dialog "));
  EXPECT_TRUE(logged("dialog_data doesn't belong to a Dialog"));
}

TEST_F(DialogAccessTest, LaunchingTopDialogEndsWithANavigationResponse) {
  MT_attributes_s attributes;
  // The attributes start from what MT_init_attributes gives them; only atTop and can_launch_dialog
  // are changed.
  MT_init_attributes(&attributes, 0);
  attributes.atTop = true;
  attributes.can_launch_dialog = true;
  bool launching = false;
  const int response = run(basic_items(),
                           {[&](DLG_cb_data_s *h) {
                             // This is recorded inside the callback, since both states are asked
                             // while the dialog is running.
                             launching = DLG_is_top(h->index) && DLG_is_dialog_launching(h->index);
                             mtEndEventLoop(h, DLG_RESPONSE_OK);
                           }},
                           -1, &attributes);
  EXPECT_TRUE(launching);
  EXPECT_EQ(response, DLG_RESPONSE_OK);
  EXPECT_FALSE(logged("Can not end the event loop of a new style DA1 with mtEndEventLoop."));
}

TEST_F(DialogAccessTest, LaunchingTopDialogRefusesNoOtherResponseSilently) {
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  attributes.atTop = true;
  attributes.can_launch_dialog = true;
  // Response 7 is not OK, so the launching top dialog refuses it and logs why; the queued Cancel
  // press ends the run.
  run(basic_items(), {[&](DLG_cb_data_s *h) { mtEndEventLoop(h, 7); }}, HL_NAV_CANCEL,
      &attributes);
  EXPECT_TRUE(logged("Can not end the event loop of a new style DA1 with mtEndEventLoop."));
}

} // namespace
