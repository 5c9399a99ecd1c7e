// Drops in macros: a file or URL drop is recorded as one line, the drop
// point of a graphics window as another, and playback hands a recorded
// drop back to the drop handlers.
#pragma once
#include <kvui/kvui_export.h>

// Records a drop in the macro being recorded: a URL drop (is_url true,
// MIME type and URL) or a file drop (file type and file name). Texts are
// written escaped, so a name never breaks the macro's lines.
KVUI_EXPORT void MACRO_record_drop_data(int event_kind, bool is_url, const char *mime_type,
                                        int file_type, const char *text);
// Records the drop point of a graphics-window drop; during playback puts the
// recorded point in its place.
KVUI_EXPORT void MACRO_drop_point(double point[3]);
// Plays one recorded drop back: `data_line` as MACRO_record_drop_data wrote
// it and, for a graphics window, the drop point's line (or null). False,
// with a log line, when a line is not a drop line.
KVUI_EXPORT bool MACRO_pb_drop(const char *data_line, const char *point_line);
