// Callback reasons: the order of registration survives any unregistering,
// a pair is kept once, and a reason's name stays readable while reasons
// are added.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basesvc/session/callback.h"

namespace {

// Client data values in the order the callbacks ran.
std::vector<int> g_called;
void note(int, void *, void *client_data) { g_called.push_back(*static_cast<int *>(client_data)); }
// Never registered; it shows that unregistering matches the function as well as the data.
void other(int, void *, void *) {}

class CallbackLists : public ::testing::Test {
protected:
  // The registry is reset before and after each test, so reasons and lists start empty.
  void SetUp() override {
    CALLBACK__reset_for_tests();
    g_called.clear();
  }
  void TearDown() override { CALLBACK__reset_for_tests(); }
};

TEST_F(CallbackLists, OrderOfRegistrationSurvivesUnregistering) {
  const int reason = CALLBACK_add_reason("order");
  std::vector<int> data(100);
  for (int i = 0; i < 100; ++i) {
    data[i] = i;
    ASSERT_TRUE(CALLBACK_register(reason, note, &data[i]));
  }
  // Registering a pair already present returns true but adds no second copy.
  EXPECT_TRUE(CALLBACK_register(reason, note, &data[3])) << "a pair is kept once";
  std::vector<int> expected;
  // Only i % 4 == 2 is kept: 2, 6, 10, up to 98, which is 25 callbacks still in registration
  // order.
  for (int i = 0; i < 100; ++i) {
    if (i % 4 != 2)
      EXPECT_TRUE(CALLBACK_unregister(reason, note, &data[i]));
    else
      expected.push_back(i);
  }
  // data[0] was already unregistered, so a second removal fails.
  EXPECT_FALSE(CALLBACK_unregister(reason, note, &data[0]));
  EXPECT_FALSE(CALLBACK_unregister(reason, other, &data[2])) << "same data, other function";
  ASSERT_TRUE(CALLBACK_register(reason, note, &data[0])); // goes last
  expected.push_back(0);
  CALLBACK_call_list(reason, nullptr);
  EXPECT_EQ(g_called, expected);
  // 25 kept plus data[0] re-registered: 26.
  EXPECT_EQ(CALLBACK_ask_list_length(reason), static_cast<int>(expected.size()));
}

TEST_F(CallbackLists, NamesAndNumbersStayWhileReasonsAreAdded) {
  const int first = CALLBACK_add_reason("first");
  // This pointer must stay valid and unchanged while 500 more reasons are added.
  const char *name = CALLBACK_ask_reason_name(first);
  for (int i = 0; i < 500; ++i)
    CALLBACK_add_reason(("reason " + std::to_string(i)).c_str());
  EXPECT_STREQ(name, "first");
  // Adding a name again returns its number; the numbers are consecutive, so "reason 499" is first
  // + 500, and an unknown name gives 0.
  EXPECT_EQ(CALLBACK_add_reason("first"), first);
  EXPECT_EQ(CALLBACK_ask_reason_number("reason 499"), first + 500);
  EXPECT_EQ(CALLBACK_ask_reason_number("missing"), 0);
}

} // namespace
