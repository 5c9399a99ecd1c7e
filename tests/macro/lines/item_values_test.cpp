// Item values in macros: what recording writes when the application takes
// a dialog's values, and how playback gives the application the values
// recorded instead of the ones on the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/macro.h>
#include <kvui/mt.h>
#include "kvui/macro/control/macro_control_internal.h"
#include "macro_header.h"
#include "temp_dir.h"
#include "tests/toolkit/mt_item_access_fixture.h"

namespace {

// The five items are bound to these members, so a test can read what the application's variables
// hold once the dialog has run. Item 3 is given attributes that mark it a password.
class ItemValuesTest : public RuntimeTest {
protected:
  double length = 1.0;
  int count = 2;
  char name[133] = "block";
  char secret[133] = "";
  int material = 0;
  const char *material_labels[3] = {"Steel", "Wood", "Glass"};
  MT_options_s materials{3, material_labels, nullptr};

  // 0 Length, 1 Count, 2 Name, 3 Secret (a password), 4 Material
  std::vector<MT_item_s> items() {
    std::vector<MT_item_s> built{mt_item(MT_REAL, "Length", &length),
                                 mt_item(MT_INTEGER, "Count", &count),
                                 mt_item(MT_STRING, "Name", name),
                                 mt_item(MT_STRING, "Secret", secret),
                                 mt_item(MT_OPTION_MENU, "Material", &material)};
    built[4].options = &materials;
    // The attributes live in the member `hidden_`, so the pointer kept in item 3 stays valid while
    // the dialog built from the returned vector runs. They are initialised for the item before the
    // password flag is set.
    MT_init_element_attributes(&hidden_, &built[3]);
    hidden_.password = true;
    built[3].attribs = &hidden_;
    return built;
  }

  // The macro's header carries `version`, and the level that test cases add after the version
  // number takes effect. The ASSERT returns only from this helper.
  void play(const std::string &version, const std::string &lines) {
    const auto macro = dir_.write("values.macro", macro_header(version) + lines);
    ASSERT_TRUE(MACRO__start_playback(macro.c_str())) << lines;
  }

  // The value the application receives when it asks item `item` in
  // playback of `lines`.
  KVUI_value_cb_s asked_in_playback(int item, const std::string &lines,
                                    const std::string &version = "Macro Version 7.50") {
    // Zero-initialised, so any field the ask leaves unset reads 0 in the checks.
    KVUI_value_cb_s value{};
    // Playback starts inside the dialog's callback, so the ask that follows is answered from the
    // macro line rather than from the screen. The abort lets each call begin with no playback
    // running.
    run(items(), {[&](DLG_cb_data_s *h) {
          play(version, lines);
          value.reason = KVUI_ACTIVATE_REASON;
          mtAskItemValue(h, item, &value);
          MACRO_abort_playback();
        }});
    return value;
  }

