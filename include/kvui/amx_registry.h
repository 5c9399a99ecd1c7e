// The command model's part of the per-user registry: the bar preferences
// (icon sizes, colour, cue line, docking priority, view pop-up) below
// Layout\UI_Preferences\, and toolbar layouts per application below
// Layout\Applications\, which site workspace files (".rws") bring in and
// which the user's layout can be exported to.
#pragma once
#include <kvui/amx_profiles.h>
#include <kvui/kvui_export.h>
