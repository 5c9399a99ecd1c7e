// The headless "UIQuickPick" table: slot 0 runs the quick-pick list dialog
// in a nested loop until the library ends it with the chosen value; the
// dialog's keys reach the library through its quick-pick entries, as the
// windowing layer's own dialog calls them. Script line:
//   quickpick-key <digits>   types a candidate's number into the list.
// The list itself is a tree list named "QuickPick": "tree QuickPick select
// <n>" makes row n current, "tree QuickPick choose <n>" chooses it.
#include <cctype>
#include <string>

#include "basesvc/errors/error.h"
#include "headless/headless.h"
#include "headless/headless_arbor.h"
#include "headless/headless_quick_pick.h"
#include "headless_internal.h"
#include "winlayer/graphics/ui_qp_tables.h"
#include "winlayer/graphics/uip.h"

namespace {

constexpr std::size_t LONGEST_NUMBER = 9;
constexpr const char *LIST_NAME = "QuickPick";

struct state_s {
  HL_quick_pick_state_s shown;
  int response = 0;
};
state_s g_state;

int run(int window, void *dialog) {
  g_state.shown.up = true;
  g_state.shown.last_window = window;
  g_state.shown.dialog = dialog;
  ++g_state.shown.runs;
  HL_print("QuickPick: the list is up; MB2 to browse objects and MB1 to select object");
  for (const std::string &line : HL_tree_lines(LIST_NAME))
    HL_print("  " + line);
  g_state.response = 0;
  EVT_loop_attributes_s attributes{};
  attributes.tile_widget = dialog;
  attributes.dialog = -1;
  struct up_guard_s {
    ~up_guard_s() { g_state.shown.up = false; }
  } guard;
  hl::loop_table()->enter(EVT_EVENT_CONFIRMATION, nullptr, nullptr, &g_state.response,
                          &attributes);
  g_state.shown.last_response = g_state.response;
  HL_print("QuickPick: closed with " + std::to_string(g_state.response));
  return g_state.response;
}

void shown(void *) { ++g_state.shown.shown; }

UI_QP_table_s g_table{
    .run = run,
    .shown = shown,
};

using keyed_in_entry_t = void (*)(int digit);

void type_number(const std::string &digits) {
  if (!g_state.shown.up) {
    hl::nothing_to_act_on("quickpick-key " + digits, "no QuickPick list is up");
    return;
  }
  auto entry = hl::entry<keyed_in_entry_t>("UI_QP_process_keyed_in_id");
  if (entry == nullptr)
    return;
  for (const char digit : digits)
    entry(digit - '0');
}

bool key_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments.empty() || arguments.size() > LONGEST_NUMBER ||
      arguments.find_first_not_of("0123456789") != std::string::npos) {
    *error = "quickpick-key needs a number of at most 9 digits";
    return false;
  }
  *action = HL_action_s{"quickpick-key " + arguments, [arguments] { type_number(arguments); }};
  return true;
}

} // namespace

void HL_install_quick_pick() {
  UIP_register_interface(UI_QP_TABLE, &g_table);
  HL_register_script_command("quickpick-key", key_command);
}

void HL_reset_quick_pick() { g_state = state_s{}; }

HL_quick_pick_state_s HL_ask_quick_pick() { return g_state.shown; }
