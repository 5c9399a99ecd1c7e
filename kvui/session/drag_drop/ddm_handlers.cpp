// Drop handlers, drop targets, URL converters and MIME-type guessers.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/release.h"
#include "kvui/base/session_state.h"
#include "kvui/session/drag_drop/ddm_internal.h"

namespace kvui::ddm {
namespace {

// Pairs a window registered as a graphics window with its graphics device; device_of searches
// these pairs by window.
struct window_s {
  DDM_window_t window;
  int device;
};

// The handler lists hold registrations per target in registration order, and the drag code stores
// an index into them as the current handler, so entries are only ever appended. Converters and
// guessers are also tried in the order they were added.
struct state_s {
  std::vector<handler_s> client;
  std::vector<handler_s> graphics;
  std::vector<window_s> windows;
  std::vector<DDM_url_fn_t> converters;
  std::vector<DDM_url_fn_t> guessers;
};
state_s s;
// A session reset replaces the whole state, dropping every handler, window, converter and guesser.
const session_registration reg{"drop handlers", [] { s = state_s{}; }, kvui::reset_phase::normal,
                               [] { return kvui::record_digest(s); }};

// Every callback is stored under one pointer type; the drag code casts it back by target and
// handler kind, so the registered type must match the kind it is stored with.
template <typename Fn> any_fn_t any(Fn fn) { return reinterpret_cast<any_fn_t>(fn); }

// A null key is stored as an empty string. In the earlier release nothing is stored at all.
template <typename Accept, typename Cb, typename Leave>
void add(target_t target, DDM_handler_kind_t kind, int file_type, const char *key, Accept accept,
         Cb over, Leave leave, Cb drop, void *client_data) {
  // The earlier release keeps URL handlers only, which its own records
  // take.
  if constexpr (kvui::earlier_release)
    return;
  handlers(target).push_back(handler_s{kind, file_type, key != nullptr ? key : "", any(accept),
                                       any(over), any(leave), any(drop), client_data});
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Tries each function in turn and answers with the result of the first that returns true; the
// caller then owns that string and frees it with SM_free. A result left by a function that
// returned false is freed before the next is tried. A null URL, or no function answering, gives
// null.
char *first_answer(const std::vector<DDM_url_fn_t> &functions, const char *url) {
  if (url == nullptr)
    return nullptr;
  for (DDM_url_fn_t fn : functions) {
    char *result = nullptr;
    if (fn != nullptr && fn(url, &result))
      return result;
    SM_free(result);
  }
  return nullptr;
}

// For example 'B' gives 11 and 'g' gives -1.
int hex_value(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

} // namespace

std::vector<handler_s> &handlers(target_t target) {
  return target == target_t::client ? s.client : s.graphics;
}

bool mime_matches(const std::string &pattern, const std::string &type) {
  const auto ps = pattern.find('/'), ts = type.find('/');
  if (ps == std::string::npos || ts == std::string::npos)
    return false;
  const std::string_view p(pattern), t(type);
  if (!equal_ignoring_case(p.substr(0, ps), t.substr(0, ts)))
    return false;
  const std::string_view psub = p.substr(ps + 1), tsub = t.substr(ts + 1);
  return psub == "*" || tsub == "*" || equal_ignoring_case(psub, tsub);
}

int device_of(DDM_window_t window) {
  for (const window_s &w : s.windows)
    if (w.window == window)
      return w.device;
  // An unregistered window answers 0. If a window was registered twice, the first pair found
  // answers.
  return 0; // the current graphics device
}

} // namespace kvui::ddm

using namespace kvui::ddm;

void DDM_CW_register_file_drop_handler(int file_type, DDM_CW_file_cb_t accept,
                                       DDM_CW_file_cb_t over, DDM_file_leave_cb_t leave,
                                       DDM_CW_file_cb_t drop, void *client_data) {
  add(target_t::client, DDM_FILE_HANDLER, file_type, nullptr, accept, over, leave, drop,
      client_data);
}

void DDM_CW_register_url_drop_handler(const char *mime_pattern, DDM_CW_url_cb_t accept,
                                      DDM_CW_url_cb_t over, DDM_url_leave_cb_t leave,
                                      DDM_CW_url_cb_t drop, void *client_data) {
  // In the earlier release the URL handler goes through that release's hook instead of the lists.
  if constexpr (kvui::earlier_release)
    earlier_hooks.add_client_url_handler(mime_pattern, accept, over, leave, drop, client_data);
  else
    add(target_t::client, DDM_URL_HANDLER, 0, mime_pattern, accept, over, leave, drop, client_data);
}

void DDM_CW_register_drop_handler(const char *format, DDM_CW_format_cb_t accept,
                                  DDM_CW_format_cb_t over, DDM_format_leave_cb_t leave,
                                  DDM_CW_format_cb_t drop, void *client_data) {
  add(target_t::client, DDM_FORMAT_HANDLER, 0, format, accept, over, leave, drop, client_data);
}

void DDM_GW_register_file_drop_handler(int file_type, DDM_GW_file_accept_cb_t accept,
                                       DDM_GW_file_cb_t over, DDM_file_leave_cb_t leave,
                                       DDM_GW_file_cb_t drop, void *client_data) {
  add(target_t::graphics, DDM_FILE_HANDLER, file_type, nullptr, accept, over, leave, drop,
      client_data);
}

void DDM_GW_register_url_drop_handler(const char *mime_pattern, DDM_GW_url_accept_cb_t accept,
                                      DDM_GW_url_cb_t over, DDM_url_leave_cb_t leave,
                                      DDM_GW_url_cb_t drop, void *client_data) {
  if constexpr (kvui::earlier_release)
    earlier_hooks.add_graphics_url_handler(mime_pattern, accept, over, leave, drop, client_data);
  else
    add(target_t::graphics, DDM_URL_HANDLER, 0, mime_pattern, accept, over, leave, drop,
        client_data);
}

void DDM_GW_register_drop_handler(const char *format, DDM_GW_format_accept_cb_t accept,
                                  DDM_GW_format_cb_t over, DDM_format_leave_cb_t leave,
                                  DDM_GW_format_cb_t drop, void *client_data) {
  add(target_t::graphics, DDM_FORMAT_HANDLER, 0, format, accept, over, leave, drop, client_data);
}

void DDM_CW_init_drag_drop() {
  DDM_register_drop_target(DDM_CLIENT_WINDOW, cw_enter, cw_over, cw_leave, cw_drop, nullptr);
}

// Outside the earlier release no target is registered here; each graphics window becomes a target
// only through DDM_GW_register_graphics_window.
void DDM_GW_init_drag_drop() {
  if constexpr (kvui::earlier_release)
    DDM_register_drop_target(DDM_GRAPHICS_WINDOW, gw_enter, gw_over, gw_leave, gw_drop, nullptr);
}

void DDM_GW_register_graphics_window(DDM_window_t window, int device_index) {
  // A special window or an unknown device would take another target's
  // place: refused in every run, reported in checking runs.
  const bool window_ok = ERROR_check(window != DDM_GRAPHICS_WINDOW && window != DDM_CLIENT_WINDOW,
                                     "window != DDM_GRAPHICS_WINDOW && window != DDM_CLIENT_WINDOW");
  // Both checks run before the test, so a call that fails both reports both.
  const bool device_ok =
      ERROR_check(device_index != DSS_DVC_UNKNOWN_DEVICE, "device_index != DSS_DVC_UNKNOWN_DEVICE");
  if (!window_ok || !device_ok)
    return;
  // The window is appended even if it is already registered.
  s.windows.push_back({window, device_index});
  DDM_register_drop_target(window, gw_enter, gw_over, gw_leave, gw_drop, nullptr);
}

// Removes only the first pair for the window, by moving the last pair into its slot, so order
// changes: removing A from [A, B, C] leaves [C, B].
void DDM_GW_unregister_graphics_window(DDM_window_t window) {
  auto it = std::find_if(s.windows.begin(), s.windows.end(),
                         [window](const window_s &w) { return w.window == window; });
  if (it == s.windows.end())
    return;
  *it = s.windows.back(); // the last pair takes its place
  s.windows.pop_back();
  DDM_unregister_drop_target(window);
}

std::vector<std::pair<DDM_window_t, int>> DDM__graphics_windows_for_tests() {
  std::vector<std::pair<DDM_window_t, int>> out;
  for (const window_s &w : s.windows)
    out.emplace_back(w.window, w.device);
  return out;
}

bool DDM_file_url_to_path(const char *url, char **result) {
  if (result != nullptr)
    *result = nullptr;
  constexpr std::string_view scheme = "file://";
  if (url == nullptr || result == nullptr)
    return false;
  const std::string_view text(url);
  if (text.size() < scheme.size() || !equal_ignoring_case(text.substr(0, scheme.size()), scheme))
    return false;
  const std::string_view rest = text.substr(scheme.size());
  const auto slash = rest.find('/');
  if (slash == std::string_view::npos)
    return false;
  const std::string_view host = rest.substr(0, slash);
  if (!host.empty() && !equal_ignoring_case(host, "localhost"))
    return false;
  std::string path;
  for (std::size_t i = slash; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '?' || c == '#')
      break;
    if (c != '%') {
      path += c;
      continue;
    }
    // A '%' needs two characters after it: in "/%4" the escape is cut short and the URL is
    // refused.
    if (i + 2 >= rest.size())
      return false;
    const int hi = hex_value(rest[i + 1]), lo = hex_value(rest[i + 2]);
    if (hi < 0 || lo < 0 || hi * 16 + lo == 0)
      return false; // a bad escape or a NUL would change the name
    path += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  *result = SM_string_copy(path.c_str());
  return true;
}

// The file URL converter is placed first when the list is empty, so it is tried before every
// converter added after it; after a session reset it returns with the next registration.
void DDM_register_url_file_converter(DDM_url_fn_t converter) {
  if (s.converters.empty())
    s.converters.push_back(DDM_file_url_to_path);
  s.converters.push_back(converter);
}

// Answers a string the caller frees with SM_free, or null when no converter accepts the URL.
char *DDM__convert_url(const char *url) { return first_answer(s.converters, url); }

void DDM_register_guess_mime_type(DDM_url_fn_t guesser) { s.guessers.push_back(guesser); }

char *DDM__guess_url_mime_type(const char *url) { return first_answer(s.guessers, url); }
