// What a toolbar button does when it is pressed, and the questions the
// command model asks of the bars that toolbars show on.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>
#include <kvui/tbr_records.h>

struct AMX__action_list_s;
