// The window-table lookup at the very end of a program: an exit handler
// registered before the session began runs after the session's statics are
// destroyed, and may still add a time-out.
#include <gtest/gtest.h>

#include <cstdlib>

#include <kvui/evt.h>
#include "session_reset.h"
#include "winlayer/evt_tables.h"
#include "winlayer/graphics/uip.h"

namespace {

unsigned never_due(void *) { return 0; }

TEST(WindowTablesAtExit, AnExitHandlerAfterTheSessionIsAnsweredNotRegistered) {
  // The handler must come before the session's first table, so the child
  // starts afresh rather than as a copy of this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::atexit([] {
          const bool none = UIP_query_interface(EVT_PROCS_TABLE) == nullptr;
          EVT_add_timeout(never_due, nullptr, 10);
          std::_Exit(none ? 0 : 3);
        });
        kvui_test_reset_session();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

} // namespace
