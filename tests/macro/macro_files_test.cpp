// Macro files as a user plays and records them: headers, line kinds,
// system logs, the recorded file and its echo in the system log.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "basesvc/errors/error.h"
#include "basesvc/session/sys.h"
#include "hostile_files.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/macro/loop/macro_loop_internal.h"
#include "macro_fixture.h"
#include "modelview/fit.h"
#include "sitedefaults/cd.h"
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>

namespace {

// Returns the whole file as one string. A file that does not open gives an empty string.
std::string read_file(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

using MacroFiles = MacroTest;

// Header lines count toward line numbers. Blank lines and lines that hold only a comment are
// skipped. Text after an unquoted "!" is cut off and returned as the comment, with the trailing
// space kept on the line.
TEST_F(MacroFiles, LinesAreFedOneByOneWithCommentsCutAndBlankLinesSkipped) {
  const std::string path =
      write("a.macro", header() + "MENU, 0, ONE ! Menubar One\n\n   ! a remark\n"
                                  "   TBR \"x!y\" 3 ! the box \"quoted\"\n");
  ASSERT_TRUE(MACRO__start_playback(path.c_str()));
  EXPECT_TRUE(MACRO_isPlayback());
  std::string line, comment;
  const int first = MACRO__peek_line(&line, &comment);
  EXPECT_EQ(first, 10) << "the line number counts the header";
  EXPECT_EQ(line, "MENU, 0, ONE ");
  EXPECT_EQ(comment, "Menubar One");
  EXPECT_EQ(MACRO__peek_line(&line, nullptr), first) << "peeking takes nothing";
  ASSERT_TRUE(MACRO__read_line(&line));
  EXPECT_EQ(MACRO__ask_current_line_number(), 10);
  EXPECT_EQ(MACRO__peek_line(&line, &comment), 13);
  EXPECT_EQ(line, "TBR \"x!y\" 3 ") << "a \"!\" inside quotes is no comment";
  EXPECT_EQ(comment, "the box \"quoted\"");
  ASSERT_TRUE(MACRO__read_line(&line));
  // Peeking past the last line returns 0 and ends playback normally. That closes the file, logs
  // the end banner and the version lines, and sets the status message.
  EXPECT_EQ(MACRO__peek_line(&line, nullptr), 0);
  EXPECT_FALSE(MACRO_isPlayback());
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL);
  EXPECT_EQ(MACRO__ask_file_count(), 0);
  EXPECT_TRUE(logged("&MACRO PLAYBACK END"));
  EXPECT_TRUE(logged("&MACRO KEY_PLAYBACK ! Macro Playback"));
  EXPECT_TRUE(logged("&MACRO Macro Version 7.50 ! (recorded w/ 7.50)"));
  EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "Macro playback terminated");
}

// A file with only blank lines and remarks starts successfully and ends at once, with a normal
// end.
TEST_F(MacroFiles, FileWithoutInstructionsStartsAndEndsAtOnce) {
  const std::string path = write("empty.macro", header() + "\n! nothing\n");
  EXPECT_TRUE(MACRO__start_playback(path.c_str()));
  EXPECT_FALSE(MACRO_isPlayback());
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL);
  EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "Macro playback terminated");
}

