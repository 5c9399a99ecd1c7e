// Drag and drop: files, URLs and other data dropped from outside onto the
// application's client window or onto a graphics window reach the drop
// handlers that applications register.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>
#include <kvui/macro_drop.h>
#include <kvui/sel_model.h>

// A native window as the windowing layer names it. Two values are special.
using DDM_window_t = std::intptr_t;
inline constexpr DDM_window_t DDM_GRAPHICS_WINDOW = 1;
inline constexpr DDM_window_t DDM_CLIENT_WINDOW = 2;

// The graphics device of no window.
inline constexpr int DSS_DVC_UNKNOWN_DEVICE = -1;

// A drop result: 0 refuses; any other value goes back to the windowing
// layer unchanged.
using DDM_droptype_t = int;
inline constexpr DDM_droptype_t DDM_DROP_NONE = 0;

// What the windowing layer passes with each drag event.
struct DDM_drag_info_s {
  std::int32_t x;
  std::int32_t y;
};

// The drag data formats the handlers read.
inline constexpr const char *DDM_URL_FORMAT = "UniformResourceLocator";
inline constexpr const char *DDM_FILE_FORMAT = "FileName";

// Kinds of handler.
enum DDM_handler_kind_t : std::int32_t { DDM_FILE_HANDLER = 0, DDM_URL_HANDLER = 1, DDM_FORMAT_HANDLER = 2 };

// Macro event kinds of recorded drops.
inline constexpr int DDM_CW_MACRO_EVENT = 4;
inline constexpr int DDM_GW_MACRO_EVENT = 5;

// ---- The windowing layer's "DDM" table, one wrapper a slot ----
using DDM_target_cb_t = DDM_droptype_t (*)(DDM_window_t window, DDM_drag_info_s *info,
                                           void *client_data);
KVUI_EXPORT void DDM_register_drop_target(DDM_window_t window, DDM_target_cb_t enter,
                                          DDM_target_cb_t over, DDM_target_cb_t leave,
                                          DDM_target_cb_t drop, void *client_data);
KVUI_EXPORT void DDM_unregister_drop_target(DDM_window_t window);
KVUI_EXPORT bool DDM_is_data_available(const char *format);
// The formats the drag offers; the names stay the windowing layer's.
KVUI_EXPORT void DDM_get_data_formats(int *count, const char *const **names);
// The counted (not terminated) data of a format; it stays the layer's.
KVUI_EXPORT bool DDM_get_data(const char *format, int *size, const void **data);
KVUI_EXPORT void DDM_start_drag(DDM_droptype_t result, int count, const char *const *formats,
                                const int *sizes, const void *const *data);
KVUI_EXPORT int DDM_query_pointer();

// ---- Handlers of the client window ----
using DDM_CW_file_cb_t = DDM_droptype_t (*)(int file_type, const char *file, void *client_data);
using DDM_CW_url_cb_t = DDM_droptype_t (*)(const char *mime_type, const char *url,
                                           void *client_data);
using DDM_CW_format_cb_t = DDM_droptype_t (*)(const char *format, void *client_data);
using DDM_file_leave_cb_t = void (*)(int file_type, const char *file, void *client_data);
using DDM_url_leave_cb_t = void (*)(const char *mime_type, const char *url, void *client_data);
using DDM_format_leave_cb_t = void (*)(const char *format, void *client_data);

KVUI_EXPORT void DDM_CW_register_file_drop_handler(int file_type, DDM_CW_file_cb_t accept,
                                                   DDM_CW_file_cb_t over, DDM_file_leave_cb_t leave,
                                                   DDM_CW_file_cb_t drop, void *client_data);
// `mime_pattern` is "type/subtype"; either part may be "*".
KVUI_EXPORT void DDM_CW_register_url_drop_handler(const char *mime_pattern, DDM_CW_url_cb_t accept,
                                                  DDM_CW_url_cb_t over, DDM_url_leave_cb_t leave,
                                                  DDM_CW_url_cb_t drop, void *client_data);
KVUI_EXPORT void DDM_CW_register_drop_handler(const char *format, DDM_CW_format_cb_t accept,
                                              DDM_CW_format_cb_t over, DDM_format_leave_cb_t leave,
                                              DDM_CW_format_cb_t drop, void *client_data);

// ---- Handlers of graphics windows: accept gets the drop selection
// context's filter, drag-over and drop the object under the pointer ----
using DDM_GW_file_accept_cb_t = DDM_droptype_t (*)(int file_type, const char *file,
                                                   SEL_filter_s *filter, void *client_data);
