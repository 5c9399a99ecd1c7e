// Stands in for the tool dialogs and the stored layout until they are
// built: a tool has no dialog (it is shown and hidden by its mark alone),
// no entry is greyed, and no layout is stored, so every tool takes the next
// default position.
#include "kvui/usrt/usrt_internal.h"

void USRT__build_dialog(int) {}
void USRT__update_menu_button_sensitivity(USRT__tool_s *) {}
bool USRT__apply_layout(USRT__tool_s *) { return false; }
void USRT__remember_layout(USRT__tool_s *) {}
