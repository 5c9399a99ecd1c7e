// The macro settings the session starts from: the site's defaults, the
// environment's choice of keeping translated files, and the "Playback
// Resize" setting kept in the registry and shown on its menubar toggle.
#include <string_view>

#include "basesvc/errors/error.h"
#include "basesvc/registry/env.h"
#include "basesvc/registry/reg.h"
#include "basesvc/session/sys.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "sitedefaults/cd.h"
#include <kvui/macro_settings.h>
#include <kvui/mb.h>
#include <kvui/ui_states.h>

#include "kvui/base/session_state.h"
#include "kvui/macro/macro_internal.h"

namespace {

constexpr const char *PAUSE_LENGTH_DEFAULT = "KV_macroPauseLength";
constexpr const char *SHOW_INSTRUCTIONS_DEFAULT = "KV_macroUserEntryShowInstPrompt";
constexpr const char *DEFAULT_FAILED = "Customer Defaults for %s failed.";
constexpr const char *KEEP_TRANSLATED_VARIABLE = "MACRO_KEEP_TRANS";
constexpr const char *KEEP_TRANSLATED_ON = "on";
constexpr int SHOW_INSTRUCTIONS_YES = 1;

constexpr const char *RESIZE_KEY = "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Macro\\";
constexpr const char *RESIZE_VALUE = "Playback Resize";
constexpr const char *RESIZE_LOG = "Macros resize flag is %s\n";
constexpr const char *RESIZE_UNREADABLE = "The registry value \"%s\" is not a whole number; it is not used.";
constexpr int RESIZE_TOGGLE = 13316;

struct settings_s {
  bool resize = false; // off until the registry is read
  bool write_registered = false;
  bool verbose_user_entry = false;
};
settings_s s;

const kvui::session_registration reg{"macro startup settings", [] { s = settings_s{}; }};

// A pause cannot last less than nothing: a negative length is no length.
bool read_pause_length(int *seconds) {
  return CD_ask_int_default(PAUSE_LENGTH_DEFAULT, seconds) == 1 && *seconds >= 0;
}

} // namespace

void MACRO_read_customer_defaults() {
  int pause = 0;
  if (!read_pause_length(&pause)) {
    ERROR_note(DEFAULT_FAILED, PAUSE_LENGTH_DEFAULT);
    pause = 0;
  }
  MACRO_set_pause_length(pause);

  int show = 0;
  if (CD_ask_int_default(SHOW_INSTRUCTIONS_DEFAULT, &show) == 1) {
    MACRO__set_verbose_user_entry(show == SHOW_INSTRUCTIONS_YES);
  } else {
    ERROR_note(DEFAULT_FAILED, SHOW_INSTRUCTIONS_DEFAULT);
    MACRO__set_verbose_user_entry(true);
  }

  // Only the exact word switches it on: a variable set to anything else
  // (or to nothing) keeps translated files out of the user's way.
  const char *keep = ENV_translate_variable(KEEP_TRANSLATED_VARIABLE);
  if (keep != nullptr && std::string_view(keep) == KEEP_TRANSLATED_ON)
    MACRO_set_save_translated_file(true);
}

void MACRO__set_verbose_user_entry(bool on) { s.verbose_user_entry = on; }
bool MACRO_ask_verbose_user_entry() { return s.verbose_user_entry; }

bool DSS_MACRO_ask_resize_cls() { return s.resize; }
void DSS_MACRO_set_resize_cls(bool on) { s.resize = on; }

void MACRO__read_resize_registry() {
  if (!s.resize) {
    int stored = 0;
    const int status = REG_ask_int(RESIZE_KEY, RESIZE_VALUE, 0, &stored);
    if (status == REG_OK)
      s.resize = stored > 0;
    else if (KVUI_is_display_debug())
      s.resize = true;
    // A value that is there but no whole number is told, not guessed at.
    if (status == REG_CORRUPT_VALUE)
      ERROR_note(RESIZE_UNREADABLE, RESIZE_VALUE);
  }
  ERROR_lprintf(RESIZE_LOG, s.resize ? "ON" : "OFF");
}

void MACRO_write_registry() { REG_store_int(RESIZE_KEY, RESIZE_VALUE, s.resize ? 1 : 0); }

void MACRO__playback_resize_toggle() {
  bool on = false;
  if (MB_main_ask_toggle_state(RESIZE_TOGGLE, &on) == MB_RESULT_OK)
    s.resize = on;
}

void kvui::macro::start_resize_setting() {
  MACRO__read_resize_registry();
  MB_main_set_toggle_state(RESIZE_TOGGLE, s.resize);
  if (!s.write_registered) {
    s.write_registered = true;
    SYS_register_termination_fn(MACRO_write_registry);
  }
}
