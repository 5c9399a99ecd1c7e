// The dialog-level callbacks: callback data, panic clean-up, notifications,
// accelerators, items activated by number, generated callbacks and the
// activation of a function from a dialog's callback.
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include <kvui/desc_ops.h>
#include "dlg_run_support.h"
#include "kvui/base/test_hooks.h"

namespace {

using strings = std::vector<std::string>;

// Each test builds dialogs through the fixture and records what the callbacks see as strings in
// events. The tests then compare that list as a whole, so both the order of the calls and their
// number are checked.
class CallbacksTest : public RunTest {
protected:
  // A dialog beneath the top one.
  int beneath(const spec_s &spec) {
    // Without this call the next build would be a top dialog. CreateTest shows that a dialog built
    // after DLG_continue_from_top has top set to false.
    DLG_continue_from_top();
    return build(spec);
  }

  // It is static so it can be passed as a plain callback pointer, and the fixture arrives through
  // client_data. It records the dialog index together with the reason, value and flag of the
  // notify record, which the panic tests compare to exact strings such as "19,0,2".
  static int count_panic(DLG_cb_data_s *data, void *client_data, void *call_data) {
    auto *self = static_cast<CallbacksTest *>(client_data);
    const auto *record = static_cast<const KVUI_dialog_notify_cb_t *>(call_data);
    self->events.push_back("panic d" + std::to_string(data->index) + " " +
                           std::to_string(record->reason) + "," + std::to_string(record->value) +
                           "," + std::to_string(record->flag));
    return 0;
  }

