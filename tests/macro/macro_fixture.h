// Macro files written and played the way a user's session does: the user
// interface up, boxes answered through the headless layer.
#pragma once
#include <string>
#include <vector>

#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "macro_header.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include <kvui/macro.h>
#include <kvui/mt_boxes.h>

class MacroTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    HL_set_output([](const std::string &) {});
    MT__set_ui_up(true);
  }

  static std::string header(const std::string &version = "Macro Version 7.50",
                            const std::string &lines = "Selection Parameters 0 0 0.000000 0\n"
                                                       "Display Parameters 1 2 3 4 5 6 7\n") {
    return macro_header(version, lines);
  }

  std::string write(const std::string &name, const std::string &text) {
    return dir_.write(name, text).string();
  }

  // The boxes shown since the test began.
  static std::vector<HL_box_state_s> boxes() { return HL_ask_shown_boxes(); }
  // Whether a box with the title was shown whose lines hold `text`.
  static bool box_shown(const std::string &title, const std::string &text) {
    for (const HL_box_state_s &box : HL_ask_shown_boxes()) {
      if (box.title != title)
        continue;
      for (const std::string &line : box.lines)
        if (line.find(text) != std::string::npos)
          return true;
    }
    return false;
  }

  temp_dir dir_{temp_dir::of_the_test_process};
};
