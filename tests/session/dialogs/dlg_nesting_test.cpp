// Dialogs opened from each dialog's callback: past the bound on nested
// event loops a dialog is refused with the system's error, the dialogs
// already open are unwound as after any error, and the session goes on.
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "basesvc/errors/error.h"
#include <kvui/dlg.h>
#include <kvui/dlg_run.h>
#include <kvui/evt.h>
#include <kvui/mt.h>
#include "session_fixture.h"
#include "headless/headless.h"
#include "headless/headless_dialogs.h"

namespace {

using ::testing::HasSubstr;

class NestingTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    ERROR_capture_log(true);
    MT_init_module();
    DLG_manager_init(0, 0, 1280, 1024);
  }
  void TearDown() override {
    ERROR_capture_log(false);
    SessionTest::TearDown();
  }

  // Opens one dialog whose loop first opens the next, down to `deepest`;
  // `innermost` runs in the deepest dialog's loop.
  void open(int depth, int deepest, const std::function<void()> &innermost) {
    HL_queue_call(
        [=, this] {
          if (depth == deepest) {
            innermost();
            return;
          }
          open(depth + 1, deepest, innermost);
        },
        "open the next dialog");
    int count = depth;
    MT_item_s item;
    MT_initialize_item(&item);
    item.type = MT_INTEGER;
    item.label = "Count";
    item.data = &count;
    responses.push_back(mtDialogExtended("Nested", "Nested", 1, &item, nullptr));
  }

  std::vector<int> responses;
};

TEST_F(NestingTest, DialogPastTheBoundIsRefusedAndTheDialogsBeneathGoOn) {
  // The dialogs stand in the top-level loop; the last one allowed takes the
  // loop depth to the bound, the next is refused inside its caller's loop.
  int refused_code = 0;
  int depth_at_refusal = 0;
  const int allowed = DLG_MAX_LOOP_DEPTH - 1;
  HL_queue_call(
      [&] {
        open(1, allowed, [&] {
          depth_at_refusal = HL_loop_depth();
          try {
            open(allowed + 1, allowed + 1, [] {});
          } catch (const ERROR_exception_s &error) {
            refused_code = error.code();
            EXPECT_THAT(error.what(), HasSubstr("Too many dialogs are open one inside another"));
          }
          // The user goes on in the deepest dialog that was allowed, then
          // cancels every dialog in turn.
          for (int i = 0; i < allowed; ++i)
            HL_queue_press(HL_NAV_CANCEL);
          HL_queue_quit();
        });
      },
      "start");
  HL_set_quit_ends_session(false);
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, nullptr, nullptr);

  EXPECT_EQ(HL_pending_actions(), 0u);
  EXPECT_EQ(depth_at_refusal, DLG_MAX_LOOP_DEPTH);
  EXPECT_EQ(refused_code, DLG_ERR_TOO_DEEP);
  const std::string log = ERROR_take_captured_log();
  EXPECT_THAT(log, HasSubstr("event loops already stand one inside another and at most " +
                             std::to_string(DLG_MAX_LOOP_DEPTH) + " may\n"));
  // Every dialog that was allowed ended with the user's Cancel; the refused
  // one left nothing on the screen.
  ASSERT_EQ(responses.size(), static_cast<std::size_t>(allowed));
  for (int response : responses)
    EXPECT_EQ(response, MT_CANCEL_RESPONSE);
  EXPECT_TRUE(HL_dialogs_on_screen().empty());
  EXPECT_EQ(DLG_ask_modal_nesting_count(), 0);
}

TEST_F(NestingTest, ErrorInTheDeepestDialogUnwindsEveryDialogAndTheSessionRunsAgain) {
  int panics = 0;
  const int deepest = DLG_MAX_LOOP_DEPTH - 1;
  try {
    open(1, deepest, [&] {
      // Panic callbacks of dialogs deep in the stack run once each.
      DLG_set_panic_cb(
          DLG_ask_current(),
          [](DLG_cb_data_s *, void *data, void *) { return ++*static_cast<int *>(data); }, &panics);
      ERROR_raise(4711);
    });
    FAIL() << "the error must pass out of the dialogs";
  } catch (const ERROR_exception_s &error) {
    EXPECT_EQ(error.code(), 4711);
  }
  EXPECT_EQ(panics, 1);
  EXPECT_TRUE(HL_dialogs_on_screen().empty());
  EXPECT_EQ(HL_loop_depth(), 0);

  // A dialog runs normally afterwards.
  responses.clear();
  open(1, 1, [] { HL_queue_press(HL_NAV_OK); });
  EXPECT_EQ(responses, std::vector<int>{MT_OK_RESPONSE});
}

} // namespace
