// Prompt dialogs: the user types answers into labelled fields; answers come
// back cut to the longest text the caller asked for.
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "boxes_support.h"
#include "kvui/base/test_hooks.h"

namespace {

// The two field labels, shown as the box's lines in order.
const char *const kLabels[] = {"Name", "Description"};
// Name defaults to BRACKET; the null default of Description comes back as an empty answer.
const char *const kDefaults[] = {"BRACKET", nullptr};

class PromptTest : public BoxesTest {
protected:
  void TearDown() override {
    // The dialog leaves answers_ null on Cancel, so only an accepted prompt is freed here, with
    // the same count it was asked with.
    if (answers_ != nullptr)
      MT_delete_prompt_string(count_, answers_);
    BoxesTest::TearDown();
  }

  int ask(int max_length, int count = 2) {
    // The count is remembered because MT_delete_prompt_string needs it to free the array.
    count_ = count;
    // Answers -2 for OK and -3 for Cancel, filling answers_ only on OK.
    return MT_create_prompt_dialog("Rename", kLabels, count, kDefaults, max_length, &answers_);
  }

  char **answers_ = nullptr;
  int count_ = 0;
};

TEST_F(PromptTest, TypedAnswersComeBackAfterOk) {
  // Each queued enter fills the next field in order.
  HL_queue_enter("SHELF");
  HL_queue_enter("Bracket for the shelf");
  HL_queue_answer("OK");
  ASSERT_EQ(ask(40), -2);
  ASSERT_NE(answers_, nullptr);
  EXPECT_STREQ(answers_[0], "SHELF");
  EXPECT_STREQ(answers_[1], "Bracket for the shelf");

  const HL_box_state_s box = last_box();
  EXPECT_EQ(box.role, HL_BOX_PROMPT);
  EXPECT_EQ(box.kind, MT_PROMPT_MB);
  EXPECT_EQ(box.box_class, MT_BOX_CLASS_PROMPT);
  EXPECT_EQ(box.title, "Rename");
  EXPECT_EQ(box.lines, (std::vector<std::string>{"Name", "Description"}));
  EXPECT_EQ(labels(box), (std::vector<std::string>{"&OK", "&Cancel"}));
  EXPECT_EQ(box.max_length, 40);
}

TEST_F(PromptTest, UntouchedFieldsAnswerTheirDefaults) {
  HL_queue_answer("OK");
  ASSERT_EQ(ask(40), -2);
  EXPECT_STREQ(answers_[0], "BRACKET");
  EXPECT_STREQ(answers_[1], "");
}

TEST_F(PromptTest, CancelGivesNoAnswers) {
  HL_queue_enter("SHELF");
  HL_queue_answer("Cancel");
  EXPECT_EQ(ask(40), -3);
  // Cancel leaves the output pointer null.
  EXPECT_EQ(answers_, nullptr);
}

TEST_F(PromptTest, AnswersAreCutToTheLongestAllowed) {
  const struct {
    int max_length;
    std::string typed;
    std::string answer;
  } cases[] = {
      {5, "BRACKET_LEFT", "BRACK"},
      {5, "\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"}, // never half a character
      {0, "X", ""},
      {-3, "X", ""},
      {500, std::string(300, 'x'), std::string(133, 'x')},
  };
  // 5 keeps five bytes of ASCII; the three two-byte characters make six bytes, and cutting at 5
  // would split the third, so four bytes remain; 0 and negative lengths give an empty answer; 500
  // is capped at 133 bytes.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.max_length);
    HL_queue_enter(c.typed);
    HL_queue_answer("OK");
    ASSERT_EQ(ask(c.max_length, 1), -2);
    EXPECT_EQ(std::string(answers_[0]), c.answer);
    // Each case frees its answers before the next ask overwrites answers_, and nulling the pointer
    // stops TearDown freeing them again.
    MT_delete_prompt_string(count_, answers_);
    answers_ = nullptr;
  }
  EXPECT_FALSE(logged("max_length <= MAX_STRING_LEN")) << "reported only in checking runs";
  // At checking level 1 a length above the cap of 133 is logged, though the box still uses 133.
  ERROR_set_checking_level(1);
  HL_queue_answer("OK");
  ask(134, 1);
  EXPECT_TRUE(logged("max_length <= MAX_STRING_LEN"));
  EXPECT_EQ(last_box().max_length, 133);
}

TEST_F(PromptTest, EnterBeyondTheLastFieldIsLogged) {
  HL_queue_enter("A");
  HL_queue_enter("B");
  HL_queue_answer("OK");
  ASSERT_EQ(ask(10, 1), -2);
  EXPECT_STREQ(answers_[0], "A");
  // The second entry has no field to go to, so it is logged and dropped and the first answer
  // stands.
  EXPECT_TRUE(logged("enter B: the prompt has no more fields"));
}

TEST_F(PromptTest, ScriptTypesAndAnswers) {
  std::string error;
  ASSERT_TRUE(HL_load_script_text("enter SHELF\nenter Bracket for the shelf\nanswer OK\n", &error)) << error;
  ASSERT_EQ(ask(40), -2);
  EXPECT_STREQ(answers_[1], "Bracket for the shelf");
}

TEST_F(PromptTest, TheMacroGetsTheLabelsAndTheAnswersAfterOk) {
  ASSERT_TRUE(macros_.record());
  HL_queue_enter("SHELF");
  HL_queue_answer("OK");
  ask(40);
  // After OK the macro gets the response and field count, one PROMPT_TEXT per label and one
  // PROMPT_ENTRY per answer, the empty Description included.
  EXPECT_EQ(macros_.take(),
            "PROMPT_DIALOG -2 2\nPROMPT_TEXT Name\nPROMPT_TEXT Description\n"
            "PROMPT_ENTRY SHELF\nPROMPT_ENTRY \n");

  // The first answers are freed before the second ask reuses answers_.
  MT_delete_prompt_string(count_, answers_);
  answers_ = nullptr;
  HL_queue_answer("Cancel");
  ask(40);
  // After Cancel only the labels are recorded, since there are no answers.
  EXPECT_EQ(macros_.stop(),
            "PROMPT_DIALOG -3 2\nPROMPT_TEXT Name\nPROMPT_TEXT Description\n");
}

TEST_F(PromptTest, DeletingNoAnswersIsAnInternalError) {
  // A null array is logged rather than freed.
  MT_delete_prompt_string(2, nullptr);
  EXPECT_TRUE(logged("Trying to delete a NULL prompt string array"));
}

} // namespace