// Each case gives a header, whether playback starts, and one line of the box that refuses it. The
// second argument to header() replaces its parameter lines, so `style_only` gives a version with
// no parameter lines. 4.30 accepts that; 4.20 calls it incomplete. 7.50 needs four Selection and
// seven Display parameters.
TEST_F(MacroFiles, HeaderIsCheckedBeforeAnythingPlays) {
  const std::string style_only = "";
  const struct {
    std::string header;
    bool starts;
    const char *shown; // a line of the refusal box
  } cases[] = {
      {header(), true, nullptr},
      {header("Macro Version 4.30", style_only), true, nullptr},
      {header("Macro Version 4.20", style_only), false, "contains incomplete header information."},
      {header("Macro Version 0.90"), false, "The macro you have chosen is obsolete"},
      {header("Macro Version 1.10"), true, nullptr},
      {header("Macro Version 1.00", "Selection Parameters 1 2 3.0\nDisplay Parameters 1 2 3 4 5 6 7\n"), true,
       nullptr},
      {header("Macro Version 1.10", "Selection Parameters 1 2 3.0 4\nDisplay Parameters 1 2 3 4 5 6 7\nEVENT 7, 1\n"),
       false, "The macro failed to translate to the current version."},
      {header("No Version"), false, "contains incomplete header information."},
      {header("Macro Version seven"), false, "contains incomplete header information."},
      {header("Macro Version nan"), false, "contains incomplete header information."},
      {header("Macro Version 7.50", "Selection Parameters 1 x\nDisplay Parameters 1 2 3 4 5 6 7\n"),
       false, "The macro header contains incorrect Selection parameters."},
      {header("Macro Version 7.50", "Selection Parameters 1 2 3.0\nDisplay Parameters 1 2 3 4 5 6 7\n"),
       false, "The macro header contains incorrect Selection parameters."},
      {header("Macro Version 7.50", "Selection Parameters 1 2 3.0 4\nDisplay Parameters 1 2\n"),
       false, "The macro header contains incorrect Display parameters."},
      {"Macro Version 7.50\nPart Name Display Style:\n******\nMENU, 0, A\n", false,
       "The macro header contains incorrect Name Display parameters."},
      {"Macro Version 7.50\nSelection Parameters 0 0 0 0\n", false,
       "contains incomplete header information."},
  };
  // Every case rewrites the same file. A refused case queues the OK that closes its box. A case
  // that starts shows no box and is aborted. Either way no macro file stays open afterwards.
  for (const auto &c : cases) {
    const std::string path = write("h.macro", c.header + "MENU, 0, A\n");
    if (!c.starts)
      HL_queue_answer("OK");
    const std::size_t shown = boxes().size();
    EXPECT_EQ(MACRO__start_playback(path.c_str()), c.starts) << c.header;
    EXPECT_EQ(MACRO__ask_file_count(), c.starts ? 1 : 0) << c.header;
    if (c.starts) {
      EXPECT_EQ(boxes().size(), shown) << c.header;
      MACRO_abort_playback();
    } else {
      ASSERT_EQ(boxes().size(), shown + 1) << c.header;
      EXPECT_EQ(boxes().back().title, "Macro Playback") << c.header;
      EXPECT_TRUE(box_shown("Macro Playback", c.shown)) << c.header;
    }
    EXPECT_EQ(MACRO__ask_file_count(), 0);
  }
}

// An optional number after the version sets the playback level, and the level returns to the
// default of 5 when playback ends. The cases show 10 and 0 taken as given, and 6 leaving the
// default 5.
TEST_F(MacroFiles, VersionLineMaySetThePlaybackLevel) {
  const struct {
    const char *version;
    int level;
  } cases[] = {{"Macro Version 7.50 10", 10}, {"Macro Version 7.50 0", 0},
               {"Macro Version 7.50 6", 5}, {"Macro Version 7.50", 5}};
  for (const auto &c : cases) {
    const std::string path = write("l.macro", header(c.version) + "MENU, 0, A\n");
    ASSERT_TRUE(MACRO__start_playback(path.c_str())) << c.version;
    EXPECT_EQ(MACRO__ask_playback_level(), c.level) << c.version;
    MACRO_abort_playback();
    EXPECT_EQ(MACRO__ask_playback_level(), 5) << "restored at the end: " << c.version;
  }
}

// A bare name is looked up in the folder named by the KV_defaultDir4 default, and the full path
// becomes the played file's name. A name missing from that folder is refused in a box that names
// it.
TEST_F(MacroFiles, ANameFoundInTheMacroDirectoryIsPlayedFromThere) {
  write("kept.macro", header() + "MENU, 0, A\n");
  CD_set_default("KV_defaultDir4", dir_.path().c_str());
  ASSERT_TRUE(MACRO__start_playback("kept.macro"));
  EXPECT_EQ(std::string(MACRO_get_filename()), (dir_.path() / "kept.macro").string());
  MACRO_abort_playback();
  HL_queue_answer("OK");
  EXPECT_FALSE(MACRO__start_playback("missing.macro"));
  EXPECT_TRUE(box_shown("Macro Playback", "The macro file specified cannot be opened."));
  EXPECT_TRUE(box_shown("Macro Playback", "missing.macro"));
}

TEST_F(MacroFiles, SystemLogGivesOnlyItsMacroLines) {
  std::string log;
  for (const char *line :
       {"Macro Version 7.50", "Selection Parameters 0 0 0.000000 0",
        "Display Parameters 1 2 3 4 5 6 7", "*****************"})
    log += std::string("&MACRO ") + line + "\n";
  log += "Some other log line\n"
         "!!!&MACRO MENU, 0, SUSPENDED\n"
         "12:00:01 session &MACRO MENU, 0, PLAYED ! Menubar\n"
         "another line mentioning nothing\n";
  const std::string path = write("session.syslog", log);
  ASSERT_TRUE(MACRO__start_playback(path.c_str()));
  EXPECT_TRUE(MACRO__is_syslog_playback());
  std::string line;
  EXPECT_EQ(MACRO__peek_line(&line, nullptr), 7) << "every log line is counted";
  EXPECT_EQ(line, "MENU, 0, PLAYED ");
  ASSERT_TRUE(MACRO__read_line(&line));
  EXPECT_EQ(MACRO__peek_line(&line, nullptr), 0);
  EXPECT_FALSE(MACRO_isPlayback());
}

