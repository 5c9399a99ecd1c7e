// What the user reads on the status line after a selection step.
#include "headless/headless_boxes.h"
#include "sel_fixture.h"
#include <kvui/kvui_reg.h>

namespace {

// The KVUI stubs are registered after the base set-up so that status messages reach the headless
// status bar that HL_ask_status_bar reads.
class SelMessagesTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    STUB_register_kvui();
  }
};

// Each listed status must put its text on the line. Status 1 is then expected to empty the line,
// whatever text was there.
TEST_F(SelMessagesTest, EachOutcomeShowsItsTextAndOneClearsTheLine) {
  struct case_s {
    int status;
    const char *shown;
  } cases[] = {
      {0, "No object selected"},
      {3, "No selectable object of that name found"},
      {14, "Polygon terminated - too few vertices"},
      {17, "No objects chained"},
  };
  for (const case_s &c : cases) {
    SEL_output_status_message(c.status);
    EXPECT_EQ(HL_ask_status_bar().status, c.shown) << c.status;
  }
  SEL_output_status_message(1);
  EXPECT_EQ(HL_ask_status_bar().status, "");
}

TEST_F(SelMessagesTest, OutcomesWithoutTextAndUnknownOutcomesLeaveTheLineAlone) {
  // Status 9 first writes a known text. The outcomes that have no text, and the out-of-range
  // values -1 and 1000, must all leave that text in place.
  SEL_output_status_message(9);
  for (int status : {8, 11, 18, 19, -1, 1000})
    SEL_output_status_message(status);
  EXPECT_EQ(HL_ask_status_bar().status, "No object deselected");
}

TEST_F(SelMessagesTest, NameSelectionTellsWhyNothingWasSelected) {
  load("part 1\nview 1 0 0 100 100 work\nobject 10 type=3 name=edge box=1:1,1,5,5\n");
  start();
  KVUI_selection_s context{};
  SEL_set_defaults(&context, 1u << SELECT_SINGLE, 0, nullptr, nullptr, nullptr);
  // Only type 3 is admitted, so object 10 named "edge", which is of type 3, can be picked by its
  // name.
  const int curves[] = {3};
  SEL_enable_rm_types(&context.filter, 1, curves);
  // A 31-character name is reported as "Invalid name" and selects nothing, before any lookup by
  // name takes place.
  EXPECT_EQ(SEL_process_name_selection(&context, "a_name_of_thirty_one_characters", 0), 0);
  EXPECT_EQ(HL_ask_status_bar().status, "Invalid name");
  EXPECT_EQ(SEL_process_name_selection(&context, "missing", 0), 0);
  EXPECT_EQ(HL_ask_status_bar().status, "No selectable object of that name found");
  EXPECT_EQ(SEL_process_name_selection(&context, "edge", 0), 1);
  // The name selection put items into the context's lists, so they are freed here.
  SEL__free_context_lists(&context);
}

} // namespace
