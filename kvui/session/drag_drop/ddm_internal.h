// What the drag-and-drop files share: the handler lists and the table.
#pragma once
#include <string>
#include <vector>

#include <kvui/ddm.h>

char *DDM__guess_url_mime_type(const char *url);

namespace kvui::ddm {

enum class target_t { client, graphics };

// One registration. The callbacks keep their registered types; `accept`,
// `over` and `drop` are cast back by target and kind where they are called.
using any_fn_t = void (*)();
struct handler_s {
  DDM_handler_kind_t kind;
  int file_type = 0;   // file handlers
  std::string key;     // MIME pattern of URL handlers, format name of format handlers
  any_fn_t accept = nullptr;
  any_fn_t over = nullptr;
  any_fn_t leave = nullptr;
  any_fn_t drop = nullptr;
  void *client_data = nullptr;
};

std::vector<handler_s> &handlers(target_t target);

// Whether a MIME type matches a handler's "type/subtype" pattern.
bool mime_matches(const std::string &pattern, const std::string &type);

// The target callbacks handed to the windowing layer.
DDM_droptype_t cw_enter(DDM_window_t, DDM_drag_info_s *, void *);
DDM_droptype_t cw_over(DDM_window_t, DDM_drag_info_s *, void *);
DDM_droptype_t cw_leave(DDM_window_t, DDM_drag_info_s *, void *);
DDM_droptype_t cw_drop(DDM_window_t, DDM_drag_info_s *, void *);
DDM_droptype_t gw_enter(DDM_window_t, DDM_drag_info_s *, void *);
DDM_droptype_t gw_over(DDM_window_t, DDM_drag_info_s *, void *);
DDM_droptype_t gw_leave(DDM_window_t, DDM_drag_info_s *, void *);
DDM_droptype_t gw_drop(DDM_window_t, DDM_drag_info_s *, void *);

// The graphics device of a window registered as a graphics window, else the
// current device.
int device_of(DDM_window_t window);

// The earlier release's own URL handlers, which it registers
// (earlier/session): called only in that release.
struct earlier_hooks_s {
  DDM_CW_url_cb_t (*add_client_url_handler)(const char *mime_pattern, DDM_CW_url_cb_t accept,
                                            DDM_CW_url_cb_t over, DDM_url_leave_cb_t leave,
                                            DDM_CW_url_cb_t drop, void *client_data) = nullptr;
  DDM_GW_url_cb_t (*add_graphics_url_handler)(const char *mime_pattern, DDM_GW_url_accept_cb_t accept,
                                              DDM_GW_url_cb_t over, DDM_url_leave_cb_t leave,
                                              DDM_GW_url_cb_t drop, void *client_data) = nullptr;
};
inline constinit earlier_hooks_s earlier_hooks{};

} // namespace kvui::ddm

// Test support: the registered graphics windows as {window, device}, in
// their order.
std::vector<std::pair<DDM_window_t, int>> DDM__graphics_windows_for_tests();
