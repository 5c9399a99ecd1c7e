// A dialog of every value kind, recorded and played through macro files:
// the items a value test needs and the file it plays.
#pragma once
#include <string>
#include <vector>

#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_support.h>
#include "kvui/macro/control/macro_control_internal.h"
#include "macro_header.h"
#include "temp_dir.h"
#include "tests/toolkit/mt_item_access_fixture.h"

class MacroValuesTest : public RuntimeTest {
protected:
  double length = 1.0;
  int count = 2;
  int flag = 0;
  int material = 0;
  char name[133] = "block";
  const char *material_labels[3] = {"Steel", "Wood", "Glass"};
  MT_options_s materials{3, material_labels, nullptr};

  // 0 Length, 1 Count, 2 Flag, 3 Material, 4 Name
  std::vector<MT_item_s> value_items() {
    std::vector<MT_item_s> built{
        mt_item(MT_REAL, "Length", &length), mt_item(MT_INTEGER, "Count", &count),
        mt_item(MT_TOGGLE_BUTTON, "Flag", &flag), mt_item(MT_OPTION_MENU, "Material", &material),
        mt_item(MT_STRING, "Name", name)};
    built[3].options = &materials;
    return built;
  }

  void play_lines(const std::string &lines, const std::string &version = "Macro Version 7.50") {
    const auto macro = values_dir_.write("values.macro", macro_header(version) + lines);
    ASSERT_TRUE(MACRO__start_playback(macro.c_str())) << lines;
  }

  // The lines the recording wrote (the system log's macro echo), without
  // the echo's prefix.
  std::vector<std::string> macro_lines() const {
    std::vector<std::string> lines;
    const std::string text = log();
    std::size_t at = 0;
    while ((at = text.find("&MACRO ", at)) != std::string::npos) {
      const std::size_t end = text.find('\n', at);
      lines.push_back(text.substr(at + 7, end - at - 7));
      at = end;
    }
    return lines;
  }

  // The log written since `mark` (a length of log()).
  std::string log_since(std::size_t mark) const { return log().substr(std::min(mark, log().size())); }

  temp_dir values_dir_;
};
