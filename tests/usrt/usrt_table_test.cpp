// The tool table: numbers and their limits, loading, reloading and freeing,
// the error reports, the start-up tools and the current tool's file from
// the environment.
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/files/text_file.h"
#include "sitedefaults/cd.h"
#include "user_tools_fixture.h"
#include <kvui/evt.h>
#include <kvui/layui.h>

namespace {

// A minimal version-2 tool file with one column and one macro button. Option lines go before
// BUTTONS; for example, "OPTION DISMISS ON\n" sets the dismiss choice.
std::string tool_text(const std::string &title, const std::string &option = "") {
  return "TITLE " + title + "\nVERSION 2\n" + option + "BUTTONS\nCOLUMNS 1\nNAME a\nTYPE MACRO\nACTION a.macro\n";
}

// One pass of the top-level loop (event callbacks, then idle work), ended
// by the user's queued action.
void run_event_loop_pass() {
  // The queued call sets the loop's return value to 1, so the loop ends after this pass instead of
  // waiting for input.
  HL_queue_call([] { EVT_loop_set_return_value(1); }, "user");
  int response = 0;
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
}

class ToolTableTest : public UserToolsTest {
protected:
  // Opens a file by name as the load box does: 0 and the number, or a code.
  int open(const std::string &file, int *number) {
    bool syntax_error = false;
    return USRT__open_tool_file(file.c_str(), number, &syntax_error);
  }
};

// The reported table size is one more than the highest number in use. Numbers past USRT_MAX_TOOL
// or below zero are refused, and an unused number in range gives USRT_ERR_NO_TOOL.
TEST_F(ToolTableTest, NumbersOutsideTheTableAreRefusedInEveryRun) {
  const char *file = "unchanged";
  EXPECT_EQ(USRT_ask_tool(26, &file), USRT_ERR_INVALID_NUMBER);
  // A refused number also sets the out pointer to null.
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(USRT_ask_tool(-1, &file), USRT_ERR_INVALID_NUMBER);
  EXPECT_EQ(USRT_ask_tool(5, &file), USRT_ERR_NO_TOOL);
  EXPECT_EQ(USRT_replace_tool(26, "x.utd", false, nullptr), USRT_ERR_INVALID_NUMBER);
  EXPECT_EQ(USRT_replace_tool(1, nullptr, false, nullptr), USRT_ERR_NULL_TOOL_NAME);
  EXPECT_EQ(USRT_ask_tool_record(26), nullptr);
  EXPECT_EQ(USRT_ask_tool_record(-7), nullptr);
  EXPECT_FALSE(USRT_is_tool_loaded(1000));
  // Unregistering an out-of-range number is ignored and the table stays empty.
  USRT__unregister_tool(-1);
  USRT__unregister_tool(26);
  EXPECT_EQ(USRT__ask_table_size(), 0);
  // A checking run also says so, as an internal error.
  ERROR_set_checking_level(1);
  EXPECT_THROW(USRT_ask_tool_record(26), ERROR_exception_s);
  EXPECT_TRUE(logged("Invalid tool num '26'"));
}

TEST_F(ToolTableTest, TwentyFiveToolsFillTheTableAndTheNextIsRefusedWithABox) {
  // Numbers are handed out from 1 upward, so tool i gets number i.
  for (int i = 1; i <= USRT_MAX_TOOL; ++i) {
    int number = 0;
    ASSERT_EQ(open(write("t" + std::to_string(i) + ".utd", tool_text("T" + std::to_string(i))), &number), 0);
    EXPECT_EQ(number, i);
  }
  // 26 is the highest number, 25, plus one.
  EXPECT_EQ(USRT__ask_table_size(), 26);
  const std::size_t before = boxes_shown();
  // Answers the one box this refusal shows.
  answer_boxes(1);
  int number = 0;
  EXPECT_EQ(open(write("t26.utd", tool_text("T26")), &number), USRT_ERR_INVALID_NUMBER);
  // A refused open sets the number to -1.
  EXPECT_EQ(number, -1);
  const std::vector<HL_box_state_s> boxes = boxes_since(before);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "User Tools Error");
  // rfind at 0 checks that the first line begins with this text.
  EXPECT_EQ(boxes[0].lines.at(0).rfind("You have reached the maximum limit of 25 tools.", 0), 0u);
  EXPECT_EQ(USRT__ask_table_size(), 26);
}

