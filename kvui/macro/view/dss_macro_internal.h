// What the macro view counts for the selection preferences.
#pragma once
#include <kvui/macro_settings.h>

int DSS_MACRO__ask_sel_prefs_count();
