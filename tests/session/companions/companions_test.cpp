// The graphics window's title as parts open and change, the display name
// read from DISPLAY, and the companion libraries loaded on demand from the
// configured directory.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <unistd.h>

#include "basesvc/errors/error.h"
#include "basesvc/files/wf.h"
#include "basesvc/session/ldr.h"
#include "commonkit/app.h"
#include "commonkit/rtenv.h"
#include "kvui/base/session_state.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "machining/clsf_editor.h"
#include "modeldoc/display/part_display.h"
#include "modeldoc/model/model.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "obscura/hidden_line.h"
#include "quiln/quiln.h"
#include "session_fixture.h"
#include <kvui/app.h>
#include <kvui/kvui_reg.h>
#include <kvui/mt_boxes.h>
#include "winlayer/dialogs/mt_init_tables.h"
#include <kvui/uifw.h>

namespace {

class TitleTest : public SessionTest {};

// Each case resets the display state, then installs the root and work tags, the info for tags 1
// and 2, the out-of-date flag and the active tool-path file before recomposing the title. As the
// table expects, one application type prefixes "(Modeling) ", several types drop the prefix, out
// of date appends "   (!)", and "Read Only" alone keeps a trailing space.
TEST_F(TitleTest, TitleFollowsThePartsAndTheirState) {
  // The assembly case expects only the last 40 characters of this name, after "...", so the name
  // must be longer than 40 for the cut to show.
  const std::string long_name = "assembly_with_a_very_long_name_of_45_chars.prt"; // 46 with ".prt"
  struct {
    const char *what;
    // A tag of 0 means no part is shown; with root and work both 1, the work info at tag 2 is
    // never read.
    PART_tag_t root, work;
    PART_display_info_s root_info, work_info;
    bool out_of_date;
    // Null means no active tool-path file; a name adds "   Active CLSF: " and the name at the end
    // of the title.
    const char *clsf;
    std::string title;
  } cases[] = {
      {"no part", 0, 0, {}, {}, false, nullptr, "No Part"},
      {"no part, out of date", 0, 0, {}, {}, true, nullptr, "No Part   (!)"},
      {"one part of one type", 1, 1, {"/d/bracket.prt", false, false, {1}}, {}, false, nullptr,
       "(Modeling) bracket.prt"},
      {"several types", 1, 1, {"/d/bracket.prt", false, false, {1, 2}}, {}, false, nullptr,
       "bracket.prt"},
      {"modified", 1, 1, {"b.prt", true, false, {}}, {}, false, nullptr, "b.prt (Modified)"},
      {"modified read-only", 1, 1, {"b.prt", true, true, {}}, {}, false, nullptr,
       "b.prt (Modified, Read Only)"},
      {"read-only", 1, 1, {"b.prt", false, true, {}}, {}, false, nullptr, "b.prt (Read Only) "},
      {"work part in an assembly", 1, 2, {"/a/" + long_name, false, false, {4}},
       {"/a/pin.prt", false, false, {1}}, false, "tool.cls",
       "pin.prt in Assembly ..." + long_name.substr(long_name.size() - 40) +
           "   Active CLSF: tool.cls"},
      {"work part in a part of several types", 1, 2, {"/a/top.prt", false, false, {1, 2}},
       {"/a/pin.prt", false, false, {}}, false, nullptr, "pin.prt in Assembly top.prt"},
  };
  for (const auto &c : cases) {
    // Clears what the previous case installed, so a case cannot inherit parts or info it does not
    // set.
    PART_DISPLAY__reset_for_tests();
    PART_set_display_parts(c.root, c.work);
    // Info always goes to tags 1 and 2, which is why every case uses only those tags.
    PART_set_display_info(1, c.root_info);
    PART_set_display_info(2, c.work_info);
    DUC_set_parts_out_of_date(c.out_of_date);
    CLSF_set_active(c.clsf);
    kvUIupdateGraphicsTitle();
    EXPECT_EQ(HL_graphics_title(), c.title) << c.what;
  }
}

TEST_F(TitleTest, RenameOfAShownPartUpdatesTheTitle) {
  PART_set_display_parts(1, 1);
  PART_set_display_info(1, {"old.prt", false, false, {}});
  kvUIupdateGraphicsTitle();
  PART_set_display_info(1, {"new.prt", false, false, {}});
  // Only the tag matters to the callbacks: tag 9 is not shown, so the rename leaves the stale
  // "old.prt"; tag 1 is shown, so the title is rebuilt from the new info.
  PART_save_as_CB_data_s other{9}, shown{1};
  UITITLE_part_rename_cb(0, &other, nullptr);
  EXPECT_EQ(HL_graphics_title(), "old.prt");
  UITITLE_part_save_as_cb(0, &shown, nullptr);
  EXPECT_EQ(HL_graphics_title(), "new.prt");
}

// The parenthesised "quandor:" becomes "fem:" for type 3 and "ideal:" for type 5, only with the
// data manager active and the application not 14; the trailing "quandor:" is never touched.
TEST_F(TitleTest, UnderTheDataManagerAnalysisPartsShowTheirApplicationInTheName) {
  const std::string name = "bracket (quandor:000123-A) quandor:";
  struct {
    const char *what;
    bool data_manager;
    int application;
    int type;
    std::string shown;
  } cases[] = {
      {"analysis part", true, 40, 3, "bracket (fem:000123-A) quandor:"},
      {"design-check part", true, 40, 5, "bracket (ideal:000123-A) quandor:"},
      {"other type", true, 40, 1, name},
      {"inside the manager's own application", true, 14, 3, name},
      {"without the data manager", false, 40, 3, name},
  };
  for (const auto &c : cases) {
    RTENV_set_data_manager_active(c.data_manager);
    APP_set_current_app_id(c.application);
    PART_set_display_parts(1, 2);
    // The root has two types, so no type prefix appears and each title ends in " in Assembly
    // top.prt".
    PART_set_display_info(1, {"/a/top.prt", false, false, {1, 2}});
    PART_set_display_info(2, {"/a/" + name, false, false, {c.type}});
    kvUIupdateGraphicsTitle();
    EXPECT_EQ(HL_graphics_title(), c.shown + " in Assembly top.prt") << c.what;
  }
}

class DisplayTest : public SessionTest {
protected:
  void TearDown() override {
    // DISPLAY is set per test, so it is removed here to keep it from the tests that follow.
    unsetenv("DISPLAY");
    SessionTest::TearDown();
  }
  static std::string host() {
    char name[256] = {};
    // The buffer is zeroed and one byte is held back, so the name stays terminated even when
    // gethostname truncates it.
    gethostname(name, sizeof name - 1);
    return name;
  }
};

// Mode 0 joins the host and the display number with the colon dropped, e.g. "far.example:2.0"
// gives "far.example2.0"; "unix" or an empty host becomes the local host name, an unset DISPLAY
// counts as "LOCALPC:0", and mode 1 returns the whole value. With no colon, or nothing after it,
// the call returns 0.
TEST_F(DisplayTest, DisplayNamesAreComposedFromDisplay) {
  struct {
    const char *display; // null: unset
    int result;
    std::string composed, whole;
  } cases[] = {
      {"unix:0.0", 1, host() + "0.0", "unix:0.0"},
      {nullptr, 1, host() + "0", "LOCALPC:0"},
      {":1", 1, host() + "1", ":1"},
      {"far.example:2.0", 1, "far.example2.0", "far.example:2.0"},
      {"node::0", 1, "node0", "node::0"},
      {"nocolon", 0, "", ""},
      {"trailing:", 0, "", ""},
  };
  for (const auto &c : cases) {
    // DISPLAY is read only once per session, so the session is reset for each case to make the new
    // value seen.
    kvui::reset_session();
    if (c.display != nullptr)
      setenv("DISPLAY", c.display, 1);
    else
      unsetenv("DISPLAY");
    char out[256] = "untouched";
    // The mode is passed by pointer.
    const int zero = 0, one = 1;
    EXPECT_EQ(uixdsp(&zero, out, sizeof out), c.result) << c.display;
    if (c.result == 1) {
      EXPECT_EQ(out, c.composed) << c.display;
      EXPECT_EQ(uixdsp(&one, out, sizeof out), 1);
      EXPECT_EQ(out, c.whole) << c.display;
    }
  }
}

TEST_F(DisplayTest, DisplayIsReadOnceAndNeverOverflowsTheBuffer) {
  setenv("DISPLAY", "far.example:0", 1);
  char small[8] = "xxxxxxx";
  const int zero = 0, other = 5;
  // "far.example0" needs 13 bytes with its terminator, more than the 8 given, so the call returns
  // 0 and leaves an empty string.
  EXPECT_EQ(uixdsp(&zero, small, sizeof small), 0);
  EXPECT_STREQ(small, "");
  setenv("DISPLAY", "nocolon", 1); // read once: later changes are not seen
  char out[64] = "keep";
  // An unknown mode such as 5 still returns 1 but leaves the buffer as it was.
  EXPECT_EQ(uixdsp(&other, out, sizeof out), 1);
  EXPECT_STREQ(out, "keep");
  EXPECT_EQ(uixdsp(&zero, out, sizeof out), 1);
  EXPECT_STREQ(out, "far.example0");
}

class CompanionTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    // Points the loader at the test build's companion directory; TearDown removes the variable
    // again.
    setenv(LDR_COMPANION_DIR_VARIABLE, KVUI_TEST_COMPANION_DIR, 1);
  }
  void TearDown() override {
    unsetenv(LDR_COMPANION_DIR_VARIABLE);
    SessionTest::TearDown();
  }
};

