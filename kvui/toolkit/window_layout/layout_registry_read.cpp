// The layout registry's start-up read: the site's default workspace, then
// the per-user preference flags and window placements stored under the
// Layout key and the other subsystems' readers, once per session.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <kvui/amx.h>
#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/release.h"
#include <kvui/mb.h>
#include "basesvc/registry/reg_workspace.h"
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"
#include "kvui/toolkit/startup/mt_init_internal.h"
#include "kvui/toolkit/window_layout/layui_internal.h"
#include "kvui/toolkit/window_layout/layui_internal.h"
#include <kvui/mt_init.h>
#include <kvui/usrt.h>

namespace kvui::layui {
namespace {

// Formats of the placement texts, and how many numbers each must hold.
constexpr const char *WINDOW_FORMAT = "%d,%dx%d+%d+%d,%dx%d+%d+%d";
// Each count equals the number of %d in its format. For example "1,800x600+10+20,400x300+5+5"
// gives 9 numbers, "640x480+0+0" gives 4 and "0,+10+20,+30+40" gives 5.
constexpr int WINDOW_COUNT = 9;
constexpr const char *DIALOG_FORMAT = "%dx%d+%d+%d";
constexpr int DIALOG_COUNT = 4;
constexpr const char *DIALOGBAR_FORMAT = "%d,+%d+%d,+%d+%d";
constexpr int DIALOGBAR_COUNT = 5;
// The default a placement is asked with.
constexpr const char *PLACEMENT_DEFAULT = " ";
// Longest piece of a stored text quoted in a log line.
constexpr std::size_t LOG_QUOTE_LIMIT = 200;

namespace text {
// The expected counts in these texts match WINDOW_COUNT, DIALOG_COUNT and DIALOGBAR_COUNT, so they
// must change together.
constexpr const char *WINDOW_COUNT_WRONG = "LAY_SET:: ERROR Expecting 9 value got <%d> from %s\n";
constexpr const char *DIALOG_COUNT_WRONG = "LAY_SET:: ERROR Expecting 4 got <%d> from %s\n";
constexpr const char *DIALOGBAR_COUNT_WRONG =
    "LAY_SET:: ERROR Expecting 5 arguments got <%d> from %s\n";
constexpr const char *REG_CORRUPT = "LAY_REG:: CORRUPT(KEY or VALUE) for <%s>\n";
constexpr const char *REG_NO_KEY = "LAY_REG:: CANNOT_LOCATE_KEY for <%s>\n";
constexpr const char *REG_NO_VALUE = "LAY_REG:: CANNOT_LOCATE_VALUE for <%s>\n";
constexpr const char *REG_OTHER = "LAY_REG:: Error reading reg for <%s>\n";
constexpr const char *READ_ENDED =
    "LAYUI_read_registry: %s ended with error %d; the rest of the start-up read is skipped\n";
constexpr const char *BAD_INDEX = "Incorrect index passed";
} // namespace text

// The one record the start-up read fills and that every ask and setter reads; layout() hands out a
// reference to it.
layout_s g_layout;

// ---- Reading the placement texts ----

// Reads `format` ("%d" and literal characters) from `input` the way the C
// scanner does, and answers how many numbers it read before the first
// mismatch. A number too large for an int ends the reading.
int scan_numbers(std::string_view input, const char *format, int *numbers, int capacity) {
  int count = 0;
  std::size_t at = 0;
  for (const char *f = format; *f != '\0'; ++f) {
    // Each %d skips leading white space as the C scanner does, while a literal character must
    // match exactly with no skipping.
    if (f[0] == '%' && f[1] == 'd') {
      ++f;
      while (at < input.size() && std::strchr(" \t\n\r\f\v", input[at]) != nullptr)
        ++at;
      // A leading plus is stepped over by hand and a minus is left for from_chars. So "-5" after a
      // literal '+' in the format reads -5, while "+-" at a %d ends the reading.
      if (at < input.size() && input[at] == '+') {
        ++at; // from_chars takes no plus sign; a digit must follow it
        if (at >= input.size() || input[at] < '0' || input[at] > '9')
          return count;
      }
      int value = 0;
      const auto [end, error] = std::from_chars(input.data() + at, input.data() + input.size(), value);
      // A failed or out-of-range conversion ends the reading, and so does a further %d once
      // capacity numbers are stored. For "640x480+1+abc" with DIALOG_FORMAT the count is 3.
      if (error != std::errc{} || count >= capacity)
        return count;
      numbers[count++] = value;
      at = static_cast<std::size_t>(end - input.data());
    } else {
      if (at >= input.size() || input[at] != *f)
        return count;
      ++at;
    }
  }
  // Text after the last conversion is ignored, so "640x480+0+0 extra" still gives 4.
  return count;
}

// Keeps the low 16 bits, going through unsigned types so the narrowing is well defined: 70000
// becomes 4464 and 65535 becomes -1.
std::int16_t low16(int value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned>(value)));
}