// A 2.80 system log is refused. An 8.00 log asks whether to continue: "&No" refuses and "&Yes"
// starts. A 9.00 macro file starts with no box at all.
TEST_F(MacroFiles, SystemLogVersionsAndTheSessionsOwnLog) {
  const auto log_with = [&](const char *version) {
    return write("v.syslog", std::string("&MACRO ") + version +
                                 "\n&MACRO Part Name Display Style: FILE_NAME\n&MACRO ******\n"
                                 "&MACRO MENU, 0, A\n");
  };
  HL_queue_answer("OK");
  EXPECT_FALSE(MACRO__start_playback(log_with("Macro Version 2.80").c_str()));
  EXPECT_TRUE(box_shown("Macro Playback", "System log files created prior to V11 will not playback."));
  HL_queue_answer("&No");
  EXPECT_FALSE(MACRO__start_playback(log_with("Macro Version 8.00").c_str()));
  EXPECT_TRUE(box_shown("Macro Playback", "Do you want to continue?"));
  HL_queue_answer("&Yes");
  EXPECT_TRUE(MACRO__start_playback(log_with("Macro Version 8.00").c_str()));
  MACRO_abort_playback();
  // A macro file newer than the recorder's version plays without a question.
  const std::size_t shown = boxes().size();
  EXPECT_TRUE(MACRO__start_playback(write("n.macro", header("Macro Version 9.00") + "MENU, 0, A\n").c_str()));
  EXPECT_EQ(boxes().size(), shown);
  MACRO_abort_playback();

  // The session's own log, when it is named as a system log (a log the
  // environment names otherwise cannot be chosen as one).
  const std::string own = ERROR_ask_system_log();
  // The check runs only when the session's own log ends in .syslog. A copy with the same file
  // name, placed in another folder, is still refused.
  if (std::filesystem::path(own).extension() != ".syslog")
    return;
  std::filesystem::copy_file(own, dir_.path() / std::filesystem::path(own).filename());
  HL_queue_answer("OK");
  EXPECT_FALSE(MACRO__start_playback((dir_.path() / std::filesystem::path(own).filename()).c_str()));
  EXPECT_TRUE(box_shown("Macro File Error", "You are not allowed to playback the current system log"));
}

// The second line, its prefix plus MACRO_MAX_LINE characters, is longer than a line may be. The
// first line reads normally; peeking at the long one ends playback out of sync and closes the
// file.
TEST_F(MacroFiles, TooLongALineEndsThePlaybackOutOfSync) {
  const std::string path = write("long.macro", header() + "MENU, 0, A\nMENU, 0, " +
                                                    std::string(MACRO_MAX_LINE, 'x') + "\n");
  ASSERT_TRUE(MACRO__start_playback(path.c_str()));
  std::string line;
  ASSERT_TRUE(MACRO__read_line(&line));
  HL_queue_answer("OK");
  EXPECT_EQ(MACRO__peek_line(&line, nullptr), 0);
  EXPECT_FALSE(MACRO_isPlayback());
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_SYNC_ERROR);
  EXPECT_TRUE(box_shown("Macro Out Of Sync", "The macro file cannot be read further."));
  EXPECT_EQ(MACRO__ask_file_count(), 0);
}

// The header's display line carries the part display's fit, as a fraction.
TEST_F(MacroFiles, TheRecordedHeaderCarriesTheViewFit) {
  // Fit percentages of 0 and 150 are refused and leave the fit at 100. The accepted 80 is written
  // into the recorded header as 0.800000.
  EXPECT_FALSE(base_Display_SetFitPercent(0.0));
  EXPECT_FALSE(base_Display_SetFitPercent(150.0));
  EXPECT_DOUBLE_EQ(base_Display_GetFitPercent(), 100.0) << "refused values leave it";
  ASSERT_TRUE(base_Display_SetFitPercent(80.0));
  const std::string path = (dir_.path() / "fit.macro").string();
  ASSERT_TRUE(MACRO__start_record(path.c_str(), false));
  MACRO_abort_record();
  EXPECT_NE(read_file(path).find("\nDisplay Parameters 0.800000 "), std::string::npos) << read_file(path);
}

