// Hands the user interface's implementations to the stub registries of the
// libraries below it, so that they can show boxes, status text and progress
// and refresh the display without linking against the user interface.
#include "commonkit/stub.h"
#include "kvui/base/release.h"
#include <kvui/kvui_export.h>
#include "kvui/graphics/gt_stubs.h"
#include "kvui/toolkit/startup/mt_stubs.h"
#include <kvui/kvui_reg.h>
#include "kvui/session/startup/stub_registration_internal.h"
#include "rendersvc/cgp_temp_data.h"
#include "rendersvc/dss.h"
#include "rendersvc/stub.h"
#include "seli/model/sel_rectangle_method.h"

namespace {

// Clears a view's temporary data: its active view sequence (when it has one)
// is opened for appending in the clear mode and closed again at once.
void clear_view_temp_data(std::uint32_t view_tag, int mode) {
  const int view_sequence = DSS_VIEW_ask_active_vseq_of_tag(view_tag);
  if (view_sequence <= 0)
    return;
  CGPAppendToTempData(view_sequence, mode);
  CGPCloseTempData();
}

} // namespace

void STUB_register_kvui() {
  // Legacy terminal-style routines, then blank and unblank.
  GT_register_gt101_stub();
  GT_register_gt103_stub();
  GT_register_gt104_stub();
  GT_register_gt200_stub();
  GT_register_gt201_stub();
  if constexpr (kvui::earlier_release) {
    kvui::stubs::earlier_hooks.register_stubs();
  } else {
    GT_register_gt314l_stub();
    GT_register_gt315_stub();
  }

  STUB_register_mtClearStatusArea_fp(MT__clear_status_area);

  STUB_register_mtErrorDialog_fp(MT__error_dialog);
  STUB_register_mtInformationDialog_fp(MT__information_dialog);
  STUB_register_mtMessageDialog_fp(MT__message_dialog);
  STUB_register_mtMessageListDialog_fp(MT__message_list_dialog);

  STUB_register_mtStatusArea_fp(MT__status_area);
  STUB_register_mtStatusAreaImmediate_fp(MT__status_area_immediate);

  STUB_register_mtWarningDialog_fp(MT__warning_dialog);
  STUB_register_mtUserControlledMessageDefault_fp(MT__user_controlled_message_default);
  STUB_register_mtUserControlledMessageButtonType_fp(MT__user_controlled_message_button_type);
  STUB_register_mtUserControlledMessageButtons_fp(MT__user_controlled_message_buttons);

  if constexpr (!kvui::earlier_release)
    STUB_register_DSS_refresh_display_fp(DSS_REFRSH_refresh_display);
  STUB_register_DSS_VIEW_clear_temp_data_fp(clear_view_temp_data);
  STUB_register_SEL_ask_rectangle_method_fp(SEL__ask_rectangle_method);
}

void STUB_register_kvui_non_batch() {
  STUB_register_MT_ask_progress_cue_context_fp(MT__ask_progress_cue_context);
  STUB_register_MT_create_progress_bar_fp(MT__create_progress_bar);
  STUB_register_MT_is_progress_bar_active_fp(KVUI_is_progress_bar_active);
  STUB_register_MT_show_progress_bar_fp(MT__show_progress_bar);
  STUB_register_MT_delete_progress_bar_fp(KVUI_delete_progress_bar);
  STUB_register_MT_set_progress_range_fp(KVUI_set_progress_range);
  STUB_register_MT_set_progress_pos_fp(KVUI_set_progress_pos);
  STUB_register_MT_set_progress_text_fp(KVUI_set_progress_text);
}
