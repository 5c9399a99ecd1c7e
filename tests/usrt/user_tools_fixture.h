// User-tool files as a test writes them, and the tools and boxes a user
// gets from them.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "kvui/usrt/usrt_internal.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include <kvui/mt_boxes.h>
#include <kvui/usrt.h>

class UserToolsTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    HL_set_quit_ends_session(false);
    MT__set_ui_up(true);
  }

  std::string write(const std::string &name, const std::string &text) { return dir.write(name, text).string(); }

  // Boxes are answered as a user would.
  static void answer_boxes(int answers) {
    for (int i = 0; i < answers; ++i)
      HL_queue_answer("OK");
  }

  static std::size_t boxes_shown() { return HL_ask_shown_boxes().size(); }

  // The boxes shown since `first` (a count of boxes_shown()).
  static std::vector<HL_box_state_s> boxes_since(std::size_t first) {
    std::vector<HL_box_state_s> boxes = HL_ask_shown_boxes();
    boxes.erase(boxes.begin(), boxes.begin() + static_cast<std::ptrdiff_t>(std::min(first, boxes.size())));
    return boxes;
  }

  // The message of a syntax box (its lines after the empty one, joined).
  static std::string syntax_message(const HL_box_state_s &box) {
    std::string message;
    for (std::size_t i = 3; i < box.lines.size(); ++i)
      message += (i > 3 ? "\n" : "") + box.lines[i];
    return message;
  }

  temp_dir dir;
};
