// The interaction engine's trace lines as a developer reads them: in a
// checking run under their debug token on the error log and the terminal,
// otherwise only while a trace budget lasts and only on the error log; the
// two dumps of a context's interaction state; the diagnostic click.
#include <string>
#include <vector>

#include "../gestures/git_context_fixture.h"
#include "basesvc/errors/debug.h"
#include "kvui/base/test_hooks.h"
#include "modeldoc/display/view_table.h"

namespace {

// Whether `parts` stand in `text` in this order; names the first missing.
testing::AssertionResult in_order(const std::string &text, const std::vector<std::string> &parts) {
  // Search start for the next part; it moves past each match, so a part listed twice must appear
  // twice. For "abab", {"ab", "ab"} succeeds, while {"ab", "ab", "ab"} fails on the third part.
  std::size_t at = 0;
  for (const std::string &part : parts) {
    const std::size_t found = text.find(part, at);
    if (found == std::string::npos)
      return testing::AssertionFailure() << "missing in order: " << part;
    // Skipping the whole match keeps a part from being found inside the text already matched by
    // the part before it.
    at = found + part.size();
  }
  return testing::AssertionSuccess();
}

// Every test in this file can turn on debug tokens, raise the checking level or spend the trace
// budget, so TearDown puts the tokens and the level back before the base fixture's own teardown.
class GitTraceTest : public GitContextTest {
protected:
  // The current window has no interaction context: a dump of none is three
  // lines.
  static void no_current_context() { DSS_DVC_set_current_device(2); }
  void TearDown() override {
    DEBUG_set_enabled("GIT_main", false);
    DEBUG_set_enabled("GIT_CSR", false);
    ERROR_set_checking_level(0);
    GitContextTest::TearDown();
  }
  // What a call writes on the terminal.
  template <class Fn> static std::string terminal(Fn fn) {
    // GetCapturedStdout ends the capture, so fn's terminal output is returned and not shown; one
    // capture is active at a time.
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
  }
};

// With no current context, one GIT_debug writes three lines: a header, "sel = NULL." and the end
// line. In the first row the budget of 2 pays for the first two lines and is left at 0, so the end
// line is dropped. In the last row the budget of 5 pays for three lines and is left at 2, and no
// token means nothing reaches the terminal.
TEST_F(GitTraceTest, LinesGoToTheLogAndTerminalUnderTheirTokenElseWhileTheBudgetLasts) {
  const struct {
    int level;
    bool token;
    int budget;
    std::vector<bool> logged; // header, "sel = NULL.", end line of one dump
    bool on_terminal;
    int budget_after;
  } rows[] = {
      {0, false, 2, {true, true, false}, false, 0},   // the third line finds no budget
      {0, true, 2, {true, true, false}, false, 0},    // tokens count only when checking
      {0, false, 0, {false, false, false}, false, 0}, // no budget, no line
      {1, true, 2, {true, true, true}, true, 2},      // the token's lines spend nothing
      {1, false, 5, {true, true, true}, false, 2},    // a checking run without the token
  };
  // Set once before the loop, so every GIT_debug(nullptr, ...) in the rows dumps the same
  // three-line "none" state.
  no_current_context();
  for (const auto &r : rows) {
    SCOPED_TRACE("level " + std::to_string(r.level) + (r.token ? " token" : "") + " budget " +
                 std::to_string(r.budget));
    ERROR_set_checking_level(r.level);
    DEBUG_set_enabled("GIT_main", r.token);
    // Each row sets its own budget so that it does not inherit what the row before left over.
    GIT__set_trace_budget_for_tests(r.budget);
    // The log accumulates across rows, so each expectation compares a count taken after the call
    // with this count taken before it.
    const int before = logged_times("GIT_debug: no window");
    const int ends_before = logged_times("=========== END");
    const int nulls_before = logged_times("sel = NULL.");
    const std::string shown = terminal([] { GIT_debug(nullptr, "no window"); });
    EXPECT_EQ(logged_times("GIT_debug: no window") - before, r.logged[0] ? 1 : 0);
    EXPECT_EQ(logged_times("sel = NULL.") - nulls_before, r.logged[1] ? 1 : 0);
    EXPECT_EQ(logged_times("=========== END") - ends_before, r.logged[2] ? 1 : 0);
    EXPECT_EQ(shown.find("GIT_debug: no window") != std::string::npos, r.on_terminal) << shown;
    EXPECT_EQ(GIT__ask_trace_budget_for_tests(), r.budget_after);
  }
}

// Each dump of no context is three lines, so 500 calls spend exactly 1500 lines. The next call
// finds nothing left and logs nothing.
TEST_F(GitTraceTest, TheBudgetIs1500LinesAndASessionResetTakesItAway) {
  no_current_context();
  // The fixture starts with no budget; only GIT_start_trace_budget grants one.
  EXPECT_FALSE(GIT_trace_budget_left());
  GIT_start_trace_budget();
  EXPECT_TRUE(GIT_trace_budget_left());
  for (int i = 0; i < 500; ++i) // three lines each
    GIT_debug(nullptr, "spend");
  EXPECT_FALSE(GIT_trace_budget_left());
  EXPECT_EQ(logged_times("=========== END"), 500);
  GIT_debug(nullptr, "spent");
  EXPECT_FALSE(logged("GIT_debug: spent"));

  GIT_start_trace_budget();
  // A session reset empties the budget, even one that was just started.
  kvui::reset_session();
  EXPECT_FALSE(GIT_trace_budget_left());
}

// With a budget of 1, two cursor-tip lines are both logged and the budget is still 1 afterwards:
// these lines need a budget above zero but do not lower it. At 0 the third call logs nothing, so
// the count stays at 2.
TEST_F(GitTraceTest, CursorLinesLookAtTheBudgetWithoutSpendingIt) {
  GIT__set_trace_budget_for_tests(1);
  GIT_CSR_refresh_cursor_tip();
  GIT_CSR_refresh_cursor_tip();
  EXPECT_EQ(logged_times("GIT_CSR_refresh_cursor_tip()"), 2);
  EXPECT_EQ(GIT__ask_trace_budget_for_tests(), 1);
  GIT__set_trace_budget_for_tests(0);
  GIT_CSR_refresh_cursor_tip();
  EXPECT_EQ(logged_times("GIT_CSR_refresh_cursor_tip()"), 2);
  // A checking run with the GIT_CSR token sends the line to the terminal and to the log, and it
  // needs no budget.
  ERROR_set_checking_level(1);
  DEBUG_set_enabled("GIT_CSR", true);
  const std::string shown = terminal([] { GIT_CSR_refresh_cursor_tip(); });
  EXPECT_NE(shown.find("GIT_CSR_refresh_cursor_tip()"), std::string::npos);
  EXPECT_EQ(logged_times("GIT_CSR_refresh_cursor_tip()"), 3);
}

// A programmatic gesture's event line is a trace line like the others: a
// client selecting thousands of objects by call writes nothing to the log
// unless someone is tracing.
TEST_F(GitTraceTest, AProgrammaticGesturesEventLineIsWrittenOnlyUnderTheConvention) {
  SEL_enable_all_std_types(&own_.filter);
  GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION);
  SEL_selected_object_s record = object(10);
  const struct {
    int level;
    bool token;
    int budget;
    int lines;
  } rows[] = {{0, false, 0, 0}, {0, false, 100, 1}, {1, true, 0, 1}, {1, false, 0, 0}};
  for (const auto &r : rows) {
    SCOPED_TRACE("level " + std::to_string(r.level) + (r.token ? " token" : "") + " budget " +
                 std::to_string(r.budget));
    ERROR_set_checking_level(r.level);
    DEBUG_set_enabled("GIT_main", r.token);
    GIT__set_trace_budget_for_tests(r.budget);
    const int before = logged_times("!GIT: ");
    // terminal() is used here only to keep any output of the selection off the test's own stdout.
    terminal([&] { GIT_select_single(&own_, 0, &record); });
    EXPECT_EQ(logged_times("!GIT: "), before + r.lines);
  }
}

