// User exits as the host reaches them: the table of exits bound through
// the environment, programs of the application's language run by the
// interpreter, and user-function libraries loaded from absolute paths only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "apps_support.h"
#include "modeldoc/model/model.h"
#include "quiln/quiln.h"
#include <kvui/qjexit.h>
#include <kvui/ui_states.h>
#include "kvui/base/test_hooks.h"

using namespace apps_test;

namespace {

// -99 is a sentinel: a field still holding it was never written by qjexit.
struct exit_result_s {
  int response = -99;
  int status = -99;
};

// qjexit takes the number by pointer, so the copy in the parameter is passed. The default spec
// "bracket.prt" is 11 characters, which the library entry tested below returns as its status.
exit_result_s run_exit(int number, const char *file_spec = "bracket.prt") {
  exit_result_s result;
  qjexit(&number, file_spec, &result.response, &result.status);
  return result;
}

class UserExitsTest : public AppsTest {
protected:
  void SetUp() override {
    AppsTest::SetUp();
    // The binding variables are cleared before and after each test so a value set by one test
    // cannot bind an exit in the next.
    for (const char *name : {"USER_DEFAULT", "USER_LOGIN", "USER_RETRIEVE", "USER_PLOT", "USER_FILE"})
      unsetenv(name);
  }
  void TearDown() override {
    for (const char *name : {"USER_DEFAULT", "USER_LOGIN", "USER_RETRIEVE", "USER_PLOT", "USER_FILE"})
      unsetenv(name);
    AppsTest::TearDown();
  }
};

TEST_F(UserExitsTest, EachExitNumberHasItsVariableAndEntry) {
  struct row_case_s {
    int number;
    const char *variable;
    const char *entry;
  };
  // Rows 20, 40 and 67 have neither variable nor entry, and row 0 has a variable with an empty
  // entry; every row is still unresolved because no exit has run yet.
  const row_case_s rows[] = {{0, "USER_DEFAULT", ""},        {1, "USER_LOGIN", "qjlog"},
                             {19, "USER_GEO_UNF", "qjusr"},   {20, nullptr, nullptr},
                             {21, "USER_ICADIF1", "qjic1"},   {39, "USER_NCOMP", "qjncp"},
                             {40, nullptr, nullptr},          {41, "USER_SKET1", "qjsk1"},
                             {48, "USER_STARTUP", "qjsta"},   {58, "USER_QJUN", "qjqjun"},
                             {64, "USER_HARN", "qjharn"},     {66, "USER_CAM_STARTUP", "qjcams"},
                             {67, nullptr, nullptr},          {68, "USER_DIE_LINEUP", "qjdlnp"},
                             {71, "USER_FLATPAT_UPD", "qjfpud"}};
  for (const row_case_s &row : rows) {
    SCOPED_TRACE(row.number);
    const char *variable = nullptr;
    const char *entry = nullptr;
    EXPECT_EQ(QJEXIT__ask_row(row.number, &variable, &entry), QJEXIT_UNRESOLVED);
    EXPECT_STREQ(variable, row.variable);
    EXPECT_STREQ(entry, row.entry);
  }
}

TEST_F(UserExitsTest, NumbersOutsideTheTableFailAndCallNothing) {
  ERROR_set_checking_level(1);
  // Row 0 exists in the table but is refused as a request, as are 72, past the last row 71, and
  // -3; each shows the box answered by the queued OK and leaves response at -99.
  for (int number : {0, 72, -3}) {
    SCOPED_TRACE(number);
    HL_queue_answer("OK");
    const exit_result_s result = run_exit(number);
    EXPECT_EQ(result.status, QJEXIT_STATUS_FAILED);
    EXPECT_EQ(result.response, -99);
    EXPECT_EQ(HL_ask_shown_boxes().back().lines, std::vector<std::string>{"Invalid User Exit requested"});
  }
}

TEST_F(UserExitsTest, AnUnboundExitAnswers0AndItsBindingIsKeptForTheSession) {
  // The first run resolves the row and finds no binding, so it answers status 0 and records the
  // row as unbound.
  EXPECT_EQ(run_exit(1).status, 0);
  EXPECT_EQ(QJEXIT__ask_row(1, nullptr, nullptr), QJEXIT_UNBOUND);
  setenv("USER_LOGIN", "*login", 1); // too late: the row is resolved
  EXPECT_EQ(run_exit(1).status, 0);
  EXPECT_EQ(QJEXIT__ask_row(1, nullptr, nullptr), QJEXIT_UNBOUND);
}

TEST_F(UserExitsTest, AProgramRunsInAUserExitAndASuccessfulStatusBecomes1) {
  QUILN_register_program("plot_stamp", [](int number, const char *file_spec, int *response) {
    note("plot_stamp " + std::to_string(number) + " " + file_spec + (inquiln() ? " running" : ""));
    note(in_state(KVSTATE_GLOBAL_OFF) ? "global off" : "global on");
    *response = 4;
    return 17;
  });
  // A value starting with '*' names a registered program; exit 14 is bound by USER_PLOT.
  setenv("USER_PLOT", "*plot_stamp", 1);
  const exit_result_s result = run_exit(14);
  // The program returned 17, and any successful status is reported as 1, while its response 4
  // passes through unchanged. While it ran the interpreter was active and global off was set.
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.response, 4);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"plot_stamp 14 bracket.prt running", "global off"}));
  EXPECT_FALSE(in_state(KVSTATE_GLOBAL_OFF)); // the user exit ended
  EXPECT_EQ(QJEXIT__ask_row(14, nullptr, nullptr), QJEXIT_PROGRAM);
}