// Outside text made safe for one log line.
std::string quoted(std::string_view value) {
  // At most LOG_QUOTE_LIMIT characters are kept, and each control character or DEL becomes '?', so
  // a stored value cannot split the log line.
  std::string safe(value.substr(0, LOG_QUOTE_LIMIT));
  for (char &c : safe)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      c = '?';
  return safe;
}

} // namespace

// A null value returns without a log, and a null record is reported and returns. The record is
// written only when all nine numbers were read, so a short or bad text leaves it unchanged, valid
// flag included.
void parse_window(const char *value, LAYUI_window_geometry_t *record) {
  if (value == nullptr)
    return;
  if (!ERROR_check(record != nullptr, "win_info != NULL"))
    return;
  int n[WINDOW_COUNT];
  const int count = scan_numbers(value, WINDOW_FORMAT, n, WINDOW_COUNT);
  if (count != WINDOW_COUNT) {
    ERROR_lprintf(text::WINDOW_COUNT_WRONG, count, quoted(value).c_str());
    return;
  }
  // leading is kept as a full int, and the eight sizes and positions are cut to 16 bits by low16.
  record->leading = n[0];
  record->width1 = low16(n[1]);
  record->height1 = low16(n[2]);
  record->x1 = low16(n[3]);
  record->y1 = low16(n[4]);
  record->width2 = low16(n[5]);
  record->height2 = low16(n[6]);
  record->x2 = low16(n[7]);
  record->y2 = low16(n[8]);
  record->valid = 1;
}

// Same rules as parse_window, with four numbers that are all cut to 16 bits.
void parse_dialog(const char *value, LAYUI_dialog_geometry_t *record) {
  if (value == nullptr)
    return;
  if (!ERROR_check(record != nullptr, "dlg_info != NULL"))
    return;
  int n[DIALOG_COUNT];
  const int count = scan_numbers(value, DIALOG_FORMAT, n, DIALOG_COUNT);
  if (count != DIALOG_COUNT) {
    ERROR_lprintf(text::DIALOG_COUNT_WRONG, count, quoted(value).c_str());
    return;
  }
  record->width = low16(n[0]);
  record->height = low16(n[1]);
  record->x = low16(n[2]);
  record->y = low16(n[3]);
  record->valid = 1;
}

void parse_dialogbar(const char *value, LAYUI_dialogbar_geometry_t *record) {
  if (value == nullptr)
    return;
  if (!ERROR_check(record != nullptr, "dbar_info != NULL"))
    return;
  int n[DIALOGBAR_COUNT];
  const int count = scan_numbers(value, DIALOGBAR_FORMAT, n, DIALOGBAR_COUNT);
  if (count != DIALOGBAR_COUNT) {
    ERROR_lprintf(text::DIALOGBAR_COUNT_WRONG, count, quoted(value).c_str());
    return;
  }
  // Unlike the other two parsers, all five numbers are stored as read, with no narrowing.
  record->leading = n[0];
  record->x1 = n[1];
  record->y1 = n[2];
  record->x2 = n[3];
  record->y2 = n[4];
  record->valid = 1;
}

// ---- Reading the registry ----

void log_registry_error(int status, const char *label) {
  // Corrupt key and corrupt value share one message, and any status not listed falls to the
  // general one.
  switch (status) {
  case REG_CORRUPT_KEY:
  case REG_CORRUPT_VALUE:
    ERROR_lprintf(text::REG_CORRUPT, label);
    break;
  case REG_KEY_NOT_FOUND:
    ERROR_lprintf(text::REG_NO_KEY, label);
    break;
  case REG_VALUE_NOT_FOUND:
    ERROR_lprintf(text::REG_NO_VALUE, label);
    break;
  default:
    ERROR_lprintf(text::REG_OTHER, label);
    break;
  }
}

