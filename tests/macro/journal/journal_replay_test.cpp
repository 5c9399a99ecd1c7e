// Journals as a user replays them: the journal language's statements and
// its errors by kind, the boxes that show what went wrong, the callbacks
// around a replay, the user's abort, and the menu and dialog comments
// written into a journal being recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/session/callback.h"
#include "basesvc/text/nat.h"
#include "commonkit/rtenv.h"
#include "journal/jam.h"
#include "tests/macro/macro_fixture.h"
#include <kvui/mb.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_jam.h>

namespace {

// Runs journals through JAM_execute and UI_JAM_run_journal. The journal functions it registers
// record what they were given in calls_.
class JournalReplayTest : public MacroTest {
protected:
  // Each function is registered with this test object as its self pointer, so its calls land in
  // this test's calls_. calls_ is cleared first.
  void SetUp() override {
    MacroTest::SetUp();
    calls_.clear();
    JAM_register_function("note", note, this);
    JAM_register_function("refuse", refuse, this);
    JAM_register_function("abort_here", abort_here, this);
    JAM_register_function("raise_code", raise_code, this);
    JAM_register_function("replay", replay, this);
  }
  // A call that replays a journal, as a menu command of a journal may.
  static bool replay(void *self, int count, const char *const *arguments, std::string *why) {
    static_cast<JournalReplayTest *>(self)->calls_.push_back(std::string("replay in ") + JAM_ask_executing_journal());
    if (count == 1 && UI_JAM_run_journal(arguments[0]))
      return true;
    *why = "the replayed journal did not run";
    return false;
  }

  // Records "note" and each argument between brackets, which shows how the quoting in the journal
  // was read.
  static bool note(void *self, int count, const char *const *arguments, std::string *) {
    std::string call = "note";
    for (int i = 0; i < count; ++i)
      call += std::string(" [") + arguments[i] + "]";
    static_cast<JournalReplayTest *>(self)->calls_.push_back(call);
    return true;
  }
  // Fails every time it is called. The expected error text puts the function's name before this
  // reason.
  static bool refuse(void *, int, const char *const *, std::string *why) {
    *why = "the part is read-only";
    return false;
  }
  // Requests the user's abort but still returns true. The test expects the journal to stop anyway,
  // before its next statement.
  static bool abort_here(void *self, int, const char *const *, std::string *) {
    static_cast<JournalReplayTest *>(self)->calls_.push_back("abort");
    ABORT_request_abort();
    return true;
  }
  // Raises the error code given as the one argument, or 1 without exactly one. std::stoi throws on
  // an argument that is not a number.
  static bool raise_code(void *, int count, const char *const *arguments, std::string *) {
    ERROR_raise(count == 1 ? std::stoi(arguments[0]) : 1);
  }

  // Runs the journal's text: its error kind, and "line: text" of each error.
  int execute(const std::string &text, std::vector<std::string> *errors) {
    // The kind is copied out before JAM_free_error_info releases the line numbers and texts it was
    // read from.
    JAM_execute_error_info_s info;
    JAM_execute(text.c_str(), 0, false, &info);
    for (int i = 0; i < info.count; ++i)
      errors->push_back(std::to_string(info.line_numbers[i]) + ": " + info.texts[i]);
    const int kind = info.kind;
    JAM_free_error_info(&info);
    return kind;
  }

  // The boxes shown once the 50 ms the error box waits have passed.
  static std::vector<HL_box_state_s> boxes_after_the_delay() {
    HL_queue_wait(50);
    HL_queue_answer("OK");
    HL_run_pending();
    return HL_ask_shown_boxes();
  }

