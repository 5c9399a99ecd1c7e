// The selection dialogs' own names, shared between their files.
#pragma once
#include <kvui/sel_ui.h>

int SEL__ask_macro_sel_prefs_count();
// Whether the object can go one level further up by a kind (63 components,
// 191 user-defined objects, 15 groups).
bool SEL__ask_upOneLevel_status(KVUI_selection_s *context, tag_t object, int kind);
// The rectangle procedure handed to the selection model while the dialog
// is up (it does nothing).
void SEL__update_class_sel_rect(int method);