namespace {

// A stored number greater than 0 reads as on; a failed ask gives the
// flag's failure value.
void read_flag(const char *name, int asked_default, int failure_value, int *flag) {
  // A stored value above 0 gives 1, while 0 and negatives give 0. asked_default goes to
  // REG_ask_int, and failure_value is used only when the ask does not return REG_OK.
  int stored = 0;
  if (REG_ask_int(LAYUI_REGISTRY_KEY, name, asked_default, &stored) == REG_OK)
    *flag = stored > 0 ? 1 : 0;
  else
    *flag = failure_value;
}

template <typename Record, typename Parse>
void read_placement(const char *name, const char *label, Record *record, Parse parse) {
  char *value = nullptr;
  const int status = REG_ask_string(LAYUI_REGISTRY_KEY, name, PLACEMENT_DEFAULT, &value);
  // A failed ask is logged under the readable label and the record is left alone; otherwise the
  // parser decides whether the record becomes valid.
  if (status != REG_OK)
    log_registry_error(status, label);
  else
    parse(value, record);
  // The text is freed on both paths, after the parser has finished with it.
  SM_free(value);
}

void read_flags() {
  layout_s &l = g_layout;
  read_flag("Save Layout", 1, 1, &l.save_layout);
  // The earlier release reads only Save Layout and Stretch Graphics here, because this branch is
  // dropped at compile time there.
  if constexpr (!kvui::earlier_release) {
    // Without MRU support both folding flags are forced off and not read.
    if (MB_ask_mru_avail()) {
      read_flag("UseMenuFolding", 1, 1, &l.use_menu_folding);
      read_flag("UseMenuFoldingDelay", 1, 1, &l.use_menu_folding_delay);
    } else {
      l.use_menu_folding = 0;
      l.use_menu_folding_delay = 0;
    }
    // On a failed ask, InitialDialogDisplay, ChevronOption and Stretch Graphics fall back to off,
    // and the other flags fall back to on.
    read_flag("InitialDialogDisplay", 1, 0, &l.initial_dialog_display);
    read_flag("ShowScreenTips", 1, 1, &l.show_screentips);
    read_flag("ShowShortcutKeysInScreenTips", 1, 1, &l.show_shortcut_screentips);
    read_flag("WarnUserMenubarLocked", 1, 1, &l.warn_user_menubar_locked);
    read_flag("ChevronOption", 0, 0, &l.chevron_option);
  }
  read_flag("Stretch Graphics", 0, 0, &l.stretch_graphics);
}

void read_placements() {
  layout_s &l = g_layout;
  // Each placement pairs its registry name with the label used in error logs and with the parser
  // for its text format.
  read_placement("Main", "Main window", &l.main, parse_window);
  read_placement("Graphics", "Graphics window", &l.graphics, parse_window);
  read_placement("Information", "Info window", &l.information, parse_window);
  read_placement("Dialog Bar", "Dialog Bar", &l.dialog_bar, parse_dialogbar);
  read_placement("DA1", "DA1", &l.da1, parse_dialog);
  read_placement("DA2", "DA2", &l.da2, parse_dialog);
  read_placement("FLOAT", "FLOAT", &l.floating, parse_dialog);
  read_placement("FSB", "FSB", &l.fsb, parse_dialog);
}

// Copies and answers 1 only for a non-null out and a record whose parse succeeded; otherwise out
// is left untouched and 0 is returned.
template <typename Record> int copy_if_valid(const Record &stored, Record *out) {
  if (out == nullptr || stored.valid == 0)
    return 0;
  *out = stored;
  return 1;
}

} // namespace

layout_s &layout() { return g_layout; }

} // namespace kvui::layui

// Value-initialises the whole record, so every flag and placement record goes back to layout_s's
// defaults.
void kvui::mt_init::reset_layout_registry() { kvui::layui::g_layout = kvui::layui::layout_s{}; }

using kvui::layui::g_layout;

namespace {

// Set only by LAYUI__set_extra_reader_for_tests and run after all release steps; the registration
// clears it.
void (*g_extra_reader)() = nullptr;
const kvui::session_registration reg{"layout registry test reader", [] { g_extra_reader = nullptr; }};

// Which release reads a step.
enum class step_release_t { both, current, earlier };

// One step of the reading, named in the log when it ends with an error.
struct read_step_s {
  const char *name;
  void (*run)();
  step_release_t release = step_release_t::both;
};

// Steps marked both always run. Any other step runs only when its release matches
// kvui::earlier_release, so a current step runs when that is false and an earlier step when it is
// true.
bool read_in_this_release(const read_step_s &step) {
  return step.release == step_release_t::both || (step.release == step_release_t::earlier) == kvui::earlier_release;
}

// Gives the earlier release's toolbar layout reader the plain function type that READ_STEPS needs.
void read_toolbar_layouts() { kvui::layui::earlier_hooks.read_toolbar_layouts(); }

// Order matters: an error in one step skips every later step, and the flags and placements are
// read before the subsystem readers.
constexpr read_step_s READ_STEPS[] = {
    {"the flags", kvui::layui::read_flags},
    {"the placements", kvui::layui::read_placements},
    {"TBR_read_registry", TBR_read_registry},
    {"USRT_read_registry", USRT_read_registry},
    {"AMX_read_profiles", AMX_read_profiles, step_release_t::current},
    {"TBR__layout_read_registry", read_toolbar_layouts, step_release_t::earlier},
};

} // namespace