TEST_F(UserExitsTest, TheDefaultBindingServesAndAFailedProgramKeepsItsStatus) {
  QUILN_register_program("fails", [](int, const char *, int *) { return -6; });
  setenv("USER_DEFAULT", "*fails", 1);
  // Exits 5 and 6 have no variable set here, so the default binding serves; the program's -6 is
  // returned as it is, and an unknown program gives the no-program status and a log line.
  EXPECT_EQ(run_exit(5).status, -6);
  setenv("USER_DEFAULT", "*missing", 1);
  EXPECT_EQ(run_exit(6).status, QUILN_STATUS_NO_PROGRAM);
  EXPECT_TRUE(logged("Quiln: no program missing for user exit 6"));
}

// A program name longer than the interpreter's text is cut to it.
TEST_F(UserExitsTest, AProgramNameIsBoundedToTheInterpretersText) {
  const std::string name(QUILN_PROGRAM_TEXT_LENGTH, 'p');
  QUILN_register_program(name.c_str(), [](int, const char *, int *) { return 0; });
  // The program is registered under exactly the text length of 'p's, and the variable adds 300
  // 'q's; status 1 shows the cut name was found.
  setenv("USER_PLOT", ("*" + name + std::string(300, 'q')).c_str(), 1);
  EXPECT_EQ(run_exit(14).status, 1);
}

TEST_F(UserExitsTest, ALibraryIsLoadedOnlyFromAnAbsolutePathAndTheLoadIsLogged) {
  setenv("USER_RETRIEVE", KVUI_TEST_USER_EXIT, 1);
  const exit_result_s loaded = run_exit(3, "bracket.prt");
  // Exit 3 calls qjget in the library, which returns the length of "bracket.prt", 11, and sets
  // response to 7.
  EXPECT_EQ(loaded.status, 11); // the entry answers the specification's length
  EXPECT_EQ(loaded.response, 7);
  EXPECT_TRUE(logged(std::string("Loading user exit library ") + KVUI_TEST_USER_EXIT + " for qjget"));

  setenv("USER_FILE", "libuser_exit.so", 1);
  // A library named by a relative path is not loaded, and the exit fails.
  EXPECT_EQ(run_exit(5).status, QJEXIT_STATUS_FAILED);
  EXPECT_TRUE(logged("User exit library libuser_exit.so not loaded: it must be named by an absolute path"));

  setenv("USER_LOGIN", KVUI_TEST_USER_EXIT, 1); // the library has no qjlog
  EXPECT_EQ(run_exit(1).status, QJEXIT_STATUS_FAILED);
  EXPECT_TRUE(logged("has no entry qjlog"));
}

TEST_F(UserExitsTest, AProgramThatClosesTheLastPartReturnsToTheBaseApplication) {
  register_standard();
  std::string error;
  ASSERT_EQ(MODEL_load_text("part 1\nview 1 0 0 100 100 work\n", &error), 0) << error;
  QUILN_register_program("close_all", [](int, const char *, int *) {
    MODEL_clear();
    return 0;
  });
  setenv("USER_FILE", "*close_all", 1);
  // The model is loaded with one part; the program clears it, so the exit raises the change escape
  // to the base application without a part.
  EXPECT_EQ(raised([] { run_exit(5); }), APP_CHANGE_ESCAPE + APP_BASE_APPLICATION_WITHOUT_PART_ID);
}

} // namespace
