// Sensitivity of the main menubar's buttons: callers grey buttons out and
// ask them; ids the menubar does not accept are reported with the
// menubar's error code and change nothing.
#include <kvui/mb.h>
#include "session_fixture.h"

namespace {

using MenubarSensitivityTest = SessionTest;

TEST_F(MenubarSensitivityTest, ButtonsStartSensitiveAndKeepWhatTheyAreGiven) {
  MB_menubar_data_s *menubar = MB_ask_main_menubar();
  bool sensitive = false;
  EXPECT_EQ(MB_ask_sensitivity(menubar, 6200, &sensitive), MB_RESULT_OK);
  EXPECT_TRUE(sensitive);

  EXPECT_EQ(MB_set_sensitivity(menubar, 6200, false), MB_RESULT_OK);
  EXPECT_EQ(MB_ask_sensitivity(menubar, 6200, &sensitive), MB_RESULT_OK);
  EXPECT_FALSE(sensitive);
  EXPECT_EQ(MB_ask_sensitivity(menubar, 6201, &sensitive), MB_RESULT_OK);
  EXPECT_TRUE(sensitive) << "only the button named changes";

  // Greying out neither shows nor configures a button.
  EXPECT_TRUE(MB_is_button_hidden(menubar, 6200));
  EXPECT_FALSE(MB_is_button_available(menubar, 6200));
  // Configuring a button leaves its sensitivity alone.
  const int ids[] = {6200};
  MB_configure_buttons(0, ids, 1, nullptr);
  EXPECT_EQ(MB_ask_sensitivity(menubar, 6200, &sensitive), MB_RESULT_OK);
  EXPECT_FALSE(sensitive);

  EXPECT_EQ(MB_set_sensitivity(menubar, 6200, true), MB_RESULT_OK);
  EXPECT_EQ(MB_ask_sensitivity(menubar, 6200, &sensitive), MB_RESULT_OK);
  EXPECT_TRUE(sensitive);
}

TEST_F(MenubarSensitivityTest, IdsOutsideTheMenubarAndAMissingMenubarAreReported) {
  MB_menubar_data_s *menubar = MB_ask_main_menubar();
  const struct {
    MB_menubar_data_s *menubar;
    int id;
  } cases[] = {{menubar, 0}, {menubar, -5}, {menubar, MB_LAST_BUTTON_ID + 1}, {nullptr, 6200}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(MB_set_sensitivity(c.menubar, c.id, false), MB_ERROR_INVALID_BUTTON_ID);
    bool sensitive = false;
    EXPECT_EQ(MB_ask_sensitivity(c.menubar, c.id, &sensitive), MB_ERROR_INVALID_BUTTON_ID);
    EXPECT_FALSE(sensitive) << "the caller's variable is left as it was";
  }
  // The ends of the accepted range are buttons.
  EXPECT_EQ(MB_set_sensitivity(menubar, MB_FIRST_BUTTON_ID, false), MB_RESULT_OK);
  EXPECT_EQ(MB_set_sensitivity(menubar, MB_LAST_BUTTON_ID, false), MB_RESULT_OK);
  bool sensitive = true;
  EXPECT_EQ(MB_ask_sensitivity(menubar, MB_LAST_BUTTON_ID, &sensitive), MB_RESULT_OK);
  EXPECT_FALSE(sensitive);
}

} // namespace
