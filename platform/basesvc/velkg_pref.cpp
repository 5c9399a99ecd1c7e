// The gateway preferences: the services keep no gateway settings of their
// own here, so their dialog only logs that it ran.
#include "basesvc/errors/error.h"
#include "basesvc/registry/velkg_pref.h"

namespace {

void run_dialog() { ERROR_lprintf("Gateway preferences: dialog run\n"); }

constexpr UI_VELKG_PREF_table_s TABLE{run_dialog};

} // namespace

void UI_VELKG_PREF_init() {}

const UI_VELKG_PREF_table_s *UI_VELKG_PREF_ask_pvtbl() { return &TABLE; }