// Reopening the same path reuses number 2 and replaces the tool's contents. The dismiss choice is
// replaced only when the new file states one.
TEST_F(ToolTableTest, AFileOpenedAgainIsReloadedInPlaceKeepingItsDismissChoice) {
  const std::string file = write("keep.utd", tool_text("Keep", "OPTION DISMISS ON\n"));
  int number = 0;
  ASSERT_EQ(open(write("other.utd", tool_text("Other")), &number), 0);
  ASSERT_EQ(open(file, &number), 0);
  ASSERT_EQ(number, 2);
  EXPECT_EQ(USRT_ask_tool_record(2)->dismiss_option, USRT__DISMISS_ON);
  // The file now gives no dismiss option: the earlier choice stays.
  write("keep.utd", tool_text("Kept"));
  ASSERT_EQ(open(file, &number), 0);
  EXPECT_EQ(number, 2);
  EXPECT_STREQ(USRT_ask_tool_record(2)->title, "Kept");
  EXPECT_EQ(USRT_ask_tool_record(2)->dismiss_option, USRT__DISMISS_ON);
  // A file that gives one wins.
  write("keep.utd", tool_text("Kept", "OPTION DISMISS OFF\n"));
  ASSERT_EQ(open(file, &number), 0);
  EXPECT_EQ(USRT_ask_tool_record(2)->dismiss_option, USRT__DISMISS_OFF);
  // Still 3: reloading added no number.
  EXPECT_EQ(USRT__ask_table_size(), 3);
}

// A replacement file with no buttons fails with USRT_ERR_INSUFFICIENT_DATA and shows one box.
// Number 3 is freed, but the size stays 6 while 4 and 5 remain loaded.
TEST_F(ToolTableTest, AFailedReloadFreesItsNumberAndKeepsTheTableSize) {
  std::vector<std::string> files;
  for (int i = 1; i <= 5; ++i) {
    int number = 0;
    files.push_back(write("t" + std::to_string(i) + ".utd", tool_text("T" + std::to_string(i))));
    ASSERT_EQ(open(files.back(), &number), 0);
  }
  ASSERT_EQ(USRT__ask_table_size(), 6);
  const std::size_t before = boxes_shown();
  answer_boxes(1);
  EXPECT_EQ(USRT_replace_tool(3, write("empty.utd", "TITLE E\nVERSION 2\n").c_str(), true, nullptr),
            USRT_ERR_INSUFFICIENT_DATA);
  EXPECT_EQ(boxes_since(before).size(), 1u);
  EXPECT_EQ(USRT__ask_table_size(), 6);
  EXPECT_FALSE(USRT_is_tool_loaded(3));
  EXPECT_EQ(USRT_ask_tool_record(3), nullptr);
  EXPECT_TRUE(USRT_is_tool_loaded(4));
  EXPECT_TRUE(USRT_is_tool_loaded(5));
  // Freeing the highest number shrinks the table by one.
  USRT__unregister_tool(5);
  EXPECT_EQ(USRT__ask_table_size(), 5);
}

// A file loaded under one number cannot be loaded under another; the user
// is told which file, beside the code's own text.
TEST_F(ToolTableTest, AFileLoadedUnderAnotherNumberIsReportedAsAlreadyLoaded) {
  const std::string file = write("once.utd", tool_text("Once"));
  int number = 0;
  ASSERT_EQ(open(file, &number), 0);
  ASSERT_EQ(number, 1);
  const std::size_t before = boxes_shown();
  answer_boxes(1);
  // Loading the already-loaded file into the current-tool slot fails with this code. The box adds
  // a line naming the file, and neither slot changes.
  EXPECT_EQ(USRT_replace_tool(USRT_CURRENT_TOOL, file.c_str(), true, nullptr), USRT_ERR_NULL_TOOL_NAME);
  const std::vector<HL_box_state_s> boxes = boxes_since(before);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "User Tools Error");
  EXPECT_EQ(boxes[0].lines,
            (std::vector<std::string>{"Invalid NULL Tool name supplied", "Tool " + file + " is already loaded"}));
  EXPECT_FALSE(USRT_is_tool_loaded(USRT_CURRENT_TOOL));
  EXPECT_TRUE(USRT_is_tool_loaded(1));
}

