// Stands in for the macro engine's confirmation lines until it is built:
// the choice of a confirmation or quick pick is written where the other
// record hooks write.
#include <kvui/macro.h>

namespace {
constexpr const char *KEYWORD = "CONFIRMATION";
}

void MACRO_record_confirmation(int value) { MACRO_log_printf("%s %d", KEYWORD, value); }