// Each case records one line under a suspension type, or under none when `type` is -1. The type
// decides whether the line reaches the file, the log, both, or neither, and whether it is written
// there as a remark. A line that stops recording is logged but not written to the file. Of text
// holding a newline, only the first line is kept.
TEST_F(MacroFiles, RecordedLinesGoWhereTheirSuspensionSays) {
  const std::string path = (dir_.path() / "rec.macro").string();
  ASSERT_TRUE(MACRO__start_record(path.c_str(), false));
  EXPECT_TRUE(MACRO_isRecord());
  const struct {
    int type; // -1: not suspended
    const char *line;
    const char *in_file; // null: not written
    const char *in_log;  // null: not logged
  } cases[] = {
      {-1, "MENU, 0, PLAIN", "MENU, 0, PLAIN", "&MACRO MENU, 0, PLAIN"},
      {MACRO_SUSPEND_RECORD, "MENU, 0, NESTED", nullptr, "!!!&MACRO MENU, 0, NESTED"},
      {MACRO_SUSPEND_FILE_ONLY, "TIMER STOP", "TIMER STOP", nullptr},
      {MACRO_SUSPEND_ALL, "MENU, 0, NOTHING", nullptr, nullptr},
      {MACRO_SUSPEND_REMARK, "PENDING -2, 0", "!PENDING -2, 0", "!!!&MACRO PENDING -2, 0"},
      {MACRO_SUSPEND_USER_ENTRY_END, "USER_ENTRY_END", "USER_ENTRY_END", "&MACRO USER_ENTRY_END"},
      {MACRO_SUSPEND_LOG_ONLY, "PLAYBACK END X", nullptr, "&MACRO PLAYBACK END X"},
      {MACRO_SUSPEND_OUTSIDE, "MENU, 0, OUTSIDE", "MENU, 0, OUTSIDE", "!!!&MACRO MENU, 0, OUTSIDE"},
      {-1, "MENU, 0, KV_MACRO_RECORD ! Stop", nullptr, "&MACRO MENU, 0, KV_MACRO_RECORD"},
      {-1, "MENU, 0, CUT\nsecond", "MENU, 0, CUT", "&MACRO MENU, 0, CUT"},
  };
  for (const auto &c : cases) {
    // Each line has its own suspend and resume pair, so the suspension never covers the next case.
    if (c.type >= 0)
      MACRO_suspend_record_by_type(c.type);
    MACRO__record_line(c.line);
    if (c.type >= 0)
      MACRO_resume_record();
  }
  MACRO_abort_record();
  EXPECT_FALSE(MACRO_isRecord());
  const std::string file = read_file(path);
  // The recorded header starts with the file's own path, followed by the version line.
  EXPECT_NE(file.find("Macro File: " + path + "\nMacro Version 7.50\n"), std::string::npos) << file;
  EXPECT_NE(file.find("*****************\n"), std::string::npos);
  EXPECT_EQ(file.find("second"), std::string::npos);
  for (const auto &c : cases) {
    if (c.in_file != nullptr)
      EXPECT_NE(file.find(std::string("\n") + c.in_file + "\n"), std::string::npos) << c.line;
    else
      EXPECT_EQ(file.find(c.line), std::string::npos) << c.line;
    if (c.in_log != nullptr) {
      EXPECT_TRUE(logged(c.in_log)) << c.line;
    }
  }
  EXPECT_FALSE(logged("TIMER STOP"));
  EXPECT_FALSE(logged("NOTHING"));
  // Equal counts mean every logged occurrence of the NESTED line sits inside its "!!!" remark
  // form.
  EXPECT_EQ(logged_times("&MACRO MENU, 0, NESTED"), logged_times("!!!&MACRO MENU, 0, NESTED"))
      << "only as a comment";

  // The recorded file plays back.
  ASSERT_TRUE(MACRO__start_playback(path.c_str()));
  std::string line;
  EXPECT_NE(MACRO__peek_line(&line, nullptr), 0);
  EXPECT_EQ(line, "MENU, 0, PLAIN");
  MACRO_abort_playback();
}

// Without overwrite, an existing file is refused and left unchanged. With overwrite on, it is
// replaced by the new recording.
TEST_F(MacroFiles, AnExistingFileIsReplacedOnlyWhenOverwriteIsOn) {
  const std::string path = write("old.macro", "old\n");
  HL_queue_answer("OK");
  EXPECT_FALSE(MACRO__start_record(path.c_str(), false));
  EXPECT_TRUE(box_shown("Macro Playback", "The macro file " + path + " already exists."));
  EXPECT_EQ(read_file(path), "old\n");
  MACRO_set_file_overwrite(true);
  ASSERT_TRUE(MACRO__start_record(path.c_str(), false));
  MACRO__record_line("MENU, 0, NEW");
  MACRO_abort_record();
  EXPECT_NE(read_file(path).find("MENU, 0, NEW"), std::string::npos);
}

