// Feature update of the modelling layer: the delayed-update preference, the
// pending flag, the list of edited features waiting for an update, the
// update itself (which may fail with a feature's error), step mode, the
// feature log replay and user-defined features.
#pragma once
#include <vector>

#include "datakeep/undo.h"

// The error of an update the user stopped: reported by nobody.
inline constexpr int UPDATE_ERROR_STOPPED = 670024;
// The attribute under which user-defined features keep their parameters.
inline constexpr const char *ATT_udf_tag_FEATURES = "ATT_udf_tag_FEATURES";

// ---- Preference and pending state -------------------------------------------------
bool JAX_MODL_PREFS_get_update_delayed();
void JA_MODL_PREFS_set_update_delayed(bool delayed);
bool EDITF_is_update_pending();
void EDITF_set_update_pending(bool pending);

// ---- The update list ----------------------------------------------------------------
void FEAT_add_to_update_list(int feature);
bool FEAT_is_update_list_empty();
// A feature whose update fails with the code (0 mends it).
void FEAT_set_update_failure(int feature, int code);
// Features updated since the session began, in order.
const std::vector<int> &FEAT_ask_updated_features();
// Updates the listed features in order and empties the list; a feature that
// fails raises its code and leaves itself and the rest listed.
void JA_UPDATE_do_update(UNDO_mark_t from_mark);
void UPDATE_do_update();
void UPDATE_set_step_mode(int on);
int UPDATE_ask_step_mode();
// Replays the feature log: when the log is kept (FEAT_set_log_replay) it
// updates the list and answers true, else false and nothing is done.
bool CM_update_log_all_features();
void FEAT_set_log_replay(bool kept);

// ---- Modelling errors and marks ---------------------------------------------------
// A visible undo mark of the modelling layer.
UNDO_mark_t CMERR_set_undo_mark(const char *name);
// Bails out of the modelling operation with the code.
[[noreturn]] void cmbail(int code);
// -1 resets the modelling error state; another value records it.
void cmerr(int code);
int CMERR_ask_error_state();
void garbage_collection();
int FEAT_ask_garbage_collections();

// ---- User-defined features ---------------------------------------------------------
// A caller's list of user-defined feature records.
struct FEAT_udf_list_s {
  std::vector<int> features;
};
FEAT_udf_list_s *FEAT_udf_list_create();
void FEAT_udf_list_delete(FEAT_udf_list_s *list);
// Runs the feature's function on its parameters under the attribute: 0, or
// the feature's failure code.
int execute_udf_func(int feature, const char *attribute);
// Features whose function ran, in order.
const std::vector<int> &FEAT_ask_udf_runs();

void FEATMODEL_reset_session();
