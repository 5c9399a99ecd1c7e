// What the selection-steps files share: the windowing layer's "DESCSteps"
// table, the trace lines of the step operations and finding a dialog's
// steps item.
#pragma once
#include <kvui/desc_steps.h>
#include <kvui/dlg.h>
#include "winlayer/dialogs/desc_steps_table.h"

namespace kvui::steps {

// Debug tokens: the windowing-layer step operations, and the registered
// functions' callers with the step data operations.
inline constexpr const char *MT_STEPS_DEBUG = "MT_STEPS__debug";
inline constexpr const char *DESC_STEPS_DEBUG = "DESC_STEPS__debug";

// With checking on and `token` set: the formatted line on standard output
// and in the system log.
void trace(const char *token, const char *format, ...) __attribute__((format(printf, 2, 3)));

DESC_steps_table_s *table();
void forget_table();

// The step data of a steps descriptor, or null (no report).
UICOM_sel_step_data_s *data_of(const KVUI_descriptor_s *desc);
// The selection-steps item of a header; null when it has none.
KVUI_descriptor_s *steps_item_of(KVUI_dialog_header_s *header);
// Frees the private step records and their lists (for the release of the
// item's parameter record).
void release_private_definitions(UICOM_sel_step_data_s *data);
// The callback data of a descriptor's dialog.
DLG_cb_data_s *cb_data_of(const KVUI_descriptor_s *desc);

} // namespace kvui::steps
