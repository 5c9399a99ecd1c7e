// The earlier release's colour picker controls: a control whose step fails
// takes the picker down and drops what was picked before the error goes on
// (to the guard of the item's callback, which ends it there).
#include <gtest/gtest.h>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "headless/headless.h"
#include "headless/headless_desc.h"
#include "kvui/toolkit/colour/colour_internal.h"
#include "session_fixture.h"
#include <kvui/dlg.h>
#include <kvui/uico.h>

namespace earlier_colour_picker_test {

constexpr int kOwnerError = 1485018;

class EarlierColourPickerTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    HL_set_quit_ends_session(false);
    DLG_manager_init(10, 20, 400, 600);
  }
};

TEST_F(EarlierColourPickerTest, AFailedStepTakesThePickerDownAndDropsThePickedColours) {
  HL_queue_click_item("More Colors");
  HL_queue_set_item("Number", "42");
  HL_queue_call([] { ASSERT_EQ(kvui::colour::view().picked.size(), 1u); }, "check");
  HL_queue_click_item("OK");
  const auto owner = [](int *colours, int, int reason, bool, void *, bool) {
    SM_free(colours);
    if (reason == UICO_CHOSEN_REASON)
      ERROR_raise(kOwnerError);
  };
  int raised = 0;
  try {
    UICO_create_color_cube_dialog(5, nullptr, 0, false, false, owner, nullptr);
  } catch (const ERROR_exception_s &error) {
    raised = error.code();
  }
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(UICO_is_color_picker_up());
  EXPECT_TRUE(kvui::colour::view().picked.empty());
  EXPECT_FALSE(kvui::colour::view().full_up);
  EXPECT_FALSE(kvui::colour::view().quick_up);
}

} // namespace earlier_colour_picker_test
