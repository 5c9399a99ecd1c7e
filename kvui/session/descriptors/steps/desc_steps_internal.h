// What the selection-steps files share: the windowing layer's "DESCSteps"
// table, the trace lines of the step operations and finding a dialog's
// steps item.
#pragma once
#include <kvui/desc_steps.h>
#include <kvui/dlg.h>
#include "winlayer/dialogs/desc_steps_table.h"
#include <kvui/mt_steps.h>

void DESC__steps_clean_lists(KVUI_descriptor_s *desc);
void DESC__steps_process_callbacks(KVUI_descriptor_s *desc);
// A persistent array of persistent copies of the step names; its length.
int DESC__get_step_names(KVUI_descriptor_s *desc, char ***names);
// Slots the toolkit's step logic uses directly, on a steps descriptor.
int DESC__steps_set_native_step(KVUI_descriptor_s *desc, int step);
int DESC__steps_ask_native_step(KVUI_descriptor_s *desc);
int DESC__steps_set_native_filter(KVUI_descriptor_s *desc, int step, int filter);
int DESC__steps_ask_index_filter(KVUI_descriptor_s *desc, int index);
void DESC__steps_change_filter_sens(KVUI_descriptor_s *desc, bool sens);
void DESC__steps_change_within_filter_vis(KVUI_descriptor_s *desc, int index, bool vis);
void DESC__steps_ask_number_of_filter(KVUI_descriptor_s *desc, int step, int *result);

// The filter: 0 refuses the object, otherwise the application's step filter
// decides. `dialog` is the dialog's callback data.
int MT__steps_select_filter(tag_t *object, int *result, void *dialog,
                            KVUI_selection_s *selection);
// Moves what the user selected and deselected into and out of the active step.
int MT__steps_selected_CB(DLG_cb_data_s *dialog, void *data,
                          KVUI_DIALOG_PICK_CB_s *pick);
// Hands a steps dialog's selection context to the two callbacks above (the
// dialog builder calls it when it meets the steps item).
void MT__steps_install_selection_callbacks(int dialog, KVUI_selection_s *selection);
// Shows a rebuilt dialog's active step again.
void MT__steps_set_active_step_again(int dialog);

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
