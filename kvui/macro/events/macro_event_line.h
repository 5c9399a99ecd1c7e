// The EVENT line of an item callback, in one place: its keyword, the names
// of the reasons it carries, its fields, and the writer and reader that
// recording, playback and the event loop's keyword row share.
//
//   EVENT <type> <code> <unique id>, <item #>, <index>, <key>, <state>! <label>
//
// Older files have fewer fields; the reader takes the played file's version.
#pragma once
#include <string>

#include <kvui/desc.h>

namespace kvui::macro::events {

// What a line of too few fields is told to look like.
inline constexpr const char *EVENT_USAGE = "EVENT <event type> <code> <unique id>, <item #>, <index>";

// An EVENT line's fields.
struct event_line_s {
  std::string type;
  int code = 0;
  unsigned unique_id = 0;
  int item = 0;
  int sub_index = 0;
  int key = 0;
  int key_state = 0;
};

// The callback reasons an EVENT line records, by their names in the line.
struct event_type_s {
  int reason;
  const char *name;
};
inline constexpr event_type_s EVENT_TYPES[] = {
    {KVUI_VALUE_CHANGED_REASON, "VALUE_CHANGED"}, {KVUI_DRAG_REASON, "DRAG"},
    {KVUI_FOCUS_IN_REASON, "FOCUS_IN"},           {KVUI_FOCUS_OUT_REASON, "FOCUS_OUT"},
    {KVUI_ACTIVATE_REASON, "ACTIVATE"},           {KVUI_DEFAULT_ACTION_REASON, "DEFAULT_ACTION"},
    {KVUI_STEP_UPDATE_REASON, "STEP_UPDATE"},     {KVUI_STEP_FILTER_REASON, "STEP_FILTER"},
    {KVUI_KEY_REASON, "KEY"},
};
// The name of a reason, null when none is recorded; the reason of a name,
// -1 when none.
const char *event_type_name(int reason);
int event_type_reason(const std::string &name);

// Writes the line into the macro being recorded, `label` after its comment
// mark.
void write_event_line(const event_line_s &event, const char *label);
// Reads a played line's fields as the played file's version wrote them;
// false, after the synchronisation error, when fields are missing.
bool read_event_line(const std::string &line, event_line_s *event);

// A kind of macro line: its keyword, its writer and its reader.
template <typename Fields> struct line_kind_s {
  const char *keyword;
  void (*write)(const Fields &fields, const char *label);
  bool (*read)(const std::string &line, Fields *fields);
};

inline constexpr line_kind_s<event_line_s> EVENT_LINE{"EVENT", write_event_line, read_event_line};

} // namespace kvui::macro::events
