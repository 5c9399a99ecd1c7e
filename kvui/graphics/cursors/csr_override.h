// What the cursor files share: the windowing layer's "GIT_CSR" table, the
// cursor record of a window, and the override in force on the cursor
// window.
#pragma once
#include "kvui/graphics/events/git_trace.h"
#include "winlayer/graphics/git_csr_tables.h"

// The override shape in force on the cursor window as an identifier, -1
// when none.
int GIT_CSR_ask_override_cursor();

namespace git {

// The table, looked up at first use and kept; null without one.
GIT_CSR_table_s *csr_table();
// A window's cursor record (client data slot 0), null when it has none.
GIT_CSR_dvc_data_s *csr_record(int window);
// Creates and starts a window's cursor record (kept when it has one), and
// stops and frees it.
void csr_start_window(int window);
void csr_stop_window(int window);
// The cursor module's start: the table's slot 0, debug tokens.
void csr_start_module();
// Shapes as the windowing layer numbers them and identifiers as the engine
// does.
int csr_shape_of(int identifier);
int csr_identifier_of(int shape);
// The cursor timer: updates held back while it runs (0 to 5), and whether
// it is pending.
int csr_deferred_updates();
bool csr_timer_pending();
inline constexpr const char *CSR_TOKEN = "GIT_CSR";
inline constexpr const char *CSR_TIPS_TOKEN = "GIT_CSR tips";

} // namespace git