// A recording goes to any name the file system takes; one that may not
// be saved there says why in its box, and what stood there stays.
TEST_F(MacroFiles, ARecordingTakesAnyNameAndSaysWhyItCannotOpenOne) {
  // The current folder moves into the temporary folder, so the relative name of NAME_MAX
  // characters is created there.
  std::filesystem::current_path(dir_.path());
  const std::string longest(NAME_MAX, 'r');
  ASSERT_TRUE(MACRO__start_record(longest.c_str(), false));
  MACRO__record_line("MENU, 0, LONG");
  MACRO_abort_record();
  EXPECT_NE(read_file(longest).find("MENU, 0, LONG"), std::string::npos);

  // When the helper cannot make a name that may not be saved, the rest of the test is skipped.
  // Otherwise the box's third line ends in the file system's own error text, and the file the
  // helper keeps holds what it held before.
  hostile::unsaveable_s unsaveable;
  if (!hostile::make_unsaveable_name(dir_.path(), "rec.macro", &unsaveable))
    GTEST_SKIP() << "the superuser needs the users nobody and daemon for a name it may not save";
  MACRO_set_file_overwrite(true);
  HL_queue_answer("OK");
  EXPECT_FALSE(MACRO__start_record(unsaveable.name.c_str(), false));
  const std::vector<HL_box_state_s> shown = boxes();
  ASSERT_FALSE(shown.empty());
  const HL_box_state_s &box = shown.back();
  EXPECT_EQ(box.title, "Macro Playback");
  EXPECT_EQ(box.lines, (std::vector<std::string>{"A problem occurred while attempting to open the",
                                                 "requested macro file.",
                                                 unsaveable.name.string() + " could not be saved: Permission denied"}));
  EXPECT_EQ(read_file(unsaveable.kept), "kept\n");
}

// Records `presses` menu presses into `path` on a disk that holds
// `disk_bytes` a file, then prints the boxes shown and whether the
// recording stopped by itself, and ends the process.
[[noreturn]] void record_on_a_small_disk(const std::string &path, int presses, rlim_t disk_bytes) {
  // SIGXFSZ is ignored so that writing past the file-size limit fails with "File too large" rather
  // than ending the process. The limit then stands for the small disk.
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit disk{disk_bytes, disk_bytes};
  setrlimit(RLIMIT_FSIZE, &disk);
  HL_queue_answer("OK");
  // Exit code 2 tells the parent that recording never started. The loop stops early once the
  // recording has stopped by itself.
  if (!MACRO__start_record(path.c_str(), false))
    std::_Exit(2);
  for (int i = 0; i < presses && MACRO_isRecord(); ++i)
    MACRO_record_menu_event("KV_GATEWAY_MAIN_MENUBAR", "KV_FILE_OPEN", "Pre actions", 0);
  const bool stopped = !MACRO_isRecord();
  MACRO_abort_record();
  // The boxes are printed to stderr, where EXPECT_EXIT matches them against the case's pattern.
  // _Exit ends the child without running destructors or exit handlers.
  for (const HL_box_state_s &box : HL_ask_shown_boxes()) {
    std::string shown = box.title + ":";
    for (std::size_t i = 0; i < box.lines.size(); ++i)
      shown += (i == 0 ? " " : " | ") + box.lines[i];
    std::fprintf(stderr, "%s\n", shown.c_str());
  }
  if (stopped)
    std::fprintf(stderr, "stopped by itself\n");
  std::_Exit(0);
}

// A recording into a folder whose disk fills: the user reads why in the
// file system's words, and the older macro of that name stays whole. The
// disk is a file-size limit, which a new process records under: one that
// runs the case again from its start, in the same folder (a fork copies
// no thread but its caller, and the system log's writer thread may run).
TEST_F(MacroFiles, ARecordingTheDiskCannotHoldSaysWhyAndKeepsTheOlderMacro) {
  // The threadsafe style runs the child as a new process that re-runs the test from its start.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr rlim_t DISK_BYTES = 1024;
  const struct {
    const char *what;
    int presses; // each writes one MENU line of about 60 characters
    const char *box; // what the child prints of the boxes shown (a pattern)
  } cases[] = {
      // The lines are gathered and written in blocks: a recording smaller
      // than a block meets the full disk when it is stopped, a larger one
      // stops at the first block the disk refuses.
      {"full after a few lines", 40,
       "Macro Record Error: [^\n]*old\\.macro could not be saved: File too large\n"},
      {"full on the way", 5000,
       "Macro Record Error: [^\n]*old\\.macro\" cannot be written: File too large \\| Macro recording will "
       "stop\\.\nstopped by itself\n"},
  };
  // The older macro must stay byte for byte the same through each case, and must stay the only
  // entry in the folder.
  const std::string path = write("old.macro", header() + "MENU, 0, OLD\n");
  const std::string older = read_file(path);
  MACRO_set_file_overwrite(true);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(record_on_a_small_disk(path, c.presses, DISK_BYTES), ::testing::ExitedWithCode(0), c.box);
    EXPECT_EQ(read_file(path), older);
    // No temporary file is left beside the macro.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "nothing half-written is left beside it";
  }
}

