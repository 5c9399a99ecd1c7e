// The listing window's text and window functions: forwarders to the
// windowing layer's "LISTUI" table, and the procedures through which the
// system services' own listing calls reach the window.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include <kvui/listui.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/ui_view.h>
#include "basesvc/errors/error.h"
#include "basesvc/files/uistubs.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/toolkit/listing/listing_internal.h"

namespace {

// Per-session state of this file: the cached "LISTUI" table pointer and whether the window has
// been shown at least once.
struct state_s {
  LISTUI_table_s *table = nullptr;
  // Set by the first LISTUI_manage(true) made while the toolkit is initialized, so that call is
  // the only one that switches the info availability on.
  bool shown_once = false;
};
state_s s;

// A session reset puts both fields back to their defaults, so the next table() looks the table up
// again and the next show counts as the first.
const kvui::session_registration reg{"listing window", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

using T = LISTUI_table_s;

// The system services' first procedure: n characters of a text, added as
// lines of at most LISTUI_LINE_PIECE characters; n = 0 adds one empty line.
int write_pieces(const char *text, int length) {
  // A null text, or a length of zero or less, still adds one empty line, so a write of n = 0 shows
  // as a blank line.
  if (text == nullptr || length <= 0) {
    listUIaddLine("");
    return 0;
  }
  // strnlen stops at the first NUL within length, so a text shorter than its stated length is cut
  // there: "abc" with length 10 gives size 3.
  const std::size_t size = strnlen(text, static_cast<std::size_t>(length));
  // Each piece becomes its own line: with a piece size of 80, 200 characters would give lines of
  // 80, 80 and 40.
  for (std::size_t at = 0; at < size; at += LISTUI_LINE_PIECE) {
    // The min keeps the last piece from running past size.
    const std::string piece(text + at, std::min<std::size_t>(LISTUI_LINE_PIECE, size - at));
    listUIaddLine(piece.c_str());
  }
  return 0;
}

// The text goes to the table's international-text slot as it is, and the answer is 0 in every
// case.
int write_international(const void *text) {
  kvui::call_slot_void(kvui::listing::table(), &T::add_international_text, text);
  return 0;
}

void close_window() { kvui::call_slot_void(kvui::listing::table(), &T::close); }

// The main menubar's listing-window toggle is cleared before the table's exit slot runs, so the
// toggle no longer shows the window as on.
void hide_window() {
  LISTUI_set_lw_toggle_state(false);
  kvui::call_slot_void(kvui::listing::table(), &T::exit);
}

int save_window(const char *file) {
  return kvui::call_slot(kvui::listing::table(), &T::save, -1, file);
}

} // namespace

namespace kvui::listing {

LISTUI_table_s *table() { return window_table(s.table, LISTUI_TABLE); }

void note(const char *format, ...) {
  // Below a checking level of 1 nothing is formatted at all.
  if (ERROR_ask_checking_level() <= 0)
    return;
  // vsnprintf cuts a longer note to 511 characters and always ends the buffer with a NUL.
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  ERROR_note("LISTUI: %s", text);
}

} // namespace kvui::listing

using kvui::listing::table;

void listUIaddLine(const char *text) { kvui::call_slot_void(table(), &T::add_text, text, true); }

void LISTUI_add_text(const char *text, bool as_line) {
  kvui::call_slot_void(table(), &T::add_text, text, as_line);
}

void listUIprintf_w(const char *format, va_list args) {
  // A null format adds nothing to the window.
  if (format == nullptr)
    return;
  char text[LISTUI_PRINTF_BUFFER_SIZE];
  std::vsnprintf(text, sizeof text, format, args);
  // Passes false for as_line, where listUIaddLine passes true. Output longer than the buffer is
  // cut by vsnprintf.
  kvui::call_slot_void(table(), &T::add_text, static_cast<const char *>(text), false);
}

// The stream argument is ignored, and all output goes to the listing window.
void listUIfprintf(void *, const char *format, ...) {
  va_list args;
  va_start(args, format);
  listUIprintf_w(format, args);
  va_end(args);
}

void listUIcleanText() { kvui::call_slot_void(table(), &T::clean_text); }
void listUIupdateText() { kvui::call_slot_void(table(), &T::update_text); }
void LISTUI_flush_text() { kvui::call_slot_void(table(), &T::flush_text); }
void LISTUI_buffer_text() { kvui::call_slot_void(table(), &T::buffer_text); }
void LISTUI_scroll_up() { kvui::call_slot_void(table(), &T::scroll_up); }
// The same for older callers.
void listui_ftn_flush_text() { LISTUI_flush_text(); }
void listui_ftn_buffer_text() { LISTUI_buffer_text(); }

int LISTUI_create_mb_buttons(MB_menubar_data_s *menubar) {
  return kvui::call_slot(table(), &T::create_mb_buttons, 0, menubar);
}

int LISTUI_create_MenuBar(MB_menubar_data_s *menubar, void **parent, const char *name) {
  return kvui::call_slot(table(), &T::create_menubar, 0, menubar, parent, name);
}

const char *LISTUI__ask_file_extension(const char *file) {
  // A null file name answers null.
  if (!ERROR_check(file != nullptr, "file != NULL") || file == nullptr)
    return nullptr;
  // The last dot of the name itself, not of a directory above it.
  const char *slash = std::strrchr(file, '/');
  // The search starts at the last slash, so a dot in a directory is never found: "a/b.txt" gives
  // "txt", while "dir.v2/readme" gives null.
  const char *dot = std::strrchr(slash != nullptr ? slash : file, '.');
  // A name ending in a dot, such as "notes.", also answers null, because nothing follows the dot.
  return dot != nullptr && dot[1] != '\0' ? dot + 1 : nullptr;
}

void listUIopen(void *a, void *b, void *c) {
  // The info availability is switched on before the table's open slot runs, but only once the
  // toolkit is initialized.
  if (MT_is_initialized())
    UI_VIEW_set_info_availability(true);
  kvui::call_slot_void(table(), &T::open, a, b, c);
}

void LISTUI_createListingWindow() {
  // The table is created only when is_created answers false, so a second call does nothing.
  if (!kvui::call_slot(table(), &T::is_created, false))
    kvui::call_slot_void(table(), &T::create);
}

bool LISTUI_is_created() { return kvui::call_slot(table(), &T::is_created, false); }

void LISTUI_manage(bool show) {
  if (MT_is_initialized()) {
    // Only the first show of the session turns the info availability on. The menubar toggle
    // mirrors show on every call while the toolkit is initialized.
    if (show && !s.shown_once) {
      s.shown_once = true;
      UI_VIEW_set_info_availability(true);
    }
    MB_main_set_toggle_state(MB_LISTING_WINDOW_TOGGLE, show);
  }
  kvui::call_slot_void(table(), &T::manage, show);
}

void LISTUI_set_lw_toggle_state(bool on) {
  if (MT_is_initialized())
    MB_main_set_toggle_state(MB_LISTING_WINDOW_TOGGLE, on);
}

void LISTUI_toggle_visibility() {
  bool on = false;
  // When the toggle state cannot be read, the window is left as it is.
  if (MB_main_ask_toggle_state(MB_LISTING_WINDOW_TOGGLE, &on) == MB_RESULT_OK)
    LISTUI_manage(on);
}

bool LISTUI_is_managed() { return kvui::call_slot(table(), &T::is_managed, false); }
bool LISTUI_is_minimized() { return kvui::call_slot(table(), &T::is_minimized, false); }
void LISTUI_set_obey_manage(int flag) { kvui::call_slot_void(table(), &T::set_obey_manage, flag); }

void LISTUI_ask_list_win_geometry(LAYUI_window_geometry_t *out) {
  kvui::call_slot_void(table(), &T::ask_geometry, out);
}

void LISTUI_set_list_win_geometry(LAYUI_window_geometry_t *g) {
  kvui::call_slot_void(table(), &T::set_geometry, static_cast<const LAYUI_window_geometry_t *>(g));
}

void listUIinit() {
  // Static storage keeps the procedures alive after listUIinit returns, because only their address
  // is handed over.
  static constexpr UISTUBS_list_device_procs_s procs{
      .write = write_pieces,
      .write_text = write_international,
      .close = close_window,
      .hide = hide_window,
      .open = listUIopen,
      .save = save_window,
      .scroll_up = LISTUI_scroll_up,
  };
  UISTUBS_set_list_device_procs(&procs);
}
