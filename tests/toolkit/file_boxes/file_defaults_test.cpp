// The file-dialog defaults: what each file kind remembers between boxes,
// which kinds share a directory, and the box run for a kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include <kvui/bui.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include "basesvc/errors/error.h"
#include "headless/headless.h"
#include "headless/headless_files.h"
#include "kvui/base/test_hooks.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "session_fixture.h"
#include "sitedefaults/cd.h"

namespace fs = std::filesystem;

namespace {

class FileDefaultsTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    HL_set_output([](const std::string &) {});
    MT__set_ui_up(true);
    // The directory name carries the process id and the test name, so parallel runs and tests
    // never share it. It is removed both before and after.
    dir_ = fs::temp_directory_path() /
           ("kvui-dfr-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub");
    for (const char *name : {"a.prt", "b.txt"})
      std::ofstream(dir_ / name) << name;
  }
  void TearDown() override {
    fs::remove_all(dir_);
    SessionTest::TearDown();
  }
  static std::string path_of(int index) {
    char path[DFR_PATH_SIZE];
    bui_Util_GetDFRPath(index, path);
    return path;
  }
  fs::path dir_;
};

TEST_F(FileDefaultsTest, KindsSharingADirectorySlotStartInTheSameDirectory) {
  // Kind 0's directory is shared by kinds 1 to 5, 23 and 108, but kind 6 keeps its own.
  bui_Util_SetDFRPath(0, dir_.c_str());
  for (int kind : {1, 2, 3, 4, 5, 23, 108})
    EXPECT_EQ(path_of(kind), dir_.string()) << kind;
  EXPECT_EQ(path_of(6), "") << "kind 6 keeps a directory of its own group";
  // A path that is not in expanded form is not stored.
  bui_Util_SetDFRPath(7, "$HOME/parts");
  EXPECT_EQ(path_of(7), "");
}

TEST_F(FileDefaultsTest, EmptyDirectoryComesFromTheCustomerDefault) {
  int kind = 0;
  // Kind 5 names public default 16, and kind 74 has none. The customer default for kind 5 then
  // fills kind 16's empty directory.
  ASSERT_TRUE(BUI_ask_dfr_from_public_dir(5, &kind));
  EXPECT_EQ(kind, 16);
  EXPECT_FALSE(BUI_ask_dfr_from_public_dir(74, &kind));
  CD_set_default("KV_defaultDir5", dir_.c_str());
  EXPECT_EQ(path_of(16), dir_.string());
}

TEST_F(FileDefaultsTest, EveryIndexIsCheckedInEveryRun) {
  // Both checking levels must refuse an out-of-range index. The get empties the path, the set is
  // ignored, the filter type is 0, and the box gives Cancel without being shown. The failed
  // conditions are logged in both runs.
  for (int level : {0, 1}) {
    ERROR_set_checking_level(level);
    char path[DFR_PATH_SIZE] = "old";
    bui_Util_GetDFRPath(DFR_MAX_TABLE_SIZE, path);
    EXPECT_STREQ(path, "");
    bui_Util_SetDFRPath(-1, "/tmp");
    EXPECT_EQ(BUI_get_filter_type(500), 0);
    BUI_file_dialog_attr_s attr{};
    char name[MT_FILE_NAME_SIZE] = "";
    attr.index = DFR_MAX_TABLE_SIZE;
    attr.file_name = name;
    EXPECT_EQ(BUI_create_file_dialog(&attr), MT_RESPONSE_CANCEL);
  }
  EXPECT_TRUE(logged("index >= 0 && index < DFR_MAX_TABLE_SIZE")) << log();
  EXPECT_TRUE(logged("file_attr->index >= 0 && file_attr->index < DFR_MAX_TABLE_SIZE")) << log();
  EXPECT_TRUE(HL_ask_shown_file_boxes().empty());
}

