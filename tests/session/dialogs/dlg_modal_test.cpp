// The modal run of a dialog as the user drives it: the navigation buttons
// the user presses, the navigation callbacks that decide whether the dialog
// ends, nested dialogs, and errors that pass out of a run.
#include <sstream>
#include <string>
#include <vector>

#include "dlg_run_support.h"
#include "kvui/base/test_hooks.h"

namespace {

using strings = std::vector<std::string>;

// Adds nothing to RunTest; ModalNavTest derives from it so the parameterised tests share the same
// dialog manager setup and `build`/`create` helpers.
class ModalTest : public RunTest {};

// One row per navigation button: the button queued as the user's press, the navigation response
// the run must return, and the name the matching `noting` callback writes into `events`.
struct nav_case_s {
  int button;
  int response;
  int reason;
  const char *callback;
};

class ModalNavTest : public ModalTest, public ::testing::WithParamInterface<nav_case_s> {};

// One press must run exactly the callback of its button and then the dialog-end callback, which
// carries the response. For the Back row, `events` must read "back dN" and then "end dN r"
// followed by DLG_RESPONSE_BACK.
TEST_P(ModalNavTest, PressingANavigationButtonEndsTheRunWithItsResponse) {
  const nav_case_s &c = GetParam();
  int width = 40;
  const int dialog = build({.items = {{KVUI_INTEGER, "Width", &width}},
                            .callbacks = {{KVUI_OK_REASON, noting("ok")},
                                          {KVUI_BACK_REASON, noting("back")},
                                          {KVUI_CANCEL_REASON, noting("cancel")},
                                          {KVUI_DIALOG_END_REASON, noting("end")}}});
  std::string seen;
  std::vector<int> on_screen;
  // The step is queued before the press, so it runs inside the dialog's loop while the dialog is
  // up. Its results go into locals because the expectations below run only after `create` has
  // returned.
  then([&] {
    on_screen = HL_dialogs_on_screen();
    seen = HL_dialog_text(dialog);
    EXPECT_EQ(DLG_ask_modal_nesting_count(), 1);
  });
  HL_queue_press(c.button);

  // `create` stays in the dialog's loop, taking queued actions in order, until a press ends the
  // run; it then returns the response pair.
  const response_s response = create(dialog);
  EXPECT_EQ(response.navigation, c.response);
  EXPECT_EQ(on_screen, std::vector<int>{dialog});
  // The text shows spec_s's default title, the integer item with its bound value 40, and only
  // three buttons, because Apply is shown only after DLG_set_header_nav_vis makes it visible.
  EXPECT_EQ(seen, "=== Extrude ===\n  Width = 40\n  [OK]  [Back]  [Cancel]\n");
  EXPECT_EQ(events,
            (strings{std::string(c.callback) + " d" + std::to_string(dialog),
                     "end d" + std::to_string(dialog) + " r" + std::to_string(c.response)}));
  EXPECT_EQ(HL_dialog_runs_ended(dialog), 1);
  // A top dialog stays active, stranded, until the dialog manager is reset.
  EXPECT_TRUE(DLG_is_dialog_active(dialog));
  EXPECT_TRUE(DLG_is_dialog_stranded(dialog));
  EXPECT_FALSE(DLG_is_top_dialog_showing());
  // Once the run is over, both the modal nesting count and the headless loop depth are back to
  // zero.
  EXPECT_EQ(DLG_ask_modal_nesting_count(), 0);
  EXPECT_EQ(HL_loop_depth(), 0);
}

// One instance per button shown by default. Apply is tested on its own because pressing it does
// not end the run.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ModalNavTest,
    ::testing::Values(nav_case_s{HL_NAV_OK, DLG_RESPONSE_OK, KVUI_OK_REASON, "ok"},
                      nav_case_s{HL_NAV_BACK, DLG_RESPONSE_BACK, KVUI_BACK_REASON, "back"},
                      nav_case_s{HL_NAV_CANCEL, DLG_RESPONSE_CANCEL, KVUI_CANCEL_REASON,
                                 "cancel"}));

