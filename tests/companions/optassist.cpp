// A small options wizard for the tests: each run writes one line to the
// system log, with how often it ran since this copy was loaded.
#include "basesvc/errors/error.h"

namespace {
int runs = 0;
} // namespace

extern "C" __attribute__((visibility("default"))) void OPTWIZ_ui_main() {
  ERROR_lprintf("optassist: wizard ran (%d since load)\n", ++runs);
}