// The token and the checking level are both set, so the dumps below reach the terminal where they
// are inspected.
TEST_F(GitTraceTest, TheContextDumpPrintsTheStateLineByLine) {
  ERROR_set_checking_level(1);
  DEBUG_set_enabled("GIT_main", true);
  own_.debug_name = "a client whose name runs past twenty";
  own_.action = GIT_A_drag;
  own_.point2[0] = 7;
  own_.object_selection = 1;
  own_.options_mask |= SEL_OPT_HILITED_OK;
  own_.view = 3;
  own_.objView = 4;
  own_.g = KVUI_DBCLICK;
  own_.dbclick_tag = 77;
  own_.presel = object(12, 5, 0);
  add(&own_.selected_list, 10);
  const struct {
    std::uint32_t recording_mask;
    const char *line;
  } masks[] = {{0, "Macro-record mask: 0    "},
               {0x12, "Macro-record mask:  BD   ALL_DP"},
               {0x1f, "Macro-record mask: SP BD ED DC ALL_DP"}};
  for (const auto &m : masks) {
    own_.recording_mask = m.recording_mask;
    const std::string shown = terminal([&] { GIT_debug(&own_, "table"); });
    EXPECT_NE(shown.find(std::string(m.line) + "\n"), std::string::npos) << shown;
  }
  const std::string shown = terminal([&] { GIT_debug(&own_, "whole"); });
  // point2 is printed with six decimals per coordinate. The selected object added by add(..., 10)
  // shows type 3 subtype 0, while presel shows the 5/0 given to object(12, 5, 0).
  EXPECT_TRUE(in_order(shown, {"[4] ========== GIT_debug: whole",
                               "(a client whose name ) (TRANS); Scope: SEL_SCOPE_",
                               "== OUTSIDE sel cb ==", "sel types: [ ", "filterProc = ",
                               "sel->point2=(7.000000,0.000000,0.000000)",
                               "obj_sel=DISP_OBJS_ONLY;  SEL_EXISTING=yes", "view = 3;  objView = 4",
                               "RUB info (level 0):", "GMODS::: Pos / Sel / Drag::: ", "sel->g=",
                               "presel.eid = 12; presel.type = 5, subtype = 0", "Double-Click tag = 77",
                               "1st obj in selList: eid=10; type=3; subtype=0",
                               "SNAP: snap_data_ptr == NULL.", "git__dm_drag = FALSE.",
                               "TCB cb count = 0; TCB state = OFF", "=========== END"}))
      << shown;
  EXPECT_EQ(shown.find("a client whose name runs"), std::string::npos) << "cut at 20 characters";
}

