// Playback of the choices made in object confirmations and quick picks.
#pragma once
#include <kvui/kvui_export.h>

