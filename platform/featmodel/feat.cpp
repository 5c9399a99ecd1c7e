/*
 * Keeps the modelling session's update state in one global record: the delayed and pending flags,
 * the list of features waiting for an update, the codes that make given features fail, the
 * features updated so far, and the error state. Both update entries and the log replay drain the
 * list through one loop, which raises a feature's failure code before removing it. User-defined
 * feature runs consult the same failure codes but return the code instead of raising it.
 * FEATMODEL_reset_session puts every field back to its default.
 */
#include "featmodel/feat.h"
#include "sc/sc_internal.h"

#include <map>

#include "basesvc/errors/error.h"

namespace {

constexpr int kNoError = 0;
constexpr int kResetErrorState = -1;

struct model_s {
  bool delayed = false;
  bool pending = false;
  std::vector<int> update_list;
  std::map<int, int> failures;
  std::vector<int> updated;
  int step_mode = 0;
  bool log_replay = false;
  int error_state = kNoError;
  int garbage_collections = 0;
  std::vector<int> udf_runs;
};
model_s g_model;

// A feature with no entry counts as kNoError, so only features given a nonzero code through
// FEAT_set_update_failure fail.
int failure_of(int feature) {
  const auto found = g_model.failures.find(feature);
  return found == g_model.failures.end() ? kNoError : found->second;
}

void update_list() {
  std::vector<int> &list = g_model.update_list;
  while (!list.empty()) {
    const int feature = list.front();
    if (const int code = failure_of(feature); code != kNoError)
      ERROR_raise(code);
    g_model.updated.push_back(feature);
    // The feature is erased only after it is recorded, so if ERROR_raise does not return, the
    // failing feature stays at the front with the rest behind it.
    list.erase(list.begin());
  }
}

} // namespace

bool JAX_MODL_PREFS_get_update_delayed() { return g_model.delayed; }
void JA_MODL_PREFS_set_update_delayed(bool delayed) { g_model.delayed = delayed; }
bool EDITF_is_update_pending() { return g_model.pending; }
void EDITF_set_update_pending(bool pending) { g_model.pending = pending; }

void FEAT_add_to_update_list(int feature) { g_model.update_list.push_back(feature); }
bool FEAT_is_update_list_empty() { return g_model.update_list.empty(); }

void FEAT_set_update_failure(int feature, int code) {
  // A zero code removes the entry rather than storing 0, so the map holds failing features only.
  if (code == kNoError)
    g_model.failures.erase(feature);
  else
    g_model.failures[feature] = code;
}

const std::vector<int> &FEAT_ask_updated_features() { return g_model.updated; }

void JA_UPDATE_do_update(UNDO_mark_t) { update_list(); }
void UPDATE_do_update() { update_list(); }
void UPDATE_set_step_mode(int on) { g_model.step_mode = on; }
int UPDATE_ask_step_mode() { return g_model.step_mode; }

bool CM_update_log_all_features() {
  if (!g_model.log_replay)
    return false;
  update_list();
  return true;
}

void FEAT_set_log_replay(bool kept) { g_model.log_replay = kept; }

UNDO_mark_t CMERR_set_undo_mark(const char *name) {
  UNDO_mark_t mark = UNDO_NO_MARK;
  JA_SESSION_set_undo_mark(UNDO_KV_VISIBLE, name, &mark);
  return mark;
}

void cmbail(int code) {
  g_model.error_state = code;
  ERROR_raise(code);
}

// Only -1 clears the state to 0; any other value, 0 included, is stored as it is.
void cmerr(int code) { g_model.error_state = code == kResetErrorState ? kNoError : code; }
int CMERR_ask_error_state() { return g_model.error_state; }
void garbage_collection() { ++g_model.garbage_collections; }
int FEAT_ask_garbage_collections() { return g_model.garbage_collections; }

FEAT_udf_list_s *FEAT_udf_list_create() { return new FEAT_udf_list_s; }
void FEAT_udf_list_delete(FEAT_udf_list_s *list) { delete list; }

int execute_udf_func(int feature, const char *) {
  if (const int code = failure_of(feature); code != kNoError)
    return code;
  g_model.udf_runs.push_back(feature);
  return kNoError;
}

const std::vector<int> &FEAT_ask_udf_runs() { return g_model.udf_runs; }

// This clears the update list, the failures, the updated and run lists and the counters, and also
// resets the scm objects.
void FEATMODEL_reset_session() {
  g_model = model_s{};
  scm::reset_objects();
}
