// What a pick asks of selection intent and of the selection toolbar.
#pragma once
#include <kvui/kvui_export.h>
#include <kvui/sel.h>

// ---- Selection intent as a pick asks of it ----
// The answer of selection intent for a selection or deselection.
inline constexpr int UI_SC_DONT_CARE = 0;
inline constexpr int UI_SC_REPORT = 1;
inline constexpr int UI_SC_DONT_REPORT = 2;
KVUI_EXPORT int UI_SC_process_selection(KVUI_selection_s *context, SEL_selected_object_s *object);
KVUI_EXPORT int UI_SC_process_deselection(KVUI_selection_s *context, SEL_selected_object_s *object);
// Told that an object is (or is no longer) preselected.
KVUI_EXPORT void UI_SC_process_prehighlight(KVUI_selection_s *context,
                                            SEL_selected_object_s *object, bool on);
// The status-line text of selection intent for an object (the caller frees
// it with SM_free when *own is set); false when it has none.
KVUI_EXPORT bool UI_SC_get_selection_cue(KVUI_selection_s *context, SEL_selected_object_s *object,
                                         int kind, char **text, bool *own);
// The filter of the MB3 pop-up search on a temporary context.
KVUI_EXPORT void UI_SC_set_filter_for_popup(KVUI_selection_s *context, KVUI_selection_s *temporary);
// Whether selection intent makes the MB3 pop-up of a context, and the
// pop-up it makes for the candidates under the pointer (null: none).
struct DYN_POP_manager_list_s;
// The cursor decoration selection intent asks for over the context (0
// none: the context's own decoration holds).
KVUI_EXPORT int UI_SC_ask_cursor_cdec(KVUI_selection_s *context);
KVUI_EXPORT bool UI_SC_can_process_popup(KVUI_selection_s *context);
KVUI_EXPORT DYN_POP_manager_list_s *UI_SC_process_popup(KVUI_selection_s *context, int count,
                                                        SEL_selected_object_s *candidates);
// Whether the selection toolbar's chaining state is on.
KVUI_EXPORT bool SEL_ask_toolbar_chaining();
