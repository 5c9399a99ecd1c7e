// Whether a main-menubar button is hidden: one answer for what configuring
// the application's buttons did and what the state manager's hiding did.
#include <kvui/mb.h>
#include "session_fixture.h"

namespace {

using MenubarHiddenTest = SessionTest;

TEST_F(MenubarHiddenTest, AButtonHiddenByTheStateManagerAnswersHidden) {
  MB_menubar_data_s *menubar = MB_ask_main_menubar();
  const int ids[] = {6300, 6301};
  for (int id : ids) {
    MB_standard_buttons_t record{};
    record.button_id = id;
    record.type = 'b';
    record.name = id == 6300 ? "HIDE_ME" : "HIDE_ALL";
    record.source = __FILE__;
    MB_register_standard_buttons(&record, 1);
  }
  MB_configure_buttons(0, ids, 2, nullptr);
  EXPECT_FALSE(MB_is_button_hidden(menubar, 6300));

  MB_hide_button(menubar, 6300);
  EXPECT_TRUE(MB_is_button_hidden(menubar, 6300));
  EXPECT_TRUE(MB_is_button_available(menubar, 6300)) << "hiding alone keeps it available";
  MB_show_button(menubar, 6300);
  EXPECT_FALSE(MB_is_button_hidden(menubar, 6300));

  MB_hide_and_set_unavailable(menubar, 6301);
  EXPECT_TRUE(MB_is_button_hidden(menubar, 6301));
  MB_show_and_set_available(menubar, 6301);
  EXPECT_FALSE(MB_is_button_hidden(menubar, 6301));

  // A configured button no state expression follows is shown.
  const int plain[] = {6302};
  MB_configure_buttons(0, plain, 1, nullptr);
  EXPECT_FALSE(MB_is_button_hidden(menubar, 6302));
}

} // namespace
