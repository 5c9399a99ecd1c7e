// The pick engine and the confirmation of ambiguous picks, as the gesture
// road calls them.
#pragma once
#include <cstdint>

#include <kvui/sel.h>

// Status codes of the selection model used by the pick engine.
inline constexpr int GIT_STATUS_NO_OBJECT = 0;
inline constexpr int GIT_STATUS_OK = 1;
inline constexpr int GIT_STATUS_NO_RESELECT = 2;
inline constexpr int GIT_STATUS_NO_DESELECT = 9;

// Result flags of GIT_SEL__process_selection.
inline constexpr std::uint32_t GIT_SEL_DRAG_ONLY_AS_POSITION = 4;
inline constexpr std::uint32_t GIT_SEL_DRAG_ONLY_REFUSED = 6;

bool GIT_SEL__process_selection(KVUI_selection_s *context, std::uint32_t *flags);
bool GIT_SEL__select_candidate(KVUI_selection_s *context, int index);
bool GIT_SEL__deselect_candidate(KVUI_selection_s *context, int index);
bool GIT_SEL__deselect_object(KVUI_selection_s *context, SEL_selected_object_s *object);
void GIT_SEL__clear_current_pick(KVUI_selection_s *context);

namespace git {

// The n-th (0-based) candidate of the context, null past the end.
SEL_selected_object_s *candidate_at(KVUI_selection_s *context, int index);

// ---- Confirmation of ambiguous picks ----
bool has_viable_conf_list(KVUI_selection_s *context);
void start_conf_timer(KVUI_selection_s *context);
void kill_conf_timer();
// `list` null: the context's candidates. True when the user chose; the
// index is then the chosen object's position (0 once it is the only
// candidate of the context).
bool do_on_site_confirmation(KVUI_selection_s *context, SEL_list_s *list, bool run_processing,
                             int *index);

} // namespace git

// A complete confirmation with its selection work and report (the pop-up's
// quick-pick entry); true when the report answered true.
bool GIT__do_on_site_confirmation(KVUI_selection_s *context, int *index);
