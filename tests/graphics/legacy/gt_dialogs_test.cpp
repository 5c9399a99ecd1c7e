// The legacy question routines as an older application calls them: the
// dialog the user sees (title, buttons, separators) and the response and
// outputs the caller gets back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commonkit/rtenv.h"
#include "basesvc/memory/sm.h"
#include "basesvc/text/iti.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_files.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "rendersvc/stub.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include <kvui/gt.h>
#include <kvui/dlg.h>
#include <kvui/kvui_reg.h>
#include <kvui/mt_boxes.h>

namespace {

// Drives the legacy gt question routines against a headless toolkit that replays queued user
// actions. Each test queues what the user will do and, where the screen matters, a look that
// records the dialog on top. It then makes one blocking call and checks the response code and the
// outputs written back through pointer arguments. The queue runs in order once a dialog comes up,
// so a look must be queued before the action that ends the dialog. Messages are passed as
// length-and-text pairs, with stars separating their lines.
class GtDialogsTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    MT__set_ui_up(true);
    STUB_register_kvui();
  }

  // What the user saw on top when the dialog came up.
  void look() {
    // The call is queued, not run: it fires when the next dialog is up, so it records what the
    // user saw before the queued click or press answers it.
    HL_queue_call(
        [this] {
          title_ = HL_dialog_title(HL_desc_top_dialog());
          buttons_.clear();
          // Only these labels are probed. The dashes of a separator must not turn up as an item,
          // and Undo it appears only when the cue asks for an alternate action.
          for (const char *label : {"Move", "Copy", "Delete", "----", "Quit", "Undo it"})
            if (HL_desc_find_item(label) != nullptr)
              buttons_.push_back(label);
        },
        "look");
  }

  // Both are refilled by each look: the title is overwritten and the button list is cleared first.
  std::string title_;
  std::vector<std::string> buttons_;
};

// The length is taken with strlen, so text must be NUL-terminated; the pair points at text without
// copying it, so text must outlive the call.
C_MSG_PTR msg(const char *text) { return {static_cast<std::int32_t>(std::strlen(text)), text}; }

TEST_F(GtDialogsTest, MenusAnswerTheButtonPressedOrTheNavigation) {
  const C_MSG_PTR cue = msg("Edit - Choose an operation");
  const C_MSG_PTR menu = msg("Move*Copy*Delete*----*Quit");
  struct case_s {
    int default_item;
    void (*user)();
    int response;
  } cases[] = {
      {0, [] { HL_queue_click_item("Copy"); }, 6},
      {0, [] { HL_queue_click_item("Quit"); }, 9}, // the separator counts as a line
      {2, [] { HL_queue_press(HL_NAV_OK); }, 6},    // OK with default item k answers k + 4
      {0, [] { HL_queue_press(HL_NAV_OK); }, GT_RESPONSE_OK_UNCHANGED},
      {0, [] { HL_queue_press(HL_NAV_CANCEL); }, GT_RESPONSE_CANCEL},
      {0, [] { HL_queue_press(HL_NAV_BACK); }, GT_RESPONSE_BACK},
  };
  // Each case gets a fresh look, so title_ and buttons_ describe that case's own dialog.
  for (const case_s &c : cases) {
    look();
    c.user();
    // The routine takes these by address, so each case starts from fresh copies.
    int default_item = c.default_item, flags = 0, response = 0;
    gt151(&cue, &menu, &default_item, &flags, &response);
    EXPECT_EQ(response, c.response);
    EXPECT_EQ(title_, "Edit");
    EXPECT_EQ(buttons_, (std::vector<std::string>{"Move", "Copy", "Delete", "Quit"})) << "dashes make a separator";
  }
  // The display library's gt101, with the alternate action from the cue's
  // third line.
  const C_MSG_PTR with_alternate = msg("Edit*Choose*Undo it");
  look();
  HL_queue_click_item("Undo it");
  // With GT_FLAG_ALTERNATE, the cue's third line, Undo it, becomes a button, and clicking it
  // answers GT_RESPONSE_ALTERNATE.
  int default_item = 0, flags = GT_FLAG_ALTERNATE, response = 0;
  STUB_ask_gt101_fp()(&with_alternate, &menu, &default_item, &flags, &response);
  EXPECT_EQ(response, GT_RESPONSE_ALTERNATE);
}

