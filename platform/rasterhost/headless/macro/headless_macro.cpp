// The headless "MACRO" table: the native macro services. Started once at
// the macro module's start (slot 0), they let the boxes ask whether a
// playback hides its dialogs, through the query the library registered
// with the graphics device; each entry of a macro list that starts is
// noted in the system log (slot 1).
#include "macro/headless_macro_internal.h"
#include "basesvc/errors/error.h"
#include "headless/headless_tiles.h"
#include "winlayer/graphics/aw2d.h"
#include "winlayer/macro/macro_tables.h"
#include "winlayer/graphics/uip.h"

namespace {

HL_macro_services_state_s g_services;

void init_services() {
  g_services.started = true;
  ++g_services.starts;
}

void list_entry_started() {
  ++g_services.list_entries;
  ERROR_lprintf("Macro services: list entry %d started\n", g_services.list_entries);
}

// The main window wears the headless layer's own decoration.
int frame_border_width() { return HL_TILE_BORDER; }
int title_height() { return HL_TILE_TITLE_BAR; }

MACRO_table_s g_table{
    .init_services = init_services,
    .list_entry_started = list_entry_started,
    .ask_frame_border_width = frame_border_width,
    .ask_title_height = title_height,
};

} // namespace

bool hl::macro::playback_hides_dialogs() {
  if (!g_services.started)
    return false;
  const AW2D_pb_hides_dialogs_fn_t hides = AW2D__ask_pb_cb();
  return hides != nullptr && hides();
}

void HL_install_macro() { UIP_register_interface(MACRO_TABLE, &g_table); }

void HL_reset_macro() { g_services = HL_macro_services_state_s{}; }

HL_macro_services_state_s HL_ask_macro_services() { return g_services; }