  // The data argument is null when this callback is called because it is being replaced, as
  // ReplacingTheMenubarPanicCallsTheOldOneWithoutData shows. In that case the entry carries no
  // dialog index.
  static int menubar_panic(DLG_cb_data_s *data, void *client_data, void *) {
    static_cast<CallbacksTest *>(client_data)
        ->events.push_back(data != nullptr ? "menubar d" + std::to_string(data->index)
                                           : "menubar replaced");
    return 0;
  }
};

// Builds three label items, so the valid item indices for resolving are 0 to 2.
TEST_F(CallbacksTest, CallbackDataNamesADialogAndResolvesItsItems) {
  const int dialog =
      build({.items = {{KVUI_LABEL, "First"}, {KVUI_LABEL, "Second"}, {KVUI_LABEL, "Third"}}});
  DLG_cb_data_s *data = DLG_ask_cb_data(dialog);
  EXPECT_TRUE(DLG_is_dialog_data(data));
  EXPECT_EQ(DLG_ask_cb_data_dialog(data, DLG_DIALOG_DATA), dialog);
  EXPECT_EQ(DLG_ask_cb_data_header(data), DLG_ask_header(dialog));
  // A non-negative index resolves to that item of the dialog that the callback data names.
  EXPECT_EQ(kvUI__resolveDescriptor(data, 1), DLG_ask_descriptor(dialog, 1));
  DLG_set_cb_data(data, DLG_DIALOG_DATA, dialog, DLG_ask_descriptor(dialog, 2));
  // Index -1 resolves to the descriptor stored in the callback data by DLG_set_cb_data, here item
  // 2. Index 7, past the three items, gives null.
  EXPECT_EQ(kvUI__resolveDescriptor(data, -1), DLG_ask_descriptor(dialog, 2));
  EXPECT_EQ(kvUI__resolveDescriptor(data, 7), nullptr);

  DLG_deactivate_dialog(dialog, false);
  // This record names a dialog that is no longer active, so the header lookup must return null and
  // not a freed header.
  const DLG_cb_data_s stale{DLG_DIALOG_DATA, dialog, nullptr};
  EXPECT_EQ(DLG_ask_cb_data_header(&stale), nullptr);
}

// The second dialog is built beneath the first, then both get a panic callback and a menubar panic
// is set.
TEST_F(CallbacksTest, PanicCallbacksRunOnceEachAndTheMenubarsOnce) {
  const int top = build({});
  const int second = beneath({});
  DLG_set_panic_cb(top, count_panic, this);
  DLG_set_panic_cb(second, count_panic, this);
  DLG_set_menubar_panic(menubar_panic, this);

  // The expected order is the second dialog's callback, then the menubar panic with that dialog's
  // data, then the top dialog's callback. A callback runs only once, so the second dispatch adds
  // nothing, and afterwards no menubar panic is left.
  DLG_dispatch_panic_cbs(0, 2);
  DLG_dispatch_panic_cbs(0, 2); // every panic callback has been forgotten
  const std::string t = std::to_string(top), s = std::to_string(second);
  EXPECT_EQ(events,
            (strings{"panic d" + s + " 19,0,2", "menubar d" + s, "panic d" + t + " 19,0,2"}));
  EXPECT_FALSE(DLG_ask_menubar_panic(nullptr, nullptr));
}

// Built in the order top, launching, front, so front is the current dialog and the launching
// dialog lies between it and top.
TEST_F(CallbacksTest, APanicWalkStopsAtADialogLaunchingDialog) {
  const int top = build({});
  DLG_continue_from_top();
  const int launching = build({.dialog_class = KVUI_DIALOG_CLASS_LAUNCHING});
  const int front = build({});
  DLG_set_panic_cb(top, count_panic, this);
  DLG_set_panic_cb(launching, count_panic, this);
  DLG_set_panic_cb(front, count_panic, this);
  // Only front reports because the walk stops at the launching dialog. The flag and value passed
  // here, 3 and 1, come back in the record as "19,3,1".
  DLG_dispatch_panic_cbs(3, 1);
  EXPECT_EQ(events, strings{"panic d" + std::to_string(front) + " 19,3,1"});

  // Unwound level by level: the walk from a dialog above never reaches the
  // launching dialog, which is cleaned up once it is current itself; the
  // dialog beneath it only after it has gone.
  const int plain = build({});
  // Starting from plain, which has no callback, the walk reaches front, whose callback has already
  // been forgotten, and stops at the launching dialog. The list therefore stays at one entry.
  DLG_dispatch_panic_cbs(3, 1);
  EXPECT_EQ(events.size(), 1U);
  DLG_deactivate_dialog(plain, true);
  DLG_deactivate_dialog(front, true);
  // With plain and front gone, the launching dialog is current and its own callback runs. Only
  // after it is deactivated does the next dispatch reach top.
  DLG_dispatch_panic_cbs(3, 1);
  DLG_deactivate_dialog(launching, true);
  DLG_dispatch_panic_cbs(3, 1);
  EXPECT_EQ(events, (strings{"panic d" + std::to_string(front) + " 19,3,1",
                             "panic d" + std::to_string(launching) + " 19,3,1",
                             "panic d" + std::to_string(top) + " 19,3,1"}));
}

TEST_F(CallbacksTest, AnErrorInAPanicCallbackIsNotedAndPassesOn) {
  const int dialog = build({});
  // The lambda raises and never returns. The dispatcher must log a warning with the error code and
  // then let the exception leave DLG_dispatch_panic_cbs.
  DLG_set_panic_cb(
      dialog, [](DLG_cb_data_s *, void *, void *) -> int { ERROR_raise(321); }, nullptr);
  EXPECT_THROW(DLG_dispatch_panic_cbs(0, 2), ERROR_exception_s);
  EXPECT_TRUE(logged("WARNING: Some sort of error occurred in the Panic Callback"));
  EXPECT_TRUE(logged("Error Code 321."));
}

TEST_F(CallbacksTest, ReplacingTheMenubarPanicCallsTheOldOneWithoutData) {
  int other = 0;
  DLG_set_menubar_panic(menubar_panic, this);
  // Setting the same function with the same client data again is not a replacement, so nothing is
  // called.
  DLG_set_menubar_panic(menubar_panic, this); // the same pair: not called
  // A different client data replaces the pair, and the old callback is called once with null data,
  // which gives the single "menubar replaced" entry.
  DLG_set_menubar_panic(menubar_panic, &other);
  EXPECT_EQ(events, strings{"menubar replaced"});
  DLG_panic_cb_t callback = nullptr;
  void *data = nullptr;
  ASSERT_TRUE(DLG_ask_menubar_panic(&callback, &data));
  // The stored pair is now the newest one, with &other as client data.
  EXPECT_EQ(data, &other);
}

TEST_F(CallbacksTest, ANotificationReachesOnlyTheFirstDialogThatMayHearIt) {
  // Records the dialog index and the reason, value and flag of the notify record. Every notified
  // dialog appends one entry, so the final list shows exactly which dialogs were reached.
  test_cb_t *record_notice = keep([this](DLG_cb_data_s *data, void *call_data) {
    const auto *r = static_cast<const KVUI_dialog_notify_cb_t *>(call_data);
    events.push_back("d" + std::to_string(data->index) + " " + std::to_string(r->reason) + "," +
                     std::to_string(r->value) + "," + std::to_string(r->flag));
    return 1;
  });
  // The top dialog listens for both reasons. The stranded dialog beneath it and the persistent
  // dialog listen only for the special-mode reason.
  const int top = build({.callbacks = {{KVUI_SPECIAL_MODE_REASON, record_notice},
                                       {KVUI_MENU_OPERATION_REASON, record_notice}}});
  const int stranded = beneath({.callbacks = {{KVUI_SPECIAL_MODE_REASON, record_notice}}});
  DLG_set_dialog_stranded(stranded, true); // stranded and not safe: skipped
  build({.dialog_class = KVUI_DIALOG_CLASS_PERSISTENT,
         .callbacks = {{KVUI_SPECIAL_MODE_REASON, record_notice}}});

  // Only the top dialog records this notification. The stranded dialog and the persistent dialog
  // stay silent even though they listen for the same reason.
  DLG_dispatch_dialog_notify_cbs(KVUI_SPECIAL_MODE_REASON, 1, 5);
  kvUIdialogMenuOpNotify(8, 0);
  // No dialog here listens for the OK reason, so nothing is recorded and "State unknown" is
  // logged.
  DLG_dispatch_dialog_notify_cbs(KVUI_OK_REASON, 0, 0);
  const std::string t = "d" + std::to_string(top);
  EXPECT_EQ(events, (strings{t + " 20,-1,1", t + " 24,8,0"}));
  EXPECT_TRUE(logged("State unknown"));
}

class AccelTest : public CallbacksTest {
protected:
  // Gives the dialog one dialog accelerator, Ctrl+K, with id 7.
  static void add_accelerator(int dialog) {
    // The block is allocated persistently and installed directly on the header. HeaderReleaseTest
    // shows that deactivation frees dialog_accels and resets the count.
    KVUI_dialog_header_s *h = DLG_ask_header(dialog);
    h->dialog_accels = static_cast<UICOM_accelerator_data_s *>(
        SM_calloc_persistent(1, sizeof(UICOM_accelerator_data_s)));
    h->dialog_accel_count = 1;
    // The call uses id 7 and no mnemonic text, so the record matches by key 'K' (75) with the Ctrl
    // modifier mask kCtrl, which is 4.
    DLG_set_accelerator_data(h->dialog_accels, 7, -1, nullptr, 'K', kCtrl, nullptr);
  }
  static constexpr unsigned kCtrl = 4;
};

TEST_F(AccelTest, ADialogAcceleratorGoesToTheAcceleratorCallback) {
  test_cb_t *accel = keep([this](DLG_cb_data_s *data, void *call_data) {
    const auto *r = static_cast<const KVUI_accelerator_cb_t *>(call_data);
    events.push_back("accel d" + std::to_string(data->index) + " id " + std::to_string(r->id) +
                     " key " + std::to_string(r->key));
    return 1;
  });
  const int dialog = build({.callbacks = {{KVUI_ACCELERATOR_REASON, accel}}});
  add_accelerator(dialog);
  // 'K' with Ctrl matches the record, and the callback reports id 7 and key 75. 'J' matches
  // nothing, so the call returns false and adds no event.
  EXPECT_TRUE(DLG_generate_accel_callback(dialog, 'K', nullptr, kCtrl));
  EXPECT_FALSE(DLG_generate_accel_callback(dialog, 'J', nullptr, kCtrl));
  EXPECT_EQ(events, strings{"accel d" + std::to_string(dialog) + " id 7 key 75"});
}

TEST_F(AccelTest, AnAcceleratorEntryAfterTheNullReasonIsNeverDispatched) {
  const int dialog = build({});
  // The list ends at its first entry, so the accelerator entry after the null reason is never
  // added. The dialog has no accelerator callback, and the lookup returns false.
  KVUI_cb_list_s list[] = {{KVUI_NULL_REASON, nullptr, nullptr, 0, 0},
                           {KVUI_ACCELERATOR_REASON, call_test_cb, noting("accel"), 0, 1}};
  DLG_add_dialog_cb_list(dialog, 2, list);
  add_accelerator(dialog);
  EXPECT_FALSE(DLG_generate_accel_callback(dialog, 'K', nullptr, kCtrl));
  EXPECT_TRUE(events.empty());
}

TEST_F(AccelTest, AnErrorInAnAcceleratorCallbackIsReportedAsAnInternalError) {
  // The callback raises error 555.
  test_cb_t *failing = keep([](DLG_cb_data_s *, void *) -> int { ERROR_raise(555); });
  const int dialog = build({.callbacks = {{KVUI_ACCELERATOR_REASON, failing}}});
  add_accelerator(dialog);
  bool handled = true;
  // The error is trapped inside DLG_generate_accel_callback. The call returns false instead of
  // throwing, and logs an internal-error line that names the dialog and the error code.
  EXPECT_NO_THROW(handled = DLG_generate_accel_callback(dialog, 'K', nullptr, kCtrl));
  EXPECT_FALSE(handled);
  EXPECT_TRUE(logged(std::string(ERROR_internal_error_text) + "the accelerator handler of dialog " +
                     std::to_string(dialog) + ": error 555 trapped"))
      << log();
}

TEST_F(CallbacksTest, AnErrorInAnActivationFunctionIsReportedAsAnInternalError) {
  const int dialog = build({});
  // The counter is a static so that the captureless lambda, which must convert to a plain function
  // pointer, can reach it. It is reset because the static outlives each test.
  static int ran;
  ran = 0;
  EXPECT_NO_THROW(DLG_activate_dialog(
      DLG_ask_cb_data(dialog),
      [](DLG_cb_data_s *, void *) {
        ++ran;
        ERROR_raise(808);
      },
      nullptr));
  // The function ran exactly once before its error was trapped and logged under the name
  // DLG_activate_dialog.
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(logged("DLG_activate_dialog: error 808 trapped")) << log();
}

TEST_F(CallbacksTest, GeneratedNavigationCallbacksNeedAnActiveDialog) {
  const int dialog = build({.callbacks = {{KVUI_CANCEL_REASON, noting("cancel")}}});
  DLG_generate_callback(dialog, nullptr, 0, 0, 0, KVUI_CANCEL_REASON);
  DLG_deactivate_dialog(dialog, false);
  // The dialog is no longer active, so this second generated cancel reaches no callback. The
  // events hold only the first one.
  DLG_generate_callback(dialog, nullptr, 0, 0, 0, KVUI_CANCEL_REASON);
  EXPECT_EQ(events, strings{"cancel d" + std::to_string(dialog)});
  EXPECT_FALSE(DLG_is_in_cancel_cb());
}

TEST_F(CallbacksTest, CancelFromAUserFunctionEndsTheCurrentRun) {
  const int dialog = build({.callbacks = {{KVUI_CANCEL_REASON, noting("cancel")}}});
  // DLG_call_cancel_cb is called from the queued function while the dialog runs. It calls the
  // cancel callback and makes create return the cancel response.
  then([] { DLG_call_cancel_cb(); });
  EXPECT_EQ(create(dialog).navigation, DLG_RESPONSE_CANCEL);
  EXPECT_EQ(events, strings{"cancel d" + std::to_string(dialog)});
}

TEST_F(CallbacksTest, AnItemActivatedByNumberMustBeAButtonOrAToggle) {
  ERROR_set_checking_level(1);
  const int dialog = build({.items = {{KVUI_ACTION_BUTTON, "Preview"}, {KVUI_LABEL, "Note"}}});
  // This list gives item 0 an activate callback and ends with the null reason, unlike the
  // accelerator list above.
  KVUI_cb_list_s item_list[] = {{KVUI_ACTIVATE_REASON, call_test_cb, noting("preview"), 0, 1},
                                {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  DESC_add_desc_cbs(DLG_ask_cb_data(dialog), 0, item_list, nullptr);
  then([&] {
    // Item 0 is an action button and its callback runs. Item 1 is a label, so the second dispatch
    // is refused with "Wrong item index passed", which is checked at checking level 1.
    DLG_dispatch_item_cb(DLG_ask_cb_data(dialog), 0, 0);
    DLG_dispatch_item_cb(DLG_ask_cb_data(dialog), 1, 0);
  });
  // This queued cancel ends the run after the queued function has been called.
  HL_queue_press(HL_NAV_CANCEL);
  create(dialog);
  EXPECT_EQ(events, strings{"preview d" + std::to_string(dialog)});
  EXPECT_TRUE(logged("Wrong item index passed"));
}

TEST_F(CallbacksTest, SensitivityAndVisibilityCallbacksAreAskedForEveryItem) {
  test_cb_t *vis = keep([this](DLG_cb_data_s *, void *call_data) {
    const int item = static_cast<KVUI_value_cb_s *>(call_data)->item_index;
    events.push_back("vis " + std::to_string(item));
    return 1;
  });
  test_cb_t *sens = keep([this](DLG_cb_data_s *, void *call_data) {
    const int item = static_cast<KVUI_value_cb_s *>(call_data)->item_index;
    events.push_back("sens " + std::to_string(item));
    // The callback returns 0 only for item 1, and the view then shows that item as insensitive.
    return item == 1 ? 0 : 1;
  });
  const int dialog =
      build({.items = {{KVUI_LABEL, "First"}, {KVUI_LABEL, "Second"}},
             .callbacks = {{KVUI_SENSITIVITY_REASON, sens}, {KVUI_VISIBILITY_REASON, vis}}});
  bool second_sensitive = true;
  then([&] {
    DLG_update_sens_and_vis_cb(DLG_ask_cb_data(dialog), dialog);
    HL_dialog_view_s view;
    HL_ask_dialog_view(dialog, &view);
    second_sensitive = view.items.at(1).sensitive;
  });
  HL_queue_press(HL_NAV_CANCEL);
  create(dialog);
  // For each item in index order, the visibility callback is asked first and then the sensitivity
  // callback.
  EXPECT_EQ(events, (strings{"vis 0", "sens 0", "vis 1", "sens 1"}));
  EXPECT_FALSE(second_sensitive);
}

// A function asked for from a dialog above the top dialog runs once the
// dialogs above have been cancelled.
TEST_F(CallbacksTest, AnActivationFromAnotherDialogRunsAfterTheRewind) {
  // The pointer is static because the function given to DLG_activate_dialog is a captureless
  // lambda. It reaches the fixture's events through this pointer.
  static std::vector<std::string> *seen;
  seen = &events;
  int top = DLG_NULL_DIALOG;
  int nested = DLG_NULL_DIALOG;
  // It runs as the nested dialog's apply callback. It asks for a function on the top dialog, and
  // that function records its own dialog and the current dialog when it finally runs.
  test_cb_t *activate_top = keep([&](DLG_cb_data_s *, void *) {
    DLG_activate_dialog(
        DLG_ask_cb_data(top),
        [](DLG_cb_data_s *data, void *) {
          seen->push_back("function d" + std::to_string(data->index) + " current d" +
                          std::to_string(DLG_ask_current()));
        },
        nullptr);
    return 1;
  });
  test_cb_t *open_nested = keep([&](DLG_cb_data_s *, void *) {
    // The nested dialog is built beneath the running top dialog and runs modally inside the top
    // dialog's apply callback.
    DLG_continue_from_top();
    nested = build({.callbacks = {{KVUI_APPLY_REASON, activate_top},
                                  {KVUI_CANCEL_REASON, noting("nested cancel")}}});
    DLG_set_header_nav_vis(nested, DLG_NAV_APPLY_MASK, true);
    // Pressing Apply asks for the activation, which cancels the nested dialog, so its create
    // returns -3.
    HL_queue_press(HL_NAV_APPLY);
    events.push_back("nested response " + std::to_string(create(nested).navigation));
    // This press is queued for the top dialog after the nested run has ended, and it makes the
    // outer create return cancel.
    HL_queue_press(HL_NAV_CANCEL);
    return 1;
  });
  top = build({.callbacks = {{KVUI_APPLY_REASON, open_nested}}});
  DLG_set_header_nav_vis(top, DLG_NAV_APPLY_MASK, true);
  HL_queue_press(HL_NAV_APPLY);
  EXPECT_EQ(create(top).navigation, DLG_RESPONSE_CANCEL);
  const std::string t = "d" + std::to_string(top);
  // The nested cancel happens first, then the nested create returns, then the function runs with
  // top as both its own dialog and the current dialog.
  EXPECT_EQ(events, (strings{"nested cancel d" + std::to_string(nested), "nested response -3",
                             "function " + t + " current " + t}));
}

} // namespace