// For each code the report shows exactly one box with the given title and lines. Only the
// file-error and build-error boxes name the file.
TEST_F(ToolTableTest, ErrorsAreShownByCode) {
  // A named pipe checks that loading refuses it rather than blocking on the open.
  const std::string fifo = (dir.path() / "pipe.utd").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // 260 characters plus the slash and extension go past the 256-character limit.
  const std::string too_long = "/" + std::string(260, 'n') + ".utd";
  const struct {
    int code;
    std::string file;
    std::string title;
    std::vector<std::string> lines;
  } cases[] = {
      {USRT_ERR_INSUFFICIENT_DATA, "a.utd", "User Tools Build Error",
       {"Insufficient data to build User Tool in file", "a.utd"}},
      {USRT_ERR_FILENAME_TOO_LONG, "b.utd", "Error", {"File Error", "b.utd", "", "Filename too long, maximum 256 characters"}},
      {USRT__FILE_MISSING, "c.utd", "Error", {"File Error", "c.utd", "", "File does not exist"}},
      {USRT_ERR_NO_TOOL, "d.utd", "User Tools Error", {"No User Tool of that number defined"}},
      {USRT_ERR_SYNTAX, "e.utd", "User Tools Error", {"A syntax error was found in User Tool file"}},
  };
  for (const auto &c : cases) {
    const std::size_t before = boxes_shown();
    answer_boxes(1);
    USRT_report_error(c.code, c.file.c_str(), USRT_TOOLS_FILE_VARIABLE);
    const std::vector<HL_box_state_s> boxes = boxes_since(before);
    ASSERT_EQ(boxes.size(), 1u) << c.code;
    EXPECT_EQ(boxes[0].title, c.title) << c.code;
    EXPECT_EQ(boxes[0].lines, c.lines) << c.code;
  }
  // A missing environment variable is information naming the variable.
  std::size_t before = boxes_shown();
  answer_boxes(1);
  // The third argument names the variable shown in the box; the file name is unused here.
  USRT_report_error(USRT_ERR_NO_ENVIRONMENT, "", USRT_TOOLS_FILE_VARIABLE);
  std::vector<HL_box_state_s> boxes = boxes_since(before);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].lines, (std::vector<std::string>{"Cannot read environment variable", "KVII_USER_TOOLS_FILE"}));
  // A code with no report throws and logs it.
  EXPECT_THROW(USRT_report_error(42, "", ""), ERROR_exception_s);
  EXPECT_TRUE(logged("Unknown error code 42"));

  // What loading such files gives, shown by the same reports.
  before = boxes_shown();
  // Three failing loads, each with its own box.
  answer_boxes(3);
  EXPECT_EQ(USRT_replace_tool(1, too_long.c_str(), false, nullptr), USRT_ERR_FILENAME_TOO_LONG);
  EXPECT_EQ(USRT_replace_tool(1, (dir.path() / "none.utd").c_str(), false, nullptr), USRT__FILE_MISSING);
  EXPECT_EQ(USRT_replace_tool(1, fifo.c_str(), false, nullptr), -CFI_ERR_NOT_REGULAR) << "never waits on a pipe";
  boxes = boxes_since(before);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].lines.back(), "Filename too long, maximum 256 characters");
  EXPECT_EQ(boxes[1].lines.back(), "File does not exist");
  EXPECT_EQ(boxes[2].lines.at(0), "File Error");
  // None of the failures leaves number 1 registered.
  EXPECT_FALSE(USRT_is_tool_loaded(1)) << "no number is left half-loaded";
  EXPECT_EQ(USRT_ask_tool_record(1), nullptr);
}

// A name that cannot be opened as written is looked for in the site's
// default user-tool directory.
TEST_F(ToolTableTest, AFileIsFoundInTheDefaultToolDirectory) {
  write("site/found.utd", tool_text("Found"));
  // "found.utd" cannot be opened as written, so it is found under KV_defaultDir5. The default is
  // cleared so later tests do not inherit it.
  CD_set_default("KV_defaultDir5", (dir.path() / "site").c_str());
  ASSERT_EQ(USRT_replace_tool(1, "found.utd", false, nullptr), 0);
  EXPECT_STREQ(USRT_ask_tool_record(1)->title, "Found");
  CD_clear_default("KV_defaultDir5");
}

// Manage (true) and unmanage (false) of a file that is not loaded each log a line and show no box.
TEST_F(ToolTableTest, MappingAnUnknownFileOnlyWritesTheLog) {
  const std::size_t before = boxes_shown();
  USRT_map_tool("nowhere.utd", true);
  USRT_map_tool("nowhere.utd", false);
  EXPECT_EQ(boxes_shown(), before);
  EXPECT_TRUE(logged("*USRT: ERROR: Tool nowhere.utd not loaded, can't manage dialog"));
  EXPECT_TRUE(logged("*USRT: ERROR: Tool nowhere.utd not loaded, can't unmanage dialog"));
}

TEST_F(ToolTableTest, NewToolsWithoutStoredLayoutsOpen32PixelsApart) {
  // Starts the module so the initial tool position is known. Each new tool without a stored layout
  // then opens 32 pixels right of and below the one before.
  USRT_init_module();
  int first_x = 0;
  int first_y = 0;
  LAYUI_ask_initial_tool_position(&first_x, &first_y);
  int a = 0;
  int b = 0;
  ASSERT_EQ(open(write("a.utd", tool_text("A")), &a), 0);
  ASSERT_EQ(open(write("b.utd", tool_text("B")), &b), 0);
  EXPECT_EQ(USRT_ask_tool_record(a)->x, first_x);
  EXPECT_EQ(USRT_ask_tool_record(a)->y, first_y);
  EXPECT_EQ(USRT_ask_tool_record(b)->x, first_x + 32);
  EXPECT_EQ(USRT_ask_tool_record(b)->y, first_y + 32);
  EXPECT_FALSE(USRT_ask_tool_record(a)->shown) << "only toolbar-style tools open shown";
  // Mapping matches the tool by the full path it was opened with, and sets or clears shown.
  USRT_map_tool((dir.path() / "a.utd").c_str(), true);
  EXPECT_TRUE(USRT_ask_tool_record(a)->shown);
  USRT_map_tool((dir.path() / "a.utd").c_str(), false);
  EXPECT_FALSE(USRT_ask_tool_record(a)->shown);
}

