// The earlier release's button ids: standard buttons run up to 43008 and
// the buttons menu files create start at 43009.
#include <gtest/gtest.h>

#include "basesvc/errors/error.h"
#include "session_fixture.h"
#include <kvui/mb.h>

namespace {

class EarlierButtonIdsTest : public SessionTest {};

int register_id(int id) {
  MB_standard_buttons_t record{};
  record.button_id = id;
  record.type = MB_TYPE_BUTTON;
  record.name = "T_BUTTON";
  try {
    MB_register_standard_button(&record);
  } catch (const ERROR_exception_s &error) {
    return error.code();
  }
  return 0;
}

TEST_F(EarlierButtonIdsTest, StandardIdsEndAt43008AndUserButtonsFollow) {
  EXPECT_EQ(MB_LAST_BUTTON_ID, 43008);
  EXPECT_EQ(register_id(43009), MB_ERROR_INVALID_BUTTON_ID);
  EXPECT_EQ(register_id(43008), 0);
  EXPECT_TRUE(MB_is_standard_button_id(43008));
  EXPECT_FALSE(MB_is_standard_button_id(43009));
  EXPECT_EQ(MB_register_user_button("T_USER", 0, MB_TYPE_BUTTON), 43009);
}

} // namespace
