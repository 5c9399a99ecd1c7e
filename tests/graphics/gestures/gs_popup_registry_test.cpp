// Registrations of object popup operations: what the registry refuses.
#include "git_context_fixture.h"

namespace {

constexpr int LINE_TYPE = 3;

// Builds a registration node for a single class, LINE_TYPE, with the given operation group and
// default-action flag.
GS_button_registration_s *for_lines(int type, bool default_action) {
  GS_button_registration_s *registration = GS_new_registration_node(1);
  registration->classes[0] = LINE_TYPE;
  registration->type = type;
  registration->default_action = default_action ? 1 : 0;
  return registration;
}

TEST_F(GitContextTest, ObjectPopupRegistrationsRefuseWhatCannotBeOffered) {
  // Zero classes give no node at all.
  EXPECT_EQ(GS_new_registration_node(0), nullptr);
  struct case_s {
    int button;
    int type;
    bool default_action;
    int code;
  };
  // Group 7 and button 0 are refused as invalid operations. Groups 3 and 0 register.
  const case_s cases[] = {
      {101, 2, true, GS_ERR_INVALID_DEFAULT}, // only groups 1, 3, 4, 6 give default actions
      {102, 7, false, GS_ERR_INVALID_OPERATION},
      {0, 1, false, GS_ERR_INVALID_OPERATION},
      {103, 3, true, 0},
      {104, 0, false, 0},
  };
  for (const case_s &c : cases) {
    EXPECT_EQ(GS_register_operation(c.button, for_lines(c.type, c.default_action), nullptr), c.code)
        << "button " << c.button;
    // A button counts as registered exactly when its registration returned 0, so a refused call
    // leaves nothing behind.
    EXPECT_EQ(GS_is_registered(c.button), c.code == 0) << "button " << c.button;
  }
  // Registering a known button again under another group changes nothing.
  EXPECT_EQ(GS_register_operation(104, for_lines(5, false), nullptr), 0);
  EXPECT_TRUE(GS_is_registered(104));
  // Deregistering everything returns 0 and also drops 103, which had registered.
  EXPECT_EQ(GS_deregister_all_operations(), 0);
  EXPECT_FALSE(GS_is_registered(103));
}

} // namespace