// The default item's button has the focus when the menu comes up; without
// one the first button has it, as in any dialog.
TEST_F(GtDialogsTest, TheDefaultItemIsPreselected) {
  const C_MSG_PTR cue = msg("Edit - Choose an operation");
  const C_MSG_PTR menu = msg("Move*Copy*Delete");
  // Default item k focuses the k-th button: 2 gives Copy, 3 gives Delete, and 0 falls back to the
  // first button, Move.
  for (const auto &[default_item, focused] : {std::pair{2, "Copy"}, std::pair{0, "Move"}, std::pair{3, "Delete"}}) {
    std::vector<std::string> seen;
    HL_queue_call(
        [&seen] {
          for (const char *label : {"Move", "Copy", "Delete"})
            if (const HL_desc_widget_s *w = HL_desc_find_widget(HL_desc_find_item(label)); w != nullptr && w->focus)
              seen.push_back(label);
        },
        "look at the focus");
    // Cancel ends each dialog once the focus has been read.
    HL_queue_press(HL_NAV_CANCEL);
    int item = default_item, flags = 0, response = 0;
    STUB_ask_gt101_fp()(&cue, &menu, &item, &flags, &response);
    EXPECT_EQ(seen, std::vector<std::string>{focused}) << "default item " << default_item;
  }
}

TEST_F(GtDialogsTest, TheCueIsSplitIntoTitleAndCueOutsidePrograms) {
  const C_MSG_PTR cue = msg("Edit - Choose an operation");
  const C_MSG_PTR menu = msg("Move");
  // An interactive session splits the cue at " - " into the title Edit and the rest; an internal
  // program's dialog must not get the title Edit from the same cue.
  for (const auto &[env, title] : {std::pair{RTENV_INTERACTIVE, "Edit"}, std::pair{RTENV_INTERNAL_PROGRAM, ""}}) {
    ASSERT_TRUE(RTENV_set_env(env));
    look();
    HL_queue_press(HL_NAV_CANCEL);
    int default_item = 0, flags = 0, response = 0;
    gt151(&cue, &menu, &default_item, &flags, &response);
    if (title[0] != '\0')
      EXPECT_EQ(title_, title);
    else
      EXPECT_NE(title_, "Edit") << "a program's cue stays whole";
  }
  // The environment is set back to interactive for whatever runs next.
  RTENV_set_env(RTENV_INTERACTIVE);
}

