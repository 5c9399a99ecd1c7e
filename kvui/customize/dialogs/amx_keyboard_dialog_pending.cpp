// Stands for the keyboard shortcuts dialog until it is built: what the
// accelerators tell it. No dialog is open to be shown again; the flag that
// its Reset button follows is kept for it.
#include "kvui/base/session_state.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"

namespace {
bool g_user_accelerators_exist = false;
const kvui::session_registration reg{"keyboard shortcuts dialog", [] { g_user_accelerators_exist = false; }};
} // namespace

namespace kvui::amx {

void refresh_keyboard_dialog() {}
void set_user_accelerators_exist(bool exist) { g_user_accelerators_exist = exist; }
bool user_accelerators_exist() { return g_user_accelerators_exist; }

} // namespace kvui::amx