  MT_element_attributes_s hidden_{};
  temp_dir dir_;
};

// The queued answers set each item by its label before the dialog runs. The callback only captures
// the dialog id, which every recorded ASK_ITEM line carries.
TEST_F(ItemValuesTest, ValuesTakenAreWrittenWithTheirItems) {
  HL_queue_set_item("Length", "30.5");
  HL_queue_set_item("Count", "4");
  HL_queue_set_item("Name", "Wall \"A\"");
  HL_queue_set_item("Secret", "hunter2");
  HL_queue_choose_item("Material", "Glass");
  std::string id;
  run(items(), {[&](DLG_cb_data_s *h) { id = std::to_string(DLG_ask_dialog_id(h->index)); }});
  EXPECT_EQ(length, 30.5);
  for (const std::string &line :
       {"&MACRO  ASK_ITEM  0 (1 REAL " + id + ") = 30.5  ! Length\n",
        "&MACRO  ASK_ITEM  1 (1 INTE " + id + ") = 4  ! Count\n",
        "&MACRO  ASK_ITEM  2 (1 STRN " + id + ") = \"Wall \"A\"\"  ! Name\n",
        "&MACRO  ASK_ITEM  3 (1 STRN " + id + ") = \"\"  ! Secret\n",
        "&MACRO  ASK_ITEM  4 (1 OPTM " + id + ") = 2  ! Glass\n"})
    EXPECT_TRUE(logged(line)) << line << log();
  // The password item is written as an empty string, and the text typed into it appears nowhere in
  // the log.
  EXPECT_FALSE(logged("hunter2")) << "a password is never written";
  // The ASK_ITEM lines are written before the DIALOG_END -2 line.
  EXPECT_LT(log().find("ASK_ITEM  4"), log().find("DIALOG_END -2")) << "values come before the end";
}

// Each call runs a new dialog and a new playback. The played value is returned to the caller and
// is also stored in the variable bound to the item.
TEST_F(ItemValuesTest, PlayedValuesReachTheApplicationAndTheItem) {
  KVUI_value_cb_s real = asked_in_playback(0, "ASK_ITEM  0 (1 REAL 0) = 12.25  ! Length\n");
  EXPECT_EQ(real.real_value, 12.25);
  EXPECT_EQ(length, 12.25) << "the application's variable";

  // The quoted value keeps its inner quotes, and the "!" inside the quotes is not taken as the
  // start of a comment.
  KVUI_value_cb_s text = asked_in_playback(2, "ASK_ITEM  2 (1 STRN 0) = \"Say \"hi\" ! now\"  ! Name\n");
  EXPECT_STREQ(text.string_value, "Say \"hi\" ! now");
  EXPECT_STREQ(name, "Say \"hi\" ! now");

  KVUI_value_cb_s option = asked_in_playback(4, "ASK_ITEM  4 (1 OPTM 0) = 1  ! Wood\n");
  EXPECT_EQ(option.integer_value, 1);
  EXPECT_EQ(material, 1);
  // The played value is written to the log again, with the &MACRO prefix.
  EXPECT_TRUE(logged("&MACRO  ASK_ITEM  4 (1 OPTM ")) << "written again";

  // A 2.90 macro uses the bare "ASK_ITEM = value" form, with no item number or type, and it plays
  // without an out-of-sync error.
  KVUI_value_cb_s old = asked_in_playback(1, "ASK_ITEM = 12\n", "Macro Version 2.90");
  EXPECT_EQ(old.integer_value, 12) << "the oldest form";
  EXPECT_FALSE(logged("Macro Out Of Sync")) << log();
}

TEST_F(ItemValuesTest, LinesThatDoNotFitTheItemAreSkippedOrStopPlayback) {
  const struct {
    const char *version;
    const char *line;
    const char *error; // null: skipped, the value as the user left it
  } cases[] = {
      {"Macro Version 7.50", "ASK_ITEM  1 (1 REAL 0) = 9  ! Count\n", nullptr},
      {"Macro Version 7.50 10", "ASK_ITEM  1 (1 REAL 0) = 9  ! Count\n", "The type is not correct."},
      {"Macro Version 7.50", "ASK_ITEM  3 (1 INTE 0) = 9  ! Count\n", nullptr},
      {"Macro Version 7.50 10", "ASK_ITEM  3 (1 INTE 0) = 9  ! Count\n",
       "The item number is not correct."},
      {"Macro Version 7.50", "ASK_ITEM  1 (1 INTE 0) = nine  ! Count\n",
       "The value is invalid based on the type."},
      {"Macro Version 7.50", "ASK_ITEM  1 (1 INTE 0) 9  ! Count\n", "Syntax error in ASK_ITEM line."},
      {"Macro Version 7.50", "ASK_ITEM  1 (1 INTE) = 9  ! Count\n", "Syntax error in ASK_ITEM line."},
      {"Macro Version 7.50 10", "OK 0 0 ! OK Callback\n", "Macros cannot locate the key word ASK_ITEM."},
      {"Macro Version 7.50", "ASK_ITEM  1 (1 INTE 0) = 99999999999  ! Count\n",
       "The value is invalid based on the type."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.version) + ": " + c.line);
    // `count` is reset for each case so that the check below means item 1 kept the 2 that the user
    // left.
    count = 2;
    const KVUI_value_cb_s value = asked_in_playback(1, c.line, c.version);
    EXPECT_EQ(value.integer_value, 2) << "the item keeps its value";
    if (c.error != nullptr)
      EXPECT_TRUE(logged(c.error)) << log();
    else
      EXPECT_FALSE(logged("Macro Out Of Sync")) << log();
  }
  // The options run from 0 to 2, so a recorded 3 leaves the value at 0 and reports an index that
  // does not exist.
  const KVUI_value_cb_s option = asked_in_playback(4, "ASK_ITEM  4 (1 OPTM 0) = 3  ! Wood\n");
  EXPECT_EQ(option.integer_value, 0);
  EXPECT_TRUE(logged("The index to the dialog item recorded in the macro does not exist.")) << log();
}

} // namespace