TEST_F(FileDefaultsTest, FilterNamesAndFiltersSetByName) {
  EXPECT_STREQ(BUI_get_filter_name(0), "*");
  EXPECT_STREQ(BUI_get_filter_name(11), "*.txt");
  // Kind 26 set to "*" becomes the all-files type.
  BUI_set_filter_by_name(26, "*", true);
  EXPECT_STREQ(BUI_get_filter_name(26), "*");
  EXPECT_EQ(BUI_get_filter_type(26), MT_FILE_TYPE_ALL);

  struct Case {
    const char *name;
    bool recognised;
    int type;
  };
  // A recognised name gives its registered type. A double extension unknown as a whole falls back
  // to its last extension. "*.*" is recognised with type 0, and names with unregistered extensions
  // or none are not recognised.
  const Case cases[] = {
      {"*", true, MT_FILE_TYPE_ALL},
      {"*.txt", true, 79},
      {"tools.men.tbr", true, 111}, // the last extension when the double one is unknown
      {"*.*", true, 0},
      {"drawing.zzz", false, 0},
      {"README", false, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(BUI_set_filter_by_name(3, c.name, true), c.recognised) << c.name;
    EXPECT_EQ(BUI_get_filter_type(3), c.type) << c.name;
  }
  // An unregistered extension keeps the name as the pattern of a type-0 filter.
  char filter[DFR_PATH_SIZE];
  BUI_set_filter_by_name(3, "drawing.zzz", true);
  bui_Util_SetDFRPath(3, dir_.c_str());
  bui_Util_GetDFRFilter(3, filter);
  EXPECT_EQ(std::string(filter), (dir_ / "*").string());
}

TEST_F(FileDefaultsTest, EachFileTypeTakesOneFilterOfAKind) {
  // Eighty names are set, sharing only a few extensions. No overflow is logged, because each type
  // reuses its one filter.
  for (int i = 0; i < 40; ++i)
    BUI_set_filter_by_name(13, ("x" + std::to_string(i) + ".men").c_str(), false);
  for (int i = 0; i < 40; ++i)
    BUI_set_filter_by_name(13, ("*.z" + std::to_string(i)).c_str(), false);
  const char *names[] = {"*.men", "*.cdf", "*.txt", "*.tbr", "*.bmp", "*.mtx", "*.rws", "*.jpg"};
  for (const char *name : names)
    BUI_set_filter_by_name(13, name, true);
  EXPECT_FALSE(logged("MAX_FILTERS needs increasing")) << "a type's filter is reused";
  // Of the eight names, the last one set, *.jpg, decides the type. Setting x.men afterwards moves
  // the type again.
  EXPECT_EQ(BUI_get_filter_type(13), 162);
  BUI_set_filter_by_name(13, "x.men", true);
  EXPECT_EQ(BUI_get_filter_type(13), 63);
}

TEST_F(FileDefaultsTest, BoxForAKindStartsFromItsMemoryAndLearnsTheChoice) {
  bui_Util_SetDFRPath(1, dir_.c_str());
  char name[MT_FILE_NAME_SIZE] = "";
  HL_queue_pick("a.prt");
  HL_queue_accept();
  // The chosen name comes back as a full path. The kind also remembers the bare name, and its full
  // path joins name and directory.
  EXPECT_EQ(BUI_create_filebox(1, "Open a part", "Open Part", name, 0, nullptr), MT_RESPONSE_OK);
  EXPECT_EQ(std::string(name), (dir_ / "a.prt").string());
  const HL_file_box_state_s box = HL_ask_shown_file_boxes().back();
  EXPECT_EQ(box.directory, dir_.string());
  EXPECT_EQ(box.filters.at(0), "All Files (*)");

  char remembered[DFR_FILE_NAME_SIZE];
  bui_Util_GetDFRFileName(1, remembered);
  EXPECT_STREQ(remembered, "a.prt");
  // Kind 0 shares the directory, and the next box of kind 1 starts there too.
  char full[DFR_PATH_SIZE];
  bui_Util_GetDFRFullPath(1, full);
  EXPECT_EQ(std::string(full), (dir_ / "a.prt").string());
}

// The filters a kind's box offers, by their labels.
std::vector<std::string> filters_of(int kind) {
  char name[MT_FILE_NAME_SIZE] = "";
  HL_queue_dismiss();
  BUI_create_filebox(kind, "", "Open", name, 0, nullptr);
  return HL_ask_shown_file_boxes().back().filters;
}

TEST_F(FileDefaultsTest, KindsOfferTheFiltersOfTheirFiles) {
  // The macro kind's box opens in the default macro folder, made in the
  // temporary directory: the test's own.
  setenv("TMPDIR", dir_.c_str(), 1);
  const std::vector<std::string> all = filters_of(13);
  ASSERT_EQ(all.size(), 23u);
  // Kind 12 offers the first 19 of kind 13's 23 filters, in the same order.
  EXPECT_EQ(filters_of(12), std::vector<std::string>(all.begin(), all.end() - 4))
      << "kind 12 offers the same without the last four";
  EXPECT_EQ(filters_of(26), std::vector<std::string>{"All Files (*)"});
  EXPECT_EQ(filters_of(130), (std::vector<std::string>{"All Files (*.*)", "Listing File (*.txt)", "All Files (*)"}));
  EXPECT_EQ(filters_of(131).size(), 9u);
  // Kinds other parts of the system open their own files with.
  const struct {
    int kind;
    const char *first;
  } own[] = {{21, "Macro File (*.macro)"},       {46, "System Log File (*.syslog)"},
             {64, "Toolbar File (*.tbr)"},       {109, "User Tool File (*.utd)"},
             {118, "Color Definition File (*.cdf)"}};
  for (const auto &o : own)
    EXPECT_EQ(filters_of(o.kind).at(0), o.first) << o.kind;
  // Every filter of every kind names a type the registry holds, and no kind
  // offers a type twice.
  for (int kind = 0; kind < DFR_MAX_TABLE_SIZE; ++kind) {
    const std::vector<std::string> labels = filters_of(kind);
    for (const std::string &label : labels) {
      EXPECT_NE(label.rfind(" (", 0), 0u) << kind << ": " << label;
      EXPECT_EQ(label.find("(*.)"), std::string::npos) << kind << ": " << label;
    }
    EXPECT_EQ(std::set<std::string>(labels.begin(), labels.end()).size(), labels.size()) << kind;
  }
}

// A kind opens on what it remembers: its directory, or with the full-path
// flag its directory and the name chosen last.
TEST_F(FileDefaultsTest, BoxForAKindOffersItsDirectoryOrItsFullPathAsDefaultName) {
  struct case_s {
    int kind;
    const char *remembered; // null: none
    std::string default_name;
    std::string name_field;
  };
  // Kind 17 opens on its directory with an empty name field. Kind 15, given a remembered name,
  // defaults to the full path and shows the name.
  const case_s cases[] = {{17, nullptr, dir_.string(), ""},
                          {15, "a.prt", (dir_ / "a.prt").string(), "a.prt"}};
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.kind);
    bui_Util_SetDFRPath(c.kind, dir_.c_str());
    if (c.remembered != nullptr)
      bui_Util_SetDFRFileName(c.kind, c.remembered);
    char name[MT_FILE_NAME_SIZE] = "";
    HL_queue_dismiss();
    EXPECT_EQ(BUI_create_filebox(c.kind, "", "Open", name, 0, nullptr), MT_RESPONSE_CANCEL);
    const HL_file_box_state_s box = HL_ask_shown_file_boxes().back();
    EXPECT_EQ(box.default_name, c.default_name);
    EXPECT_EQ(box.name, c.name_field);
    EXPECT_EQ(box.directory, dir_.string());
  }
}