// The first OK is refused: the callback hides the dialog and answers 0. The step queued between
// the two presses checks that the dialog is on top and managed again; the second OK, which the
// callback accepts, ends the run.
TEST_F(ModalTest, AnOkCallbackThatRefusesKeepsTheDialogUpAndShown) {
  int calls = 0;
  // Declared before the lambda so that the callback can capture it by reference; it holds the real
  // index only once `build` returns below.
  int dialog = DLG_NULL_DIALOG;
  test_cb_t *ok = keep([&](DLG_cb_data_s *, void *) {
    ++calls;
    if (calls == 1) {
      DLG_set_dialog_vis(dialog, false); // the callback hides the dialog and refuses
      return 0;
    }
    return 1;
  });
  dialog = build({.callbacks = {{KVUI_OK_REASON, ok}}});
  bool shown_again = false;
  HL_queue_press(HL_NAV_OK);
  then([&] { shown_again = HL_dialog_on_top() == dialog && DLG_is_managed_dialog(dialog); });
  HL_queue_press(HL_NAV_OK);

  EXPECT_EQ(create(dialog).navigation, DLG_RESPONSE_OK);
  // Two calls: the refused OK and the accepted one.
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(shown_again);
  // The flag that marks a navigation callback in progress must be clear once the run has ended.
  EXPECT_FALSE(DLG_is_in_nav_cb());
}

// With no OK callback, the OK press is judged by the item's text. "4x" is not taken as an integer,
// so the dialog stays; after the text is set to "45", the same press ends the run.
TEST_F(ModalTest, OkWithoutCallbackEndsAtOnceWhenTheInputIsValid) {
  int width = 40;
  const int dialog = build({.items = {{KVUI_INTEGER, "Width", &width}}});
  // Writes the text of the headless widget of item 0, as if the user had typed it, before the
  // first press is taken.
  then([&] { HL_desc_find_widget(DLG_ask_descriptor(dialog, 0)->widget)->value = "4x"; });
  HL_queue_press(HL_NAV_OK); // invalid input: the dialog stays
  int pressed_twice = 0;
  then([&] {
    pressed_twice = HL_dialog_on_top() == dialog;
    HL_desc_find_widget(DLG_ask_descriptor(dialog, 0)->widget)->value = "45";
  });
  HL_queue_press(HL_NAV_OK);

  EXPECT_EQ(create(dialog).navigation, DLG_RESPONSE_OK);
  EXPECT_EQ(pressed_twice, 1);
}

// Invalid text stops the OK before any OK callback runs. Only the Cancel, which has no callback
// here, then ends the run, so `events` stays empty.
TEST_F(ModalTest, InvalidInputRunsNoOkCallback) {
  int width = 40;
  const int dialog = build(
      {.items = {{KVUI_INTEGER, "Width", &width}}, .callbacks = {{KVUI_OK_REASON, noting("ok")}}});
  then([&] { HL_desc_find_widget(DLG_ask_descriptor(dialog, 0)->widget)->value = "wide"; });
  HL_queue_press(HL_NAV_OK);
  HL_queue_press(HL_NAV_CANCEL);
  EXPECT_EQ(create(dialog).navigation, DLG_RESPONSE_CANCEL);
  EXPECT_TRUE(events.empty());
}

// Built without `build`: OK is made insensitive in the header, and the callback list holds only
// its terminating entry. The presses on OK (insensitive) and Apply (not made visible) are only
// logged; Back ends the run.
TEST_F(ModalTest, AnInsensitiveOrHiddenButtonCannotBePressed) {
  KVUI_dialog_attributes_s *attributes = nullptr;
  const int dialog = DLG_allocate_dialog(0, false, KVUI_DIALOG_CLASS_TOOLKIT, nullptr, nullptr, 0,
                                         0, false, &attributes);
  DLG_set_header_nav_sens(dialog, DLG_NAV_OK_MASK, false);
  // The null-reason entry ends a callback list; `build` appends the same entry after the test's
  // callbacks.
  KVUI_cb_list_s end{KVUI_NULL_REASON, nullptr, nullptr, 0, 0};
  DLG_add_dialog_cb_list(dialog, 1, &end);
  HL_nav_button_s ok{}, back{}, apply{};
  then([&] {
    ok = HL_dialog_nav_button(dialog, HL_NAV_OK);
    apply = HL_dialog_nav_button(dialog, HL_NAV_APPLY);
    back = HL_dialog_nav_button(dialog, HL_NAV_BACK);
  });
  HL_queue_press(HL_NAV_OK);
  HL_queue_press(HL_NAV_APPLY);
  HL_queue_press(HL_NAV_BACK);
  EXPECT_EQ(create(dialog).navigation, DLG_RESPONSE_BACK);
  EXPECT_TRUE(ok.visible);
  EXPECT_FALSE(ok.sensitive);
  EXPECT_FALSE(apply.visible);
  EXPECT_TRUE(back.visible && back.sensitive);
  EXPECT_TRUE(logged("press OK: the button of dialog"));
  EXPECT_TRUE(logged("press Apply: the button of dialog"));
}

