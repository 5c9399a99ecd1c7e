// The managed file dialog's own start of a user entry.
#include <string>

#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/macro_internal.h"
#include <kvui/macro_control.h>
#include <kvui/macro_user_entry.h>

void MACRO_user_entry_from_managed_file_dialog() {
  if (MACRO_isPlayback()) {
    std::string line;
    if (MACRO__peek_line(&line, nullptr) != 0 && kvui::macro::is_user_entry_prompt(line))
      MACRO_user_entry(false);
  } else if (MACRO_isRecord() && MACRO_ask_user_entry_fsd()) {
    MACRO_user_entry(false);
  }
}