// Creating "Hole" launches at once (edit=0); the edit-with-undo call launches "Block"; the
// launch-edit call launches the class set just before it. The last launch finds no class, so
// exactly three launches are logged.
TEST_F(CompanionTest, FrameworkIsLoadedFromTheConfiguredDirectoryAndLaunches) {
  UIFW_init();
  ASSERT_NE(UIFW_ask_uifw(), nullptr);
  EXPECT_TRUE(logged(std::string("Loading companion library ") + KVUI_TEST_COMPANION_DIR +
                     "/libshellframe.so"));
  EXPECT_EQ(UIFW_create_command("Hole", nullptr), 7);
  UIFW_edit_with_undo_command("Block", nullptr);
  UIFW_set_current_class("Pad");
  UIFW_launch_edit_command();
  UIFW_launch_command(); // the class was cleared by the launch before
  EXPECT_TRUE(logged("shellframe: launch edit=0 undo=1 class=Hole"));
  EXPECT_TRUE(logged("shellframe: launch edit=1 undo=1 class=Block"));
  EXPECT_TRUE(logged("shellframe: launch edit=1 undo=1 class=Pad"));
  EXPECT_EQ(logged_times("shellframe: launch"), 3);
}

TEST_F(CompanionTest, WizardIsLoadedAndUnloadedForEveryRun) {
  OPTWIZ_go();
  OPTWIZ_go();
  // Both runs report one run since load, which shows the library is loaded fresh and unloaded
  // after every run.
  EXPECT_EQ(logged_times("optassist: wizard ran (1 since load)"), 2);
  EXPECT_EQ(LDR__loads_for_tests(), 2);
  EXPECT_EQ(LDR__unloads_for_tests(), 2);
}

