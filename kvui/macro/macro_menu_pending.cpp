// Stands in for the recording of menu choices until macro recording is built: the line is formatted as a recorded macro holds it and handed to the macro line writer.
#include <kvui/macro.h>

bool MACRO_isRecord() { return false; }

void MACRO_record_menu_event(const char *menubar, const char *button, const char *text,
                             int toggle_state) {
  MACRO_log_printf("%s, %d, %s %s ! %s %s", "MENU", toggle_state, button != nullptr ? button : "",
                   "", menubar != nullptr ? menubar : "", text != nullptr ? text : "");
}