  static std::string file_text(const std::string &path) {
    // Binary mode keeps the bytes as written, line ends included, for exact comparison.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::vector<std::string> calls_;
};

TEST_F(JournalReplayTest, StatementsRunInOrderAndErrorsComeByKindWithTheirLines) {
  struct case_s {
    const char *text;
    int kind;
    std::vector<std::string> errors;
    std::vector<std::string> calls;
  };
  const case_s cases[] = {
      {"main\nnote \"a\"\nnote\n", JAM_ERROR_NONE, {}, {"note [a]", "note"}},
      {"# recorded\n\n  main\n\tnote \"two words\" \"q\\\"uote\" \"back\\\\slash\"\r\n", JAM_ERROR_NONE, {},
       {"note [two words] [q\"uote] [back\\slash]"}},
      {"note\nmain\n", JAM_ERROR_SYNTAX, {"1: a call stands before the \"main\" line"}, {}},
      // A journal with a bad line runs none of its calls.
      {"main\nnote\nnote \"open\n3note\n", JAM_ERROR_SYNTAX,
       {"3: an argument's closing quote is missing", "4: a statement starts with a function's name or \"main\""},
       {}},
      {"main\nnote\"glued\"\nnote 'single'\nmain\n", JAM_ERROR_SYNTAX,
       {"2: arguments stand between double quotes, after a blank",
        "3: arguments stand between double quotes, after a blank", "4: a journal has one \"main\" line"},
       {}},
      {"main\nnote \"\\n\"\n", JAM_ERROR_SYNTAX, {"2: only \\\" and \\\\ may follow a backslash"}, {}},
      {"# nothing but comments\nnote\n", JAM_ERROR_SYNTAX, {"2: a call stands before the \"main\" line"}, {}},
      {"# nothing but comments\n\n", JAM_ERROR_NO_MAIN, {"0: No main found."}, {}},
      {"", JAM_ERROR_NO_MAIN, {"0: No main found."}, {}},
      // An execution error stops the journal at its line.
      {"main\nnote \"1\"\nstranger \"x\"\nnote \"2\"\n", JAM_ERROR_EXECUTION, {"3: no function stranger is known"},
       {"note [1]"}},
      {"main\nrefuse\nnote\n", JAM_ERROR_EXECUTION, {"2: refuse: the part is read-only"}, {}},
  };
  // Each case starts with an empty calls_, so only that journal's calls are compared.
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.text);
    calls_.clear();
    std::vector<std::string> errors;
    EXPECT_EQ(execute(c.text, &errors), c.kind);
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(calls_, c.calls);
  }
}

TEST_F(JournalReplayTest, LimitsOfTheLanguageAreSyntaxErrorsNeverCutLines) {
  std::string many = "main\nnote";
  // Because the comparison is <=, the loop adds JAM_MAX_ARGUMENTS + 1 arguments, one more than a
  // call takes.
  for (int i = 0; i <= JAM_MAX_ARGUMENTS; ++i)
    many += " \"a\"";
  std::vector<std::string> errors;
  EXPECT_EQ(execute(many + "\n", &errors), JAM_ERROR_SYNTAX);
  EXPECT_EQ(errors, std::vector<std::string>{"2: a call takes at most 32 arguments"});

  errors.clear();
  // "note", a blank, two quotes and JAM_MAX_LINE characters make the line longer than the limit.
  // It is reported as an error and not cut short.
  EXPECT_EQ(execute("main\nnote \"" + std::string(JAM_MAX_LINE, 'x') + "\"\n", &errors), JAM_ERROR_SYNTAX);
  EXPECT_EQ(errors, std::vector<std::string>{"2: the line is longer than 4096 characters"});

  // Errors are listed up to their limit; the rest of the text is passed over.
  std::string bad = "main\n";
  // Each "'" line is a syntax error. Of the 3 * JAM_MAX_ERRORS errors, only JAM_MAX_ERRORS are
  // listed.
  for (int i = 0; i < 3 * JAM_MAX_ERRORS; ++i)
    bad += "'\n";
  errors.clear();
  EXPECT_EQ(execute(bad, &errors), JAM_ERROR_SYNTAX);
  EXPECT_EQ(errors.size(), static_cast<std::size_t>(JAM_MAX_ERRORS));
  EXPECT_TRUE(calls_.empty());
}