TEST_F(GtDialogsTest, TextInputAnswersChangedOnlyForANewText) {
  const C_MSG_PTR cue = msg("Name*Enter the part name");
  struct case_s {
    const char *initial;
    const char *typed; // null: OK without typing
    int flags;
    int response;
    std::string text;
    int length;
  } cases[] = {
      {"", "bolt", 0, GT_RESPONSE_CHANGED, "bolt", 4},
      {"nut", nullptr, 0, GT_RESPONSE_OK_UNCHANGED, "nut", 3},
      {"", "washer", GT_FLAG_KEEP_BACK, GT_RESPONSE_CHANGED, "washer  ", 6}, // padded to the maximum
      {"", "a much longer name", 0, GT_RESPONSE_CHANGED, "a much l", 8},    // cut at the maximum
  };
  for (const case_s &c : cases) {
    if (c.typed != nullptr)
      HL_queue_set_item("#1", c.typed); // after the second line's label
    HL_queue_press(HL_NAV_OK);
    // Nine bytes hold at most eight characters plus the terminator, matching max_length 8.
    char text[9] = {};
    std::strncpy(text, c.initial, 8);
    // length starts as the initial text's length and last as -1, so that the writes to both can be
    // seen.
    int max_length = 8, unused = 0, flags = c.flags, response = 0, length = static_cast<int>(std::strlen(c.initial)),
        last = -1;
    gt109(&cue, &max_length, &unused, &flags, &response, &length, text, &last);
    EXPECT_EQ(response, c.response) << c.initial;
    // The compared span is the longer of length and strlen, so the KEEP_BACK padding past length 6
    // is seen: washer plus two spaces fills all eight.
    EXPECT_EQ(std::string(text, static_cast<std::size_t>(std::max(length, static_cast<int>(std::strlen(text))))), c.text);
    EXPECT_EQ(length, c.length);
  }
  // Cancel leaves the caller's text as it was and sets last to 0.
  HL_queue_press(HL_NAV_CANCEL);
  char text[9] = "keep";
  int max_length = 8, unused = 0, flags = 0, response = 0, length = 4, last = -1;
  STUB_ask_gt104_fp()(&cue, &max_length, &unused, &flags, &response, &length, text, &last);
  EXPECT_EQ(response, GT_RESPONSE_CANCEL);
  EXPECT_STREQ(text, "keep");
  EXPECT_EQ(last, 0);
}

// What a caller reads of an international text (in a UTF-8 session).
std::string chars_of(const TEXT_s *text) {
  // The returned buffer is freed here with SM_free, so its characters are copied out first.
  char *chars = TEXT_ask_string(text, nullptr);
  std::string out = chars;
  SM_free(chars);
  return out;
}

// What the user sees of gt104_iti's dialog when it comes up.
struct iti_look_s {
  std::string title, prompt, label, offered;
  // The lambda captures this, so the struct must stay alive until the queued call has run; the
  // blocking gt104_iti call in the same scope ensures that.
  void queue() {
    HL_queue_call(
        [this] {
          title = HL_dialog_title(HL_desc_top_dialog());
          prompt = DLG_ask_prompt(HL_desc_top_dialog());
          // #0 is the label before the field and #1 is the field itself, which shows the caller's
          // starting text.
          label = HL_desc_ask_label(HL_desc_find_item("#0"));
          offered = HL_desc_ask_value(HL_desc_find_item("#1"));
        },
        "look");
  }
};

TEST_F(GtDialogsTest, InternationalTextInputReplacesTheCallersTextOnOK) {
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  const C_MSG_PTR cue = msg("Part - name*Up to 8 characters");
  struct case_s {
    const char *typed; // null: nothing typed
    int button;
    int response;
    const char *text;
  } cases[] = {
      {"\xC3\xA9" "crou", HL_NAV_OK, GT_RESPONSE_CHANGED, "\xC3\xA9" "crou"},
      {nullptr, HL_NAV_OK, GT_RESPONSE_OK_UNCHANGED, "nut"},
      {"", HL_NAV_OK, GT_RESPONSE_OK_UNCHANGED, ""}, // an empty text is no change, but it is the text now
      {"bolt", HL_NAV_CANCEL, GT_RESPONSE_CANCEL, "nut"},
  };
  for (const case_s &c : cases) {
    iti_look_s seen;
    seen.queue();
    if (c.typed != nullptr)
      HL_queue_set_item("#1", c.typed);
    HL_queue_press(c.button);
    // Each case starts from a fresh text holding nut. gt104_iti takes it by address, so the text
    // is read and freed through whatever it points to afterwards.
    TEXT_s *text = TEXT_create_string("nut");
    int max_length = 8, flags = 0, response = 0;
    // The last argument becomes the window title, while the cue's first line stays whole as the
    // prompt.
    gt104_iti(&cue, &max_length, &flags, &response, &text, "Rename");
    EXPECT_EQ(response, c.response) << c.text;
    EXPECT_EQ(chars_of(text), c.text);
    EXPECT_EQ(seen.title, "Rename");
    EXPECT_EQ(seen.prompt, "Part - name") << "the first line is the cue, not split into a title";
    EXPECT_EQ(seen.label, "Up to 8 characters");
    EXPECT_EQ(seen.offered, "nut");
    TEXT_free(text);
  }
}

