// Tabular-note element selection from a script: picks and drags on a
// table go through the global selection; these lines run what an
// application's menu commands on table elements run, and print the
// selection they leave:
//   tabnote rows-from-cells | cols-from-cells | cells-from-rows |
//           cells-from-cols | rows-from-section | cols-from-section |
//           cells-from-section | section-from-cells | section-from-rows |
//           section-from-cols | parts-list-rows
//   tabnote delete        deletes each selected element as the tables want
//   tabnote show          prints the selection and the tables' log
// The host, as the application, registers the element selection with the
// persistent selection at start-up: while elements are selected, the Edit
// menu's Delete deletes them as "tabnote delete" does.
#include <iterator>
#include <string>

#include "grids/grids.h"
#include "headless/headless.h"
#include "host_commands.h"
#include "host_release.h"
#include <kvui/mt_boxes.h>
#include <kvui/sel.h>
#include <kvui/sel_pscm.h>
#include <kvui/sel_ui.h>

namespace {

void say(const std::string &line) { HL_print("host: " + line); }

struct operation_s {
  const char *name;
  void (*run)();
};
constexpr operation_s OPERATIONS[] = {
    {"rows-from-cells", SEL_tabnot_rows_from_cells},
    {"cols-from-cells", SEL_tabnot_cols_from_cells},
    {"cells-from-rows", SEL_tabnot_cells_from_rows},
    {"cells-from-cols", SEL_tabnot_cells_from_cols},
    {"rows-from-section", SEL_tabnot_rows_from_section},
    {"cols-from-section", SEL_tabnot_cols_from_section},
    {"cells-from-section", SEL_tabnot_cells_from_section},
    {"section-from-cells", SEL_tabnot_section_from_cells},
    {"section-from-rows", SEL_tabnot_section_from_rows},
    {"section-from-cols", SEL_tabnot_section_from_cols},
#if KVUI_CURRENT_API()
    {"parts-list-rows", SEL_tabnot_parts_list_rows},
#elif KVUI_EARLIER_API()
    {"parts-list-rows", [] { host_say_not_in_release("tabnote parts-list-rows"); }},
#endif
};

KVUI_selection_s *target() {
  KVUI_selection_s *current = SEL_ask_current_selection_context();
  return current != nullptr ? current : SEL_ask_persistent_context();
}

std::string selected_text() {
  std::string text;
  KVUI_selection_s *c = target();
  if (c == nullptr)
    return text;
  SEL_selected_object_s *cursor = nullptr;
  for (bool more = SEL_find_head_of_list(&c->selected_list, &cursor); more && cursor != nullptr;
       more = SEL_find_next_in_list(&c->selected_list, &cursor))
    text += " " + std::to_string(cursor->eid);
  return text;
}

void print_state(const std::string &what) {
  say("tabnote " + what + ": element type " + std::to_string(SEL_tabnot_ask_type()) + ", selected" +
      selected_text());
  const char *status = KVUI_ask_message(UI_STATUS_AREA);
  say(std::string("status: ") + (status != nullptr ? status : ""));
}

void print_log() {
  for (const std::string &line : GRIDS_ask_log())
    say("tables: " + line);
  GRIDS_clear_log();
}

void delete_selected() {
  KVUI_selection_s *c = target();
  std::vector<tag_t> tags;
  SEL_selected_object_s *cursor = nullptr;
  for (bool more = c != nullptr && SEL_find_head_of_list(&c->selected_list, &cursor); more && cursor != nullptr;
       more = SEL_find_next_in_list(&c->selected_list, &cursor))
    tags.push_back(cursor->eid);
  for (tag_t tag : tags)
    say("tabnote delete " + std::to_string(tag) + ": " +
        (SEL_tabnot_delete_table_elements(tag) ? "true" : "false"));
  print_log();
}

// The persistent selection hands the tables' client the Edit commands while
// element selection offers them.
void client_notice(PSCM_notify_reason_e reason, void *) {
  if (reason == PSCM_DELETE)
    delete_selected();
}

bool tabnote_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  for (const operation_s &op : OPERATIONS)
    if (arguments == op.name) {
      *action = HL_action_s{"tabnote " + arguments, [op] {
                              op.run();
                              print_state(op.name);
                            }};
      return true;
    }
  if (arguments == "delete") {
    *action = HL_action_s{"tabnote delete", delete_selected};
    return true;
  }
  if (arguments == "show") {
    *action = HL_action_s{"tabnote show", [] {
                            print_state("show");
                            print_log();
                          }};
    return true;
  }
  *error = "tabnote takes rows-from-cells, cols-from-cells, cells-from-rows, cells-from-cols, rows-from-section, "
           "cols-from-section, cells-from-section, section-from-cells, section-from-rows, section-from-cols, "
           "parts-list-rows, delete or show";
  return false;
}

} // namespace

void host_register_tabnote_commands() { HL_register_script_command("tabnote", tabnote_command); }

void host_admit_table_elements(KVUI_selection_s *global) {
  // Cell, row and column codes, as the general selection mode has them.
  constexpr int ELEMENT_CODES[] = {100, 101, 102};
  if (global != nullptr)
    SEL_enable_rm_subtypes(&global->filter, static_cast<int>(std::size(ELEMENT_CODES)), ELEMENT_CODES);
}

void host_start_tabnotes() {
  PSCM_registration_s registration{};
  registration.flags = PSCM_REG_NOTIFY;
  registration.notify = client_notice;
  SEL_tabnot_register_client(&registration);
}
