// Stands in for the macro engine's drop lines until it is built: the lines
// go where the other record hooks write them (MACRO_log_printf), and
// playback of one recorded drop is offered to the engine's player.
//
// Line forms, with texts percent-escaped ('%', '!', quotes, spaces and
// control characters become %XX):
//   DROP_DATA <kind> URL <mime type> ! <url>
//   DROP_DATA <kind> FILE <file type> ! <file name>
//   DROP_POINT <x> <y> <z>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "basesvc/errors/error.h"
#include <kvui/ddm.h>
#include <kvui/macro.h>
#include <kvui/macro_drop.h>
#include "kvui/base/session_state.h"
#include "kvui/macro/macro_text.h"

using kvui::macro::escape;
using kvui::macro::MAX_TEXT;
using kvui::macro::unescape;

namespace {

struct state_s {
  std::optional<std::array<double, 3>> playback_point;
};
state_s s;
const kvui::session_registration reg{"macro drops", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

bool rejected(const char *line) {
  ERROR_lprintf("Macro playback: not a drop line: %.200s\n", line != nullptr ? line : "(null)");
  return false;
}

} // namespace

void MACRO_record_drop_data(int event_kind, bool is_url, const char *mime_type, int file_type,
                            const char *text) {
  if (MACRO_isPlayback())
    return;
  if (is_url)
    MACRO_log_printf("DROP_DATA %d URL %s ! %s", event_kind, escape(mime_type).c_str(),
                     escape(text).c_str());
  else
    MACRO_log_printf("DROP_DATA %d FILE %d ! %s", event_kind, file_type, escape(text).c_str());
}

void MACRO_drop_point(double point[3]) {
  if (point == nullptr)
    return;
  if (MACRO_isPlayback()) {
    if (s.playback_point) {
      for (int i = 0; i < 3; ++i)
        point[i] = (*s.playback_point)[static_cast<std::size_t>(i)];
    }
    return;
  }
  MACRO_log_printf("DROP_POINT %.17g %.17g %.17g", point[0], point[1], point[2]);
}

bool MACRO_pb_drop(const char *data_line, const char *point_line) {
  if (data_line == nullptr)
    return rejected(data_line);
  int kind = 0;
  char what[8] = {};
  char key[MAX_TEXT + 1] = {};
  char text[MAX_TEXT + 1] = {};
  int used = 0;
  if (std::sscanf(data_line, "DROP_DATA %d %7s %4096s ! %n", &kind, what, key, &used) != 3 ||
      used == 0)
    return rejected(data_line);
  const std::string_view rest(data_line + used);
  if (rest.size() > MAX_TEXT || rest.find(' ') != std::string_view::npos)
    return rejected(data_line);
  rest.copy(text, rest.size());
  const std::string_view word(what);
  if (word != "URL" && word != "FILE")
    return rejected(data_line);
  const bool is_url = word == "URL";
  std::optional<std::string> mime, name = unescape(text);
  int file_type = 0;
  if (is_url)
    mime = unescape(key);
  else if (std::sscanf(key, "%d", &file_type) != 1)
    return rejected(data_line);
  if (!name || (is_url && !mime))
    return rejected(data_line);
  std::array<double, 3> point{};
  if (point_line != nullptr) {
    if (std::sscanf(point_line, "DROP_POINT %lg %lg %lg", &point[0], &point[1], &point[2]) != 3)
      return rejected(point_line);
    s.playback_point = point;
  }
  const DDM_macro_drop_s drop{is_url, file_type, is_url ? mime->c_str() : nullptr, name->c_str()};
  if (kind == DDM_GW_MACRO_EVENT)
    DDM_GW_macro_handler(kind, &drop);
  else
    DDM_CW_macro_handler(kind, &drop);
  s.playback_point.reset();
  return true;
}
