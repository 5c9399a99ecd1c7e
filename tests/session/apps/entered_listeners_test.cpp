// Listeners of the display on the system reason of an entered application
// hear an application that is not built in being entered, before it starts.
#include <gtest/gtest.h>

#include "apps_support.h"
#include "basesvc/session/callback.h"
#include "basesvc/session/kv_reason.h"

using namespace apps_test;

namespace {

constexpr int ENTERED_REASON = 5;

void on_entered(int, void *, void *) { note("entered heard"); }

class EnteredListenersTest : public AppsTest {};

TEST_F(EnteredListenersTest, ARegisteredListenerHearsAnApplicationThatIsNotBuiltInBeingEntered) {
  register_standard();
  const APP_application_data_s custom = application<0>("CUSTOM", false);
  const int custom_id = APP_register_application(&custom);
  // Registered as the display registers its own.
  ASSERT_TRUE(CALLBACK_register(KV_REASON_ask_reason_number(ENTERED_REASON), on_entered, nullptr));

  struct case_s {
    int id;
    std::vector<std::string> heard_before_start;
  };
  const case_s cases[] = {
      {custom_id, {"entered heard", "0 initialise"}},
      // A built-in application starts at once, without the entered steps.
      {APP_MODELING_ID, {std::to_string(APP_MODELING_ID) + " initialise"}},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.id);
    g_calls.clear();
    UI_APP__change_application(c.id, "", false);
    std::vector<std::string> heard;
    for (const std::string &call : g_calls)
      if (call == "entered heard" || call.ends_with(" initialise"))
        heard.push_back(call);
    EXPECT_EQ(heard, c.heard_before_start);
  }
}

} // namespace
