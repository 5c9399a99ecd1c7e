// Gestures in the graphics window written into a macro and played back:
// each gesture's CURSOR_EVENT line with its positions, the motion a gesture
// callback saw written before the next gesture when the context asks, and
// a played file selecting again what the user selected.
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "git_context_fixture.h"
#include "headless/headless.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "rendersvc/dss_windows.h"
#include "rendersvc/dss_xcb.h"
#include "temp_dir.h"
#include <kvui/evt.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/mt_boxes.h>

namespace {

// Gesture codes macro_record_hear heard, in order; SetUp clears it, so after a replay it holds
// only what playback reported.
std::vector<int> g_reported;

int macro_record_hear(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
  g_reported.push_back(pick->selection->g);
  return 0;
}

// On line 10; where nothing lies.
constexpr double ON_10[3] = {200, 105, 0};
// Empty space, used as a gesture's first point so that only the second point, ON_10, lies on an
// object.
constexpr double EMPTY[3] = {700, 700, 0};

// The macro's lines after its header, comments cut off.
std::vector<std::string> body_lines(const std::string &path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  bool body = false;
  // Every line up to and including the first one starting with "*****" is header and is dropped; a
  // later line is cut at its first " !", and a line without one is kept whole because find gives
  // npos. So "CPOS 1 2 ! note" becomes "CPOS 1 2".
  for (std::string line; std::getline(in, line);) {
    if (body)
      lines.push_back(line.substr(0, line.find(" !")));
    body = body || line.starts_with("*****");
  }
  return lines;
}

// For example action 3, code 1, gesture 5 gives "CURSOR_EVENT 0 3,1,5"; the field after
// CURSOR_EVENT is the window entry, 0 here and 1 for the second window's lines.
std::string cursor_line(int action, int code, int user_gesture) {
  return "CURSOR_EVENT 0 " + std::to_string(action) + "," + std::to_string(code) + "," +
         std::to_string(user_gesture);
}

std::vector<tag_t> selected(SEL_list_s *list) {
  std::vector<tag_t> tags;
  SEL_selected_object_s *o = nullptr;
  // Stops when either list call returns false or leaves the pointer null; an empty list gives an
  // empty vector.
  for (bool more = SEL_find_head_of_list(list, &o); more && o != nullptr;
       more = SEL_find_next_in_list(list, &o))
    tags.push_back(o->eid);
  return tags;
}

class GitMacroRecordTest : public GitContextTest {
protected:
  void SetUp() override {
    GitContextTest::SetUp();
    HL_set_output([](const std::string &) {});
    MT__set_ui_up(true);
    g_reported.clear();
    SEL_enable_all_std_types(&own_.filter);
    GIT_register_gesture_cb(&own_, macro_record_hear);
    GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION | GIT_GCB_PRESEL_NOTIFY);
    DSS_DVC_set_cursor_window(WINDOW);
  }
  void gesture(int action, int user_gesture, const double *p1, const double *p2 = nullptr) {
    // The second point defaults to the first, and the button is always GIT_MB1, which is why
    // cursor_line is given GIT_MB1 throughout.
    GIT_process_user_gesture(&own_, WINDOW, 1, action, GIT_MB1, user_gesture, p1, p2 ? p2 : p1);
  }
  std::string record(const std::string &name, const std::function<void()> &user) {
    const std::string path = (dir_.path() / name).string();
    // The user's gestures run while recording; the file is then read back as it stands after
    // MACRO_abort_record.
    EXPECT_TRUE(MACRO__start_record(path.c_str(), false));
    user();
    MACRO_abort_record();
    return path;
  }
  static void play(const std::string &path) {
    ASSERT_TRUE(MACRO__start_playback(path.c_str()));
    // The queued call sets the loop's return value, which lets EVT_loop_enter return; the played
    // gestures run inside that loop.
    HL_queue_call([] { EVT_loop_set_return_value(1); }, "user");
    int response = 0;
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  }
  temp_dir dir_;
};

