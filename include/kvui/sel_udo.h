// The pick-test library's list of user-defined-object filters, by
// position: its length, each filter's friendly name, whether it is active
// and its status.
#pragma once
#include <kvui/kvui_export.h>

KVUI_EXPORT int SEL_ask_udo_filter_list_len();
KVUI_EXPORT const char *SEL_ask_udo_friendly_name(int n);
KVUI_EXPORT void SEL_set_udo_active(int n, bool active);
KVUI_EXPORT bool SEL_ask_udo_active(int n);
KVUI_EXPORT int SEL_ask_udo_status(int n);
KVUI_EXPORT void SEL_set_udo_status(int n, int status);
