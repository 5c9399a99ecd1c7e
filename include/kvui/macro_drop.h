// Drops and palette clicks in macros: a drop on a dialog or on the graphics
// window, the position of a drop, and a palette click are recorded as
// DDM_EVENT lines; playback hands each recorded drop back to drag and drop
// (or a click to the palette's handler).
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

// Kinds of palette event.
inline constexpr std::int32_t MACRO_PALETTE_NONE = 0;
// 1 to 3: a drop position (recorded as kind 3).
inline constexpr std::int32_t MACRO_PALETTE_SELECTION_DROP = 3;
inline constexpr std::int32_t MACRO_PALETTE_DIALOG_DROP = 4;
inline constexpr std::int32_t MACRO_PALETTE_GRAPHICS_DROP = 5;
inline constexpr std::int32_t MACRO_PALETTE_CLICK = 6;

// One recorded drop or palette click. The three texts belong to the
// record (MACRO_free_palette_data frees them with SM_free).
struct MACRO_palette_data_t {
  std::int32_t kind;
  char *data;      // the dropped data (a URL), or the clicked palette entry
  char *mime_type; // of the data
  char *file_name; // of a file drop
  std::int32_t number;
  double x; // drop position in the window
  double y;
};

KVUI_EXPORT void MACRO_init_palette_data(MACRO_palette_data_t *data);
KVUI_EXPORT void MACRO_free_palette_data(MACRO_palette_data_t *data);

// Writes the DDM_EVENT line of the record. A text holding "!", a double
// quote, "<<<" or a line end cannot be read back whole: recording stops
// with an error and no line is written.
KVUI_EXPORT void MACRO_record_palette_event(const MACRO_palette_data_t *data);
// A drop with a handler: event kind 4 (client window) or 5 (graphics
// window), a URL drop (MIME type and URL) or a file drop (file type and
// file name). Palette drops ("application/x-kv-palette") are not recorded.
KVUI_EXPORT void MACRO_record_drop_data(int event_kind, bool is_url, const char *mime_type,
                                        const char *url, int file_type, const char *file_name);
// The drop position of a graphics-window drop: during playback of a
// recorded drop (`recorded` not null) the point's x and y become the
// recorded ones and the answer is true; else false. Either way the point is
// recorded as a kind-3 event.
KVUI_EXPORT bool MACRO_drop_point(double point[3], const MACRO_palette_data_t *recorded);
// A palette's file name: "Filename:  <name>" as a remark, or the name alone.
KVUI_EXPORT void MACRO_record_palette_filename(const char *name, bool labelled);

// The palette's player of recorded clicks (kind 6), or null for none.
using MACRO_palette_handler_t = void (*)(const MACRO_palette_data_t *click);
KVUI_EXPORT void MACRO_pal_register_macro_handler(MACRO_palette_handler_t handler);