TEST_F(CompanionTest, NothingIsLoadedWithoutAnAbsoluteConfiguredDirectory) {
  // Two directories times two calls, plus the call after unsetting, give the five logged
  // complaints.
  for (const char *dir : {"", "relative/dir"}) {
    setenv(LDR_COMPANION_DIR_VARIABLE, dir, 1);
    UIFW_init();
    OPTWIZ_go();
  }
  unsetenv(LDR_COMPANION_DIR_VARIABLE);
  UIFW_init();
  EXPECT_EQ(UIFW_ask_uifw(), nullptr);
  EXPECT_EQ(UIFW_create_command("Hole", nullptr), 0);
  EXPECT_EQ(LDR__loads_for_tests(), 0);
  EXPECT_EQ(logged_times("is not set to an absolute directory"), 5);
  // A name with path parts is refused before any directory is searched.
  EXPECT_EQ(LDR_load_image("../evil"), nullptr);
  EXPECT_TRUE(logged("not a plain library name"));
}

// Runs the framework's test command as the user picks it from the menubar
// while the top-level loop runs, then leaves the loop.
void run_test_command(const std::function<void()> &answer) {
  // The queued call runs inside the event loop as the menubar choice; the caller's answers are
  // queued next, and the raised error then unwinds out of the loop, where the catch absorbs it.
  HL_queue_call([] { UIFW_test(0, nullptr, nullptr); }, "button UIFW test");
  answer();
  HL_queue_call([] { ERROR_raise(4242); }, "leave");
  try {
    UI_APP_event_loop();
  } catch (const ERROR_exception_s &) {
  }
}