// Apply runs the apply callback with the apply-callback flag set. The dialog stays on top, and the
// later Cancel ends the run.
TEST_F(ModalTest, ApplyRunsTheApplyCallbacksAndTheDialogGoesOn) {
  bool in_apply = false;
  test_cb_t *apply = keep([&](DLG_cb_data_s *data, void *call_data) {
    in_apply = DLG_is_in_dialog_apply_cb();
    // The noted line holds the call record's reason and whether a descriptor was passed; "item 0"
    // in the expected text means `data->descriptor` was null.
    events.push_back("apply reason " +
                     std::to_string(static_cast<KVUI_value_cb_s *>(call_data)->reason) + " item " +
                     std::to_string(data->descriptor != nullptr));
    return 1;
  });
  const int dialog = build({.callbacks = {{KVUI_APPLY_REASON, apply}}});
  // Apply must be made visible in the header before a press can reach it.
  DLG_set_header_nav_vis(dialog, DLG_NAV_APPLY_MASK, true);
  HL_queue_press(HL_NAV_APPLY);
  bool still_up = false;
  then([&] { still_up = HL_dialog_on_top() == dialog; });
  HL_queue_press(HL_NAV_CANCEL);
  EXPECT_EQ(create(dialog).navigation, DLG_RESPONSE_CANCEL);
  EXPECT_EQ(events, strings{"apply reason 3 item 0"});
  EXPECT_TRUE(in_apply);
  EXPECT_FALSE(DLG_is_in_dialog_apply_cb());
  EXPECT_TRUE(still_up);
}

TEST_F(ModalTest, ScriptPressesTheButtonOfTheDialogOnTop) {
  const int dialog = build({.callbacks = {{KVUI_BACK_REASON, noting("back")}}});
  std::string error;
  ASSERT_TRUE(HL_load_script_text("# the user goes back\npress Back\n", &error)) << error;
  EXPECT_EQ(create(dialog).navigation, DLG_RESPONSE_BACK);
  EXPECT_EQ(events, strings{"back d" + std::to_string(dialog)});

  EXPECT_FALSE(HL_load_script_text("press Back\npress Maybe\n", &error));
  EXPECT_EQ(error, "line 2: press needs one of OK, Apply, Back, Cancel");
  EXPECT_EQ(HL_pending_actions(), 0u);
}

// With no dialog on screen, the queued press, run by HL_run_pending, only writes a log line.
TEST_F(ModalTest, APressWithNoDialogOnTheScreenOnlyLogs) {
  HL_queue_press(HL_NAV_OK);
  HL_run_pending();
  EXPECT_TRUE(logged("press OK: no dialog is on the screen"));
}

