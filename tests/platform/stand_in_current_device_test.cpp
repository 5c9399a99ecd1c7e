// The current graphics device is one value, whichever library sets or asks
// it: the display's setter (the view table's after an abort), the host's
// and the window query of the graphics devices agree, and a session reset
// puts back the first device.
#include <gtest/gtest.h>

#include "modeldoc/display/view_table.h"
#include "rendersvc/dss_windows.h"
#include "rendersvc/dss_xcb.h"
#include "session_reset.h"

namespace {

constexpr int FIRST_DEVICE = 1;

TEST(StandInCurrentDevice, TheDisplayAndTheHostSetTheDeviceEveryoneAsks) {
  kvui_test_reset_session();
  EXPECT_EQ(DSS_DVC_ask_current_device(), FIRST_DEVICE);

  DSS_DVC__set_current_device_field(1);
  DSS_DVC_set_current_device(3);
  EXPECT_EQ(DSS_DVC_ask_current_device(), 3);
  EXPECT_EQ(DSS_DVC_ask_current_window(), 3);
  EXPECT_EQ(DSS_DVC_ask_current_device_field(), 0);

  DSS_DVC__set_current_device(2);
  EXPECT_EQ(DSS_DVC_ask_current_device(), 2);
  EXPECT_EQ(DSS_DVC_ask_current_window(), 2);

  kvui_test_reset_session();
  EXPECT_EQ(DSS_DVC_ask_current_device(), FIRST_DEVICE);
}

} // namespace
