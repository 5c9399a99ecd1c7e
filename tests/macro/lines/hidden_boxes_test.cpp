// Boxes a playback meets while it hides its dialogs: the macro answers them
// and the user never sees them; every other box shows as it always does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvui/macro/control/macro_control_internal.h"
#include "tests/macro/macro_fixture.h"
#include "sitedefaults/cd.h"
#include "winlayer/graphics/aw2d.h"
#include "winlayer/macro/macro_tables.h"
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>

namespace {

class HiddenBoxesTest : public MacroTest {
protected:
  void SetUp() override {
    MacroTest::SetUp();
    HL_set_output([this](const std::string &line) { printed_.push_back(line); });
  }

  bool printed(const std::string &text) const {
    for (const std::string &line : printed_)
      if (line.find(text) != std::string::npos)
        return true;
    return false;
  }

  std::vector<std::string> printed_;
};

TEST_F(HiddenBoxesTest, TheMacroModuleStartsTheNativeServicesOnce) {
  EXPECT_EQ(HL_ask_macro_services().starts, 0);
  MACRO_initialize();
  MACRO_initialize();
  EXPECT_EQ(HL_ask_macro_services().starts, 1) << "a second start does nothing";
  EXPECT_TRUE(HL_ask_macro_services().started);
  EXPECT_EQ(AW2D__ask_pb_cb(), &MACRO__pb_hides_dialogs)
      << "the graphics device can ask whether a playback hides dialogs";
  EXPECT_EQ(MACRO__ask_playback_level(), 5);
}

TEST_F(HiddenBoxesTest, APlaybackThatHidesDialogsAnswersItsBoxesUnseen) {
  const char *lines[] = {"Replace the part?"};
  const struct {
    const char *name;
    const char *macro;      // null: no playback
    bool show_dialogs;      // the user's choice to see a playback's dialogs
    const char *user;       // the user's answer, if the box is to be shown
    int response;
    bool shown;
  } cases[] = {
      {"playback hides the box", "MESSAGE_BOX -3, Replace the part?\n", false, nullptr,
       MT_RESPONSE_CANCEL, false},
      {"no playback", nullptr, false, "Yes", MT_RESPONSE_OK, true},
      {"playback shows its dialogs", "MESSAGE_BOX -3, Replace the part?\n", true, nullptr,
       MT_RESPONSE_CANCEL, true},
      // The box's loop meets no answer: the playback ends there and the
      // hidden box comes up for the user.
      {"the macro has no answer", "MENU, 0, KV_FILE_OPEN ! main\n", false, "Yes", MT_RESPONSE_OK,
       true},
  };
  MACRO_initialize();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    MACRO_set_pb_manage_state(c.show_dialogs);
    if (c.macro != nullptr) {
      ASSERT_TRUE(MACRO__start_playback(write("box.macro", header() + c.macro).c_str()));
    }
    if (c.user != nullptr)
      HL_queue_answer(c.user);
    printed_.clear();
    const std::size_t before = boxes().size();
    EXPECT_EQ(mtMessage(QUESTION_MB, lines, 1), c.response);
    EXPECT_EQ(boxes().size(), before + (c.shown ? 1 : 0));
    EXPECT_EQ(printed("box \"Question\": Replace the part?"), c.shown);
    EXPECT_TRUE(HL_ask_open_boxes().empty());
    MACRO_abort_playback();
  }
}

TEST_F(HiddenBoxesTest, BoxesAPlaybackShowsStayInView) {
  MACRO_initialize();
  ASSERT_TRUE(MACRO__start_playback(write("box.macro", header() + "MESSAGE_BOX -2\n").c_str()));
  const char *lines[] = {"Keep going?"};
  // A box that pauses the playback while it is up is the user's to answer.
  MT_MESSAGE_BOX_OPTIONS_t options;
  mtMsgBoxDefaultOptions(&options);
  options.pause_during_playback = true;
  options.show_during_playback = true;
  HL_queue_answer("OK");
  EXPECT_EQ(mtWarningBox("Pause", lines, 1, &options), MT_RESPONSE_OK);
  EXPECT_TRUE(box_shown("Pause", "Keep going?"));
  // Dialogs shown again in the playback: the box shows, and the macro
  // still answers it.
  MACRO__set_obey_manage(true);
  EXPECT_EQ(mtMessage(QUESTION_MB, lines, 1), MT_RESPONSE_OK);
  EXPECT_TRUE(box_shown("Question", "Keep going?"));
  EXPECT_TRUE(HL_ask_open_boxes().empty());
}

} // namespace
