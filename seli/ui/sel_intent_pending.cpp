// Stands for selection intent where a pick asks of it, until its rules
// are built: no rule is active, so a pick is never widened, no cue is
// offered, and the MB3 pop-up searches with the context's own filter.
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

// The selection toolbar has no chaining button yet.
bool SEL_ask_toolbar_chaining() { return false; }
