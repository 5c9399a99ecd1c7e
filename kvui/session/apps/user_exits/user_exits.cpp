// User exits: numbered hooks the host calls at fixed points. Each row is
// bound on first use through its environment variable (or USER_DEFAULT) to
// a user-function library, loaded only from an absolute path, or to a
// program of the application's language ("*name"); the binding is kept for
// the session.
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unistd.h>

#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "basesvc/files/text_file.h"
#include "modeldoc/model/model.h"
#include "quiln/quiln.h"
#include <kvui/app.h>
#include <kvui/mt_boxes.h>
#include <kvui/qjexit.h>
#include <kvui/ui_states.h>
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/session/apps/app_switch_internal.h"

namespace {

// A shared library larger than this is not one.
constexpr std::size_t USER_EXIT_LIBRARY_SIZE_MAX = std::size_t{1} << 30;

// One exit row: the environment variable read to bind it and the symbol looked up in a bound
// library. Rows whose variable is null are bound only through the default variable.
struct binding_s {
  const char *variable;
  const char *entry;
};

// The variable and entry symbol of every exit number; the empty rows are
// bound by USER_DEFAULT alone.
constexpr binding_s kBindings[QJEXIT_ROW_COUNT] = {
    {QJEXIT_DEFAULT_VARIABLE, ""},
    {"USER_LOGIN", "qjlog"},           {"USER_LOGOUT", "qjbye"},
    {"USER_RETRIEVE", "qjget"},        {"USER_CREATE", "qjcre"},
    {"USER_FILE", "qjput"},            {"USER_MERGE", "qjmrg"},
    {"USER_FMAINT", "qjmgt"},          {"USER_PROGRAM", "qjprog"},
    {"USER_RCOMP", "qjrcp"},           {"USER_FCOMP", "qjfcp"},
    {"USER_UPDATE", "qjupd"},          {"USER_WHERE_USED", "qjusd"},
    {"USER_PUNCH", "qjusr"},           {"USER_PLOT", "qjplt"},
    {"USER_CREATE_OPER", "qjnopr"},    {"USER_PUNCHTOOLS", "qjusr"},
    {"USER_PUNCHGRID", "qjusr"},       {"USER_AUTO_UNF", "qjflt"},
    {"USER_GEO_UNF", "qjusr"},         {nullptr, nullptr},
    {"USER_ICADIF1", "qjic1"},         {"USER_PDAIF", "qjpda"},
    {"USER_AREAPROPCRV", "qj2da"},     {"USER_UDSYMBOL", "qjuds"},
    {"USER_CLS_OPEN", "qjclso"},       {"USER_CLS_SAVE", "qjclss"},
    {"USER_ICADIF2", "qjic2"},         {"USER_ICADIF3", "qjic3"},
    {"USER_ICADIF4", "qjic4"},         {"USER_ICADIF5", "qjic5"},
    {"USER_CCOMP", "qjccp"},           {"USER_CDISP", "qjcdp"},
    {"USER_CWORK", "qjcwp"},           {"USER_DCOMP", "qjdcp"},
    {"USER_MCOMP", "qjmcp"},           {"USER_SCOMP1", "qjscpo"},
    {"USER_SCOMP2", "qjscpi"},         {"USER_RRSET", "qjrrs"},
    {"USER_NCOMP", "qjncp"},           {nullptr, nullptr},
    {"USER_SKET1", "qjsk1"},           {"USER_SKET2", "qjsk2"},
    {"USER_SKET3", "qjsk3"},           {"USER_SKET4", "qjsk4"},
    {"USER_SKET5", "qjsk5"},           {"USER_SKET6", "qjsk6"},
    {"USER_SKET7", "qjsk7"},           {"USER_STARTUP", "qjsta"},
    {"USER_CLS_RENAME", "qjclsr"},     {"USER_CL_GEN", "qjclg"},
    {"USER_POST", "qjpost"},           {"USER_DEBUGGER", "qjdbg"},
    {"USER_PRODUCT_A", "qjpra"},       {"USER_SAVEAS", "qjsvas"},
    {"USER_RET_MARKUP", "qjrmkp"},     {"USER_PRODUCT_B", "qjprb"},
    {"USER_PRODUCT_C", "qjprc"},       {"USER_QJUN", "qjqjun"},
    {"USER_ICADIF", "qjicad"},         {"USER_SPRD_OPN", "qjspop"},
    {"USER_SPRD_CLO", "qjspcl"},       {"USER_SPRD_UPD", "qjspup"},
    {"USER_SPRD_UPF", "qjspuf"},       {"USER_HARN", "qjharn"},
    {"USER_PRODUCT_D", "qjprd"},       {"USER_CAM_STARTUP", "qjcams"},
    {nullptr, nullptr},                {"USER_DIE_LINEUP", "qjdlnp"},
    {"USER_DIE_OPERATION", "qjdopr"},  {"USER_DIE_FORM_TASK", "qjdfrm"},
    {"USER_FLATPAT_UPD", "qjfpud"},
};

// The binding of one exit number. It starts QJEXIT_UNRESOLVED. `library` is filled only when the
// state is QJEXIT_LIBRARY, and `program` only when it is QJEXIT_PROGRAM.
struct row_s {
  int state = QJEXIT_UNRESOLVED;
  std::string library;
  QUILN_program_text_s program{};
};

// The rows are indexed directly by exit number, with row 0 as the default row.
struct state_s {
  row_s rows[QJEXIT_ROW_COUNT];
};
state_s s;
// A session reset puts every row back to QJEXIT_UNRESOLVED, so each variable is read again on that
// exit's next call.
const kvui::session_registration reg{"user exits", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// A set but empty variable binds nothing.
const char *binding_value(const binding_s &binding) {
  // A null variable skips straight to the default variable. A set but empty one also falls through
  // to it.
  const char *value = binding.variable != nullptr ? ENV_translate_variable(binding.variable) : nullptr;
  if (value == nullptr || *value == '\0')
    value = ENV_translate_variable(QJEXIT_DEFAULT_VARIABLE);
  // Null when both the row's variable and the default are unset or empty; resolve then marks the
  // row QJEXIT_UNBOUND.
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// The program's name after "*", cut to the interpreter's text and padded
// with spaces.
QUILN_program_text_s program_text(const char *name) {
  QUILN_program_text_s text{};
  // The copy is capped at QUILN_PROGRAM_TEXT_LENGTH. For example, for a value "*PROG" the name
  // "PROG" fills the first four characters and the rest stays spaces; a longer name is cut.
  const std::size_t length =
      std::min(std::strlen(name), static_cast<std::size_t>(QUILN_PROGRAM_TEXT_LENGTH));
  std::memset(text.text, ' ', sizeof text.text);
  std::memcpy(text.text, name, length);
  // The length is always the full buffer, padding included, and never the name's own length.
  text.length = QUILN_PROGRAM_TEXT_LENGTH;
  return text;
}

int run_program(int exit_number, const row_s &row, const char *file_spec, int *response) {
  // Taken before the call so that an exit which closes every part can be detected afterwards.
  const int parts_before = PART_ask_num_parts();
  kvUIbeginUserExit(QJEXIT_std_dialogs_alt);
  int status = 0;
  // kvUIendUserExit runs on both the normal and the exception path, so the begin/end bracket
  // always closes before an exception leaves.
  try {
    a550(exit_number, &row.program, file_spec, response, &status);
  } catch (...) {
    kvUIendUserExit(QJEXIT_std_dialogs_alt);
    throw;
  }
  kvUIendUserExit(QJEXIT_std_dialogs_alt);
  // Any non-negative interpreter status becomes 1, and negatives pass through. For example, 0 and
  // 5 both return 1, while -2 stays -2.
  if (status >= 0)
    status = 1;
  // Returns to the gateway only when parts existed before the exit and none remain. A session that
  // had no part to begin with stays where it is.
  if (parts_before > 0 && PART_ask_num_parts() == 0)
    UI_APP_return_to_gateway();
  return status;
}

int run_row(int exit_number, const char *file_spec, int *response) {
  // Callers reach this only after the row has resolved to QJEXIT_LIBRARY or QJEXIT_PROGRAM.
  const row_s &row = s.rows[exit_number];
  if (row.state == QJEXIT_PROGRAM)
    return run_program(exit_number, row, file_spec, response);
  // The library is loaded, called and unloaded again on every call of the exit.
  return QJEXIT_run_user_function(row.library.c_str(), file_spec, response,
                                  kBindings[exit_number].entry, MT_set_working_indicator);
}

// Runs once per row until the next session reset; the state it sets is kept and reused by later
// calls.
void resolve(int exit_number) {
  row_s &row = s.rows[exit_number];
  const char *value = binding_value(kBindings[exit_number]);
  if (value == nullptr) {
    row.state = QJEXIT_UNBOUND;
  } else if (*value == '*') {
    row.program = program_text(value + 1);
    row.state = QJEXIT_PROGRAM;
  } else {
    // The path is kept as given. The absolute-path check happens at run time, so a relative value
    // still binds, but every call then fails.
    row.library = value;
    row.state = QJEXIT_LIBRARY;
  }
}

// The box appears only in checking runs; otherwise these errors show nothing.
void checking_box(const char *text) {
  if (kvui::checking())
    kvui::app::show_box(ERROR_MB, "Error", text);
}

} // namespace

void qjexit(const int *exit_number, const char *file_spec, int *response, int *status) {
  // A null exit number is treated as 0, which is then rejected if 0 is below QJEXIT_FIRST.
  const int number = exit_number != nullptr ? *exit_number : 0;
  // On a rejected number `response` is left untouched and only `status` is written.
  if (number < QJEXIT_FIRST || number > QJEXIT_LAST) {
    *status = QJEXIT_STATUS_FAILED;
    checking_box("Invalid User Exit requested");
    return;
  }
  *response = 0;
  if (s.rows[number].state == QJEXIT_UNRESOLVED)
    resolve(number);
  switch (s.rows[number].state) {
  // Unbound is not a failure: the status is 0 and nothing runs.
  case QJEXIT_UNBOUND: *status = 0; return;
  case QJEXIT_LIBRARY:
  case QJEXIT_PROGRAM: *status = run_row(number, file_spec, response); return;
  // Any other state leaves `*status` as the caller set it.
  default: checking_box("User Exit Table invalid status"); return;
  }
}

// Opens the library at `path`, looks up `entry`, calls it with the working indicator on, and
// unloads the library. Every failure returns QJEXIT_STATUS_FAILED after logging its cause.
int QJEXIT_run_user_function(const char *path, const char *file_spec, int *response,
                             const char *entry, QJEXIT_working_fn_t working) {
  // A bare name would be looked up along the library search path, where
  // anyone who can write a directory early in it decides what runs.
  if (path == nullptr || path[0] != '/') {
    ERROR_lprintf("User exit library %s not loaded: it must be named by an absolute path\n",
                  path != nullptr ? path : "(none)");
    return QJEXIT_STATUS_FAILED;
  }
  ERROR_lprintf("Loading user exit library %s for %s\n", path, entry != nullptr ? entry : "");
  // Only a regular file: loading a pipe or a device would wait for ever.
  int fd = -1;
  std::string why;
  // The open refuses anything that is not a regular file or is larger than
  // USER_EXIT_LIBRARY_SIZE_MAX. The descriptor is held only across dlopen and closed right after,
  // whatever dlopen returns.
  if (CFI_open_regular_file(path, USER_EXIT_LIBRARY_SIZE_MAX, &fd, &why) != 0) {
    ERROR_lprintf("User exit library %s could not be loaded: %s\n", path, why.c_str());
    return QJEXIT_STATUS_FAILED;
  }
  // RTLD_NOW resolves all symbols at load, so a missing dependency fails here rather than partway
  // through the call. RTLD_LOCAL keeps the library's symbols out of the global namespace.
  void *library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  ::close(fd);
  if (library == nullptr) {
    ERROR_lprintf("User exit library %s could not be loaded: %s\n", path, dlerror());
    return QJEXIT_STATUS_FAILED;
  }
  // A null entry is looked up as "". That lookup goes to the no-entry branch when nothing is
  // found.
  auto *function = reinterpret_cast<QJEXIT_entry_fn_t>(dlsym(library, entry != nullptr ? entry : ""));
  if (function == nullptr) {
    ERROR_lprintf("User exit library %s has no entry %s\n", path, entry != nullptr ? entry : "");
    dlclose(library);
    return QJEXIT_STATUS_FAILED;
  }
  // The working indicator is switched on just before the call, and off again on both the normal
  // and the exception path.
  if (working != nullptr)
    working(true);
  int status = QJEXIT_STATUS_FAILED;
  try {
    status = function(file_spec, response);
  } catch (...) {
    if (working != nullptr)
      working(false);
    dlclose(library);
    throw;
  }
  if (working != nullptr)
    working(false);
  // Unloaded after each call, so the next call loads the library again.
  dlclose(library);
  return status;
}

// Does nothing when `on` is false.
void QJEXIT_no_part_to_gwy_interact(bool on) {
  if (on && PART_ask_num_parts() == 0)
    UI_APP_return_to_gateway();
}

// Accepts any row from 0 to QJEXIT_ROW_COUNT-1, including rows qjexit rejects, and returns -1
// outside that range. It reports the current state without resolving the row, so an unused row
// reads QJEXIT_UNRESOLVED.
int QJEXIT__ask_row(int exit_number, const char **variable, const char **entry) {
  if (exit_number < 0 || exit_number >= QJEXIT_ROW_COUNT)
    return -1;
  if (variable != nullptr)
    *variable = kBindings[exit_number].variable;
  if (entry != nullptr)
    *entry = kBindings[exit_number].entry;
  return s.rows[exit_number].state;
}