// At the first event every start-up directory's tools are loaded; a name
// an earlier directory gave is not loaded again.
TEST_F(ToolTableTest, StartupToolsLoadAtTheFirstEventOncePerName) {
  write("first/startup/same.utd", tool_text("First"));
  write("first/startup/only.utd", tool_text("Only"));
  write("first/startup/notes.txt", "not a tool");
  write("second/startup/same.utd", tool_text("Second"));
  write("second/startup/bad.utd", "TITLE B\nVERSION 2\nBUTTONS\nNAME x\n");
  // KVOPEN_CUSTOM_DIRS is a colon-separated list. Each directory's startup subdirectory is scanned
  // in list order, and non-.utd files such as notes.txt are skipped.
  setenv("KVOPEN_CUSTOM_DIRS", ((dir.path() / "first").string() + ":" + (dir.path() / "second").string()).c_str(), 1);
  USRT_init_module();
  EXPECT_EQ(USRT__ask_table_size(), 0) << "nothing before the first event";
  answer_boxes(1); // bad.utd: its syntax error (the failed load itself is silent)
  run_event_loop_pass();
  // only.utd got 1 and first's same.utd got 2. second's same.utd is skipped by name, and bad.utd's
  // number is freed after its syntax error.
  ASSERT_EQ(USRT__ask_table_size(), 3) << "bad.utd's number is free again";
  EXPECT_STREQ(USRT_ask_tool_record(1)->title, "Only");
  EXPECT_STREQ(USRT_ask_tool_record(2)->title, "First");
  EXPECT_STREQ(USRT_ask_tool_record(2)->simple_name, "same.utd");
  EXPECT_TRUE(logged("*USRT: Read User Tool '" + (dir.path() / "first/startup/only.utd").string() + "'"));
  // Only at the first event.
  write("first/startup/later.utd", tool_text("Later"));
  run_event_loop_pass();
  EXPECT_EQ(USRT__ask_table_size(), 3);
}

TEST_F(ToolTableTest, TheCurrentToolsFileIsReadFromTheEnvironmentOnce) {
  unsetenv(USRT_TOOLS_FILE_VARIABLE);
  const char *file = nullptr;
  // The variable is read on the first ask. The failure found then sticks, so the later setenv is
  // not seen.
  EXPECT_EQ(USRT__ask_default_tool_file(&file), USRT_ERR_NO_ENVIRONMENT);
  // Read once: setting it later changes nothing; a menu file's default is used.
  setenv(USRT_TOOLS_FILE_VARIABLE, "tools\\mine.utd", 1);
  EXPECT_EQ(USRT__ask_default_tool_file(&file), USRT_ERR_NO_ENVIRONMENT);
  // A default set from a menu file answers even after the environment failed.
  USRT__set_default_tool_file("menu.utd");
  ASSERT_EQ(USRT__ask_default_tool_file(&file), 0);
  EXPECT_STREQ(file, "menu.utd");
}

TEST_F(ToolTableTest, TheEnvironmentsToolFileIsNormalised) {
  setenv(USRT_TOOLS_FILE_VARIABLE, "tools\\mine.utd", 1);
  const char *file = nullptr;
  // Backslashes become forward slashes. The value read first is kept, so the later setenv changes
  // nothing.
  ASSERT_EQ(USRT__ask_default_tool_file(&file), 0);
  EXPECT_STREQ(file, "tools/mine.utd");
  setenv(USRT_TOOLS_FILE_VARIABLE, "other.utd", 1);
  ASSERT_EQ(USRT__ask_default_tool_file(&file), 0);
  EXPECT_STREQ(file, "tools/mine.utd");
}

TEST_F(ToolTableTest, ASecondStartChangesNothingAndIsAnErrorInCheckingRuns) {
  USRT_init_module();
  // A second start is ignored in a normal run. With checking level 1 a third start throws and
  // logs.
  USRT_init_module();
  ERROR_set_checking_level(1);
  EXPECT_THROW(USRT_init_module(), ERROR_exception_s);
  EXPECT_TRUE(logged("Attempt to re-initialize USRT module"));
  // ERROR_decode gives a code's message text.
  EXPECT_STREQ(ERROR_decode(USRT_ERR_NO_LIST_ITEM), "No list item selected");
}

} // namespace