TEST_F(JournalReplayTest, AJournalThatRunsCallsEveryCallbackAndLeavesTheSessionAsItWas) {
  const std::string path = write("good.jou", "main\nnote \"x\"\n");
  // Static so that the captureless lambda, passed where a plain callback is taken, can add to it.
  static std::vector<std::string> seen;
  seen.clear();
  // Each callback records its reason's name and the call data, which the expected lines show to be
  // the journal's path.
  const auto watch = [](int reason, void *call_data, void *) {
    seen.push_back(std::string(CALLBACK_ask_reason_name(reason)) + " " + static_cast<const char *>(call_data));
  };
  // A positive return from each add is taken as success.
  EXPECT_GT(UI_JAM_add_replay_start_cb(watch, nullptr), 0);
  EXPECT_GT(UI_JAM_add_replay_end_cb(watch, nullptr), 0);
  EXPECT_GT(UI_JAM_add_replay_error_cb(watch, nullptr), 0);
  // The test enters this state before the replay and expects it to be gone afterwards, together
  // with the executing journal, the batch environment and the working indicator.
  smUIenterState(MB_ask_main_menubar(), KVSTATE_IN_USER_FUNCTION);
  EXPECT_TRUE(UI_JAM_run_journal(path.c_str()));
  EXPECT_EQ(calls_, std::vector<std::string>{"note [x]"});
  EXPECT_EQ(seen, (std::vector<std::string>{"UI_JAM replay start " + path, "UI_JAM replay end " + path}));
  EXPECT_EQ(JAM_ask_executing_journal(), nullptr);
  EXPECT_EQ(RTENV_ask_env(), RTENV_INTERACTIVE);
  EXPECT_FALSE(MT_is_working_indicator_on());
  EXPECT_FALSE(smUIinState(MB_ask_main_menubar(), KVSTATE_IN_USER_FUNCTION));
  // A journal that runs leaves no error box, even after the delay.
  EXPECT_TRUE(boxes_after_the_delay().empty());
}

TEST_F(JournalReplayTest, WhatGoesWrongIsShownInItsBoxAfterTheReplay) {
  struct case_s {
    const char *name;
    const char *text; // null: no file
    const char *title;
    std::vector<std::string> lines;
  };
  // This file is never written, so reading it fails.
  const std::string missing = (dir_.path() / "missing.jou").string();
  const case_s cases[] = {
      {"missing.jou", nullptr, "Error reading journal", {"Can not read journal from file", missing}},
      {"syntax.jou", "main\nnote \"open\nnote\n'\n", "Journal syntax error",
       {"Line 2: an argument's closing quote is missing",
        "Line 4: a statement starts with a function's name or \"main\""}},
      {"nomain.jou", "# empty\n", "Journal execution error", {"No main found."}},
      {"unknown.jou", "main\nstranger\n", "Journal execution error", {"no function stranger is known"}},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.name);
    HL_reset_boxes();
    const std::string path = c.text != nullptr ? write(c.name, c.text) : missing;
    // The unreadable file's box comes at once and needs its answer queued beforehand. The other
    // boxes come only after the delay.
    if (c.text == nullptr)
      HL_queue_answer("OK");
    EXPECT_FALSE(UI_JAM_run_journal(path.c_str()));
    const std::vector<HL_box_state_s> shown = c.text == nullptr ? HL_ask_shown_boxes() : boxes_after_the_delay();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, c.title);
    EXPECT_EQ(shown[0].lines, c.lines);
  }
  // The syntax error is also written to the log, with its line number.
  EXPECT_TRUE(logged("Journal line 2: an argument's closing quote is missing"));
}