// Records a line into `path` as the user nobody, whose folder then
// becomes read-only, stops the recording and prints the boxes shown. The
// user may not write the system log the tests share: its lines go to
// `log`, which it may write.
[[noreturn]] void record_into_a_folder_that_becomes_read_only(const std::string &path, const std::string &log,
                                                              uid_t uid, gid_t gid) {
  // The log is redirected before privileges are dropped. The supplementary groups are cleared and
  // the group ids set before the user id, since a process that has given up root can no longer
  // change its groups.
  setenv("KVUI_SYSLOG", log.c_str(), 1);
  if (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 || setresuid(uid, uid, uid) != 0)
    std::_Exit(2);
  HL_queue_answer("OK");
  if (!MACRO__start_record(path.c_str(), false))
    std::_Exit(3);
  MACRO__record_line("MENU, 0, KEPT");
  // The folder turns read-only after a line is recorded and before recording stops. The new file
  // can then neither replace the older one nor be removed.
  if (chmod(std::filesystem::path(path).parent_path().c_str(), 0555) != 0)
    std::_Exit(4);
  MACRO_abort_record();
  for (const HL_box_state_s &box : HL_ask_shown_boxes())
    for (const std::string &line : box.lines)
      std::fprintf(stderr, "%s: %s\n", box.title.c_str(), line.c_str());
  std::_Exit(0);
}

// A recording whose folder became read-only can neither take its name
// nor be removed: the box that says so names the hidden file that holds
// the only copy of it, and the older macro stays.
TEST_F(MacroFiles, ARecordingThatCannotTakeItsNameSaysWhichFileHoldsIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  uid_t nobody = 0;
  gid_t nobody_group = 0;
  // The child needs root to switch to nobody; otherwise the test is skipped.
  if (geteuid() != 0 || !hostile::user_ids("nobody", &nobody, &nobody_group))
    GTEST_SKIP() << "needs the superuser and the user nobody (who may not write a read-only folder)";
  namespace fs = std::filesystem;
  const fs::path folder = dir_.path() / "records";
  // Opening the temporary folder to all lets nobody reach the records folder inside it.
  fs::permissions(dir_.path(), fs::perms::all);
  fs::create_directory(folder);
  const std::string path = write("records/rec.macro", header() + "MENU, 0, OLD\n");
  // The folder and the older macro belong to nobody, so the child may write there until the chmod.
  ASSERT_EQ(chown(folder.c_str(), nobody, nobody_group), 0);
  ASSERT_EQ(chown(path.c_str(), nobody, nobody_group), 0);
  const std::string older = read_file(path);
  MACRO_set_file_overwrite(true);
  const std::string log = (dir_.path() / "nobody.syslog").string();
  EXPECT_EXIT(record_into_a_folder_that_becomes_read_only(path, log, nobody, nobody_group),
              ::testing::ExitedWithCode(0),
              "Macro Record Error: [^\n]*rec\\.macro could not be saved: renaming the new file over it: Permission "
              "denied; what was written is left in [^\n]*/records/\\.kvui-[a-z2-7]{12}\n");
  EXPECT_EQ(read_file(path), older);
  // Besides the older macro, exactly one entry is left: the hidden file that holds the recorded
  // line.
  std::vector<fs::path> hidden;
  for (const fs::directory_entry &entry : fs::directory_iterator(folder))
    if (entry.path() != path)
      hidden.push_back(entry.path());
  ASSERT_EQ(hidden.size(), 1U);
  EXPECT_NE(read_file(hidden[0].string()).find("\nMENU, 0, KEPT\n"), std::string::npos);
}

// SYS_quit ends the session with code 0 while recording runs, so the recording must be saved along
// that path.
[[noreturn]] void record_until_the_session_ends(const std::string &path) {
  if (!MACRO__start_record(path.c_str(), false))
    std::_Exit(2);
  MACRO_record_menu_event("KV_GATEWAY_MAIN_MENUBAR", "KV_FILE_OPEN", nullptr, 0);
  SYS_quit(0);
}