TEST_F(GtDialogsTest, AnInternationalTextTooLongIsRefusedAndOfferedAgainCut) {
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  std::string long_text;
  // Each é is two bytes but one character, so cutting by bytes and cutting by characters give
  // different results.
  for (int i = 0; i < GT_ITI_TEXT_MAX + 7; ++i)
    long_text += "\xC3\xA9"; // two bytes, one character
  const C_MSG_PTR cue = msg("Enter the name*Up to 4 characters");
  iti_look_s first, second;
  // The queued order is: look at the first showing, type six characters, OK, dismiss the too-long
  // message, look at the second showing, OK.
  first.queue();
  HL_queue_set_item("#1", "\xC3\xA9" "crous");
  HL_queue_press(HL_NAV_OK);
  HL_queue_answer("OK");
  second.queue();
  HL_queue_press(HL_NAV_OK);
  TEXT_s *text = TEXT_create_string(long_text.c_str());
  int max_length = 4, flags = 0, response = 0;
  // The caller's text is offered cut at GT_ITI_TEXT_MAX characters, which is 2 * GT_ITI_TEXT_MAX
  // bytes. The typed écrous has six characters against max_length 4, so it is refused, and the
  // second showing offers its first four characters, écro.
  gt104_iti(&cue, &max_length, &flags, &response, &text, nullptr);
  EXPECT_EQ(first.offered, long_text.substr(0, 2 * GT_ITI_TEXT_MAX)) << "the caller's text is offered cut, by characters";
  ASSERT_FALSE(HL_ask_shown_boxes().empty());
  EXPECT_EQ(HL_ask_shown_boxes().back().title, "Message");
  EXPECT_EQ(HL_ask_shown_boxes().back().lines, std::vector<std::string>{GT_ITI_TOO_LONG});
  EXPECT_EQ(second.offered, "\xC3\xA9" "cro") << "offered again cut to the maximum";
  // The final OK accepts the cut text, so the answer is changed.
  EXPECT_EQ(response, GT_RESPONSE_CHANGED);
  EXPECT_EQ(chars_of(text), "\xC3\xA9" "cro");
  TEXT_free(text);
}

TEST_F(GtDialogsTest, AFileNameComesBackWithItsLength) {
  temp_dir dir;
  const std::string chosen = (dir.path() / "part.prt").string();
  // The full path is typed and accepted in the file box; name is compared only over the returned
  // length.
  HL_queue_type_name(chosen);
  HL_queue_accept();
  // For this routine, the first line of the message becomes the file box's cue and the second its
  // title.
  const C_MSG_PTR message = msg("Choose the part*Open Part");
  char name[300] = {};
  int max_length = 299, unused = 0, flags = 0, response = 0, length = 0, last = 0;
  STUB_ask_gt103_fp()(&message, &max_length, &unused, &flags, &response, &length, name, &last);
  EXPECT_EQ(response, GT_RESPONSE_CHANGED);
  EXPECT_EQ(std::string(name, static_cast<std::size_t>(length)), chosen);
  EXPECT_EQ(HL_ask_shown_file_boxes().back().title, "Open Part");
  EXPECT_EQ(HL_ask_shown_file_boxes().back().cue, "Choose the part");
  // Dismissing the file box answers cancel.
  HL_queue_dismiss();
  STUB_ask_gt103_fp()(&message, &max_length, &unused, &flags, &response, &length, name, &last);
  EXPECT_EQ(response, GT_RESPONSE_CANCEL);
}

} // namespace
