// The standard callbacks of menu buttons as the user presses them: the Edit
// commands, the preference dialogs, image export, and the accessors other
// parts of the system share.
#include <gtest/gtest.h>
#include <filesystem>

#include <string>
#include <vector>

#include <kvui/bui.h>
#include <kvui/sel_pscm.h>
#include "basesvc/session/clipboard.h"
#include <kvui/mt_boxes.h>
#include "headless/headless.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_files.h"
#include "kvui/base/test_hooks.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "kvui/toolkit/file_boxes/file_boxes_internal.h"
#include "session_fixture.h"

namespace {

class ButtonCallbacksTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    // Headless output is thrown away, and the UI is flagged as up before any button callback runs.
    HL_set_output([](const std::string &) {});
    MT__set_ui_up(true);
  }
};

// The reasons the registered client's `notify` receives, appended in order; the checks look only
// at the latest one.
std::vector<int> g_events;
void button_callbacks_hear(PSCM_notify_reason_e reason, void *) { g_events.push_back(reason); }

TEST_F(ButtonCallbacksTest, EditCommandsClearTheStatusLineAndTellThePersistentSelection) {
  // A client with a selection of its own that serves every Edit command,
  // with its data on the clipboard.
  const unsigned cells = CLIPBOARD_establish_datatype("cells");
  // Puts data in the "cells" format on the clipboard, so the paste commands have something in the
  // client's format.
  CLIPBOARD_put(cells);
  PSCM_registration_s registration{};
  // Asks for notifications and declares the one clipboard format the client handles.
  registration.flags = PSCM_REG_NOTIFY | PSCM_REG_FORMATS;
  registration.notify = button_callbacks_hear;
  registration.n_formats = 1;
  registration.formats[0] = cells;
  const int client = PSCM_client_register(&registration);
  // Gives the client a private selection that supports cut and pasting its own data.
  PSCM_set_client_private_selection(client, true,
                                    PSCM_SUPPORT_CUT | PSCM_SUPPORT_PASTE_OWN);
  using callback_t = int (*)(int, void *, MB_callback_info_t *);
  // Each Edit callback is paired with the reason number its press must send last to the client's
  // `notify`.
  const struct {
    callback_t callback;
    int event;
  } cases[] = {
      {BCB_edit_cut, 7},   {BCB_edit_copy, 8},           {BCB_edit_delete_selected, 9},
      {BCB_edit_paste, 10}, {BCB_edit_paste_special, 11},
  };
  for (const auto &c : cases) {
    // "Busy" is set before every callback, so the empty status line afterwards proves that the
    // callback cleared it.
    KVUI_set_message(UI_STATUS_AREA, "Busy", false, true);
    // Each callback is called as a menu press with no dialog or info, and is expected to return 0.
    EXPECT_EQ(c.callback(0, nullptr, nullptr), 0);
    EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "") << c.event;
    ASSERT_FALSE(g_events.empty()) << c.event;
    EXPECT_EQ(g_events.back(), c.event);
  }
  // Deregistered and cleared, so neither the client nor its clipboard data lasts beyond this test.
  PSCM_client_deregister(client);
  CLIPBOARD_clear();
}

TEST_F(ButtonCallbacksTest, PreferenceAndExportButtonsReachTheirServices) {
  // The Cancel is queued first because the dialog runs modally inside the callback.
  HL_queue_press(HL_NAV_CANCEL); // the Selection Preferences dialog
  bcb_Prefs_Selection(0, nullptr, nullptr);
  bcb_Prefs_velk_gateway(0, nullptr, nullptr);
  // The gateway button is checked only through the line it logs.
  EXPECT_TRUE(logged("Gateway preferences: dialog run"));
  std::vector<std::string> titles;
  for (auto web : {bcb_Web_GIF, bcb_Web_JPG, bcb_Web_TIF}) {
    // The queued call runs while the export dialog is up and records the top dialog's title, then
    // Cancel closes it; the three buttons give three titles in order.
    HL_queue_call([&] { titles.push_back(HL_dialog_title(HL_desc_top_dialog())); }, "the export dialog");
    HL_queue_press(HL_NAV_CANCEL);
    web(0, nullptr, nullptr);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"GIF Image File", "JPEG Image File", "TIFF Image File"}));
}

TEST_F(ButtonCallbacksTest, ExportXwdWritesOnlyAfterOkWithFormatSeven) {
  // The first export box is dismissed, and the check below expects nothing to be written for it.
  HL_queue_dismiss();
  bui_Export_XWD();
  EXPECT_EQ(logged_times("IMAGE STATUS"), 0) << "cancel writes nothing";

  HL_queue_type_name("/tmp/view.xwd");
  HL_queue_accept();
  bui_Export_XWD();
  // `back()` is the box from the second call, the one that was accepted.
  const HL_file_box_state_s box = HL_ask_shown_file_boxes().back();
  EXPECT_EQ(box.title, "Export XWD File");
  EXPECT_EQ(box.cue, "Enter image filename ");
  // Format 7 is BMP, written by the platform's writer, which this session
  // never installed.
  EXPECT_TRUE(logged("IMAGE STATUS :  Generating the Image...\n                /tmp/view.xwd.bmp\n"));
  EXPECT_TRUE(logged("IMAGE STATUS :  Operation failed\n"));
  // Writing failed, so no file may exist under the name with `.bmp` added.
  EXPECT_FALSE(std::filesystem::exists("/tmp/view.xwd.bmp"));
}

TEST_F(ButtonCallbacksTest, SharedAccessorsStartEmptyAndTheRotateRecordIsActiveOnlyWithADialog) {
  // Before any setter runs, each accessor gives its empty value.
  EXPECT_FALSE(BUI_ask_export_inventor_3d());
  EXPECT_EQ(BUI_ask_work_layer_combobox_id(), nullptr);
  BUI_set_work_layer_controls_sens(false); // without a combo box only the edit control changes
  EXPECT_EQ(BUI_DISPROT__ask_active_rotate_data(), nullptr);
  int dialog = 0;
  // Registering a rotate dialog makes the active rotate data the shared record; registering null
  // makes it null again.
  BUI_DISPROT__set_rotateDlgID(&dialog);
  EXPECT_EQ(BUI_DISPROT__ask_rotateDlgID(), &dialog);
  EXPECT_EQ(BUI_DISPROT__ask_active_rotate_data(), BUI_DISPROT__ask_rotate_data());
  BUI_DISPROT__set_rotateDlgID(nullptr);
  EXPECT_EQ(BUI_DISPROT__ask_active_rotate_data(), nullptr);
}

} // namespace
