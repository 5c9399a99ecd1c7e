// Comments of the user interface in the journal being recorded: each menu
// command's path, and each dialog that begins other than from a menu
// command; and the journal indicators and default parent window.
#include <cstdlib>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/text/nat.h"
#include "journal/jam.h"
#include <kvui/layui.h>
#include <kvui/ui_jam.h>

#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"

namespace {

constexpr const char *RULE = "----------------------------------------------\n";
constexpr const char *MENU_LINE = "  Menu: %s\n";
constexpr const char *DIALOG_LINE = "  Dialog Begin %s\n";
constexpr const char *UNTITLED = "Untitled Dialog";
constexpr const char *INDICATOR_VARIABLE = "KVII_JOURNAL_INDICATOR";

struct comments_s {
  bool after_menu = false;        // a menu comment was the last one written
  signed char indicators = -1;    // -1 before the first read
};
comments_s s;

const kvui::session_registration reg{"journal comments", [] { s = comments_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// A journal of another file format takes the comment translated.
void comment(const std::string &text) {
  JAM_comment(JAM_ask_file_format() != JAM_FORMAT_PLAIN ? nat110(text.c_str()) : text.c_str());
}

void framed(const char *format, const char *text) {
  comment(RULE);
  comment(kvui::format(format, text));
  comment(RULE);
}

} // namespace

bool UI_JAM_insert_ui_comments() { return JAM_ask_journal_state() == JAM_STATE_RECORDING && JAM_ask_ui_comments(); }

void UI_JAM_comment_menu(const char *text) {
  framed(MENU_LINE, text != nullptr ? text : "");
  s.after_menu = true;
}

void UI_JAM_comment_dialog(const char *name) {
  // The menu command's comment already tells where the dialog came from.
  if (s.after_menu) {
    s.after_menu = false;
    return;
  }
  framed(DIALOG_LINE, name != nullptr && *name != '\0' ? name : UNTITLED);
}

bool UI_JAM_show_indicators() {
  if (s.indicators < 0) {
    const char *value = std::getenv(INDICATOR_VARIABLE);
    s.indicators = value != nullptr && value[0] == '1' ? 1 : 0;
  }
  return s.indicators == 1;
}

void *UI_JAM_get_default_parent() {
  try {
    return LAYUI_ask_default_parent_handle();
  } catch (const ERROR_exception_s &) {
    return nullptr;
  }
}
