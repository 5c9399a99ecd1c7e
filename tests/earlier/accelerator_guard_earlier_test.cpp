// A dialog accelerator in the earlier release: the application's callback
// runs under a guard, so an error there leaves the key unhandled without a
// report of its own.
#include <gtest/gtest.h>

#include "../session/dialogs/dlg_run_support.h"
#include "basesvc/memory/sm.h"
#include "earlier/session/callback_protect_internal.h"

namespace earlier_accelerator_guard_test {

class EarlierAcceleratorGuardTest : public RunTest {
protected:
  static constexpr unsigned kCtrl = 4;
};

TEST_F(EarlierAcceleratorGuardTest, AnErrorInTheAcceleratorCallbackEndsOnlyThatCall) {
  test_cb_t *failing = keep([](DLG_cb_data_s *, void *) -> int { ERROR_raise(555); });
  const int dialog = build({.callbacks = {{KVUI_ACCELERATOR_REASON, failing}}});
  KVUI_dialog_header_s *h = DLG_ask_header(dialog);
  h->dialog_accels = static_cast<UICOM_accelerator_data_s *>(SM_calloc_persistent(1, sizeof(UICOM_accelerator_data_s)));
  h->dialog_accel_count = 1;
  DLG_set_accelerator_data(h->dialog_accels, 7, -1, nullptr, 'K', kCtrl, nullptr);

  bool handled = true;
  EXPECT_NO_THROW(handled = DLG_generate_accel_callback(dialog, 'K', nullptr, kCtrl));
  EXPECT_FALSE(handled);
  EXPECT_TRUE(kvui::earlier::callback_guard_fired());
  EXPECT_FALSE(logged("the accelerator handler of dialog"));
}

} // namespace earlier_accelerator_guard_test