using DDM_GW_url_accept_cb_t = DDM_droptype_t (*)(const char *mime_type, const char *url,
                                                  SEL_filter_s *filter, void *client_data);
using DDM_GW_format_accept_cb_t = DDM_droptype_t (*)(const char *format, SEL_filter_s *filter,
                                                     void *client_data);
using DDM_GW_file_cb_t = DDM_droptype_t (*)(int file_type, const char *file,
                                            SEL_selected_object_s *object, void *client_data);
using DDM_GW_url_cb_t = DDM_droptype_t (*)(const char *mime_type, const char *url,
                                           SEL_selected_object_s *object, void *client_data);
using DDM_GW_format_cb_t = DDM_droptype_t (*)(const char *format, SEL_selected_object_s *object,
                                              void *client_data);

KVUI_EXPORT void DDM_GW_register_file_drop_handler(int file_type, DDM_GW_file_accept_cb_t accept,
                                                   DDM_GW_file_cb_t over, DDM_file_leave_cb_t leave,
                                                   DDM_GW_file_cb_t drop, void *client_data);
KVUI_EXPORT void DDM_GW_register_url_drop_handler(const char *mime_pattern,
                                                  DDM_GW_url_accept_cb_t accept,
                                                  DDM_GW_url_cb_t over, DDM_url_leave_cb_t leave,
                                                  DDM_GW_url_cb_t drop, void *client_data);
KVUI_EXPORT void DDM_GW_register_drop_handler(const char *format, DDM_GW_format_accept_cb_t accept,
                                              DDM_GW_format_cb_t over, DDM_format_leave_cb_t leave,
                                              DDM_GW_format_cb_t drop, void *client_data);
#if KVUI_EARLIER_API()
// The earlier release's records of URL handlers, through which its URL
// registrations go (it keeps no other kind): each appends one record to
// the target's list and answers the record's drop callback.
KVUI_EXPORT DDM_CW_url_cb_t DDM_CW_add_url_drop_handler(const char *url_type, DDM_CW_url_cb_t accept,
                                                        DDM_CW_url_cb_t over, DDM_url_leave_cb_t leave,
                                                        DDM_CW_url_cb_t drop, void *client_data);
KVUI_EXPORT DDM_GW_url_cb_t DDM_GW_add_url_drop_handler(const char *url_type, DDM_GW_url_accept_cb_t accept,
                                                        DDM_GW_url_cb_t over, DDM_url_leave_cb_t leave,
                                                        DDM_GW_url_cb_t drop, void *client_data);
#endif

// ---- Drop targets ----
// Registers the client window (DDM_CLIENT_WINDOW) as a drop target.
KVUI_EXPORT void DDM_CW_init_drag_drop();
// Graphics windows register one by one (the earlier release registers
// DDM_GRAPHICS_WINDOW here instead).
KVUI_EXPORT void DDM_GW_init_drag_drop();
KVUI_EXPORT void DDM_GW_register_graphics_window(DDM_window_t window, int device_index);
KVUI_EXPORT void DDM_GW_unregister_graphics_window(DDM_window_t window);

// ---- URL converters and MIME-type guessers, asked in registration order;
// a function answers whether it handled the URL and then sets *result to a
// text the caller frees with SM_free (or null) ----
using DDM_url_fn_t = bool (*)(const char *url, char **result);
// The first registration first adds the built-in converter of "file://"
// URLs to local paths.
KVUI_EXPORT void DDM_register_url_file_converter(DDM_url_fn_t converter);
// The first converter's answer, or null; the caller frees it with SM_free.
KVUI_EXPORT char *DDM__convert_url(const char *url);
KVUI_EXPORT void DDM_register_guess_mime_type(DDM_url_fn_t guesser);

// The built-in converter: a "file://" URL whose host is empty or "localhost"
// becomes its percent-decoded absolute path; anything else is not handled.
KVUI_EXPORT bool DDM_file_url_to_path(const char *url, char **result);

// ---- Macro playback of a recorded drop ----
// Kind DDM_CW_MACRO_EVENT (client window) or DDM_GW_MACRO_EVENT (graphics
// window): the recorded drop (its URL data and MIME type, else its file
// name; on a graphics window its position) is entered and dropped; other
// kinds do nothing.
KVUI_EXPORT void DDM_CW_macro_handler(int event_kind, const MACRO_palette_data_t *drop);
KVUI_EXPORT void DDM_GW_macro_handler(int event_kind, const MACRO_palette_data_t *drop);
