// Playback of the choices made in object confirmations and quick picks.
#pragma once
#include <kvui/kvui_export.h>

// Plays a CONFIRMATION line: its index goes to the quick pick or the
// confirmation dialog that is up. A line without an index, a line while
// neither is up, and an index neither -3 nor of a candidate are
// synchronisation errors that end the playback. True when the choice was
// taken (the confirmation then ends as the user's choice would end it).
KVUI_EXPORT bool MACRO__play_confirmation(const char *line);