TEST_F(FileDefaultsTest, ExtensionOfTheCurrentFilterIsAddedForListedKindsOnly) {
  // Both kinds receive the typed name "report". Kind 11 adds the current filter's .txt, while kind
  // 10 keeps the name as typed.
  for (int kind : {11, 10}) {
    bui_Util_SetDFRPath(kind, dir_.c_str());
    char name[MT_FILE_NAME_SIZE] = "";
    HL_queue_type_name("report");
    HL_queue_accept();
    ASSERT_EQ(BUI_create_filebox(kind, "", "Save", name, 0, nullptr), MT_RESPONSE_OK);
    const std::string expected = (dir_ / (kind == 11 ? "report.txt" : "report")).string();
    EXPECT_EQ(std::string(name), expected) << kind;
  }
}

TEST_F(FileDefaultsTest, ASecondCloseWindowsFunctionIsRefused) {
  // This is static because the registered function is a captureless lambda; it is reset so
  // repeated runs count from 0.
  static int first_calls = 0;
  first_calls = 0;
  EXPECT_TRUE(BUI_register_close_windows_fn([] { ++first_calls; }));
  EXPECT_FALSE(BUI_register_close_windows_fn([] {}));
  EXPECT_TRUE(logged("Attempt to re-register BUI_close_new_windows_fn"));
  // Only the first registration survives, so one close call increments first_calls exactly once.
  BUI_temp_close_new_windows();
  EXPECT_EQ(first_calls, 1);
}

} // namespace
