// A session in which the interface is up, with what the headless layer
// prints kept for the test.
#pragma once
#include <string>
#include <vector>

#include <kvui/macro.h>
#include <kvui/mt.h>
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "session_fixture.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "macro_files.h"

class BoxesTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    HL_set_output([this](const std::string &line) { printed_.push_back(line); });
    MT__set_ui_up(true);
  }

  // The newest box the user was shown.
  HL_box_state_s last_box() const {
    const std::vector<HL_box_state_s> shown = HL_ask_shown_boxes();
    return shown.empty() ? HL_box_state_s{} : shown.back();
  }

  static std::vector<std::string> labels(const HL_box_state_s &box) {
    std::vector<std::string> result;
    for (const HL_box_button_s &button : box.buttons)
      result.push_back(button.label);
    return result;
  }

  std::vector<std::string> printed_;
  macro_files macros_;
};
