// Drops and palette clicks as DDM_EVENT lines: "DDM_EVENT <kind> <flag>"
// and the event's texts, each closed by the marker "<<<". A graphics-window
// drop writes its position (kind 3) before the drop itself, and playing the
// position line plays the drop line after it with that position.
#include <cstring>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "basesvc/memory/sm.h"
#include <kvui/ddm.h>
#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/macro_control.h>
#include <kvui/macro_drop.h>
#include <kvui/macro_files.h>
#include <kvui/uipos.h>
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/events/macro_event_scan.h"
#include "kvui/macro/lines/macro_line_io.h"
#include "kvui/macro/lines/macro_line_scan.h"
#include "kvui/macro/macro_rows.h"
#include "rendersvc/vll.h"

using namespace kvui::macro::events;
namespace ml = kvui::macro::lines;

namespace {

namespace text {
// Keyword of every drop line, also checked on the line after a position line.
constexpr const char *DDM_EVENT = "DDM_EVENT";
// Opens and closes each text of a drop line; texts cannot hold it, see recordable.
constexpr const char *MARKER = "<<<";
constexpr const char *USAGE = "PALETTE_EVENT <event type> <code> <unique id>, <item #>, <index>";
// URL drops of this MIME type are not recorded by MACRO_record_drop_data.
constexpr const char *PALETTE_MIME = "application/x-kv-palette";
constexpr const char *CANNOT_CONTINUE = "Unable to continue macro playback";
constexpr const char *BAD_VIEW = "Incorrect view_id";
constexpr const char *UNRECORDABLE =
    "The dropped text holds \"!\", a double quote, \"<<<\" or a line end, which a macro line "
    "cannot keep:";
constexpr const char *TOO_LONG = "The dropped text is too long for a macro line:";
constexpr const char *BAD_KIND = "Unknown palette event kind %d";
constexpr const char *FILENAME = "Filename:  %s";
} // namespace text

// Flags of the drop lines: which texts follow.
constexpr int DIALOG_WITH_FILE = 0;
// The recorders use the same flags: dialog drops write 0 before a file name and 1 before data,
// graphics drops 1 before a file name and 0 before data.
constexpr int GRAPHICS_WITH_FILE = 1;
// The longest text a drop line keeps (the played line may hold 4,096).
constexpr std::size_t MAX_TEXT = 1024;

// Shared by MACRO_pal_register_macro_handler and the click player; the registered lambda replaces
// it with defaults, clearing the handler.
struct state_s {
  MACRO_palette_handler_t handler = nullptr;
};
state_s s;
const kvui::session_registration registration{"macro drop lines", [] { s = state_s{}; }};

// Keeps the markers of a line in place when a text is null.
const char *or_empty(const char *text) { return text != nullptr ? text : ""; }

// A text ends at the comment's "!" or at a marker, and quotes move where
// the comment starts: such a text would play back as another one. Such a
// line is not written; a recording stops with the reason.
bool recordable(const char *text) {
  // A null text is simply absent from the line and accepted.
  if (text == nullptr)
    return true;
  const std::string_view view(text);
  const char *fault = nullptr;
  // E.g. "a!b" or "x<<<y" gives UNRECORDABLE, checked before length.
  if (view.find_first_of("!\"\n\r") != std::string_view::npos ||
      view.find(text::MARKER) != std::string_view::npos)
    fault = text::UNRECORDABLE;
  else if (view.size() > MAX_TEXT)
    fault = text::TOO_LONG;
  if (fault == nullptr)
    return true;
  // The error is recorded only while recording; the text is refused either way.
  if (MACRO_isRecord())
    ml::record_error(fault, text);
  return false;
}

// The copy is owned by the palette record and freed by MACRO_free_palette_data.
char *copy(std::string_view text) { return SM_string_copy(std::string(text).c_str()); }

// The marked texts of a line after its kind and flag: "<<<a<<<b<<<" gives
// a and b.
std::vector<std::string> marked_texts(std::string_view line) {
  // Skips keyword, kind and flag; e.g. "DDM_EVENT 2 1 <<<a<<<text/plain<<< ! note" gives {"a",
  // "text/plain"}. Text after the last marker is dropped, "<<<<<<" gives one empty text, and a
  // line without a leading marker gives none.
  std::vector<std::string> texts;
  std::string_view rest = line;
  for (int i = 0; i < 3; ++i)
    ml::take_word(rest);
  rest = ml::trimmed(rest);
  if (!rest.starts_with(text::MARKER))
    return texts;
  const std::size_t marker = std::strlen(text::MARKER);
  rest.remove_prefix(marker);
  for (std::size_t end = rest.find(text::MARKER); end != std::string_view::npos;
       end = rest.find(text::MARKER)) {
    texts.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end + marker);
  }
  return texts;
}

