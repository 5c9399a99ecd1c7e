// Session metrics and error reports: processor use counted in the registry,
// the terse error report, the internal-error dialog and the recovery-failure
// box.
#pragma once
#include <kvui/evt.h>
#include <kvui/kvui_export.h>

inline constexpr const char *AUTOLOG_METRICS_KEY =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\General\\Metrics";
inline constexpr const char *AUTOLOG_METRIC1 = "Metric1";
inline constexpr const char *AUTOLOG_METRIC2 = "Metric2";
// The processor-use time-out's interval (10 minutes).
inline constexpr unsigned AUTOLOG_CPU_INTERVAL_MS = 600000;

// Error dialog modes.
enum AUTOLOG_dialog_mode_t : int {
  AUTOLOG_MODE_CONTINUE = 1,
  AUTOLOG_MODE_CORRUPT = 2,
  AUTOLOG_MODE_ENDS = 3,
  AUTOLOG_MODE_ERRORS = 4,
};
inline constexpr unsigned AUTOLOG_ERROR_DIALOG_ID = 21;

// Registers the report and dump functions with the error-report service and
// adds the processor-use time-out; returns its handle.
KVUI_EXPORT EVT_registered_timeout_s *AUTOLOG_init_ui_module();
// The processor-use time-out: counts a 10-minute period with more than one
// second of processor time in Metric1; answers the next interval.
KVUI_EXPORT unsigned AUTOLOG_track_cpu(void *client_data);
// "Control ID : A%gB%dV%s" (A hours of processor use, B Metric2, V "1.0").
KVUI_EXPORT void AUTOLOG_ask_control_id(char *buffer, int size);
// Writes the terse report of an error in a private directory of the
// temporary directory and makes it the current report.
KVUI_EXPORT void AUTOLOG_write_terse_report(int error_code);
// Copies the lines of the current terse report into the listing window,
// to the end of the file; a report that cannot be read is logged.
KVUI_EXPORT void UI_AUTOLOG_view_terse_report();

using AUTOLOG_browser_fn_t = int (*)(const char *address);
KVUI_EXPORT void AUTOLOG_register_browser(AUTOLOG_browser_fn_t browser);
KVUI_EXPORT void AUTOLOG_launch_browser();
inline constexpr const char *AUTOLOG_POLICY_ADDRESS = "https://www.velk.example/data-policy";

// Acts on a marked unhandled error; true when the internal-error dialog was
// shown.
KVUI_EXPORT bool UI_AUTOLOG_handle_unhandled_error();
KVUI_EXPORT void UI_AUTOLOG_display_recovery_failure(int code, int first_code);
KVUI_EXPORT void UI_AUTOLOG_set_dialog_mode(AUTOLOG_dialog_mode_t mode);
// Sends the current report (never transmitted by this build's service).
KVUI_EXPORT void UI_AUTOLOG_send_report();