// A dialog opened from the Apply callback of the top dialog runs nested: the
// top dialog is covered (insensitive) until it ends, and both are told of
// the other's activation.
TEST_F(ModalTest, ANestedDialogRunsAboveTheTopDialogAndHandsItsResponseBack) {
  int top = DLG_NULL_DIALOG;
  int nested = DLG_NULL_DIALOG;
  response_s nested_response;
  std::vector<int> on_screen;
  bool top_sensitive_meanwhile = true;
  int nesting_meanwhile = 0;
  HL_dialog_view_s after{};
  // The top dialog's Apply callback moves to the beneath-top level, then builds and runs the
  // nested dialog to its OK inside the top dialog's loop. Only after that run returns does it
  // queue the step and the Cancel for the top dialog.
  test_cb_t *open_nested = keep([&](DLG_cb_data_s *, void *) {
    DLG_continue_from_top();
    nested = build({.id = 710,
                    .title = "Depth",
                    .callbacks = {{KVUI_DIALOG_ACTIVATION_REASON, noting("nested active")},
                                  {KVUI_OK_REASON, noting("nested ok")}}});
    // Queued before the nested OK, so it runs in the nested loop while both dialogs are up.
    then([&] {
      on_screen = HL_dialogs_on_screen();
      HL_dialog_view_s view;
      HL_ask_dialog_view(top, &view);
      top_sensitive_meanwhile = view.sensitive;
      nesting_meanwhile = DLG_ask_modal_nesting_count();
    });
    HL_queue_press(HL_NAV_OK);
    // This second loop, inside the first, is why the count seen meanwhile is 2.
    nested_response = create(nested);
    // Back in the top dialog, which the user then cancels.
    then([&] { HL_ask_dialog_view(top, &after); });
    HL_queue_press(HL_NAV_CANCEL);
    return 1;
  });
  // The top dialog's activation callback notes the call record's integer_value and event_value1.
  // Top uses id 700 and nested uses 710, so the id seen here is the nested dialog's.
  test_cb_t *activation = keep([&](DLG_cb_data_s *, void *call_data) {
    const auto *record = static_cast<const KVUI_value_cb_s *>(call_data);
    events.push_back("top active id " + std::to_string(record->integer_value) + " flag " +
                     std::to_string(record->event_value1));
    return 1;
  });
  top = build({.id = 700,
               .callbacks = {{KVUI_APPLY_REASON, open_nested},
                             {KVUI_DIALOG_ACTIVATION_REASON, activation}}});
  DLG_set_header_nav_vis(top, DLG_NAV_APPLY_MASK, true);
  HL_queue_press(HL_NAV_APPLY);

  EXPECT_EQ(create(top).navigation, DLG_RESPONSE_CANCEL);
  EXPECT_EQ(nested_response.navigation, DLG_RESPONSE_OK);
  EXPECT_EQ(on_screen, (std::vector<int>{top, nested}));
  EXPECT_FALSE(top_sensitive_meanwhile);
  EXPECT_EQ(nesting_meanwhile, 2);
  EXPECT_TRUE(after.sensitive);
  EXPECT_FALSE(DLG_is_dialog_active(nested));
  const std::string n = "d" + std::to_string(nested);
  // Expected order: the top dialog hears of the nested dialog's activation, the nested dialog
  // hears of its own, the nested OK runs, the nested dialog is told again as it ends, the top
  // dialog is told again with flag 1, and a last record carries id 0.
  EXPECT_EQ(events,
            (strings{"top active id 710 flag 0", "nested active " + n, "nested ok " + n,
                     "nested active " + n, "top active id 710 flag 1", "top active id 0 flag 0"}));
}