// Only the OK with "Pad" launches; the cancel and the OK with an empty name launch nothing, so the
// count stays 1.
TEST_F(CompanionTest, TestCommandLaunchesTheTypedClassUnlessCancelledOrEmpty) {
  UIFW_init();
  run_test_command([] {
    HL_queue_set_item("UI Class Name", "Pad");
    HL_queue_press(HL_NAV_OK);
  });
  EXPECT_TRUE(logged("shellframe: launch edit=0 undo=1 class=Pad"));
  run_test_command([] {
    HL_queue_set_item("UI Class Name", "Hole");
    HL_queue_press(HL_NAV_CANCEL);
  });
  run_test_command([] {
    HL_queue_set_item("UI Class Name", "");
    HL_queue_press(HL_NAV_OK);
  });
  EXPECT_EQ(logged_times("shellframe: launch"), 1);
}

class LegacyEditorTest : public SessionTest {};

TEST_F(LegacyEditorTest, HiddenLineCleanUpFreesBothListsAndEndsTheComputation) {
  // With no computation running the cleanup must do nothing and not fail.
  UI_HLR_cleanup(); // nothing runs: nothing happens
  OBSCURA_start_computation();
  // A started computation holds two live lists, both of which the cleanup must free.
  ASSERT_EQ(OBSCURA_live_list_count(), 2);
  UI_HLR_cleanup();
  EXPECT_FALSE(OBSCURA_is_computation_running());
  EXPECT_EQ(OBSCURA_live_list_count(), 0);
}

// ---- The tool-path source file ----

std::string g_exit_file_spec;
// The response the exit hands back through its out parameter, set by each test before saving.
int g_exit_response = 0;
// Registered as program "clss"; records the file spec it was given and reports the preset
// response.
int clss(int, const char *file_spec, int *response) {
  g_exit_file_spec = file_spec;
  *response = g_exit_response;
  return 0;
}