TEST_F(JournalReplayTest, AStartCallbacksApplicationErrorRefusesTheJournalOthersTravelOn) {
  const std::string path = write("refused.jou", "main\nnote\n");
  constexpr int APPLICATION_CODE = 67;
  ERROR_register_message(APPLICATION_CODE, "The application is busy");
  // Static so that the captureless start callback can read the code it should raise.
  static int raised = 0;
  UI_JAM_add_replay_start_cb([](int, void *, void *) { ERROR_raise(raised); }, nullptr);

  // An application code with a registered message refuses the journal. The message is shown in a
  // "Cannot execute program" box and no call of the journal runs.
  raised = APPLICATION_CODE;
  HL_queue_answer("OK");
  EXPECT_FALSE(UI_JAM_run_journal(path.c_str()));
  ASSERT_EQ(HL_ask_shown_boxes().size(), 1u);
  EXPECT_EQ(HL_ask_shown_boxes()[0].title, "Cannot execute program");
  EXPECT_EQ(HL_ask_shown_boxes()[0].lines, std::vector<std::string>{"The application is busy"});
  EXPECT_TRUE(calls_.empty());

  // Below the application's codes, or without a text, the error is not
  // the journal's to show.
  for (const int code : {ERROR_USER_ABORT, 1234567}) {
    raised = code;
    try {
      UI_JAM_run_journal(path.c_str());
      ADD_FAILURE() << code;
    } catch (const ERROR_exception_s &error) {
      EXPECT_EQ(error.code(), code);
    }
  }
  EXPECT_TRUE(calls_.empty());
}

TEST_F(JournalReplayTest, TheUsersAbortAndACallsErrorStopTheJournalAndTellTheErrorCallbacks) {
  static std::vector<std::string> seen;
  seen.clear();
  UI_JAM_add_replay_error_cb([](int, void *, void *) { seen.push_back("error"); }, nullptr);
  UI_JAM_add_replay_end_cb([](int, void *, void *) { seen.push_back("end"); }, nullptr);
  struct case_s {
    const char *text;
    int code;
  };
  // A requested abort and an error raised inside a call both leave UI_JAM_run_journal as an
  // exception. The "note" after them does not run, and only the error callbacks are told.
  for (const case_s &c : {case_s{"main\nabort_here\nnote\n", ERROR_USER_ABORT},
                          case_s{"main\nraise_code \"1020001\"\nnote\n", 1020001}}) {
    SCOPED_TRACE(c.text);
    seen.clear();
    calls_.clear();
    const std::string path = write("stopped.jou", c.text);
    try {
      UI_JAM_run_journal(path.c_str());
      ADD_FAILURE() << "the journal ran to its end";
    } catch (const ERROR_exception_s &error) {
      EXPECT_EQ(error.code(), c.code);
    }
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "note"), 0);
    EXPECT_EQ(seen, std::vector<std::string>{"error"});
    // The executing journal, the environment and the working indicator must be back as before the
    // replay, even after an exception.
    EXPECT_EQ(JAM_ask_executing_journal(), nullptr);
    EXPECT_EQ(RTENV_ask_env(), RTENV_INTERACTIVE);
    EXPECT_FALSE(MT_is_working_indicator_on());
    // Clears the requested abort so that the next case, and later tests, start without one.
    ABORT_clear_abort();
  }
}

TEST_F(JournalReplayTest, ARecordedJournalTakesMenuAndDialogCommentsButNoDialogCommentAfterAMenu) {
  // UI comments are expected only while a journal is being recorded.
  EXPECT_FALSE(UI_JAM_insert_ui_comments());
  const std::string path = (dir_.path() / "recorded.jou").string();
  std::string why;
  ASSERT_EQ(JAM_start_recording(path.c_str(), JAM_record_options_s{}, &why), 0) << why;
  EXPECT_TRUE(UI_JAM_insert_ui_comments());
  UI_JAM_comment_dialog("Options");
  UI_JAM_comment_menu("Tools->Macro->Playback...");
  // Comes right after a menu comment, and the expected file holds no line for it.
  UI_JAM_comment_dialog("Playback"); // opened by the menu command
  // A null name is written as "Untitled Dialog".
  UI_JAM_comment_dialog(nullptr);
  const char *argument = "with \"quotes\"";
  // The argument's quotes are written escaped as \" and read back unescaped on replay.
  JAM_record_call("note", 1, &argument);
  ASSERT_EQ(JAM_stop_recording(&why), 0) << why;
  const std::string rule = "# ----------------------------------------------\n";
  // Each comment stands between two rule lines, after "main".
  EXPECT_EQ(file_text(path), "main\n" + rule + "#   Dialog Begin Options\n" + rule + rule +
                                 "#   Menu: Tools->Macro->Playback...\n" + rule + rule +
                                 "#   Dialog Begin Untitled Dialog\n" + rule + "note \"with \\\"quotes\\\"\"\n");
  // The recorded journal replays.
  EXPECT_TRUE(UI_JAM_run_journal(path.c_str()));
  EXPECT_EQ(calls_, std::vector<std::string>{"note [with \"quotes\"]"});
}

