// The headless "TBRDialog" table: the place and state of each navigator
// pane by its native handle (a pane nobody moved answers the layer's
// starting numbers).
#include <algorithm>
#include <array>
#include <unordered_map>

#include "headless/headless_navigators.h"
#include "headless/earlier/headless_toolbars_earlier.h"
#include "winlayer/menus/tbr_dialog_tables.h"
#include "winlayer/graphics/uip.h"

namespace {

using values_t = std::array<std::int16_t, TBR_NAVIGATOR_STATE_VALUES>;
// Docked on the right, shown, at the layer's default width.
constexpr values_t STARTING_STATE = {2, 0, 0, 250, 600, 0, 0, 0, 0, 1};

std::unordered_map<void *, values_t> g_panes;
std::string g_toolbar_application;
bool g_toolbars_suspended = false;

void show_application_toolbars(const char *application) {
  g_toolbar_application = application != nullptr ? application : "";
}
void suspend_toolbars(int suspend) { g_toolbars_suspended = suspend != 0; }

void ask_navigator_state(void *handle, std::int16_t *values) {
  const auto found = g_panes.find(handle);
  const values_t &state = found != g_panes.end() ? found->second : STARTING_STATE;
  std::copy(state.begin(), state.end(), values);
}

TBR_dialog_table_s g_table{
    .show_application_toolbars = show_application_toolbars,
    .ask_navigator_state = ask_navigator_state,
    .suspend_toolbars = suspend_toolbars,
};

} // namespace

// The earlier release's toolbars answer under the same name.
void HL_install_navigators() {
  if (HL_toolbars_earlier_order())
    HL_install_toolbars_earlier();
  else
    UIP_register_interface(TBR_DIALOG_TABLE, &g_table);
}

void HL_reset_navigators() {
  HL_reset_toolbars_earlier();
  g_panes.clear();
  g_toolbar_application.clear();
  g_toolbars_suspended = false;
}

std::string HL_toolbar_application() { return g_toolbar_application; }
bool HL_toolbars_suspended() { return g_toolbars_suspended; }

void HL_set_navigator_state(void *handle, const std::int16_t values[10]) {
  values_t state{};
  std::copy(values, values + TBR_NAVIGATOR_STATE_VALUES, state.begin());
  g_panes[handle] = state;
}
