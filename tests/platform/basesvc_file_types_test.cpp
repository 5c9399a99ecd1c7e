// The file-type registry: one table gives a type's name and extension and
// a file's type by its name, and a file of a type is found by its bare name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "basesvc/files/cfi.h"
#include "commonkit/kvopen.h"
#include "temp_dir.h"

namespace {

// Returns an uppercased copy. Each char goes through unsigned char so that toupper gets a valid
// value for bytes above 127.
std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

TEST(FileTypes, EachTypeAndItsExtensionAnswerForEachOther) {
  const struct {
    int type;
    const char *extension;
  } cases[] = {
      {6, "qlx"},    {18, "utd"},   {63, "men"},   {66, "cdf"},   {79, "txt"},  {101, "dlg"},
      {108, "macro"}, {111, "tbr"}, {115, "so"},   {140, "dfa"},  {147, "bmp"}, {162, "jpg"},
      {178, "jar"},  {179, "class"}, {194, "mtx"}, {195, "rws"}, {200, "vb"},
  };
  // Each case checks both lookups. FTR gives the bare extension and CFI gives it with a leading
  // dot. An uppercased extension or file name must map back to the same type.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_NE(FTR_ask_type_name(c.type), nullptr);
    EXPECT_STREQ(FTR_ask_type_extension(c.type), c.extension);
    ASSERT_NE(CFI_ask_type_extension(c.type), nullptr);
    EXPECT_EQ(std::string(CFI_ask_type_extension(c.type)), std::string(".") + c.extension);
    EXPECT_EQ(FTR_ask_type_of_extension(upper(c.extension).c_str()), c.type);
    // The dot in "v1.2" must not count. For example, "/work/v1.2/name.txt" gives type 79 because
    // only the last component's extension decides.
    EXPECT_EQ(CFI_get_file_type((std::string("/work/v1.2/name.") + c.extension).c_str()), c.type);
    EXPECT_EQ(CFI_get_file_type(("NAME." + upper(c.extension)).c_str()), c.type);
  }
  // All files: a name, no extension.
  EXPECT_STREQ(FTR_ask_type_name(CFI_ALL_FILES_TYPE), "All Files");
  // The all-files type has a name but no extension. FTR gives an empty string here, while CFI
  // gives null.
  EXPECT_STREQ(FTR_ask_type_extension(CFI_ALL_FILES_TYPE), "");
  EXPECT_EQ(CFI_ask_type_extension(CFI_ALL_FILES_TYPE), nullptr);
  // A user-function library is known by either extension.
  EXPECT_EQ(CFI_get_file_type("tools.dll"), CFI_SHARED_LIBRARY_FILE_TYPE);
  // Each of these gives the unknown type: a foreign extension, no dot, a dot only in a directory,
  // a trailing dot, and a null name.
  const char *const unknowns[] = {"notes.zzz", "README", "tools.tbr/inside", "trailing.", nullptr};
  for (const char *unknown : unknowns)
    EXPECT_EQ(CFI_get_file_type(unknown), CFI_UNKNOWN_FILE_TYPE) << (unknown != nullptr ? unknown : "(null)");
  EXPECT_EQ(FTR_ask_type_name(12345), nullptr);
  EXPECT_EQ(FTR_ask_type_of_extension(""), CFI_UNKNOWN_FILE_TYPE);
}

TEST(FileTypes, AFileOfATypeIsFoundByItsBareName) {
  temp_dir dir;
  const std::string toolbar = dir.write("tools.tbr", "TITLE Tools\n").string();
  std::string found;
  // A bare name finds the file whose extension belongs to the asked type. The full name finds it
  // too.
  EXPECT_TRUE(KVOPEN_find_file_in_dir(dir.path().c_str(), "tools", CFI_TOOLBAR_FILE_TYPE, &found));
  EXPECT_EQ(found, toolbar);
  EXPECT_TRUE(KVOPEN_find_file_in_dir(dir.path().c_str(), "tools.tbr", CFI_TOOLBAR_FILE_TYPE, &found));
  EXPECT_EQ(found, toolbar);
  // A toolbar file is not found as a macro. It is not found under the all-files type either, since
  // that type has no extension.
  EXPECT_FALSE(KVOPEN_find_file_in_dir(dir.path().c_str(), "tools", CFI_MACRO_FILE_TYPE, &found));
  EXPECT_FALSE(KVOPEN_find_file_in_dir(dir.path().c_str(), "tools", CFI_ALL_FILES_TYPE, &found));
}

} // namespace