// Fills the drop's texts from a line's marked texts by its flag: the file
// name (flag `file_flag`) or the data and its MIME type (both needed).
bool take_drop_texts(const std::vector<std::string> &texts, int flag, int file_flag,
                     MACRO_palette_data_t *drop) {
  // Returns false when too few texts follow; callers report the usage.
  if (flag == file_flag) {
    if (texts.empty())
      return false;
    drop->file_name = copy(texts[0]);
    return true;
  }
  if (texts.size() < 2)
    return false;
  drop->data = copy(texts[0]);
  drop->mime_type = copy(texts[1]);
  return true;
}

// A record that frees its texts however the player is left.
struct palette_record_s {
  MACRO_palette_data_t data{};
  // The destructor frees the copied texts on every return path of the players.
  palette_record_s() { MACRO_init_palette_data(&data); }
  palette_record_s(const palette_record_s &) = delete;
  palette_record_s &operator=(const palette_record_s &) = delete;
  ~palette_record_s() { MACRO_free_palette_data(&data); }
};

// The drop line that follows a position line, played at that position.
bool play_positioned_drop(double x, double y) {
  std::string next;
  // With no next line, or one that is not a DDM_EVENT, the position is dropped and playback goes
  // on with true.
  if (MACRO__peek_line(&next, nullptr) == 0)
    return true;
  std::string_view first = next;
  if (ml::take_word(first) != text::DDM_EVENT)
    return true;
  MACRO__read_line(&next);
  const scanned_s f = scan(next, "%s %d %d");
  if (f.count() < 3)
    return wrong_arguments(text::USAGE, next);
  palette_record_s drop;
  // The drop is always played as a graphics drop at the position, whatever kind its own line
  // holds.
  drop.data.kind = MACRO_PALETTE_GRAPHICS_DROP;
  drop.data.x = x;
  drop.data.y = y;
  if (!take_drop_texts(marked_texts(next), f.number(2), GRAPHICS_WITH_FILE, &drop.data))
    return wrong_arguments(text::USAGE, next);
  DDM_GW_macro_handler(DDM_GW_MACRO_EVENT, &drop.data);
  return true;
}

bool play_position(const std::string &line) {
  const std::vector<std::string> texts = marked_texts(line);
  if (texts.empty())
    return wrong_arguments(text::USAGE, line);
  // The first text holds a view number and three coordinates, e.g. "2,1.5,0.5,0".
  const scanned_s f = scan(texts[0], "%d,%lf,%lf,%lf");
  if (f.count() < 4)
    return wrong_arguments(text::USAGE, line);
  const int view = VLL_ask_vsn(f.number(0));
  if (view < 0) {
    MACRO_sync_error(text::CANNOT_CONTINUE, nullptr, nullptr, text::BAD_VIEW);
    return false;
  }
  const double in_view[3] = {f.real(1), f.real(2), f.real(3)};
  double position[2] = {0, 0};
  // The view coordinates are converted to the x and y the drop uses.
  UIPOS_view_to_vdc(in_view, view, position);
  return play_positioned_drop(position[0], position[1]);
}

bool play_line(const std::string &line) {
  const scanned_s f = scan(line, "%s %d %d");
  if (f.count() < 3)
    return wrong_arguments(text::USAGE, line);
  const int kind = f.number(1);
  const int flag = f.number(2);
  // Every kind from 1 to MACRO_PALETTE_SELECTION_DROP is a position line, matching the recorder's
  // write_position range.
  if (kind >= 1 && kind <= MACRO_PALETTE_SELECTION_DROP)
    return play_position(line);
  palette_record_s event;
  event.data.kind = kind;
  const std::vector<std::string> texts = marked_texts(line);
  switch (kind) {
  case MACRO_PALETTE_DIALOG_DROP:
    if (!take_drop_texts(texts, flag, DIALOG_WITH_FILE, &event.data))
      return wrong_arguments(text::USAGE, line);
    DDM_CW_macro_handler(DDM_CW_MACRO_EVENT, &event.data);
    return true;
  case MACRO_PALETTE_GRAPHICS_DROP:
    if (!take_drop_texts(texts, flag, GRAPHICS_WITH_FILE, &event.data))
      return wrong_arguments(text::USAGE, line);
    DDM_GW_macro_handler(DDM_GW_MACRO_EVENT, &event.data);
    return true;
  case MACRO_PALETTE_CLICK:
    if (texts.empty())
      return wrong_arguments(text::USAGE, line);
    event.data.data = copy(texts[0]);
    // A click with no registered handler is consumed and does nothing.
    if (s.handler != nullptr)
      s.handler(&event.data);
    return true;
  default:
    // An unknown kind is reported by checking and returns false.
    kvui::report_checking(std::source_location::current(), text::BAD_KIND, kind);
    return false;
  }
}

// When MACRO_record_cpos_wv fails nothing is written; on success its number text is written
// between markers and freed.
void write_position(const MACRO_palette_data_t &data) {
  const double position[3] = {data.x, data.y, 0};
  const int view = UIPOS_ask_view(position);
  char *numbers = nullptr;
  if (!MACRO_record_cpos_wv(view, position, &numbers))
    return;
  MACRO_log_printf("%s %d %d %s%s%s ! Selection Drop", text::DDM_EVENT, MACRO_PALETTE_SELECTION_DROP,
                   0, text::MARKER, numbers, text::MARKER);
  SM_free(numbers);
}

} // namespace