TEST_F(JournalReplayTest, JournalsReplayedByAJournalNestOnlySoDeepAndGiveTheOuterJournalBack) {
  const std::string inner = write("inner.jou", "main\nnote\n");
  // The outer journal replays the inner one twice. Both "replay in" entries name the outer
  // journal, so the outer one is executing again after each inner replay.
  const std::string outer = write("outer.jou", "main\nreplay \"" + inner + "\"\nreplay \"" + inner + "\"\n");
  EXPECT_TRUE(UI_JAM_run_journal(outer.c_str()));
  EXPECT_EQ(calls_, (std::vector<std::string>{"replay in " + outer, "note", "replay in " + outer, "note"}));

  // The path is known before the file is written, so the journal can name itself.
  const std::string self = (dir_.path() / "self.jou").string();
  write("self.jou", "main\nreplay \"" + self + "\"\n");
  calls_.clear();
  EXPECT_FALSE(UI_JAM_run_journal(self.c_str()));
  // Each level records one "replay in" entry, so the count equals the deepest nesting allowed. The
  // failed replay still leaves no journal executing.
  EXPECT_EQ(calls_.size(), static_cast<std::size_t>(JAM_MAX_NESTING));
  EXPECT_EQ(JAM_ask_executing_journal(), nullptr);
  EXPECT_TRUE(logged("journals are nested deeper than 16 levels")) << log();
}

TEST_F(JournalReplayTest, AJournalOfTheInternationalFormatTakesItsCommentsTranslated) {
  // The expected lines are "# " followed by the registered text or its translation.
  NAT_set_translation("  Dialog Begin Options\n", "  Dialogbeginn Optionen\n");
  for (const int format : {JAM_FORMAT_PLAIN, JAM_FORMAT_INTERNATIONAL}) {
    SCOPED_TRACE(format);
    const std::string path = (dir_.path() / "international.jou").string();
    JAM_record_options_s options;
    options.file_format = format;
    std::string why;
    // Each format is written to the same path. Starting a recording is expected to succeed over
    // the file the earlier format left there.
    ASSERT_EQ(JAM_start_recording(path.c_str(), options, &why), 0);
    UI_JAM_comment_dialog("Options");
    ASSERT_EQ(JAM_stop_recording(&why), 0) << why;
    const std::string text = file_text(path);
    EXPECT_NE(text.find(format == JAM_FORMAT_PLAIN ? "#   Dialog Begin Options\n" : "#   Dialogbeginn Optionen\n"),
              std::string::npos)
        << text;
  }
}

TEST_F(JournalReplayTest, AJournalReplayedWhileOneIsRecordedIsCopiedIntoIt) {
  const std::string played = write("played.jou", "main\nnote \"copied\"\n");
  const std::string recorded = (dir_.path() / "recorded.jou").string();
  JAM_record_options_s options;
  // With ui_comments off, UI comments are not expected even while a journal is being recorded.
  options.ui_comments = false;
  std::string why;
  ASSERT_EQ(JAM_start_recording(recorded.c_str(), options, &why), 0);
  EXPECT_FALSE(UI_JAM_insert_ui_comments());
  // A second recording cannot start while one runs, and why names the journal already being
  // recorded.
  EXPECT_NE(JAM_start_recording(recorded.c_str(), options, &why), 0);
  EXPECT_EQ(why, "A journal is being recorded already: " + recorded);
  EXPECT_TRUE(UI_JAM_run_journal(played.c_str()));
  ASSERT_EQ(JAM_stop_recording(&why), 0);
  // The replayed statement appears in the recorded journal after its "main".
  EXPECT_EQ(file_text(recorded), "main\nnote \"copied\"\n");
}

} // namespace
