// The earlier release's record of host services holds 16 services.
#include <string>

#include "../session/startup/registered_services_support.h"
#include <kvui/kvui_reg.h>
#include "session_fixture.h"

namespace {

// Holds for any type with a write_text_cell member, so the static_assert below proves at compile
// time that the earlier record has no such member.
template <typename T>
concept has_spreadsheet_services = requires(T data) { data.write_text_cell; };

using EarlierRegisteredServicesTest = SessionTest;

TEST_F(EarlierRegisteredServicesTest, RecordHoldsSixteenServices) {
  EXPECT_EQ(KVUI_REG_SERVICE_COUNT, 16);
  // The record must be exactly sixteen function-pointer-sized slots, so any added field or padding
  // fails here.
  EXPECT_EQ(sizeof(KVUI_REG_data_s), 16 * sizeof(void (*)()));
  static_assert(!has_spreadsheet_services<KVUI_REG_data_s>);
}

TEST_F(EarlierRegisteredServicesTest, EachForwarderPassesArgumentsAndResultsUnchanged) {
  recording_host::calls.clear();
  recording_host::prefix = "host";
  const KVUI_REG_data_s data = recording_host::record_of_services();
  // Installs the recording host's record so that every forwarder reaches that host.
  KVUI_REG_register(&data);
  const auto cases = recording_host::forwarder_cases();
  ASSERT_EQ(cases.size(), 16u);
  for (const auto &c : cases) {
    SCOPED_TRACE("slot " + std::to_string(c.slot));
    // Cleared for each case so the size check counts only the call this forwarder made.
    recording_host::calls.clear();
    EXPECT_EQ(c.call(), c.expected_result);
    ASSERT_EQ(recording_host::calls.size(), 1u);
    EXPECT_EQ(recording_host::calls[0], "host " + c.expected_call);
  }
}

} // namespace
