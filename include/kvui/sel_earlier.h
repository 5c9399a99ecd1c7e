// The earlier release's selection pieces: highlighting by entity type, the
// persistent selection's modes, the nearest-candidate rule with "Confirm
// All Objects", the earlier candidate order, scope restore on error, the
// facets step of blank and unblank, the marking of type rows, the filter
// shortcuts and the selection toolbar driven by its table of states.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>
#include <kvui/sel_ui.h>

#if KVUI_EARLIER_API()

struct TBR_combobox_s;
struct UICOM_toolbar_combobox_cb_data_t;
struct INFER_PT_data_s;

// ---- The persistent selection's modes ----
// The modes' buttons: general, features, components; 3 and up the
// application's.
inline constexpr int SEL_EARLIER_MODE_GENERAL = 0;
inline constexpr int SEL_EARLIER_MODE_FEATURES = 1;
inline constexpr int SEL_EARLIER_MODE_COMPONENTS = 2;
inline constexpr int SEL_EARLIER_FIRST_APP_MODE = 3;
using PSCM_mode_filter_fn_t = bool (*)(tag_t object, void *data);
KVUI_EXPORT void PSCM_set_mode_filter_proc(PSCM_mode_filter_fn_t procedure);
KVUI_EXPORT PSCM_mode_filter_fn_t PSCM_ask_mode_filter_proc();
// Whether the mode filter lets the object through (true when none is set).
KVUI_EXPORT bool PSCM_mode_filter_accepts(tag_t object, void *data);
KVUI_EXPORT void SEL_pscm_remove_all_but(tag_t keep);
// `record` is a selected-object record; its object is checked against the
// current mode, which switches when needed.
KVUI_EXPORT void SEL_deal_with_any_filter_violation(const SEL_selected_object_s *record);
KVUI_EXPORT int SEL_ask_current_mode_toggle();
KVUI_EXPORT void SEL_set_current_mode_toggle(int mode);
KVUI_EXPORT void SEL_PSCM_report_visib_change();
KVUI_EXPORT bool SEL_PSCM_ask_visib_changed();
KVUI_EXPORT bool pers_ctx_snap_cand_cb(KVUI_selection_s *context, INFER_PT_data_s *snap);

// ---- Candidates ----
// The candidate test the nearest-candidate rule runs when asked.
using SEL_candidate_test_fn_t = bool (*)(tag_t object, void *data);
struct SEL_nearest_test_s {
  SEL_candidate_test_fn_t test; // null: no test
  void *data;
};

// ---- Scopes and blank/unblank ----
// Holds a pushed scope: pops it when its holder ends, and on an error
// unwinding through the holder restores the entry.
class KVUI_EXPORT SEL_scope_restore_s {
public:
  SEL_scope_restore_s(int scope, SEL_filter_fn_t post_filter = nullptr, void *data = nullptr);
  ~SEL_scope_restore_s();
  SEL_scope_restore_s(const SEL_scope_restore_s &) = delete;
  SEL_scope_restore_s &operator=(const SEL_scope_restore_s &) = delete;

private:
  int entry_;
  int errors_;
};

// ---- Type rows and filter shortcuts ----
KVUI_EXPORT void SEL_enable_features(SEL_filter_s *filter, int count, const int *classes);
KVUI_EXPORT void SEL_enable_all_features(SEL_filter_s *filter, bool clear_first);
KVUI_EXPORT void SEL_enable_sfem_types(SEL_filter_s *filter);
KVUI_EXPORT int sel_ftn_test_selectability_(const tag_t *object, const int *option, int *status);

// ---- The selection toolbar ----
inline constexpr int SEL_EARLIER_TOOLBAR_STATES = 11;
inline constexpr int SEL_EARLIER_STATE_NONE = -1;
inline constexpr int SEL_EARLIER_STATE_NO_SELECTION = 5;
// Bits of a context's disabled-items set in the earlier toolbar.
inline constexpr std::uint32_t SEL_EARLIER_DISABLE_NAME_BOX = 0x01;
inline constexpr std::uint32_t SEL_EARLIER_DISABLE_FILTERING = 0x02;
inline constexpr std::uint32_t SEL_EARLIER_DISABLE_SELECTION = 0x04;
// The main menubar's user-interface state of no objects selected.
inline constexpr int SEL_EARLIER_NO_OBJECTS_STATE = 57;
inline constexpr const char *SEL_CATEGORY_FILTER_BOX_ID = "KV_SEL_CATEGORY_FILTER";
KVUI_EXPORT void set_toolbar_sensitivity(KVUI_selection_s *context, const char *text, int state,
                                         std::uint32_t disabled);
KVUI_EXPORT int SEL__ask_toolbar_state();
KVUI_EXPORT const char *SEL__ask_toolbar_state_name(int state);
KVUI_EXPORT void type_update_cb(TBR_combobox_s *combobox = nullptr, void *client_data = nullptr,
                                UICOM_toolbar_combobox_cb_data_t *call_data = nullptr);

#endif
