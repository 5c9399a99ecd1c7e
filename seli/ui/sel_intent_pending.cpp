// Stands for selection intent where a pick asks of it, until its rules
// are built: no rule is active, so a pick is never widened, no cue is
// offered, the MB3 pop-up searches with the context's own filter and
// selection intent makes no pop-up of its own.
#include <kvui/sel_intent.h>

int UI_SC_process_selection(KVUI_selection_s *, SEL_selected_object_s *) { return UI_SC_DONT_CARE; }
int UI_SC_process_deselection(KVUI_selection_s *, SEL_selected_object_s *) {
  return UI_SC_DONT_CARE;
}
void UI_SC_process_prehighlight(KVUI_selection_s *, SEL_selected_object_s *, bool) {}

bool UI_SC_get_selection_cue(KVUI_selection_s *, SEL_selected_object_s *, int, char **text,
                             bool *own) {
  if (text != nullptr)
    *text = nullptr;
  if (own != nullptr)
    *own = false;
  return false;
}

void UI_SC_set_filter_for_popup(KVUI_selection_s *context, KVUI_selection_s *temporary) {
  if (context != nullptr && temporary != nullptr)
    temporary->filter = context->filter;
}

bool UI_SC_can_process_popup(KVUI_selection_s *) { return false; }
int UI_SC_ask_cursor_cdec(KVUI_selection_s *) { return 0; }
DYN_POP_manager_list_s *UI_SC_process_popup(KVUI_selection_s *, int, SEL_selected_object_s *) {
  return nullptr;
}

// The selection toolbar has no chaining button yet.
bool SEL_ask_toolbar_chaining() { return false; }
