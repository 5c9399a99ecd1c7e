// Guards around calls into application code from native callbacks: an
// error ends the protected call only, escapes travel on, and the dispatch
// bracket notes an error that got past an unprotected callback.
#include <gtest/gtest.h>

#include <csetjmp>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/errors/escape_handlers.h"
#include "earlier/session/callback_protect_internal.h"
#include "kvui/base/protected_call.h"
#include "session_fixture.h"
#include <kvui/callback_protect.h>
#include <kvui/dyn_pop.h>
#include <kvui/evt.h>
#include <kvui/mt_support.h>
#include "headless/headless.h"

namespace {

constexpr int APPLICATION_ERROR = 1485018;
constexpr int RESTART_ESCAPE = 5;

class CallbackGuardsTest : public SessionTest {};

TEST_F(CallbackGuardsTest, AnErrorEndsOnlyTheProtectedCallWithTheFlagSet) {
  bool cleaned_up = false;
  bool after_raise = false;
  const bool returned = kvui::protected_call([&] {
    struct clean_up_s {
      bool *done;
      ~clean_up_s() { *done = true; }
    } clean_up{&cleaned_up};
    ERROR_raise(APPLICATION_ERROR);
    after_raise = true;
  });
  EXPECT_FALSE(returned);
  EXPECT_FALSE(after_raise);
  // The frames between the raise and the guard were unwound, not jumped.
  EXPECT_TRUE(cleaned_up);
  EXPECT_TRUE(kvui::earlier::callback_guard_fired());
  // The next guard clears the flag, with no note outside checking runs.
  EXPECT_TRUE(kvui::protected_call([] {}));
  EXPECT_FALSE(kvui::earlier::callback_guard_fired());
  EXPECT_FALSE(logged("unprocessed"));
}

TEST_F(CallbackGuardsTest, ArmingWhileAnErrorIsUnprocessedIsNotedInCheckingRuns) {
  ERROR_set_checking_level(1);
  kvui::protected_call([] { ERROR_raise(APPLICATION_ERROR); });
  std::jmp_buf resume;
  const int token = KVUI_callback_protect(resume);
  KVUI_callback_end(token);
  EXPECT_TRUE(logged("A callback guard is armed while an error is still unprocessed (possibly nested guards)"));
}

TEST_F(CallbackGuardsTest, EscapesAndOtherExceptionsTravelThroughTheGuard) {
  try {
    kvui::protected_call([] { ERROR_escape(RESTART_ESCAPE); });
    ADD_FAILURE() << "the escape was stopped";
  } catch (const ERROR_exception_s &escape) {
    EXPECT_EQ(escape.kind(), ERROR_KIND_ESCAPE);
  }
  EXPECT_FALSE(kvui::earlier::callback_guard_fired());
  // The guard's handler is gone: an error raised now reaches no handler.
  ERROR_exception_s error(APPLICATION_ERROR, ERROR_KIND_ERROR, std::source_location::current());
  EXPECT_FALSE(ERROR_run_escape_handler(error));
}

TEST_F(CallbackGuardsTest, NestedGuardsStopTheErrorAtTheInnermostCall) {
  bool outer_went_on = false;
  const bool outer = kvui::protected_call([&] {
    EXPECT_FALSE(kvui::protected_call([] { ERROR_raise(APPLICATION_ERROR); }));
    outer_went_on = true;
  });
  EXPECT_TRUE(outer);
  EXPECT_TRUE(outer_went_on);
}

TEST_F(CallbackGuardsTest, TheDispatchBracketNotesAnErrorFromAnUnprotectedCallback) {
  EXPECT_THROW(kvui::bracketed_dispatch([] { ERROR_raise(APPLICATION_ERROR); }), ERROR_exception_s);
  EXPECT_TRUE(logged("An error jumped over the event dispatch because a callback was not protected"));
  // A protected callback inside the bracket stops its error itself.
  const int notes = logged_times("jumped over the event dispatch");
  kvui::bracketed_dispatch([] { kvui::protected_call([] { ERROR_raise(APPLICATION_ERROR); }); });
  EXPECT_EQ(logged_times("jumped over the event dispatch"), notes);
  // The bracket's handler is cancelled when the dispatch ends.
  ERROR_exception_s error(APPLICATION_ERROR, ERROR_KIND_ERROR, std::source_location::current());
  EXPECT_FALSE(ERROR_run_escape_handler(error));
}

// The windowing layer brackets each dispatch of a user's action: an error
// that got past every guard is noted there and travels on; one a guard
// stopped is not.
TEST_F(CallbackGuardsTest, TheWindowingLayerBracketsEachDispatch) {
  HL_queue_call([] { ERROR_raise(APPLICATION_ERROR); }, "unprotected");
  EXPECT_THROW(HL_run_pending(), ERROR_exception_s);
  EXPECT_EQ(logged_times("An error jumped over the event dispatch"), 1);

  HL_queue_call([] { kvui::protected_call([] { ERROR_raise(APPLICATION_ERROR); }); }, "protected");
  HL_queue_call([] { ERROR_escape(RESTART_ESCAPE); }, "escape");
  EXPECT_THROW(HL_run_pending(), ERROR_exception_s);
  EXPECT_EQ(logged_times("An error jumped over the event dispatch"), 1);
  // Every bracket was closed.
  ERROR_exception_s error(APPLICATION_ERROR, ERROR_KIND_ERROR, std::source_location::current());
  EXPECT_FALSE(ERROR_run_escape_handler(error));
}

// Application code reached from a launched dialog and from a played pop-up
// choice runs under a guard: its error ends that call, with no report.
TEST_F(CallbackGuardsTest, LaunchedDialogsAndPlayedPopupChoicesAreGuarded) {
  MT_launch_dialog_init_t launch{};
  MT_init_launch_dialog(&launch, [](void *, int) { ERROR_raise(APPLICATION_ERROR); }, nullptr, nullptr,
                        MT_LAUNCH_AFTER_REWIND);
  ASSERT_EQ(MT_launch_dialog(&launch), MT_LAUNCH_SCHEDULED);
  EVT__dispatch_event_cbs(EVT_WITHIN_WHILE_LOOP, false);
  EXPECT_TRUE(kvui::earlier::callback_guard_fired());
  EXPECT_FALSE(logged("the launched dialog function raised error"));

  DYN_POP_manager_list_s *list = nullptr;
  DYN_POP_init_list(&list);
  DYN_POP_item_s *item = nullptr;
  DYN_POP_init_item(&item);
  item->kind = DYN_POP_KIND_CLIENT;
  item->id = 12;
  item->callback = [](int, void *, DYN_POP_call_data_s *) { ERROR_raise(APPLICATION_ERROR); };
  DYN_POP_add_item(item, -1, list);
  EXPECT_TRUE(kvui::protected_call([] {}));
  EXPECT_FALSE(DYN_POP_macro_playback_action(list, DYN_POP_BUTTON, 12, 5));
  EXPECT_TRUE(kvui::earlier::callback_guard_fired());
  EXPECT_FALSE(logged("raised by a pop-up entry's callback"));
  DYN_POP_free_list(list);
}

} // namespace