// No checking level or token is set here, yet the dump still reaches the terminal and the log.
TEST_F(GitTraceTest, TheSelectionDumpListsThePreselectedAndSelectedObjectsWhateverTheTokens) {
  no_current_context();
  // With no current context, the dump is a single bracketed line.
  EXPECT_NE(terminal([] { GIT_debug_sel("no context"); }).find("GIT_DEBUG_SEL ( ( ( ( ( ( ctx == NULL ) ) ) ) ) ) ) )"),
            std::string::npos);
  DSS_DVC_set_current_device(WINDOW);
  own_.debug_name = "dumped";
  own_.g = KVUI_SELECT_SINGLE;
  own_.type = GIT_GCB_SINGLE_SELECTION;
  own_.presel = object(12, 5, 0);
  own_.presel.int_flag |= SEL_OBJ_DRAG_ONLY;
  const struct {
    tag_t tag;
    std::uint32_t fp_word;
    const char *mark;
  } objects[] = {{10, 0x1000, "[VC]"}, {11, 0x2000, "[PCD]"}, {12, 0, "[Far]"}};
  for (const auto &o : objects) {
    SEL_selected_object_s record = object(o.tag);
    record.fp_word |= o.fp_word;
    SEL_add_to_list(&own_.selected_list, &record);
  }
  const std::string shown = terminal([] { GIT_debug_sel("heading"); });
  EXPECT_TRUE(in_order(shown, {"]GIT_DEBUG_SEL [heading]", "[dumped]", ":::::::GESTURE::: ",
                               ":::::::Gesture mask::: [ ", "ctx->presel.eid = 12; [5/0] ", "DRAG_ONLY",
                               "Count of objects in sel list: 3", "...1: tag=10 [3/0]: ", "[VC]",
                               "...2: tag=11 [3/0]: ", "[PCD]", "...3: tag=12 [3/0]: ", "[Far]",
                               "=============================================="}))
      << shown;
  EXPECT_TRUE(logged("GIT_DEBUG_SEL [heading]")) << "also on the error log";
  // A cleared presel is reported as NULL_TAG instead of an eid and type line.
  own_.presel = SEL_selected_object_s{};
  EXPECT_NE(terminal([] { GIT_debug_sel("again"); }).find("ctx->presel.eid == NULL_TAG"), std::string::npos);
  // The 100000-character message must appear whole between brackets, so no fixed-length cut may
  // apply to it.
  const std::string long_message(100000, 'm');
  EXPECT_NE(terminal([&] { GIT_debug_sel(long_message.c_str()); }).find("[" + long_message + "]"),
            std::string::npos)
      << "a long message is printed whole";
}

} // namespace

namespace {

// Gesture codes of the picks that reach the callback; the test clears the list before it uses it.
std::vector<int> g_trace_heard;
int trace_hear(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
  g_trace_heard.push_back(pick->selection->g);
  return 0;
}

// The click carries all three modifiers. In a checking run it prints the selection dump with its
// own heading, and the registered gesture callback never receives it; no debug token is involved.
TEST_F(GitTraceTest, ACtrlAltShiftClickDumpsTheContextInACheckingRunAndPicksNothing) {
  SEL_enable_all_std_types(&own_.filter);
  GIT_register_gesture_cb(&own_, trace_hear);
  GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION);
  DSS_DVC_set_cursor_window(WINDOW);
  const int keys = HL_CTRL | HL_ALT | HL_SHIFT;
  g_trace_heard.clear();
  ERROR_set_checking_level(1);
  std::string shown = terminal([&] {
    HL_queue_mouse_click_graphics(WINDOW, 200, 105, HL_MB1, keys);
    in_loop(EVT_EVENT_TOP_LEVEL, &own_, [] {});
  });
  EXPECT_TRUE(in_order(shown, {"GIT_DEBUG_SEL [============== CTRL-ALT-SHIFT-MB1-DOWN ================]",
                               "[test client]", "Count of objects in sel list: 0"}))
      << shown;
  EXPECT_TRUE(g_trace_heard.empty()) << "the click was swallowed";

  // At level 0 the same click prints no dump. This half does not check whether the callback then
  // receives the click.
  ERROR_set_checking_level(0);
  shown = terminal([&] {
    HL_queue_mouse_click_graphics(WINDOW, 200, 105, HL_MB1, keys);
    in_loop(EVT_EVENT_TOP_LEVEL, &own_, [] {});
  });
  EXPECT_EQ(shown.find("GIT_DEBUG_SEL"), std::string::npos) << shown;
}

} // namespace