// An error raised in a nested dialog's callback passes out of every run;
// each run on the way restores the dialog manager and raises it again.
TEST_F(ModalTest, AnErrorInsideANestedRunPassesOutWithTheDialogManagerRestored) {
  // Counts calls of the nested dialog's panic callback, which receives &panics as its second
  // argument.
  int panics = 0;
  int nested = DLG_NULL_DIALOG;
  test_cb_t *open_nested = keep([&](DLG_cb_data_s *, void *) {
    DLG_continue_from_top();
    // The OK callback raises 4711; the `-> int` gives the lambda the callback's return type even
    // though it never returns.
    nested =
        build({.callbacks = {{KVUI_OK_REASON,
                              keep([](DLG_cb_data_s *, void *) -> int { ERROR_raise(4711); })}}});
    DLG_set_panic_cb(
        nested,
        [](DLG_cb_data_s *, void *count, void *) {
          ++*static_cast<int *>(count);
          return 0;
        },
        &panics);
    HL_queue_press(HL_NAV_OK);
    // Not wrapped in try, so the error passes out of the Apply callback and out of the top
    // dialog's run as well.
    create(nested);
    return 1;
  });
  const int top = build({.callbacks = {{KVUI_APPLY_REASON, open_nested}}});
  DLG_set_header_nav_vis(top, DLG_NAV_APPLY_MASK, true);
  HL_queue_press(HL_NAV_APPLY);

  // Stays 0 if nothing is thrown, so the 4711 check then fails instead of the test stopping.
  int code = 0;
  try {
    create(top);
  } catch (const ERROR_exception_s &error) {
    code = error.code();
  }
  EXPECT_EQ(code, 4711);
  // Only the nested dialog has a panic callback, so the count is 1.
  EXPECT_EQ(panics, 1);
  EXPECT_FALSE(DLG_is_dialog_active(nested));
  EXPECT_FALSE(DLG_is_dialog_active(top));
  EXPECT_EQ(DLG_ask_current(), DLG_NULL_DIALOG);
  EXPECT_EQ(DLG_ask_modal_nesting_count(), 0);
  EXPECT_FALSE(DLG_is_in_nav_cb());
  EXPECT_FALSE(DLG_is_in_dialog_apply_cb());
  // The checks cover every piece of manager state the run touched: active flags, current dialog,
  // nesting count, callback flags, macro callback flags, loop depth and the screen.
  EXPECT_EQ(MACRO_ask_cb_flag_count(), 0);
  EXPECT_EQ(HL_loop_depth(), 0);
  EXPECT_TRUE(HL_dialogs_on_screen().empty());
  EXPECT_TRUE(logged("error 4711 passes"));
}

// An application that catches the error of a nested run keeps its own
// dialog running, usable again.
TEST_F(ModalTest, ACaughtErrorOfANestedRunLeavesTheTopDialogUsable) {
  int caught = 0;
  HL_dialog_view_s after{};
  int nesting_after = -1;
  bool cancel_flag_after = true;
  int top = DLG_NULL_DIALOG;
  // The nested dialog's Cancel callback raises 99. The Apply callback catches it, so only the
  // nested run is left by the error, and then it queues a check and an OK for the top dialog.
  test_cb_t *open_nested = keep([&](DLG_cb_data_s *, void *) {
    DLG_continue_from_top();
    const int nested =
        build({.callbacks = {{KVUI_CANCEL_REASON,
                              keep([](DLG_cb_data_s *, void *) -> int { ERROR_raise(99); })}}});
    HL_queue_press(HL_NAV_CANCEL);
    try {
      create(nested);
    } catch (const ERROR_exception_s &error) {
      caught = error.code();
    }
    // Runs in the top dialog's loop after the nested run has failed. The top dialog must be
    // sensitive again, the nesting count back to 1, and the cancel-callback flag clear.
    then([&] {
      HL_ask_dialog_view(top, &after);
      nesting_after = DLG_ask_modal_nesting_count();
      cancel_flag_after = DLG_is_in_cancel_cb();
    });
    HL_queue_press(HL_NAV_OK);
    return 1;
  });
  top = build({.callbacks = {{KVUI_APPLY_REASON, open_nested}}});
  DLG_set_header_nav_vis(top, DLG_NAV_APPLY_MASK, true);
  HL_queue_press(HL_NAV_APPLY);

  EXPECT_EQ(create(top).navigation, DLG_RESPONSE_OK);
  EXPECT_EQ(caught, 99);
  EXPECT_TRUE(after.sensitive);
  EXPECT_EQ(nesting_after, 1);
  EXPECT_FALSE(cancel_flag_after);
}

// Making a persistent-class dialog modal records it as the persistent modal dialog. Doing the same
// to an ordinary dialog is only logged, and clearing modal on the persistent one resets the record
// to DLG_NULL_DIALOG.
TEST_F(ModalTest, PersistentModalDialogsStackAndOthersAreReported) {
  const int persistent = build({.dialog_class = KVUI_DIALOG_CLASS_PERSISTENT});
  const int ordinary = build({});
  DLG_set_dialog_modal(persistent, true, false);
  EXPECT_EQ(DLG_ask_persistent_modal_dialog(), persistent);
  DLG_set_dialog_modal(ordinary, true, false);
  EXPECT_TRUE(logged("Setting Modeless to non top Persistent dialog"));
  DLG_set_dialog_modal(persistent, false, false);
  EXPECT_EQ(DLG_ask_persistent_modal_dialog(), DLG_NULL_DIALOG);
}

