// What recording writes for the user's actions in a dialog: one EVENT line
// per item callback, a line per navigation button, and nothing for a
// dialog the macro does not record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/macro.h>
#include "tests/toolkit/mt_item_access_fixture.h"

namespace {

class DialogEventLinesTest : public RuntimeTest {
protected:
  int count = 0;
  int choice = 0;
  const char *mode_labels[3] = {"Fine", "Coarse", "Draft"};
  MT_options_s modes{3, mode_labels, nullptr};

  static int noted(DLG_cb_data_s *, void *, void *) { return 1; }

  // 0 Count, 1 Mode, 2 Go, and the OK and Cancel callbacks; every
  // callback but Count's.
  std::vector<MT_item_s> items() {
    std::vector<MT_item_s> built{mt_item(MT_INTEGER, "Count", &count),
                                 mt_item(MT_OPTION_MENU, "Mode", &choice),
                                 mt_item(MT_ACTION_BUTTON, "Go"), mt_item(MT_OK),
                                 mt_item(MT_CANCEL)};
    built[1].options = &modes;
    for (std::size_t i = 3; i < built.size(); ++i)
      built[i].proc1 = noted;
    for (std::size_t i = 1; i < 3; ++i)
      mtVaAddExtendedAttributes(1, &built[i], MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON, noted,
                                nullptr, 0, 0, 0);
    return built;
  }
};

TEST_F(DialogEventLinesTest, ItemCallbacksAreWrittenWithTheOptionChosen) {
  std::string id;
  run(items(), {[&](DLG_cb_data_s *h) {
        id = std::to_string(DLG_ask_dialog_id(h->index));
        HL_queue_choose_item("Mode", "Draft");
        HL_queue_click_item("Go");
        HL_queue_press(HL_NAV_OK);
      }},
      -1);
  const std::string log_text = log();
  EXPECT_NE(log_text.find("&MACRO  EVENT ACTIVATE 0 " + id + ", 1, 2, 0, 0! Draft\n"),
            std::string::npos)
      << "the option chosen names the line: " << log_text;
  EXPECT_NE(log_text.find("&MACRO  EVENT ACTIVATE 0 " + id + ", 2, -1, 0, 0! Go\n"),
            std::string::npos)
      << log_text;
}

TEST_F(DialogEventLinesTest, NavigationButtonsAreWritten) {
  run(items(), {}, HL_NAV_OK);
  EXPECT_TRUE(logged(" OK 0 0 ! OK Callback\n")) << log();
  run(items(), {}, HL_NAV_CANCEL);
  EXPECT_TRUE(logged(" CANCEL 0 0 ! Cancel Callback\n")) << log();
}

} // namespace
