// The host's "command select-by-type": the Select by Type dialog on the
// current selection context, then the types its filter lets through.
#include <string>

#include "headless/headless.h"
#include "host_commands.h"
#include <kvui/sel.h>
#include <kvui/sel_ui.h>

namespace {

void say(const std::string &line) { HL_print("host: " + line); }

void select_by_type_command() {
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  if (context == nullptr) {
    say("select-by-type: no selection context");
    return;
  }
  const int response = SEL_select_by_type(context, "Select types to filter by");
  say("select-by-type closed with " + std::to_string(response));
  SEL_type_row_s *rows = nullptr;
  int count = 0;
  SEL_build_type_filter_list(context, nullptr, &rows, &count);
  std::string chosen;
  for (int i = 0; i < count; ++i)
    if (rows[i].chosen != 0)
      chosen += (chosen.empty() ? "" : ", ") + std::string(rows[i].label);
  SEL_free_type_filter_list(nullptr, rows);
  say("types selectable: " + (chosen.empty() ? std::string("none") : chosen));
}

} // namespace

void host_register_select_by_type() { host_add_command("select-by-type", select_by_type_command); }
