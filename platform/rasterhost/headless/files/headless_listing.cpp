// The headless listing window: a list of lines the user reads, with
// printing to the spool, saving, clearing and searching.
#include <cstdio>
#include <cstring>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/files/fm.h"
#include "headless/headless_files.h"
#include "files/headless_files_internal.h"
#include "headless_internal.h"
#include "winlayer/dialogs/listui_tables.h"
#include "winlayer/graphics/uip.h"

namespace hl::files {
namespace {

// The one listing window's state. `state` is what ask_listing hands out; `search` keeps the last
// find text so find_next can go on with it.
struct listing_s {
  HL_listing_state_s state;
  std::string partial; // text added without the line flag, its line still open
  LAYUI_window_geometry_t geometry{};
  std::string search;
};

// Both position and size pairs get the same values, and the geometry is marked valid, so a new
// window starts at 700,100 with size 560 by 480.
LAYUI_window_geometry_t start_geometry() {
  LAYUI_window_geometry_t g{};
  g.x1 = g.x2 = 700;
  g.y1 = g.y2 = 100;
  g.width1 = g.width2 = 560;
  g.height1 = g.height2 = 480;
  g.valid = 1;
  return g;
}

listing_s fresh() {
  listing_s l;
  l.geometry = start_geometry();
  return l;
}

// The single listing; reset_listing replaces all of it, lines, open line and search included, with
// a fresh one.
listing_s g = fresh();

// Each line is echoed with the 9-character "listing: " prefix, for which the reserve leaves room,
// but it is stored without the prefix.
void add_line(std::string line) {
  std::string shown;
  shown.reserve(line.size() + 9);
  shown.append("listing: ").append(line);
  HL_print(shown);
  g.state.lines.push_back(std::move(line));
}

// Once shown, the window counts as created for good; hiding it clears only `shown`.
void manage(bool show) {
  g.state.shown = show;
  g.state.created = g.state.created || show;
}
void set_obey_manage(int flag) { g.state.obey_manage = flag; }
bool is_managed() { return g.state.shown; }
bool is_minimized() { return g.state.minimized; }
void ask_geometry(LAYUI_window_geometry_t *out) {
  if (out != nullptr)
    *out = g.geometry;
}
void set_geometry(const LAYUI_window_geometry_t *geometry) {
  if (geometry != nullptr)
    g.geometry = *geometry;
}

// Text with line ends makes one line per piece; text added without the
// line flag waits for its line end.
void add_text(const char *text, bool as_line) {
  // The common case, one whole line, goes straight in.
  if (as_line && g.partial.empty() && (text == nullptr || std::strchr(text, '\n') == nullptr)) {
    add_line(text != nullptr ? text : "");
    return;
  }
  // Any open partial line is joined in front of the new text, then split at each newline. For
  // example, with partial "ab" and text "c\nd" added without the line flag, "abc" becomes a line
  // and "d" waits; with the flag, "d" becomes a line too. With the flag, a text ending in a
  // newline also adds an empty last line: "x\n" adds "x" and "".
  std::string rest = g.partial + (text != nullptr ? text : "");
  g.partial.clear();
  std::size_t start = 0;
  for (std::size_t end; (end = rest.find('\n', start)) != std::string::npos; start = end + 1)
    add_line(rest.substr(start, end - start));
  std::string last = rest.substr(start);
  if (as_line)
    add_line(std::move(last));
  else
    g.partial = std::move(last);
}

void open(void *, void *, void *) { manage(true); }
void close() { g.state.shown = false; }
void exit_window() { g.state.shown = false; }

// The window's text goes to the file whole or not at all.
int save(const char *file) {
  // A negative unit from the open is returned unchanged. The first failing line write stops the
  // loop; the close is still called, with 1 instead of 0 after a failure, and a write failure is
  // returned in place of the close's result.
  const int unit = fm1010(file, FM_ACCESS_WRITE, 0);
  if (unit < 0)
    return unit;
  int status = FM_OK;
  for (const std::string &line : g.state.lines)
    if ((status = fm1210(unit, line.c_str())) != FM_OK)
      break;
  const int closed = fm1400(unit, status == FM_OK ? 0 : 1);
  return status != FM_OK ? status : closed;
}

// Ends buffering and closes any open partial line as a line of its own; when nothing is open, no
// line is added.
void flush_text() {
  g.state.buffering = false;
  if (!g.partial.empty())
    add_text("", true);
}
// Buffering only sets the state flag; add_text still stores text at once.
void buffer_text() { g.state.buffering = true; }
void scroll_up() {}
// found_line goes back to -1 so that a later find_next starts from the first line.
void clean_text() {
  g.state.lines.clear();
  g.partial.clear();
  g.state.found_line = -1;
}
void add_international_text(const void *text) { add_text(static_cast<const char *>(text), true); }

// The window's menubar lives in the window: none before it exists.
int create_menubar(MB_menubar_data_s *menubar, void **, const char *name) {
  // Refused until the window has been created or shown once, and when no menubar data is given; a
  // null name is kept as empty text.
  if (!g.state.created || menubar == nullptr)
    return 0;
  g.state.menubar = name != nullptr ? name : "";
  return 1;
}
int create_mb_buttons(MB_menubar_data_s *menubar) {
  // Buttons count only when menubar data is given and a non-empty menubar name was recorded.
  g.state.menubar_buttons = menubar != nullptr && !g.state.menubar.empty();
  return g.state.menubar_buttons ? 1 : 0;
}

// The user is told when the listing did not reach the printer, and why.
void not_printed() {
  const std::string why = FM_ask_last_failure();
  const std::string line = "listing: the listing was not printed" + (why.empty() ? std::string(".") : ": " + why);
  ERROR_lprintf("%s\n", line.c_str());
  HL_print(line);
}

// The printer is a print file in the spool directory.
void print() {
  // The printer is opened with an empty file name. Every failure, opening, writing or closing,
  // ends in not_printed, and `prints` counts only listings printed whole.
  const int unit = fm1010("", FM_ACCESS_PRINTER, 0);
  if (unit < 0) {
    not_printed();
    return;
  }
  int status = FM_OK;
  for (const std::string &line : g.state.lines)
    if ((status = fm1210(unit, line.c_str())) != FM_OK)
      break;
  if (fm1400(unit, status == FM_OK ? 0 : 1) != FM_OK || status != FM_OK) {
    not_printed();
    return;
  }
  ++g.state.prints;
}

// Unlike clean_text, a clear by the user is counted in `clears`.
void clear() {
  clean_text();
  ++g.state.clears;
}

void no_clipboard() {}

// The message comes from the library entry of that name; when the entry cannot be found, a failed
// search shows nothing.
void not_found(const std::string &text) {
  using fn_t = void (*)(const char *);
  if (auto fn = hl::entry<fn_t>("LISTUI_show_not_found_message"))
    fn(text.c_str());
}

bool search_from(std::size_t first) {
  for (std::size_t i = first; i < g.state.lines.size(); ++i)
    if (g.state.lines[i].find(g.search) != std::string::npos) {
      g.state.found_line = static_cast<int>(i);
      HL_print("listing: found \"" + g.search + "\" in line " + std::to_string(i + 1));
      return true;
    }
  return false;
}

void find(const char *text) {
  g.search = text != nullptr ? text : "";
  g.state.found_line = -1;
  if (!search_from(0))
    not_found(g.search);
}

// At the end the user is asked whether to go on from the top.
void find_next() {
  if (search_from(static_cast<std::size_t>(g.state.found_line + 1)))
    return;
  using fn_t = int (*)();
  auto ask = hl::entry<fn_t>("LISTUI_show_wrap_message");
  if (ask != nullptr && ask() == -2 && search_from(0))
    return;
  if (ask == nullptr)
    not_found(g.search);
}

void create() { g.state.created = true; }
bool is_created() { return g.state.created; }
void update_text() {}

// The listing window's table of functions, given to UIP by install_listing; cut, copy and paste
// all share one function that does nothing.
LISTUI_table_s g_table{
    .manage = manage,
    .set_obey_manage = set_obey_manage,
    .is_managed = is_managed,
    .is_minimized = is_minimized,
    .ask_geometry = ask_geometry,
    .set_geometry = set_geometry,
    .add_text = add_text,
    .open = open,
    .close = close,
    .exit = exit_window,
    .save = save,
    .flush_text = flush_text,
    .buffer_text = buffer_text,
    .scroll_up = scroll_up,
    .clean_text = clean_text,
    .add_international_text = add_international_text,
    .create_mb_buttons = create_mb_buttons,
    .create_menubar = create_menubar,
    .print = print,
    .clear = clear,
    .reserved20 = nullptr,
    .cut = no_clipboard,
    .copy = no_clipboard,
    .paste = no_clipboard,
    .find = find,
    .find_next = find_next,
    .create = create,
    .is_created = is_created,
    .update_text = update_text,
};

} // namespace

void install_listing() { UIP_register_interface(LISTUI_TABLE, &g_table); }
void reset_listing() { g = fresh(); }
HL_listing_state_s ask_listing() { return g.state; }
void find_now(const std::string &text) { find(text.c_str()); }
// The text is copied into the queued call, so the caller's string may go away before the search
// runs.
void queue_find(const std::string &text) {
  HL_queue_call([text] { find(text.c_str()); }, "listing-find " + text);
}

} // namespace hl::files

HL_listing_state_s HL_ask_listing() { return hl::files::ask_listing(); }
void HL_queue_listing_find(const std::string &text) { hl::files::queue_find(text); }
