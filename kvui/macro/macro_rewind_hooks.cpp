// What the rewinding of open dialogs asks of the macro recorder.
#include <kvui/macro.h>

void MACRO_record_context_end() { MACRO_log_printf("%s", "CONTEXT_END"); }
