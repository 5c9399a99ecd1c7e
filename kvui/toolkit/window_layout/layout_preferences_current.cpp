// The current release's preference setters of the layout registry and the
// last role kept in it.
#include <kvui/layui.h>

#include "basesvc/memory/sm.h"
#include "basesvc/registry/reg.h"
#include "kvui/toolkit/window_layout/layui_internal.h"

using kvui::layui::layout;

namespace {

// Stores the flag as exactly 1 or 0 and answers whether it was on before. Any nonzero value counts
// as on, so a stored 2 set off becomes 0 and returns true.
bool previous(int *flag, bool on) {
  const bool before = *flag != 0;
  *flag = on ? 1 : 0;
  return before;
}

} // namespace

// Each setter returns the earlier state, which a caller can pass back to restore it.
bool LAYUI_set_use_menu_folding(bool on) {
  return previous(&layout().use_menu_folding, on);
}
bool LAYUI_set_use_menu_folding_delay(bool on) {
  return previous(&layout().use_menu_folding_delay, on);
}
bool LAYUI_set_initial_dialog_display(bool on) {
  return previous(&layout().initial_dialog_display, on);
}
bool LAYUI_set_show_screentips(bool on) {
  return previous(&layout().show_screentips, on);
}
bool LAYUI_set_show_shortcut_screentips(bool on) {
  return previous(&layout().show_shortcut_screentips, on);
}
bool LAYUI_set_chevron_option(bool on) {
  return previous(&layout().chevron_option, on);
}
// Unlike the setters above, this one does not report the earlier state.
void LAYUI_set_warn_user_menubar_locked(bool on) {
  layout().warn_user_menubar_locked = on ? 1 : 0;
}

void LAYUI_set_last_role_name(const char *name) {
  if (name == nullptr)
    return;
  // A failed store is logged, and REG_flush still runs.
  if (const int status = REG_store_string(LAYUI_REGISTRY_KEY, "LastRole", name); status != REG_OK)
    kvui::layui::log_registry_error(status, "LastRole");
  REG_flush();
}

char *LAYUI_ask_last_role_filename() {
  char *name = nullptr;
  // On success the caller owns the returned string. On failure whatever was handed back is freed
  // and nullptr is returned.
  if (REG_ask_string(LAYUI_REGISTRY_KEY, "LastRole", "", &name) == REG_OK)
    return name;
  SM_free(name);
  return nullptr;
}

void kvui::layui::remember_last_role(const char *path) { LAYUI_set_last_role_name(path); }