// The session ends while it records, in a new process that runs the case
// again from its start, in the same folder.
TEST_F(MacroFiles, ASessionThatEndsWhileRecordingKeepsTheRecording) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = (dir_.path() / "ending.macro").string();
  // The empty pattern accepts any output; only the exit code and the saved file matter.
  EXPECT_EXIT(record_until_the_session_ends(path), ::testing::ExitedWithCode(0), "");
  EXPECT_NE(read_file(path).find("\nMENU, 0, KV_FILE_OPEN KV_GATEWAY_MAIN_MENUBAR"), std::string::npos);
}

// Records `presses` menu presses into `path`, then sends itself `signal`.
[[noreturn]] void record_until_a_signal(const std::string &path, int presses, int signal) {
  // After the presses the child sends itself the signal. _Exit(3) runs only if the signal did not
  // end it.
  if (!MACRO__start_record(path.c_str(), false))
    std::_Exit(2);
  for (int i = 0; i < presses; ++i)
    MACRO_record_menu_event("KV_GATEWAY_MAIN_MENUBAR", "KV_FILE_OPEN", nullptr, 0);
  kill(getpid(), signal);
  std::_Exit(3);
}

// Counts non-overlapping occurrences, searching on from just past each match.
int times_in(const std::string &text, const std::string &part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

// A session ended by a signal while it records (a logout, a closed
// terminal, Ctrl-C) keeps the recording as stopping it would, and leaves
// nothing beside it; a session killed outright leaves the older macro
// whole. Each ends in a new process that runs the case again from its
// start, in the same folder.
TEST_F(MacroFiles, ASignalThatEndsTheSessionKeepsTheRecording) {
  // 3000 lines is enough that blocks of them reach the file during recording, and every line must
  // still be in the file after the signal.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr int PRESSES = 3000;
  const std::string pressed = "MENU, 0, KV_FILE_OPEN KV_GATEWAY_MAIN_MENUBAR ! KV_FILE_OPEN \n";
  const std::string older = header() + "MENU, 0, OLD\n";
  const std::string path = write("rec.macro", older);
  MACRO_set_file_overwrite(true);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sigabbrev_np(signal));
    struct sigaction now {};
    // The signal's current action is read. A signal this process ignores ends nothing, so that
    // case is skipped.
    sigaction(signal, nullptr, &now);
    if ((now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == SIG_IGN)
      continue; // ignored by this process (nohup): it ends nothing
    // The older macro is written again because the previous case replaced it.
    write("rec.macro", older);
    EXPECT_EXIT(record_until_a_signal(path, PRESSES, signal), ::testing::KilledBySignal(signal), "");
    const std::string kept = read_file(path);
    // The old content is gone. The header is present, exactly PRESSES lines were kept, and the
    // file ends with a whole line.
    EXPECT_EQ(kept.find("MENU, 0, OLD"), std::string::npos);
    EXPECT_NE(kept.find("Macro File: " + path + "\n"), std::string::npos) << "with its header";
    EXPECT_EQ(times_in(kept, pressed), PRESSES) << kept.substr(kept.size() - std::min<std::size_t>(kept.size(), 300));
    EXPECT_TRUE(kept.ends_with("\n" + pressed)) << "up to its last whole line";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "nothing is left beside it";
  }
  write("rec.macro", older);
  // SIGKILL cannot be caught, so the recording is never saved and the older macro stays unchanged.
  EXPECT_EXIT(record_until_a_signal(path, PRESSES, SIGKILL), ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(read_file(path), older);
}

// A recording and a playback at once keep their files apart: what is
// recorded while a macro plays lands in the recording, and starting the
// recording leaves the played file alone.
TEST_F(MacroFiles, RecordingDuringPlaybackKeepsBothFiles) {
  // Playback and recording run at once. Each line read from the played file is recorded again, and
  // recording goes on after playback ends; the played file is never written to.
  const std::string played = write("p.macro", header() + "MENU, 0, A\nMENU, 0, B\n");
  const std::string recorded = (dir_.path() / "r.macro").string();
  ASSERT_TRUE(MACRO__start_playback(played.c_str()));
  ASSERT_TRUE(MACRO__start_record(recorded.c_str(), false));
  std::string line;
  ASSERT_TRUE(MACRO__read_line(&line));
  MACRO__record_line(line.c_str());
  ASSERT_TRUE(MACRO__read_line(&line));
  MACRO__record_line(line.c_str());
  EXPECT_EQ(MACRO__peek_line(&line, nullptr), 0);
  EXPECT_FALSE(MACRO_isPlayback());
  MACRO__record_line("MENU, 0, AFTER");
  MACRO_abort_record();
  const std::string file = read_file(recorded);
  EXPECT_NE(file.find("MENU, 0, A\nMENU, 0, B\nMENU, 0, AFTER\n"), std::string::npos) << file;
  EXPECT_EQ(read_file(played).find("AFTER"), std::string::npos);
}

TEST_F(MacroFiles, LineUtilities) {
  const char *rest = nullptr;
  // Leading spaces are allowed. `rest` points past the keyword and its following ", " separator. A
  // line that is only the keyword gives null, and a shorter word does not match.
  EXPECT_TRUE(MACRO__is_keyword_line("  MENU, 0, A", "MENU", &rest));
  EXPECT_STREQ(rest, "0, A");
  EXPECT_TRUE(MACRO__is_keyword_line("RESET", "RESET", &rest));
  EXPECT_EQ(rest, nullptr);
  EXPECT_FALSE(MACRO__is_keyword_line("MEN", "MENU", &rest));

  const struct {
    const char *line;
    bool ok;
    const char *text;
  } quoted[] = {{"NAME \"a \"b\" c\" ! x", true, "a \"b\" c"},
                {"NAME plain", true, ""},
                {"NAME \"open", false, ""},
                {"NAME \"\"", true, ""}};
  // The buffer holds 8 bytes, so at most 7 characters are kept. "a \"b\" c" is exactly 7. A line
  // with no quote, or with an unclosed one, leaves the buffer empty; only the unclosed quote
  // fails.
  for (const auto &c : quoted) {
    char buffer[8] = "junk";
    EXPECT_EQ(MACRO__extract_quoted_string(c.line, buffer, sizeof buffer), c.ok) << c.line;
    EXPECT_STREQ(buffer, std::string(c.text).substr(0, 7).c_str()) << c.line;
  }
  std::string value;
  // The value after the "=" is trimmed of spaces on both sides. A line with no "=" fails.
  EXPECT_TRUE(MACRO__value_after_equals("insert =   some text  ", &value));
  EXPECT_EQ(value, "some text");
  EXPECT_FALSE(MACRO__value_after_equals("no equals", &value));

  // The "!" inside quotes is not a comment. The returned comment drops the leading spaces and
  // dashes, and the line keeps the space before the "!". A comment of dashes alone gives an empty
  // string.
  std::string line = "ASK_ITEM \"a!b\" 3 !  -- 7 comment";
  EXPECT_EQ(MACRO__cut_comment(&line), "7 comment");
  EXPECT_EQ(line, "ASK_ITEM \"a!b\" 3 ");
  line = "PAUSE ! ---";
  EXPECT_EQ(MACRO__cut_comment(&line), "");
  EXPECT_EQ(line, "PAUSE ");
  EXPECT_TRUE(MACRO__line_contains("DIALOG_BEGIN \"x\" MESSAGE", "MESSAGE"));
  // Text inside quotes does not count as part of the line when searching for a word.
  EXPECT_FALSE(MACRO__line_contains("DIALOG_BEGIN \"MESSAGE\" 3", "MESSAGE"));
}

// The log holds a played macro's banner followed by that macro's own header. Playing the
// KEY_PLAYBACK row makes the nested header the one in force: a second file is open, the level is
// 10 from its version line, and the next line is INNER at 10. Aborting closes both files and puts
// the level back to 5.
TEST_F(MacroFiles, NestedHeaderOfASystemLogBecomesTheHeaderInForce) {
  std::string log;
  for (const char *line : {"Macro Version 7.50", "Part Name Display Style: FILE_NAME", "******",
                           "KEY_PLAYBACK ! Macro Playback", "*****************",
                           "Macro File: inner.macro", "Macro Version 7.50 10",
                           "Part Name Display Style: PART_NUMBER", "*****************",
                           "MENU, 0, INNER"})
    log += std::string("&MACRO ") + line + "\n";
  ASSERT_TRUE(MACRO__start_playback(write("nested.syslog", log).c_str()));
  const MACRO_keyword_row_s *row = MACRO__find_keyword_row("KEY_PLAYBACK ! Macro Playback");
  ASSERT_NE(row, nullptr);
  // A zero-initialised dispatch record is passed to the row's play function.
  MACRO_event_dispatch_s record{};
  const int banners = logged_times("&MACRO KEY_PLAYBACK ! Macro Playback\n");
  row->play(&record);
  EXPECT_EQ(logged_times("&MACRO KEY_PLAYBACK ! Macro Playback\n"), banners + 1)
      << "the nested macro's banner: " << this->log();
  EXPECT_EQ(MACRO__ask_file_count(), 2);
  EXPECT_EQ(MACRO__ask_playback_level(), 10);
  std::string line;
  EXPECT_EQ(MACRO__peek_line(&line, nullptr), 10);
  EXPECT_EQ(line, "MENU, 0, INNER");
  MACRO_abort_playback();
  EXPECT_EQ(MACRO__ask_file_count(), 0);
  EXPECT_EQ(MACRO__ask_playback_level(), 5);
}

} // namespace
