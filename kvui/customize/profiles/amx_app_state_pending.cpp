// Pending: the application stack as the toolbar front-end asks it, until
// the profiles are built. Nothing is pushed yet, so the stack stays empty
// and there is no profile to load or reset.
#include <kvui/amx.h>

#include "kvui/customize/actions/amx_actions_internal.h"

const char *AMX_ask_top_application() { return kvui::amx::top_application(); }
void AMX_suspend_application_ui_init() {}
void AMX_resume_application_ui_init() {}
void AMX_reset_current_application_profile() {}