class ToolPathFileTest : public LegacyEditorTest {
protected:
  void SetUp() override {
    LegacyEditorTest::SetUp();
    // With these cleared, only tests that set USER_CLS_SAVE run an exit.
    unsetenv("USER_CLS_SAVE");
    unsetenv("USER_DEFAULT");
    STUB_register_kvui(); // the legacy error routine's box, on the screen
    MT__set_ui_up(true);
    ED_reset(); // the machining library's editor is not the session's
    g_exit_file_spec.clear();
    g_exit_response = 0;
    // The directory name carries the process id, so concurrent runs do not share files.
    std::filesystem::create_directories(dir_);
    std::string error;
    // A loaded part with a view; the exit test that clears the model relies on there being one to
    // close.
    ASSERT_EQ(MODEL_load_text("part 1\nview 1 0 0 100 100 work\n", &error), 0) << error;
  }
  void TearDown() override {
    unsetenv("USER_CLS_SAVE");
    ED_reset();
    std::filesystem::remove_all(dir_);
    LegacyEditorTest::TearDown();
  }
  static std::string contents(const std::filesystem::path &path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  const std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("kvui-clsf-" + std::to_string(::getpid()));
  const std::filesystem::path file_ = dir_ / "mill.cls";
};

// "*clss" names the registered program. A response of 1 means the exit saved the file, so the old
// contents remain; 0 makes the save write the buffer; a negative response raises an "Error" box,
// answered with OK, and the buffer is still written.
TEST_F(ToolPathFileTest, ASaveRunsTheExitWithTheFileAndWritesTheBufferUnlessTheExitSavedIt) {
  QUILN_register_program("clss", clss);
  setenv("USER_CLS_SAVE", "*clss", 1);
  std::ofstream(file_) << "GOTO/0,0,0\n";

  ED_set_buffer(file_.c_str(), "GOTO/1,2,3\n");
  g_exit_response = 1; // the exit saved the file itself
  EXPECT_EQ(CLSF_save(), 1);
  EXPECT_EQ(g_exit_file_spec, file_.string());
  EXPECT_EQ(contents(file_), "GOTO/0,0,0\n");

  g_exit_response = 0;
  EXPECT_EQ(CLSF_save(), 0);
  EXPECT_EQ(contents(file_), "GOTO/1,2,3\n");

  // A negative response is reported; the buffer is still written.
  g_exit_response = -7;
  ED_set_buffer(file_.c_str(), "GOTO/4,5,6\n");
  HL_queue_answer("OK");
  EXPECT_EQ(CLSF_save(), 0);
  ASSERT_FALSE(HL_ask_shown_boxes().empty());
  EXPECT_EQ(HL_ask_shown_boxes().back().title, "Error");
  EXPECT_EQ(contents(file_), "GOTO/4,5,6\n");
  // Unregistered so later tests cannot reach this exit.
  QUILN_register_program("clss", nullptr);
}

TEST_F(ToolPathFileTest, WithoutAnExitTheBufferIsWrittenAndAFailedWriteIsAnswered) {
  ED_set_buffer(file_.c_str(), "GOTO/1,2,3\n");
  EXPECT_EQ(CLSF_save(), 0);
  EXPECT_EQ(contents(file_), "GOTO/1,2,3\n");

  EXPECT_STREQ(ED_ask_last_failure(), "");

  // The caller can show why a save failed.
  const std::filesystem::path nowhere = dir_ / "missing" / "mill.cls";
  ED_set_buffer(nowhere.c_str(), "GOTO/1,2,3\n");
  EXPECT_NE(CLSF_save(), 0);
  EXPECT_FALSE(std::filesystem::exists(nowhere));
  // The failure text names the path and the system error, and the file is not created.
  EXPECT_EQ(std::string(ED_ask_last_failure()), nowhere.string() + " could not be saved: No such file or directory");

  // A name as long as the file system takes is saved.
  const std::filesystem::path longest = dir_ / std::string(NAME_MAX, 'm');
  ED_set_buffer(longest.c_str(), "GOTO/4,5,6\n");
  EXPECT_EQ(CLSF_save(), 0) << ED_ask_last_failure();
  EXPECT_EQ(contents(longest), "GOTO/4,5,6\n");
  EXPECT_STREQ(ED_ask_last_failure(), "");
}

TEST_F(ToolPathFileTest, AnExitThatClosesTheLastPartEndsTheSaveWithoutWriting) {
  QUILN_register_program("clss", [](int, const char *, int *) {
    MODEL_clear();
    return 0;
  });
  setenv("USER_CLS_SAVE", "*clss", 1);
  ED_set_buffer(file_.c_str(), "GOTO/1,2,3\n");
  int result = -1;
  try {
    // An exit that closes the last part either ends the save with 0 or raises the error that
    // returns to the base application; in both cases nothing is written.
    result = CLSF_save();
  } catch (const ERROR_exception_s &) {
    result = 0; // the return to the base application restarts the command loop
  }
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(std::filesystem::exists(file_));
  QUILN_register_program("clss", nullptr);
}

TEST_F(ToolPathFileTest, TheBufferIsEmptyWhenTheEditorSaysSoAndCloseTakesItsListingDown) {
  // Emptiness follows the editor's buffer, so an empty string counts as empty as well.
  EXPECT_TRUE(CLSF_is_empty());
  ED_set_buffer(file_.c_str(), "GOTO/1,2,3\n");
  EXPECT_FALSE(CLSF_is_empty());
  ED_set_buffer(file_.c_str(), "");
  EXPECT_TRUE(CLSF_is_empty());

  const int listing = wf101("CLSF", 0, 0);
  ASSERT_TRUE(WF_list_in_window(21, listing));
  const int other = wf101("OTHER", 0, 0);
  ASSERT_TRUE(WF_list_in_window(22, other));
  PART_set_display_parts(1, 1);
  PART_set_display_info(1, {"/d/mill.prt", false, false, {}});
  // Closing takes down only the window listing the "CLSF" array, deletes that array and recomposes
  // the title; window 22 keeps its listing.
  CLSF_close();
  EXPECT_EQ(HL_graphics_title(), "mill.prt");
  EXPECT_EQ(wf140(21), 0);
  EXPECT_FALSE(WF_array_exists(listing));
  EXPECT_EQ(wf140(22), other) << "another window stays";
  CLSF_close(); // nothing listed: nothing to close
}

} // namespace