TEST_F(GitMacroRecordTest, AClickIsWrittenWithItsPositionAndPlaysBackTheSameSelection) {
  const std::string path = record("click.macro", [&] { gesture(GIT_A_single_pt, GIT_U_SEL_SNGL, ON_10); });
  ASSERT_EQ(selected(&own_.selected_list), std::vector<tag_t>{10});
  const std::vector<std::string> lines = body_lines(path);
  // One CURSOR_EVENT line and one CPOS line for the click's single point.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], cursor_line(GIT_A_single_pt, GIT_MB1, GIT_U_SEL_SNGL));
  EXPECT_TRUE(lines[1].starts_with("CPOS ")) << lines[1];

  // A fresh session plays it.
  GitContextTest::TearDown();
  // Tearing down and setting up again rebuilds own_ and clears g_reported, so a selection after
  // play can only come from the macro.
  SetUp();
  play(path);
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL);
  EXPECT_EQ(selected(&own_.selected_list), std::vector<tag_t>{10}) << "selected again at the recorded point";
  EXPECT_EQ(g_reported, std::vector<int>{KVUI_SELECT_SINGLE}) << log();
}

TEST_F(GitMacroRecordTest, WhatEachGestureWrites) {
  const struct {
    const char *what;
    int action;
    int user_gesture;
    bool record_motion;
    std::vector<std::string> lines; // the first words of each line
  } cases[] = {
      {"a motion without motion recording", GIT_A_motion, GIT_U_PRE_SEL_ND, false, {}},
      {"a motion with it", GIT_A_motion, GIT_U_PRE_SEL_ND, true,
       {cursor_line(GIT_A_motion, GIT_MB1, GIT_U_PRE_SEL_ND), "CPOS"}},
      {"two points", GIT_A_two_pt, GIT_U_SEL_SNGL, false,
       {cursor_line(GIT_A_two_pt, GIT_MB1, GIT_U_SEL_SNGL), "CPOS", "CPOS_WV"}},
      {"a begin drag", GIT_A_begin_drag, GIT_U_PRE_POS, false,
       {cursor_line(GIT_A_begin_drag, GIT_MB1, GIT_U_PRE_POS), "CPOS", "CPOS"}},
      {"a drag without motion recording", GIT_A_drag, GIT_U_PRE_POS, false, {}},
      {"a terminate drag", GIT_A_term_drag, GIT_U_PRE_POS, false,
       {cursor_line(GIT_A_term_drag, GIT_MB1, GIT_U_PRE_POS)}},
      {"a chain completion", GIT_A_single_pt, GIT_U_COMPLETE_CHN, false, {}},
  };
  int made = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Taken from the table per case: it decides whether a motion is written at all, and a drag
    // with it off writes nothing either.
    own_.record_csr_motion = c.record_motion;
    // made numbers the files so each case reads its own macro.
    const std::string path = record("g" + std::to_string(++made) + ".macro",
                                    [&] { gesture(c.action, c.user_gesture, EMPTY, ON_10); });
    std::vector<std::string> words;
    // CURSOR_EVENT lines are compared whole and others by their first word, as the table lists
    // them; a two-point gesture thus gives CPOS and CPOS_WV after its event line.
    for (const std::string &line : body_lines(path))
      words.push_back(line.starts_with("CURSOR_EVENT") ? line : line.substr(0, line.find(' ')));
    EXPECT_EQ(words, c.lines);
  }
}

