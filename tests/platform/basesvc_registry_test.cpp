/*
 * Tests the registry service, whose keys are backslash-separated paths with parts that compare
 * without case and whose values are typed as int, double or string. Each change is written to a
 * text file, and a reload must read that file back exactly. The fixture points the service at a
 * file in a temporary directory, and REG__reload_for_tests makes the service read that file again,
 * which is how each test proves what reached disk. Other tests cover the release part of a key,
 * status codes for bad input, and deleting whole subtrees. The rest cover how an unreadable,
 * corrupt, cut-short or non-regular file is set aside or refused without being overwritten.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

#include "basesvc_fixture.h"

namespace {
// The @@@ part stands for the current release, which the release test shows by storing the same
// path under two releases.
const char *const kLayout = "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Layout";
const char *const kVelk = "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk";
} // namespace

class RegistryTest : public BasesvcTest {
protected:
  // Reads a string value with "(default)" as the fallback, copies it, then frees the service's
  // allocation with SM_free; a null result becomes "(null)" so it stays distinct from an empty
  // value.
  std::string ask_string(const char *key, const char *value, int *status = nullptr) {
    char *text = nullptr;
    int result = REG_ask_string(key, value, "(default)", &text);
    if (status)
      *status = result;
    std::string copy = text ? text : "(null)";
    SM_free(text);
    return copy;
  }
  // Names everything in the fixture's directory, sorted so the comparison does not depend on
  // directory order; used to show that no temporary file is left.
  std::vector<fs::path> files_in_dir() {
    std::vector<fs::path> names;
    for (const auto &entry : fs::directory_iterator(dir_))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(RegistryTest, ValuesSurviveAReload) {
  // The texts stress the file's quoting: empty, quotes and backslashes, a trailing backslash, line
  // breaks, text shaped like file syntax, raw control bytes and multi-byte UTF-8.
  const std::vector<std::string> texts = {
      "0,800x600+0+0,1024x768+10+10",
      "",
      "quote \" backslash \\ end\\",
      "line one\nline two\r\n\ttabbed",
      "[\"HKEY\"]\n\"x\"=int:1", // looks like file syntax
      "bell \x07 escape \x1b del \x7f",
      "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac",
  };
  // These doubles need exact round-tripping: negative zero, 1e300 near the top of the range,
  // 4.9e-324 the smallest subnormal, 0.1 with no exact binary form, and infinity.
  const double doubles[] = {1.5, -0.0, 1e300, 4.9e-324, 0.1, -123456.789,
                            std::numeric_limits<double>::infinity()};
  for (std::size_t i = 0; i < texts.size(); ++i)
    ASSERT_EQ(REG_store_string(kLayout, ("text " + std::to_string(i)).c_str(), texts[i].c_str()),
              REG_OK);
  for (std::size_t i = 0; i < std::size(doubles); ++i)
    ASSERT_EQ(REG_store_double(kLayout, ("double " + std::to_string(i)).c_str(), doubles[i]),
              REG_OK);
  ASSERT_EQ(REG_store_int(kLayout, "Save Layout", 1), REG_OK);
  ASSERT_EQ(REG_store_int(kLayout, "min", std::numeric_limits<int>::min()), REG_OK);
  // A value name holding quotes, an equals sign and a line break must be escaped in the file like
  // any text.
  ASSERT_EQ(REG_store_string(kLayout, "odd \"name\" = x\n", "v"), REG_OK);

  REG__reload_for_tests();
  // An empty log shows that the file written above parsed without a single complaint.
  EXPECT_EQ(log(), "");
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(ask_string(kLayout, ("text " + std::to_string(i)).c_str()), texts[i]) << i;
  for (std::size_t i = 0; i < std::size(doubles); ++i) {
    double read = 0;
    EXPECT_EQ(REG_ask_double(kLayout, ("double " + std::to_string(i)).c_str(), 7.0, &read), REG_OK);
    EXPECT_EQ(read, doubles[i]) << i;
    // Equality alone cannot tell -0.0 from 0.0, so the sign bit is compared as well.
    EXPECT_EQ(std::signbit(read), std::signbit(doubles[i])) << i;
  }
  int number = 0;
  EXPECT_EQ(REG_ask_int(kLayout, "Save Layout", 5, &number), REG_OK);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(REG_ask_int(kLayout, "min", 5, &number), REG_OK);
  EXPECT_EQ(number, std::numeric_limits<int>::min());
  EXPECT_EQ(ask_string(kLayout, "odd \"name\" = x\n"), "v");
}

TEST_F(RegistryTest, ReleaseStandsForTheMark) {
  // Before any REG_set_release the release is "current", so the first store lands under the
  // current subkey.
  EXPECT_STREQ(REG_ask_release(), "current");
  REG_store_int(kLayout, "Save Layout", 0);
  REG_set_release("V2");
  REG_store_int(kLayout, "Save Layout", 1);
  // The same @@@ path stored under two releases yields two sibling subkeys, listed in order.
  EXPECT_EQ(REG_list_subkeys(kVelk), (std::vector<std::string>{"current", "V2"}));
  int number = -1;
  REG_ask_int((std::string(kVelk) + "\\current\\Layout").c_str(), "Save Layout", 9, &number);
  EXPECT_EQ(number, 0);
  REG_ask_int(kLayout, "Save Layout", 9, &number);
  EXPECT_EQ(number, 1);

  // The release holding a backslash and the empty release are both refused; V2 stays in place and
  // an internal-error report is written.
  REG_set_release("bad\\release");
  REG_set_release("");
  EXPECT_STREQ(REG_ask_release(), "V2");
  EXPECT_TRUE(logged(ERROR_internal_error_text));
  // Restores the release this test started with.
  REG_set_release("current");
}

TEST_F(RegistryTest, MissingOrMistypedValuesGiveTheDefaultAndAStatus) {
  REG_store_int(kLayout, "Save Layout", 1);
  REG_store_string(kLayout, "Main", "text");
  // Each case pairs a key and value name with the status that the int read must give; the double
  // read is derived from it below.
  struct Case {
    const char *key;
    const char *value;
    int status;
  } cases[] = {
      {kLayout, "Save Layout", REG_OK},
      {kLayout, "ShowScreenTips", REG_VALUE_NOT_FOUND},
      {"HKEY_CURRENT_USER\\Software\\Other", "Save Layout", REG_KEY_NOT_FOUND},
      {kLayout, "Main", REG_CORRUPT_VALUE}, // a text asked as a number
      {"HKEY_CURRENT_USER\\\\Software", "x", REG_CORRUPT_KEY},
      {"", "x", REG_CORRUPT_KEY},
      {nullptr, "x", REG_CORRUPT_KEY},
      {kLayout, nullptr, REG_CORRUPT_VALUE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.key ? c.key : "(null)") + " / " + (c.value ? c.value : "(null)"));
    int number = -1;
    double real = -1;
    EXPECT_EQ(REG_ask_int(c.key, c.value, 42, &number), c.status);
    // The int read gives 1 only on success; any failure leaves the default 42 in the output.
    EXPECT_EQ(number, c.status == REG_OK ? 1 : 42);
    // The stored value is an int, so reading it as a double is a type mismatch: REG_OK for the int
    // becomes REG_CORRUPT_VALUE here, and the output always holds the default 2.5.
    EXPECT_EQ(REG_ask_double(c.key, c.value, 2.5, &real),
              c.status == REG_OK ? REG_CORRUPT_VALUE : c.status);
    EXPECT_EQ(real, 2.5);
  }
  int status = 0;
  // Reading the stored int as a string is also a type mismatch and gives the default text.
  EXPECT_EQ(ask_string(kLayout, "Save Layout", &status), "(default)");
  EXPECT_EQ(status, REG_CORRUPT_VALUE);
  EXPECT_EQ(ask_string(kLayout, "Main", &status), "text");
  EXPECT_EQ(status, REG_OK);
  // A non-null sentinel shows that the call writes the null default into the output instead of
  // leaving it untouched.
  char *none = reinterpret_cast<char *>(1);
  EXPECT_EQ(REG_ask_string(kLayout, "LastRole", nullptr, &none), REG_VALUE_NOT_FOUND);
  EXPECT_EQ(none, nullptr);
}

TEST_F(RegistryTest, NamesCompareWithoutCaseAndKeepTheirWrittenCase) {
  REG_store_int("HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Layout", "Save Layout", 1);
  // This store repeats the path and value name in other case, so it overwrites the first value
  // while the names keep the case they were first written in.
  REG_store_int("hkey_current_user\\SOFTWARE\\corvane solutions\\LAYOUT", "SAVE LAYOUT", 0);
  EXPECT_EQ(REG_list_subkeys("HKEY_CURRENT_USER\\Software\\Corvane Solutions"),
            (std::vector<std::string>{"Layout"}));
  EXPECT_EQ(REG_list_values("HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Layout"),
            (std::vector<std::string>{"Save Layout"}));
  int number = -1;
  // A trailing backslash is accepted, and every part matches whatever its case.
  EXPECT_EQ(REG_ask_int("Hkey_Current_User\\software\\Corvane Solutions\\layout\\", "save layout",
                        5, &number),
            REG_OK);
  EXPECT_EQ(number, 0);
}

TEST_F(RegistryTest, ListAndDeleteWholeSubtrees) {
  std::string tools = std::string(kLayout) + "\\User Tools";
  REG_store_string((tools + "\\Tool 1").c_str(), "title", "Holes");
  REG_store_string((tools + "\\Tool 2").c_str(), "title", "Slots");
  REG_store_int((tools + "\\Tool 2\\Position").c_str(), "x", 3);
  REG_store_int(tools.c_str(), "count", 2);
  REG_store_int(kLayout, "Save Layout", 1);

  EXPECT_EQ(REG_list_subkeys(tools.c_str()), (std::vector<std::string>{"Tool 1", "Tool 2"}));
  EXPECT_EQ(REG_list_values(tools.c_str()), (std::vector<std::string>{"count"}));
  EXPECT_TRUE(REG_list_subkeys("HKEY_CURRENT_USER\\Nowhere").empty());

  // Deleting by a differently cased name still removes Tool 2 together with its Position subkey,
  // so the second delete finds nothing.
  EXPECT_EQ(REG_delete_key((tools + "\\tool 2").c_str()), REG_OK);
  EXPECT_EQ(REG_delete_key((tools + "\\Tool 2").c_str()), REG_KEY_NOT_FOUND);
  EXPECT_EQ(REG_delete_value(tools.c_str(), "count"), REG_OK);
  EXPECT_EQ(REG_delete_value(tools.c_str(), "count"), REG_VALUE_NOT_FOUND);
  // A missing key gets its own status, apart from a missing value in an existing key.
  EXPECT_EQ(REG_delete_value((tools + "\\Tool 9").c_str(), "x"), REG_KEY_NOT_FOUND);

  // After the reload, only the file can show that the deletes reached disk.
  REG__reload_for_tests();
  EXPECT_EQ(REG_list_subkeys(tools.c_str()), (std::vector<std::string>{"Tool 1"}));
  EXPECT_TRUE(REG_list_values(tools.c_str()).empty());
  int x = 0;
  EXPECT_EQ(REG_ask_int((tools + "\\Tool 2\\Position").c_str(), "x", -1, &x), REG_KEY_NOT_FOUND);
  EXPECT_EQ(ask_string((tools + "\\Tool 1").c_str(), "title"), "Holes");

  // Deleting the @@@ key removes Layout under current, so after a reload current has no subkeys.
  EXPECT_EQ(REG_delete_key(kLayout), REG_OK);
  REG__reload_for_tests();
  EXPECT_EQ(REG_list_subkeys((std::string(kVelk) + "\\current").c_str()),
            std::vector<std::string>{});
}

TEST_F(RegistryTest, KeyInfoNamesImmediateSubkeysAndAClearedKeyLosesItsSubtree) {
  const std::string tools = std::string(kLayout) + "\\User Tools\\";
  REG_store_string((tools + "User Tool1").c_str(), "Title", "Holes");
  REG_store_string((tools + "User Tool2\\Deeper").c_str(), "Title", "Slots");
  REG_store_int(tools.c_str(), "count", 2);

  REG_key_info_s info;
  // The record starts empty, so the first query has nothing to release; each later query replaces
  // what it held.
  REG_init_info(&info);
  // The trailing backslash names User Tools itself; only its two direct subkeys are listed, not
  // Deeper below the second.
  ASSERT_EQ(REG_query_immediate_key_info(tools.c_str(), &info), REG_OK);
  ASSERT_EQ(info.subkey_count, 2);
  EXPECT_STREQ(info.subkeys[0], "User Tool1");
  EXPECT_STREQ(info.subkeys[1], "User Tool2");
  ASSERT_EQ(info.value_count, 1);
  EXPECT_STREQ(info.values[0], "count");
  // Asking again replaces what the record held.
  EXPECT_EQ(REG_query_immediate_key_info("HKEY_CURRENT_USER\\Nowhere", &info), REG_KEY_NOT_FOUND);
  // A failed query still clears the record, leaving zero and null instead of the previous lists.
  EXPECT_EQ(info.subkey_count, 0);
  EXPECT_EQ(info.subkeys, nullptr);
  EXPECT_EQ(REG_query_immediate_key_info("HKEY_CURRENT_USER\\\\Empty part", &info), REG_CORRUPT_KEY);
  REG_free_info(&info);

  // No value name clears the key: its values and the whole subtree, on file too.
  EXPECT_EQ(REG_delete_value(tools.c_str(), nullptr), REG_OK);
  REG__reload_for_tests();
  ASSERT_EQ(REG_query_immediate_key_info(tools.c_str(), &info), REG_OK);
  EXPECT_EQ(info.subkey_count, 0);
  EXPECT_EQ(info.value_count, 0);
  REG_free_info(&info);
  int count = 0;
  EXPECT_EQ(REG_ask_int((tools + "User Tool2\\Deeper").c_str(), "Title", 0, &count), REG_KEY_NOT_FOUND);
}

TEST_F(RegistryTest, EveryChangeIsWrittenAtomicallyWithNoTemporaryLeft) {
  // No file exists until the first change.
  EXPECT_FALSE(fs::exists(registry_file_));
  EXPECT_STREQ(REG_ask_file(), registry_file_.c_str());
  REG_store_int(kLayout, "Save Layout", 1);
  std::string first = read_file(registry_file_);
  // rfind from position 0 checks that the file begins with the header line.
  EXPECT_EQ(first.rfind("KVUI registry 1\n", 0), 0u);
  EXPECT_NE(first.find("\"Save Layout\"=int:1\n"), std::string::npos) << first;
  REG_store_int(kLayout, "Save Layout", 0);
  REG_delete_value(kLayout, "Save Layout");
  REG_store_string(kLayout, "Main", "x");
  // After several writes only the registry file remains, so no temporary outlives a write.
  EXPECT_EQ(files_in_dir(), std::vector<fs::path>{"registry.reg"});
  // The file is readable and writable by its owner alone.
  EXPECT_EQ(fs::status(registry_file_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(REG_flush(), REG_OK);
}

TEST_F(RegistryTest, CorruptFileIsKeptAsideAndTheRegistryStartsEmpty) {
  const std::string good = "KVUI registry 1\n[\"HKEY_CURRENT_USER\\\\Velk\"]\n\"a\"=int:1\n";
  struct Case {
    const char *what;
    std::string text;
    int line;
  } cases[] = {
      {"wrong first line", "registry\n", 1},
      {"no quotes on a key", good + "[HKEY_CURRENT_USER]\n", 4},
      {"bad escape", good + "\"b\"=string:\"\\q\"\n", 4},
      {"NUL escape", good + "\"b\"=string:\"\\x00\"\n", 4},
      {"short hex escape", good + "\"b\"=string:\"\\x4\"\n", 4},
      {"open quote", good + "\"b\"=string:\"abc\n", 4},
      {"unknown type", good + "\"b\"=float:1.5\n", 4},
      {"int that is not", good + "\"b\"=int:1.5\n", 4},
      {"int out of range", good + "\"b\"=int:99999999999\n", 4},
      {"double that is not", good + "\"b\"=double:one\n", 4},
      {"text after value", good + "\"b\"=string:\"x\" y\n", 4},
      {"duplicate value", good + "\"A\"=int:2\n", 4},
      {"value before key", "KVUI registry 1\n\"a\"=int:1\n", 2},
      {"empty key part", "KVUI registry 1\n[\"A\\\\\\\\B\"]\n", 2},
      {"overlong line", good + "\"b\"=string:\"" + std::string(1 << 20, 'x') + "\"\n", 4},
      {"binary junk", good + std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10) + "\n", 4},
      {"raw control in text", good + "\"b\"=string:\"a\x01\"\n", 4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    write_file(registry_file_, c.text);
    // Clearing the log keeps earlier cases' messages from satisfying this case's checks.
    forget_log();
    REG__reload_for_tests();

    // The corrupt file is renamed with a .corrupt suffix and kept byte for byte, and the registry
    // starts with no keys.
    fs::path aside = registry_file_.string() + ".corrupt";
    EXPECT_FALSE(fs::exists(registry_file_));
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(read_file(aside), c.text) << "kept as it was";
    std::string expected = "Registry file \"" + registry_file_.string() + "\" is corrupt, line " +
                           std::to_string(c.line) + ": ";
    EXPECT_TRUE(logged(expected)) << log();
    EXPECT_TRUE(logged("it is kept as \"" + aside.string() + "\"")) << log();

    int number = -1;
    // The key from the valid prefix is absent too, so one bad line costs the whole file's content.
    EXPECT_EQ(REG_ask_int("HKEY_CURRENT_USER\\Velk", "a", 7, &number), REG_KEY_NOT_FOUND);
    EXPECT_EQ(number, 7);
    // Removing the copy lets the next case use the plain .corrupt name again.
    fs::remove(aside);
  }
}

TEST_F(RegistryTest, EarlierCorruptCopiesAreNeverOverwritten) {
  // With .corrupt and .corrupt.1 taken, the bad file goes to the next free name, .corrupt.2.
  write_file(registry_file_.string() + ".corrupt", "first");
  write_file(registry_file_.string() + ".corrupt.1", "second");
  write_file(registry_file_, "third");
  REG__reload_for_tests();
  EXPECT_EQ(read_file(registry_file_.string() + ".corrupt"), "first");
  EXPECT_EQ(read_file(registry_file_.string() + ".corrupt.1"), "second");
  EXPECT_EQ(read_file(registry_file_.string() + ".corrupt.2"), "third");

  // The registry goes on with a new file.
  EXPECT_EQ(REG_store_int(kLayout, "Save Layout", 1), REG_OK);
  REG__reload_for_tests();
  int number = 0;
  EXPECT_EQ(REG_ask_int(kLayout, "Save Layout", 0, &number), REG_OK);
  EXPECT_EQ(number, 1);
}

TEST_F(RegistryTest, AFileThatCannotBeReadIsNeverReplaced) {
  fs::create_directory(registry_file_); // a directory where the file should be
  REG__reload_for_tests();
  EXPECT_TRUE(logged("Registry file \"" + registry_file_.string() + "\" cannot be read")) << log();
  // The path that could not be read is never replaced, so the write fails, but the change stays in
  // memory.
  EXPECT_EQ(REG_store_int(kLayout, "Save Layout", 1), REG_WRITE_FAILED);
  EXPECT_TRUE(fs::is_directory(registry_file_));
  int number = 0; // the session still sees its change
  EXPECT_EQ(REG_ask_int(kLayout, "Save Layout", 0, &number), REG_OK);
  EXPECT_EQ(number, 1);
  // A flush tries the write again and fails again while the directory stands there.
  EXPECT_EQ(REG_flush(), REG_WRITE_FAILED);
}

// A pipe, a device or the system log in the registry file's place is
// refused at once, told on standard error as well, and never replaced.
TEST_F(RegistryTest, OnlyARegularFileIsReadAndNeverWithoutAWord) {
  // A FIFO with no writer would block a plain open for reading, so refusing it matters.
  ASSERT_EQ(mkfifo(registry_file_.c_str(), 0600), 0);
  alarm(10); // a blocked open fails the test instead of hanging it
  // The message is checked both in the log and on standard error.
  testing::internal::CaptureStderr();
  REG__reload_for_tests();
  const std::string told = testing::internal::GetCapturedStderr();
  alarm(0);
  const std::string line = "Registry file \"" + registry_file_.string() +
                           "\" cannot be read (it is not a regular file); the registry starts empty";
  EXPECT_TRUE(logged(line)) << log();
  EXPECT_NE(told.find(line), std::string::npos) << told;
  EXPECT_EQ(REG_store_int(kLayout, "Save Layout", 1), REG_WRITE_FAILED);
  EXPECT_TRUE(fs::is_fifo(registry_file_));

  // Pointing the registry's environment variable at the system log must be refused with its own
  // reason.
  ScopedEnv log_file("KVUI_REGISTRY", ERROR_ask_system_log());
  REG__reload_for_tests();
  EXPECT_TRUE(logged("cannot be read (it is the system log)")) << log();
  EXPECT_EQ(REG_store_int(kLayout, "Save Layout", 1), REG_WRITE_FAILED);
}

// Our writer ends the file with an end line: a file cut at a line boundary
// lacks it and is set aside like any corrupt file, and the user is told.
TEST_F(RegistryTest, AFileCutShortIsNoticed) {
  REG_store_int(kLayout, "Save Layout", 1);
  REG_store_string(kLayout, "Main", "0,800x600+0+0");
  const std::string whole = read_file(registry_file_);
  // The end line with its newline is 18 bytes, so it fills the last 18 bytes.
  ASSERT_EQ(whole.substr(whole.size() - 18), "KVUI registry end\n");
  // The newline just before the end line sits at size - 19, so the cut keeps every line except the
  // end line and still ends at a line boundary.
  const std::string cut = whole.substr(0, whole.rfind('\n', whole.size() - 19) + 1);
  write_file(registry_file_, cut);
  testing::internal::CaptureStderr();
  REG__reload_for_tests();
  const std::string told = testing::internal::GetCapturedStderr();
  const std::string line = "Registry file \"" + registry_file_.string() +
                           "\" is corrupt, line 5: the file ends before its end line \"KVUI "
                           "registry end\" (it was cut short)";
  EXPECT_TRUE(logged(line)) << log();
  EXPECT_NE(told.find(line), std::string::npos) << told;
  EXPECT_EQ(read_file(registry_file_.string() + ".corrupt"), cut);

  std::string error;
  // Text after the end line is an error too, reported on the line that follows it.
  EXPECT_FALSE(REG__parse_text(whole + "\"late\"=int:1\n", &error));
  EXPECT_EQ(error, "line 6: text follows the end line \"KVUI registry end\"");
}

TEST_F(RegistryTest, AFailedWriteIsReportedAndRetried) {
  // A regular file where the parent directory should be makes every write fail.
  fs::path blocked = dir_ / "sub" / "registry.reg";
  ScopedEnv env("KVUI_REGISTRY", blocked.c_str());
  write_file(dir_ / "sub", "a file where the directory should be");
  REG__reload_for_tests();
  EXPECT_EQ(REG_store_int(kLayout, "Save Layout", 1), REG_WRITE_FAILED);
  EXPECT_TRUE(logged("Registry file \"" + blocked.string() + "\" cannot be written")) << log();

  fs::remove(dir_ / "sub");
  fs::create_directory(dir_ / "sub");
  // Once the directory exists, the flush writes the change kept in memory, and the reload reads it
  // back.
  EXPECT_EQ(REG_flush(), REG_OK);
  REG__reload_for_tests();
  int number = 0;
  EXPECT_EQ(REG_ask_int(kLayout, "Save Layout", 0, &number), REG_OK);
  EXPECT_EQ(number, 1);
}

TEST_F(RegistryTest, ValuesThatCouldNotBeReadBackAreRefused) {
  REG_store_int(kLayout, "Save Layout", 1);
  std::string before = read_file(registry_file_);
  std::string huge(600000, '\n'); // escaped, twice the line limit
  // The store is refused before anything is written because the file could not be read back, so
  // the file stays byte for byte as before.
  EXPECT_EQ(REG_store_string(kLayout, "Main", huge.c_str()), REG_CORRUPT_VALUE);
  std::string deep = "HKEY_CURRENT_USER";
  for (int i = 0; i < 600; ++i)
    deep += "\\k";
  // A key 600 parts deep and a key with a 300-character part are both refused.
  EXPECT_EQ(REG_store_int(deep.c_str(), "x", 1), REG_CORRUPT_KEY);
  EXPECT_EQ(REG_store_int((std::string(kLayout) + "\\" + std::string(300, 'k')).c_str(), "x", 1),
            REG_CORRUPT_KEY);
  EXPECT_EQ(REG_store_string(kLayout, "Main", nullptr), REG_CORRUPT_VALUE);
  EXPECT_EQ(read_file(registry_file_), before);
  // The refusal is logged with the value's name.
  EXPECT_TRUE(logged("Registry value \"Main\" of key")) << log();
}

TEST_F(RegistryTest, DefaultFileIsInTheUsersConfigurationDirectory) {
  // Clearing the override makes the service choose its default path from the environment.
  ScopedEnv no_file("KVUI_REGISTRY", nullptr);
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", (dir_ / "config").c_str());
    REG__reload_for_tests();
    // With XDG_CONFIG_HOME set, the file is kvui/registry.reg under it, and the first store
    // creates the missing directories.
    EXPECT_EQ(std::string(REG_ask_file()), (dir_ / "config/kvui/registry.reg").string());
    EXPECT_EQ(REG_store_int(kLayout, "Save Layout", 1), REG_OK);
    EXPECT_TRUE(fs::exists(dir_ / "config/kvui/registry.reg"));
  }
  // A relative XDG_CONFIG_HOME is ignored in favour of .config under HOME.
  ScopedEnv relative_xdg("XDG_CONFIG_HOME", "relative/config");
  ScopedEnv home("HOME", dir_.c_str());
  REG__reload_for_tests();
  EXPECT_EQ(std::string(REG_ask_file()), (dir_ / ".config/kvui/registry.reg").string());
}

TEST_F(RegistryTest, ParseTextTouchesNothingLive) {
  REG_store_int(kLayout, "Save Layout", 1);
  std::string before = read_file(registry_file_);
  std::string error;
  // Parsing accepts blank lines, CRLF endings and a closing end line, and an empty text is valid
  // too.
  EXPECT_TRUE(REG__parse_text("KVUI registry 1\n\n[\"A\\\\B\"]\r\n\"x\"=double:2\nKVUI registry end\n", &error));
  EXPECT_TRUE(REG__parse_text("", &error));
  EXPECT_FALSE(REG__parse_text("KVUI registry 1\n[\"A\"]\n\"x\"=int:\n", &error));
  EXPECT_EQ(error, "line 3: \"\" is not an int");
  // A null error pointer is allowed.
  EXPECT_FALSE(REG__parse_text("junk", nullptr));
  // Nothing parsed reaches the live tree, the file or the log.
  EXPECT_TRUE(REG_list_subkeys("A").empty());
  EXPECT_EQ(read_file(registry_file_), before);
  EXPECT_EQ(log(), "");
}