// Null is tolerated; the record becomes value-initialised with all texts null.
void MACRO_init_palette_data(MACRO_palette_data_t *data) {
  if (data != nullptr)
    *data = MACRO_palette_data_t{};
}

// All pointers are null afterwards, so the record can be filled again.
void MACRO_free_palette_data(MACRO_palette_data_t *data) {
  if (data == nullptr)
    return;
  SM_free(data->data);
  SM_free(data->mime_type);
  SM_free(data->file_name);
  *data = MACRO_palette_data_t{};
}

// Each text is checked first; one refused text drops the whole line. Kinds 1 to
// MACRO_PALETTE_SELECTION_DROP write only a position line, and for drops the presence of data
// picks the flag.
void MACRO_record_palette_event(const MACRO_palette_data_t *data) {
  if (data == nullptr || !recordable(data->data) || !recordable(data->mime_type) ||
      !recordable(data->file_name))
    return;
  const char *m = text::MARKER;
  const char *event = text::DDM_EVENT;
  const bool with_data = data->data != nullptr;
  const int kind = data->kind;
  if (kind >= 1 && kind <= MACRO_PALETTE_SELECTION_DROP) {
    write_position(*data);
  } else if (kind == MACRO_PALETTE_DIALOG_DROP && with_data) {
    MACRO_log_printf("%s %d 1 %s%s%s%s%s ! CW Drop mime type", event, kind, m, data->data, m,
                     or_empty(data->mime_type), m);
  } else if (kind == MACRO_PALETTE_DIALOG_DROP) {
    MACRO_log_printf("%s %d 0 %s%s%s ! Palette cw Drop (filename)", event, kind, m,
                     or_empty(data->file_name), m);
  } else if (kind == MACRO_PALETTE_GRAPHICS_DROP && with_data) {
    MACRO_log_printf("      %s %d 0 %s%s%s%s%s ! Drop mime", event, kind, m, data->data, m,
                     or_empty(data->mime_type), m);
  } else if (kind == MACRO_PALETTE_GRAPHICS_DROP) {
    // The file type number is written as a third text; the player reads the file name from the
    // first.
    MACRO_log_printf("        %s %d 1 %s%s%s%d%s ! Drop file", event, kind, m,
                     or_empty(data->file_name), m, data->number, m);
  } else if (kind == MACRO_PALETTE_CLICK) {
    MACRO_log_printf("%s %d 1 %s%s%s ! click", event, kind, m, or_empty(data->data), m);
  } else {
    kvui::report_checking(std::source_location::current(), text::BAD_KIND, kind);
  }
}

// The record points at the caller's strings and is never freed here; null strings become "" so the
// line keeps its markers.
void MACRO_record_drop_data(int event_kind, bool is_url, const char *mime_type, const char *url,
                            int file_type, const char *file_name) {
  if (is_url && mime_type != nullptr && std::strcmp(mime_type, text::PALETTE_MIME) == 0)
    return;
  MACRO_palette_data_t data{};
  data.kind = event_kind;
  if (is_url) {
    data.data = const_cast<char *>(or_empty(url));
    data.mime_type = const_cast<char *>(or_empty(mime_type));
  } else {
    data.file_name = const_cast<char *>(or_empty(file_name));
    data.number = file_type;
  }
  MACRO_record_palette_event(&data);
}

// In playback with a recorded drop, point takes its x and y; either way the point is recorded as a
// selection-drop position. Returns whether the recorded point was used.
bool MACRO_drop_point(double point[3], const MACRO_palette_data_t *recorded) {
  if (point == nullptr)
    return false;
  const bool played = MACRO_isPlayback() && recorded != nullptr;
  if (played) {
    point[0] = recorded->x;
    point[1] = recorded->y;
  }
  MACRO_palette_data_t position{};
  position.kind = MACRO_PALETTE_SELECTION_DROP;
  position.x = point[0];
  position.y = point[1];
  MACRO_record_palette_event(&position);
  return played;
}

// A labelled name is printed as "Filename:  <name>" while the MACRO_SUSPEND_REMARK guard is held;
// otherwise the bare name.
void MACRO_record_palette_filename(const char *name, bool labelled) {
  if (name == nullptr)
    return;
  if (labelled) {
    const MACRO_suspension_guard_s remark(MACRO_SUSPEND_REMARK);
    MACRO_print_line(text::FILENAME, name);
  } else {
    MACRO_print_line("%s", name);
  }
}

// Null clears the handler, so clicks play with no effect.
void MACRO_pal_register_macro_handler(MACRO_palette_handler_t handler) { s.handler = handler; }

// Consumes one line; a kind 1 to MACRO_PALETTE_SELECTION_DROP may also consume the drop line after
// it.
void kvui::macro::play_ddm_event(MACRO_event_dispatch_s *) {
  std::string line;
  if (MACRO__read_line(&line))
    play_line(line);
}
