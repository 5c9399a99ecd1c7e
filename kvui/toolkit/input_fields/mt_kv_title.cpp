// The main window's title: a product part, " - " and a text, with parts the
// applications append ("->" before each). The window keeps the title; the
// appended parts are kept here as well so they can be taken off again.
#include <string>

#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "winlayer/dialogs/mt_tables.h"
#include <kvui/desc.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_persistent.h>
#include <kvui/ui_states.h>

namespace {

// The mark written before each appended part. MT_unappend_kv_title cuts the window title at its
// last mark, and MT_clear_kv_title cuts it at its first. A text that itself contains "->" is
// therefore cut there as well.
constexpr const char *PART_MARK = "->";
constexpr const char *BASE_APPLICATION_LABEL = "Gateway";
// Two failures in a row stop title updates for the session.
constexpr int FAILURES_TO_DISABLE = 2;

// table caches the window's init table for table(). appended records each part with its mark, e.g.
// "->A->B" after appending A and then B. failures counts error-kind exceptions in MT_set_kv_title
// since its last success, and disabled turns every public call into a no-op.
struct state_s {
  MT_init_table_s *table = nullptr;
  std::string appended;
  bool disabled = false;
  int failures = 0;
};
state_s s;
// On session reset the whole state goes back to its defaults, which clears disabled and the
// failure count.
const kvui::session_registration reg{"main-window title", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

MT_init_table_s *table() { return kvui::window_table(s.table, MT_INIT_TABLE); }

void set_window_title(const std::string &title) {
  kvui::call_slot_void(table(), &MT_init_table_s::set_title, title.c_str());
}

std::string window_title() {
  // ask_title hands back an allocated copy that is freed here once it has been copied. A null
  // result becomes an empty title.
  char *copy = kvui::call_slot(table(), &MT_init_table_s::ask_title, static_cast<char *>(nullptr));
  std::string title = copy != nullptr ? copy : "";
  SM_free(copy);
  return title;
}

// In display-debug mode the version asked with true is used. Otherwise a non-empty main menubar
// title is used, falling back to the version asked with false.
std::string product_part() {
  if (KVUI_is_display_debug())
    return ENV_ask_version(true);
  const char *menubar_title = MB_ask_main_menubar_title();
  if (menubar_title != nullptr && *menubar_title != '\0')
    return menubar_title;
  return ENV_ask_version(false);
}

void disable_after_failures() {
  // Only a failure with no success in between reaches the limit, because MT_set_kv_title resets
  // the count to 0. On the first failure this just returns; on the second, titles are disabled and
  // a message is shown once.
  if (++s.failures < FAILURES_TO_DISABLE)
    return;
  s.disabled = true;
  const char *lines[] = {"Due to multiple errors,", "Titlebar Update is now disabled."};
  mtMessage(ERROR_MB, lines, 2);
}

// Cuts `text` at its last "->" part; false when it has none after its
// first character.
bool cut_last_part(std::string &text) {
  // For example, "P - T->A" has its mark at 5 and becomes "P - T". A mark at 0 means the text is a
  // single part with no base before it, so nothing is cut.
  const std::size_t at = text.rfind(PART_MARK);
  if (at == std::string::npos || at == 0)
    return false;
  text.erase(at);
  return true;
}

} // namespace

void MT_set_kv_title(const char *text) {
  if (s.disabled)
    return;
  try {
    // The new title replaces any appended parts in the window, so the record of them is emptied
    // too.
    s.appended.clear();
    std::string title = product_part() + " - " +
                        (text != nullptr ? text : DESC_translate_string(BASE_APPLICATION_LABEL));
    // Everything from the first "..." on is dropped, e.g. "P - Open..." becomes "P - Open".
    if (const std::size_t dots = title.find("..."); dots != std::string::npos)
      title.erase(dots);
    set_window_title(title);
    s.failures = 0;
  } catch (const ERROR_exception_s &error) {
    // Only the error kind counts toward disabling. The exception is rethrown in every case.
    if (error.kind() == ERROR_KIND_ERROR)
      disable_after_failures();
    throw;
  }
}

void MT_set_full_kv_title(const char *text) {
  // The text goes to the window unchanged and the appended record is left as it is; null sets an
  // empty title.
  if (!s.disabled)
    set_window_title(text != nullptr ? text : "");
}

char *MT_ask_full_kv_title() {
  // The result is an SM copy of the window's current title, or null when titles are disabled.
  return s.disabled ? nullptr : SM_string_copy(window_title().c_str());
}

void MT_append_kv_title(const char *text, bool translate) {
  if (s.disabled)
    return;
  if (text == nullptr) {
    if (kvui::checking())
      kvui::report(std::source_location::current(), "MT_append_kv_title expects a non-NULL string.");
    return;
  }
  // The record keeps the untranslated text even when the window shows the translation.
  s.appended += PART_MARK;
  s.appended += text;
  // The current window title is read back and the new part is added to its end, so earlier parts
  // stay in place.
  set_window_title(window_title() + PART_MARK + (translate ? DESC_translate_string(text) : text));
}

bool MT_unappend_kv_title() {
  if (s.disabled || s.appended.empty())
    return false;
  // The record loses its last part first; the window title is then cut separately. False comes
  // back when the title has no mark after its start.
  cut_last_part(s.appended);
  std::string title = window_title();
  if (!cut_last_part(title))
    return false;
  set_window_title(title);
  return true;
}

void MT_clear_kv_title() {
  if (s.disabled)
    return;
  s.appended.clear();
  std::string title = window_title();
  // All parts go at once by cutting at the first mark. A title without a mark leaves the window
  // untouched.
  if (const std::size_t at = title.find(PART_MARK); at != std::string::npos) {
    title.erase(at);
    set_window_title(title);
  }
}

char *MT_ask_appended_kv_title() {
  // Null when disabled or when nothing is appended. Otherwise the caller gets an SM copy such as
  // "->A->B".
  return s.disabled || s.appended.empty() ? nullptr : SM_string_copy(s.appended.c_str());
}