TEST_F(GitMacroRecordTest, TheReportedMotionIsWrittenBeforeAClickOnlyWhenTheMaskAsks) {
  for (const bool asked : {false, true}) {
    SCOPED_TRACE(asked);
    // With GIT_REC_SINGLE_POINT in the recording mask the motion the callback saw is written ahead
    // of the click; with 0 it is not.
    GIT_set_recording_mask(&own_, asked ? static_cast<int>(GIT_REC_SINGLE_POINT) : 0);
    const std::string path = record(asked ? "asked.macro" : "not.macro", [&] {
      gesture(GIT_A_motion, GIT_U_PRE_SEL_ND, ON_10);
      gesture(GIT_A_single_pt, GIT_U_SEL_SNGL, ON_10);
    });
    ASSERT_FALSE(g_reported.empty());
    std::vector<std::string> expected;
    // When asked, the motion is written as GIT_A_motion_pb followed by its position; that position
    // line is taken from the file itself, so only the order is checked.
    if (asked)
      expected = {cursor_line(GIT_A_motion_pb, GIT_MB1, GIT_U_PRE_SEL_ND), body_lines(path).at(1)};
    expected.push_back(cursor_line(GIT_A_single_pt, GIT_MB1, GIT_U_SEL_SNGL));
    const std::vector<std::string> lines = body_lines(path);
    // Only a prefix is compared, since the click's own position lines follow.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(expected.size())),
              expected);
  }
  // Written once: a second call has nothing held.
  const std::string path = record("again.macro", [&] {
    gesture(GIT_A_motion, GIT_U_PRE_SEL_ND, ON_10);
    GIT_record_cached_event(&own_);
    GIT_record_cached_event(&own_);
  });
  EXPECT_EQ(body_lines(path).size(), 2u) << "one motion line and its position";
}

TEST_F(GitMacroRecordTest, ABeginDragPlaysBackWithBothOfItsPositions) {
  // EMPTY then ON_10 gives three lines: the event line and one CPOS for each point.
  const std::string path = record("drag.macro", [&] { gesture(GIT_A_begin_drag, GIT_U_PRE_POS, EMPTY, ON_10); });
  ASSERT_EQ(body_lines(path).size(), 3u);
  // Played in the same session; own_.point2 ending at ON_10 shows the second recorded point
  // reached the context.
  play(path);
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL) << "the second CPOS line belongs to the gesture";
  EXPECT_DOUBLE_EQ(own_.point2[0], ON_10[0]);
  EXPECT_DOUBLE_EQ(own_.point2[1], ON_10[1]);
}

// A second window shows the same view with a context of its own.
class GitMacroTwoWindowsTest : public GitMacroRecordTest {
protected:
  // Device number of the second graphics window, which SetUp gives work view 1, the view the first
  // window shows too.
  static constexpr int SECOND = 2;
  void SetUp() override {
    GitMacroRecordTest::SetUp();
    ASSERT_TRUE(HL_open_graphics_window(SECOND));
    DSS_DVC__set_work_view(SECOND, 1);
    GIT_init_context(&second_, nullptr);
    SEL_enable_all_std_types(&second_.filter);
    GIT_register_gesture_cb(&second_, macro_record_hear);
    GIT_set_gesture_mask(&second_, GIT_GCB_SINGLE_SELECTION | GIT_GCB_PRESEL_NOTIFY);
    // Ties second_ to the second device, so gestures there go to second_ and not to own_.
    SEL_stack_set_selection_on_device(SECOND, 1, &second_);
  }
  void TearDown() override {
    // second_ is not the fixture's own context, so its lists are freed here before the base
    // teardown.
    SEL__free_context_lists(&second_);
    GitMacroRecordTest::TearDown();
  }
  KVUI_selection_s second_{};
};

TEST_F(GitMacroTwoWindowsTest, AClickInTheSecondWindowShowingAViewPlaysBackInThatWindow) {
  // Recording happens with the cursor in the second window; after the re-setup below the base
  // SetUp puts it back on WINDOW, so playback must follow the recorded window entry.
  DSS_DVC_set_cursor_window(SECOND);
  const std::string path = record("second.macro", [&] {
    GIT_process_user_gesture(&second_, SECOND, 1, GIT_A_single_pt, GIT_MB1, GIT_U_SEL_SNGL, ON_10, ON_10);
  });
  ASSERT_EQ(selected(&second_.selected_list), std::vector<tag_t>{10});
  const std::vector<std::string> lines = body_lines(path);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines[0].starts_with("CURSOR_EVENT 1 ")) << "the second window's entry: " << lines[0];

  // A fresh session, the cursor over the first window.
  TearDown();
  SetUp();
  play(path);
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL);
  EXPECT_EQ(selected(&second_.selected_list), std::vector<tag_t>{10}) << "played in the window it was made in";
  EXPECT_TRUE(selected(&own_.selected_list).empty());
}

} // namespace
