// The listing window as commands, the system services and the user reach
// it: text added, copied to output devices, written to files, saved with
// "Save As" and searched with "Find String".
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <kvui/listui.h>
#include <kvui/macro.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include "basesvc/errors/error.h"
#include "basesvc/files/fm.h"
#include "basesvc/files/uistubs.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "headless/headless_files.h"
#include "hostile_files.h"
#include "kvui/base/test_hooks.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "kvui/toolkit/listing/listing_internal.h"
#include "macro_files.h"
#include "main_menubar_toggles.h"
#include "session_fixture.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own scratch directory, named from the process id and the test's name, and
// points the print spool variable at a "spool" folder inside it. Saved files and printer output
// from different tests or runs therefore never meet.
class ListingTest : public SessionTest {
protected:
  // The session comes up first. Output is then silenced, quitting no longer ends the session, and
  // the UI is marked as up, so boxes are shown through the headless layer.
  void SetUp() override {
    SessionTest::SetUp();
    HL_set_output([](const std::string &) {});
    HL_set_quit_ends_session(false);
    MT__set_ui_up(true);
    // remove_all runs before create_directories, so a directory left by an earlier run with the
    // same pid and test name starts out empty.
    dir_ = fs::temp_directory_path() /
           ("kvui-listing-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The overwrite flag 1 replaces any spool setting inherited from the environment. The printer
    // test looks for its print file under dir_/spool.
    setenv(FM_PRINT_SPOOL_VARIABLE, (dir_ / "spool").c_str(), 1);
  }
  void TearDown() override {
    // The variable is unset before the directory goes, so nothing later in the process is pointed
    // at a removed spool.
    unsetenv(FM_PRINT_SPOOL_VARIABLE);
    fs::remove_all(dir_);
    SessionTest::TearDown();
  }
  // Reads the whole file as one string. If the file cannot be opened, the copy yields an empty
  // string rather than throwing.
  static std::string read(const fs::path &path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  static std::vector<std::string> lines() { return HL_ask_listing().lines; }
  std::string path(const char *name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// A 300-character write through the services' write procedure becomes lines of at most 132
// characters: 132 + 132 + 36 = 300. The empty write still adds an empty line, and "\n" in the
// format ends "count=3" without adding another line, giving five lines.
TEST_F(ListingTest, SystemServicesTextProcedureAddsLinesOf132Characters) {
  listUIinit();
  UISTUBS_list_device_procs_s procs{};
  ASSERT_TRUE(UISTUBS_ask_list_device_procs(&procs));
  procs.write("", 0);
  const std::string long_text(300, 'x');
  procs.write(long_text.c_str(), 300);
  listUIprintf("%s=%d\n", "count", 3);

  EXPECT_EQ(lines(), (std::vector<std::string>{"", std::string(132, 'x'), std::string(132, 'x'),
                                               std::string(36, 'x'), "count=3"}));

  // With list procedures registered, listUIclear returns 0. After they are unregistered with
  // nullptr, it returns UISTUBS_NO_LIST_DEVICE.
  LISTUI_manage(true);
  EXPECT_EQ(listUIclear(), 0);
  EXPECT_FALSE(LISTUI_is_managed()) << "the services' clear closes the window";
  EXPECT_EQ(lines().size(), 5u) << "and keeps its text";
  UISTUBS_set_list_device_procs(nullptr);
  EXPECT_EQ(listUIclear(), UISTUBS_NO_LIST_DEVICE);
}

TEST_F(ListingTest, FormattedTextWaitsForItsLineEndAndIsCutAt4999Characters) {
  // Formatted text collects until a line feed. "a1" and "b" make "a1b" at the "\n". "c" waits
  // until listUIaddLine appends "d", making "cd".
  listUIfprintf(nullptr, "a%d", 1);
  listUIfprintf(nullptr, "b\nc");
  listUIaddLine("d");
  // The 6000-character line is cut to 4999 characters, and the cut drops its "\n". The line only
  // ends with the next added line.
  const std::string huge(6000, 'h');
  listUIfprintf(nullptr, "%s\n", huge.c_str());
  listUIaddLine(""); // the cut took the line end
  ASSERT_EQ(lines().size(), 3u);
  EXPECT_EQ(lines()[0], "a1b");
  EXPECT_EQ(lines()[1], "cd");
  EXPECT_EQ(lines()[2].size(), 4999u);
}

// The file gets lines longer than 256 characters in pieces: 600 = 256 + 256 + 88. The window keeps
// the whole 600-character line. The trailing empty line in both comes from the last text ending in
// a line feed.
TEST_F(ListingTest, FileDeviceWritesLinesInPiecesAndReplacesTheFileOnClose) {
  const std::string file = path("out.txt");
  std::ofstream(file) << "old contents\n";
  ASSERT_TRUE(LISTUI_open_output_device(LISTUI_DEVICE_FILE_AND_WINDOW, file.c_str(), 0));
  const std::string long_line(600, 'L');
  LISTUI_write_to_output_device(("first\n" + long_line).c_str());
  LISTUI_write_to_output_device("ends\n");
  // The file's old contents stay until the device is closed, so a failed run leaves the previous
  // file in place.
  EXPECT_EQ(read(file), "old contents\n") << "nothing replaces the file before it is closed";
  LISTUI_close_output_device();

  EXPECT_EQ(read(file), "first\n" + std::string(256, 'L') + "\n" + std::string(256, 'L') + "\n" +
                            std::string(88, 'L') + "\nends\n\n");
  EXPECT_EQ(lines(), (std::vector<std::string>{"first", long_line, "ends", ""}));
}

// The printer device writes exactly one file into the spool folder set up by the fixture. It adds
// a line feed to the text and puts nothing into the listing window.
TEST_F(ListingTest, PrinterDeviceWritesAPrintFileInTheSpool) {
  ASSERT_TRUE(LISTUI_open_output_device(LISTUI_DEVICE_PRINTER, nullptr, 0));
  LISTUI_write_to_output_device("to paper");
  LISTUI_close_output_device();
  std::vector<fs::path> printed;
  for (const auto &entry : fs::directory_iterator(dir_ / "spool"))
    printed.push_back(entry.path());
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(read(printed[0]), "to paper\n");
  EXPECT_TRUE(lines().empty());
}

TEST_F(ListingTest, DeviceMisusesAreNotedAndRefused) {
  // Checking level 1 makes each refusal write its reason to the log, which logged() searches.
  ERROR_set_checking_level(1);
  const std::string file = path("one.txt");
  // The name is dir_ plus LISTUI_MAX_FILE_NAME characters, so it is always longer than the limit.
  const std::string too_long = path(std::string(LISTUI_MAX_FILE_NAME, 'n').c_str());
  struct Case {
    int device;
    const char *file;
    const char *note;
  };
  const Case refused[] = {
      {7, "x", "invalid device id"},
      {LISTUI_DEVICE_FILE, nullptr, "filename is NULL"},
      {LISTUI_DEVICE_FILE, "", "filename not specified."},
      {LISTUI_DEVICE_FILE, too_long.c_str(), "filename is longer than 259 characters"},
      {LISTUI_DEVICE_FILE, "/no/such/dir/f.txt", "file open failed."},
  };
  for (const Case &c : refused) {
    EXPECT_FALSE(LISTUI_open_output_device(c.device, c.file, 0)) << c.note;
    EXPECT_TRUE(logged(c.note)) << c.note << "\n" << log();
  }
  // Writing with no device open is only noted in the log.
  LISTUI_write_to_output_device("nowhere");
  EXPECT_TRUE(logged("You should call LISTUI_open_output_device first"));

  ASSERT_TRUE(LISTUI_open_output_device(LISTUI_DEVICE_FILE, file.c_str(), 0));
  // A second open while one device is open is refused. The assertion at the end shows the second
  // file is never created.
  EXPECT_FALSE(LISTUI_open_output_device(LISTUI_DEVICE_FILE_AND_WINDOW, path("two.txt").c_str(), 0));
  EXPECT_TRUE(logged("output device is already opened as 1")) << log();
  LISTUI_write_to_output_device(nullptr);
  EXPECT_TRUE(logged("text is NULL"));
  LISTUI_close_output_device();
  EXPECT_FALSE(fs::exists(path("two.txt")));
}

// "\r\n" becomes "\n" and a final line feed is added. Lines longer than 256 characters are split:
// 300 = 256 + 44. An unwritable path gives a negative result.
TEST_F(ListingTest, SaveTextDropsCarriageReturnsBeforeLineFeeds) {
  const std::string file = path("saved.txt");
  EXPECT_EQ(LISTUI_save_text("a\r\nb", file.c_str()), 0);
  EXPECT_EQ(read(file), "a\nb\n");
  EXPECT_EQ(LISTUI_save_text(std::string(300, 'z').c_str(), file.c_str()), 0);
  EXPECT_EQ(read(file), std::string(256, 'z') + "\n" + std::string(44, 'z') + "\n");
  EXPECT_LT(LISTUI_save_text("x", "/no/such/dir/f.txt"), 0);
}

// ---- Save As ----

class ListingSaveAsTest : public ListingTest {
protected:
  // Every Save As test starts with the lines "alpha" and "beta", so a saved file reads
  // "alpha\nbeta\n".
  void SetUp() override {
    ListingTest::SetUp();
    listUIinit();
    listUIaddLine("alpha");
    listUIaddLine("beta");
  }
  // The user names a file in the box (a name in the test's directory).
  void save_as(const std::string &name, int filter = -1) {
    // A negative filter leaves the box's current filter alone. Any other value is chosen before
    // the name is typed.
    if (filter >= 0)
      HL_queue_filter(filter);
    // The actions are queued before LISTUI_dialog_saveas, which consumes them in order while its
    // box runs.
    HL_queue_type_name(path(name.c_str()));
    HL_queue_accept();
    LISTUI_dialog_saveas();
  }
};

// The extension is what follows the last dot of the final path component, with its case kept. A
// trailing dot, no dot, or a dot only in a directory name gives null. A name that starts with a
// dot, like ".hidden", has the rest as its extension.
TEST_F(ListingTest, FileExtensionIsWhatFollowsTheNamesLastDot) {
  const struct {
    const char *file;
    const char *extension; // null: none
  } cases[] = {
      {"list.txt", "txt"},  {"list.backup.TXT", "TXT"}, {"list", nullptr},
      {"list.", nullptr},   {"/tmp/v1.2/list", nullptr}, {"/tmp/v1.2/.hidden", "hidden"},
  };
  for (const auto &c : cases) {
    const char *found = LISTUI__ask_file_extension(c.file);
    if (c.extension == nullptr)
      EXPECT_EQ(found, nullptr) << c.file;
    else
      EXPECT_STREQ(found, c.extension) << c.file;
  }
  EXPECT_EQ(LISTUI__ask_file_extension(nullptr), nullptr);
}

// The text filter adds ".txt" to "report". It leaves "NOTES.TXT" alone, so an existing extension
// is matched without regard to case.
TEST_F(ListingSaveAsTest, TextFilterAddsTheExtensionUnlessTheNameHasIt) {
  save_as("report");
  EXPECT_EQ(read(path("report.txt")), "alpha\nbeta\n");
  save_as("NOTES.TXT");
  EXPECT_EQ(read(path("NOTES.TXT")), "alpha\nbeta\n");
  EXPECT_FALSE(fs::exists(path("NOTES.TXT.txt")));
}

// Filter 1 saves "plain.log" as typed. The second box, dismissed without saving, opens with filter
// 1 already chosen.
TEST_F(ListingSaveAsTest, OtherFilterSavesTheNameAsTypedAndIsPreselectedNextTime) {
  save_as("plain.log", 1);
  EXPECT_EQ(read(path("plain.log")), "alpha\nbeta\n");

  HL_queue_dismiss();
  LISTUI_dialog_saveas();
  const std::vector<HL_file_box_state_s> boxes = HL_ask_shown_file_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes.back().current_filter, 1);
  EXPECT_EQ(boxes.back().title, "Save As");
}

// For an existing file, the confirmation names only its base name. "No" keeps the file and shows
// the file box again, which the queued dismiss closes. "Yes" in the second round replaces the
// contents.
TEST_F(ListingSaveAsTest, ExistingFileIsReplacedOnlyWhenTheUserSaysYes) {
  std::ofstream(path("kept.txt")) << "mine\n";
  HL_queue_type_name(path("kept.txt"));
  HL_queue_accept();
  HL_queue_answer("No");
  HL_queue_dismiss();
  LISTUI_dialog_saveas();
  EXPECT_EQ(read(path("kept.txt")), "mine\n");
  const std::vector<HL_box_state_s> asked = HL_ask_shown_boxes();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().title, "Save As");
  EXPECT_EQ(asked.back().lines.at(0), "The file kept.txt already exists.");

  HL_queue_type_name(path("kept.txt"));
  HL_queue_accept();
  HL_queue_answer("Yes");
  LISTUI_dialog_saveas();
  EXPECT_EQ(read(path("kept.txt")), "alpha\nbeta\n");
}

// The recorded Save As is replayed after the file has been created. Playback asks nothing, leaves
// the file as it is and notes this in the log.
TEST_F(ListingSaveAsTest, DuringPlaybackAnExistingFileIsNeverOverwritten) {
  macro_files macros;
  ASSERT_TRUE(macros.record());
  save_as("kept.txt");
  const std::string recorded = macros.stop();
  std::ofstream(path("kept.txt")) << "mine\n";
  ASSERT_TRUE(macros.play(recorded));
  LISTUI_dialog_saveas();
  EXPECT_EQ(read(path("kept.txt")), "mine\n");
  EXPECT_TRUE(logged("existed and it is not overwritten!")) << recorded << log();
}

// Saving onto a symbolic link keeps the link and writes the listing into the file it points to.
TEST_F(ListingSaveAsTest, SavingOntoALinkReplacesTheFileItNames) {
  std::ofstream(path("real.txt")) << "mine\n";
  fs::create_symlink("real.txt", path("kept.txt"));
  HL_queue_type_name(path("kept.txt"));
  HL_queue_accept();
  HL_queue_answer("Yes");
  LISTUI_dialog_saveas();
  EXPECT_TRUE(fs::is_symlink(path("kept.txt")));
  EXPECT_EQ(read(path("real.txt")), "alpha\nbeta\n");
}

TEST_F(ListingSaveAsTest, WhatIsNotAFileIsNotReplacedAndTheUserIsToldWhy) {
  // Opening a FIFO for writing blocks until a reader appears. returns_without_waiting guards each
  // case against this by watching pipe.txt, even in the directory case.
  ASSERT_TRUE(hostile::make_fifo(path("pipe.txt")));
  fs::create_directory(path("folder.txt"));
  struct case_s {
    const char *name;
    const char *reason;
  };
  for (const case_s &c : {case_s{"pipe.txt", "it is not a regular file"}, case_s{"folder.txt", "it is a directory"}}) {
    SCOPED_TRACE(c.name);
    const auto kind = fs::status(path(c.name)).type();
    HL_queue_type_name(path(c.name));
    HL_queue_accept();
    // Two answers are needed: "Yes" to replace the existing name, then "OK" to close the error
    // box. The dismiss then closes the file box that comes back.
    HL_queue_answer("Yes"); // replace it
    HL_queue_answer("OK");  // the error
    HL_queue_dismiss();
    EXPECT_TRUE(hostile::returns_without_waiting(path("pipe.txt"), [] { LISTUI_dialog_saveas(); }));
    // The node's kind is unchanged, so neither the FIFO nor the directory was replaced by a
    // regular file.
    EXPECT_EQ(fs::status(path(c.name)).type(), kind);
    const std::vector<HL_box_state_s> shown = HL_ask_shown_boxes();
    ASSERT_FALSE(shown.empty());
    ASSERT_EQ(shown.back().lines.size(), 2u);
    EXPECT_EQ(shown.back().lines[0], "The listing could not be saved (error -2).");
    EXPECT_EQ(shown.back().lines[1], path(c.name) + " could not be saved: " + c.reason);
  }
}

// The spool variable names a regular file. Printing then fails, the print count stays 0, and the
// reason reaches the user through the output line.
TEST_F(ListingTest, APrintThatFailsTellsTheUser) {
  std::ofstream(path("not-a-folder")) << "x";
  setenv(FM_PRINT_SPOOL_VARIABLE, path("not-a-folder").c_str(), 1);
  listUIinit();
  listUIaddLine("to paper");
  std::vector<std::string> told;
  // The collector captures told by reference, so it must be replaced before told goes out of scope
  // at the end of the test.
  HL_set_output([&told](const std::string &line) { told.push_back(line); });
  LISTUI_menu_action(LISTUI_FILE_PRINT);
  HL_set_output([](const std::string &) {});
  EXPECT_EQ(HL_ask_listing().prints, 0);
  ASSERT_FALSE(told.empty()) << log();
  EXPECT_EQ(told.back(), "listing: the listing was not printed: the print spool " + path("not-a-folder") +
                             " is not a directory");
}

// ---- Find ----

TEST_F(ListingTest, FindSearchesTheListingAndTellsWhenNothingMatches) {
  for (const char *line : {"one", "two needle", "three", "four needle"})
    listUIaddLine(line);
  LISTUI_manage(true);
  HL_queue_enter("needle");
  HL_queue_answer("OK");
  LISTUI_menu_action(LISTUI_EDIT_FIND);
  EXPECT_EQ(HL_ask_listing().found_line, 1);
  LISTUI_menu_action(LISTUI_EDIT_FIND_NEXT);
  EXPECT_EQ(HL_ask_listing().found_line, 3);

  // The prompt starts from the kept search text.
  HL_queue_enter("haystack");
  // The first OK confirms the prompt; the second closes the "not found" box.
  HL_queue_answer("OK");
  HL_queue_answer("OK");
  LISTUI_find_string();
  const std::vector<HL_box_state_s> boxes = HL_ask_shown_boxes();
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_EQ(boxes[boxes.size() - 2].fields.at(0), "haystack");
  EXPECT_EQ(boxes.back().title, "Find String");
  EXPECT_EQ(boxes.back().lines.at(0), "The string 'haystack' was not found.");
}

// The queued find runs before the window is hidden. Find Next on a hidden window then moves
// nothing and shows no box.
TEST_F(ListingTest, FindNextDoesNothingWhileTheWindowIsHidden) {
  listUIaddLine("needle");
  HL_queue_listing_find("needle");
  HL_run_pending();
  LISTUI_manage(false);
  LISTUI_menu_action(LISTUI_EDIT_FIND_NEXT);
  EXPECT_EQ(HL_ask_listing().found_line, 0);
  EXPECT_TRUE(HL_ask_shown_boxes().empty());
}

// Showing the window turns the main menubar toggle on. File Exit hides the window and turns the
// toggle off again.
TEST_F(ListingTest, ShowingTheWindowFollowsTheMainMenubarToggle) {
  make_main_menubar_toggles({MB_LISTING_WINDOW_TOGGLE});
  LISTUI_manage(true);
  bool on = false;
  ASSERT_EQ(MB_main_ask_toggle_state(MB_LISTING_WINDOW_TOGGLE, &on), MB_RESULT_OK);
  EXPECT_TRUE(on);
  EXPECT_TRUE(LISTUI_is_managed());
  LISTUI_menu_action(LISTUI_FILE_EXIT);
  ASSERT_EQ(MB_main_ask_toggle_state(MB_LISTING_WINDOW_TOGGLE, &on), MB_RESULT_OK);
  EXPECT_FALSE(on);
  EXPECT_FALSE(LISTUI_is_managed());
}

} // namespace

namespace {

// Called by MB_walk_button_tree for each entry. It appends the label indented two spaces per
// depth, writes "-" for a null or empty label (the separators in the expected tree), and always
// returns true.
bool collect_entry(MB_button_instance_s *instance, int depth, void *data) {
  auto &out = *static_cast<std::string *>(data);
  const char *label = MB_ask_instance_label(instance);
  out += std::string(depth * 2, ' ') + (label != nullptr && *label != '\0' ? label : "-") + "\n";
  return true;
}

// The window's menubar exists only in the window: before the window does,
// no menubar is made and none is left registered.
TEST_F(ListingTest, TheWindowsMenubarIsMadeInTheWindowAndItsEntriesRunTheirActions) {
  // Before LISTUI_createListingWindow, the call returns null and no menubar is registered under
  // the name.
  EXPECT_EQ(LISTUI_dialog_create_menubar("LISTING_MENUBAR", nullptr, 14, nullptr), nullptr);
  EXPECT_EQ(MB_ask_menubar_by_name("LISTING_MENUBAR"), nullptr);

  LISTUI_createListingWindow();
  MB_menubar_data_s *menubar = LISTUI_dialog_create_menubar("LISTING_MENUBAR", nullptr, 14, nullptr);
  ASSERT_NE(menubar, nullptr);
  EXPECT_EQ(MB_ask_menubar_by_name("LISTING_MENUBAR"), menubar);
  EXPECT_EQ(HL_ask_listing().menubar, "LISTING_MENUBAR");
  EXPECT_TRUE(HL_ask_listing().menubar_buttons);
  std::string tree;
  MB_walk_button_tree(MB_ask_first_instance(menubar), collect_entry, &tree);
  EXPECT_EQ(tree, "File\n  Print\n  Clear\n  Save As...\n  -\n  Close\n  Exit\n"
                  "Edit\n  Cut\n  Copy\n  Paste\n  -\n  Find...\n  Find Next\n");
  // Find Next carries the accelerator Ctrl+K.
  const MB_button_attributes_s *find_next = MB_ask_button_attributes(menubar, LISTUI_EDIT_FIND_NEXT);
  ASSERT_NE(find_next, nullptr);
  EXPECT_STREQ(find_next->accelerators[0].key, "K");
  EXPECT_EQ(find_next->accelerators[0].modifiers, MB_MOD_CTRL);

  listUIaddLine("first");
  listUIaddLine("second");
  // Clear from the menubar empties the listing; Close hides the window that LISTUI_manage showed.
  EXPECT_TRUE(MB_activate_button(menubar, LISTUI_FILE_CLEAR));
  EXPECT_TRUE(lines().empty());
  LISTUI_manage(true);
  EXPECT_TRUE(MB_activate_button(menubar, LISTUI_FILE_CLOSE));
  EXPECT_FALSE(HL_ask_listing().shown);
}

} // namespace
