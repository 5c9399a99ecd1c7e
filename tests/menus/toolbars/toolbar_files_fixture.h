// Toolbar files as a test writes them, loads them and compares the
// definitions they give.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include "toolbar_definitions.h"
#include <kvui/mt_boxes.h>
#include <kvui/mt_init.h>
#include <kvui/tbr.h>

class ToolbarFilesTest : public SessionTest {
protected:
  // The toolbar module is initialised after the session fixture's own setup, so every test starts
  // with both in place.
  void SetUp() override {
    SessionTest::SetUp();
    TBR_init_module();
  }

  // Writes into the test's temporary folder and returns the full path. The file lasts only as long
  // as `dir`, which is cleaned up with the fixture.
  std::string write(const std::string &name, const std::string &text) {
    dir.write(name, text);
    return (dir.path() / name).string();
  }

  // Writes the text under `name` and hands back whatever the loader returns for that path, null
  // included.
  TBR__toolbar_s *load(const std::string &name, const std::string &text) {
    return TBR__load_toolbar_from_path(write(name, text).c_str(), true, TBR__LOAD_MANUAL);
  }

  // Boxes are shown and answered as a user would.
  void show_boxes(int answers) {
    // Session quitting is turned off and the UI is marked up before the answers are queued. The
    // loop queues one "OK" per box the test expects to be shown.
    HL_set_quit_ends_session(false);
    MT__set_ui_up(true);
    for (int i = 0; i < answers; ++i)
      HL_queue_answer("OK");
  }

  static int loaded_count() { return TBR__ask_manager_list()->num_loaded; }

  // The lambda captures nothing, so it converts to a plain function pointer. The vector reaches it
  // through the data pointer, one push per formatted line.
  static std::vector<std::string> written(TBR__toolbar_s *toolbar) {
    std::vector<std::string> lines;
    TBR__format_toolbar_definition(
        toolbar, [](const char *line, void *data) { static_cast<std::vector<std::string> *>(data)->push_back(line); },
        &lines);
    return lines;
  }

  // Every line gets its own trailing newline, so an empty vector gives an empty string and two
  // lines give "a\nb\n".
  static std::string joined(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines)
      text += line + "\n";
    return text;
  }

  temp_dir dir;
};