void LAYUI_read_registry() {
  // unread is cleared before any reading, so a later call returns at once even if this read ended
  // with an error.
  if (!g_layout.unread)
    return;
  g_layout.unread = false;
  // The default workspace is created before the reload hold and outside the try, so an error from
  // it is not caught here.
  kvui::layui::LAYUI__create_default_workspace();
  // Reload on ask stays suspended for the whole read and is resumed after the try, including after
  // a caught ERROR_exception_s.
  REG_suspend_reload_on_ask();
  // An error raised while reading ends the read; start-up goes on. The
  // error is logged with the step it ended, so skipped readers leave a trace.
  const char *step_name = "";
  try {
    for (const read_step_s &step : READ_STEPS) {
      if (!read_in_this_release(step))
        continue;
      // step_name is set before each run so the log line names the step that raised the error.
      step_name = step.name;
      step.run();
    }
    if (g_extra_reader != nullptr) {
      step_name = "the test reader";
      g_extra_reader();
    }
  } catch (ERROR_exception_s &error) {
    error.set_handled(true);
    ERROR_lprintf(kvui::layui::text::READ_ENDED, step_name, error.code());
  }
  REG_resume_reload_on_ask();
}

// Save layout and stretch graphics are returned as the stored int, not reduced to a bool.
int LAYUI_ask_save_layout() { return g_layout.save_layout; }
bool LAYUI_ask_use_menu_folding() { return g_layout.use_menu_folding != 0; }
bool LAYUI_ask_use_menu_folding_delay() { return g_layout.use_menu_folding_delay != 0; }
bool LAYUI_ask_initial_dialog_display() { return g_layout.initial_dialog_display != 0; }
bool LAYUI_ask_show_screentips() { return g_layout.show_screentips != 0; }
bool LAYUI_ask_show_shortcut_screentips() { return g_layout.show_shortcut_screentips != 0; }
// Only exactly 1 counts as on here; read_flag and the setter store only 0 or 1.
bool LAYUI_ask_warn_user_menubar_locked() { return g_layout.warn_user_menubar_locked == 1; }
bool LAYUI_ask_chevron_option() { return g_layout.chevron_option != 0; }
int LAYUI_ask_stretch_graphics() { return g_layout.stretch_graphics; }

// A null out is reported and then makes copy_if_valid return 0. An unknown kind raises an internal
// error and returns 0.
int LAYUI_ask_reg_window_layout(int kind, LAYUI_window_geometry_t *out) {
  ERROR_check(out != nullptr, "win_pos != NULL");
  switch (kind) {
  case LAYUI_MAIN_WINDOW:
    return kvui::layui::copy_if_valid(g_layout.main, out);
  case LAYUI_GRAPHICS_WINDOW:
    return kvui::layui::copy_if_valid(g_layout.graphics, out);
  case LAYUI_INFORMATION_WINDOW:
    return kvui::layui::copy_if_valid(g_layout.information, out);
  default:
    ERROR_internal(kvui::layui::text::BAD_INDEX);
    return 0;
  }
}

int LAYUI_ask_reg_dialog_layout(int kind, LAYUI_dialog_geometry_t *out) {
  ERROR_check(out != nullptr, "dlg_pos != NULL");
  switch (kind) {
  case LAYUI_DA1:
    return kvui::layui::copy_if_valid(g_layout.da1, out);
  case LAYUI_DA2:
    return kvui::layui::copy_if_valid(g_layout.da2, out);
  case LAYUI_FLOAT:
    return kvui::layui::copy_if_valid(g_layout.floating, out);
  case LAYUI_FSB:
    return kvui::layui::copy_if_valid(g_layout.fsb, out);
  default:
    ERROR_internal(kvui::layui::text::BAD_INDEX);
    return 0;
  }
}

// The dialog bar has a single kind, and any other kind raises an internal error.
int LAYUI_ask_reg_dialogbar_layout(int kind, LAYUI_dialogbar_geometry_t *out) {
  ERROR_check(out != nullptr, "pos != NULL");
  if (kind != LAYUI_DIALOG_BAR) {
    ERROR_internal(kvui::layui::text::BAD_INDEX);
    return 0;
  }
  return kvui::layui::copy_if_valid(g_layout.dialog_bar, out);
}

// Passing a null reader turns the extra step off.
void LAYUI__set_extra_reader_for_tests(void (*reader)()) { g_extra_reader = reader; }
