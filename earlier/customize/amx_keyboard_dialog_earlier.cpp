// The earlier release has no keyboard shortcuts dialog (its fields capture
// no keys): the accelerators still keep the flag its Reset button follows,
// and opening it only says so.
#include <kvui/amx_customize.h>

#include "basesvc/errors/error.h"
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

void MT_amx_keyboard_dialog() { ERROR_note("the Customize Keyboard dialog is not in this release"); }
