// The common utilities' abort flag as a long operation asks it: set by the
// user's abort request unless a lock holds the request back.
#include <gtest/gtest.h>

#include "commonkit/rtenv.h"

TEST(AbortFlag, AnAbortRequestStopsLongOperationsUnlessLocked) {
  RTENV__reset_for_tests();
  EXPECT_FALSE(ABORT_ask_flag_status());
  ABORT_request_abort();
  EXPECT_TRUE(ABORT_ask_flag_status());
  ABORT_increment_lock_level();
  EXPECT_FALSE(ABORT_ask_flag_status()) << "held back while locked";
  ABORT_reset_lock_level();
  EXPECT_TRUE(ABORT_ask_flag_status());
  ABORT_clear_abort();
  EXPECT_FALSE(ABORT_ask_flag_status());
  RTENV__reset_for_tests();
}