// At checking level 1, building and running another dialog from a Cancel callback is logged, yet
// the outer run still ends with Cancel.
TEST_F(ModalTest, BuildingADialogFromACancelCallbackIsReported) {
  ERROR_set_checking_level(1);
  test_cb_t *cancel = keep([&](DLG_cb_data_s *, void *) {
    DLG_continue_from_top();
    const int other = build({});
    HL_queue_press(HL_NAV_CANCEL);
    create(other);
    return 1;
  });
  const int dialog = build({.callbacks = {{KVUI_CANCEL_REASON, cancel}}});
  HL_queue_press(HL_NAV_CANCEL);
  EXPECT_EQ(create(dialog).navigation, DLG_RESPONSE_CANCEL);
  EXPECT_TRUE(logged("Cannot build a dialog from a Cancel Callback "));
}

// The main road of nested dialogs reports nothing, even when every check
// is on.
TEST_F(ModalTest, NestedRunsAtTheHighestCheckingLevelReportNothing) {
  ERROR_set_checking_level(2);
  test_cb_t *open_nested = keep([&](DLG_cb_data_s *, void *) {
    DLG_continue_from_top();
    // A nested dialog that may be cached, so the caching path is part of this run too.
    const int nested = build({.id = 720, .can_cache = true});
    HL_queue_press(HL_NAV_OK);
    create(nested);
    HL_queue_press(HL_NAV_OK);
    return 1;
  });
  const int top = build({.id = 721, .callbacks = {{KVUI_APPLY_REASON, open_nested}}});
  DLG_set_header_nav_vis(top, DLG_NAV_APPLY_MASK, true);
  HL_queue_press(HL_NAV_APPLY);
  EXPECT_EQ(create(top).navigation, DLG_RESPONSE_OK);
  // The headless layer's own before-dispatch calls are asserted by the
  // event-loop bridge; nothing of the dialog manager is.
  std::string reports;
  // Collects each log line that reports an assertion failure or an internal error. Assertion lines
  // containing "event_list.used > 0" are excluded because the comment above attributes them to the
  // headless layer.
  std::istringstream lines(log());
  for (std::string line; std::getline(lines, line);)
    if ((line.find(ERROR_assertion_failed_text) != std::string::npos &&
         line.find("event_list.used > 0") == std::string::npos) ||
        line.find(ERROR_internal_error_text) != std::string::npos)
      reports += line + "\n";
  EXPECT_EQ(reports, "");
}

} // namespace

namespace {

// An OK that the application refuses starts the dialog's loop afresh; after
// the user's quit that loop does not wait for a user who has gone.
TEST_F(ModalTest, QuitAfterARefusedOkEndsTheSessionInsteadOfWaiting) {
  int width = 40;
  // The OK callback answers 0, so every OK press is refused.
  const int dialog = build({.items = {{KVUI_INTEGER, "Width", &width}},
                            .callbacks = {{KVUI_OK_REASON, noting("ok", 0)}}});
  // The quit must not end the session by itself here; the run is expected to end by raising
  // HL_ERR_SESSION_QUIT instead of waiting for more input.
  HL_set_quit_ends_session(false);
  HL_queue_press(HL_NAV_OK);
  HL_queue_quit();
  try {
    create(dialog);
    // Reached only if `create` returns normally, which the test treats as the loop having run on
    // after the quit.
    FAIL() << "the refused OK's loop must not run after the quit";
  } catch (const ERROR_exception_s &error) {
    EXPECT_EQ(error.code(), HL_ERR_SESSION_QUIT);
  }
  // The loop the quit made return still holds the user's OK: the refusal
  // is asked once more, then the loop would start afresh.
  EXPECT_EQ(events, (strings{"ok d" + std::to_string(dialog), "ok d" + std::to_string(dialog)}));
  // After the quit error, no loop is left standing and nothing stays on screen.
  EXPECT_EQ(HL_loop_depth(), 0);
  EXPECT_TRUE(HL_dialogs_on_screen().empty());
}

} // namespace
