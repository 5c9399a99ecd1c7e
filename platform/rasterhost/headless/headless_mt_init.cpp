// The headless "MTInit" table: the windowing layer's module start, its
// windowing-system start and the working indicator the boxes keep.
#include "boxes/headless_boxes_internal.h"
#include <string>

#include "basesvc/memory/sm.h"
#include "winlayer/graphics/uip.h"
#include "winlayer/dialogs/mt_init_tables.h"

namespace {

// Counts of module and windowing-system starts, read back through HL_ask_mt_init_module and zeroed
// by HL_reset_mt_init.
HL_mt_init_module_state_s g_state;
std::string g_graphics_title;
std::string g_title; // the main window's

// A null title is stored as an empty string, since a std::string cannot be built from a null
// pointer.
void set_graphics_title(const char *title) { g_graphics_title = title != nullptr ? title : ""; }

void set_title(const char *title) { g_title = title != nullptr ? title : ""; }
char *ask_title() { return SM_string_copy(g_title.c_str()); }

void init_module() { ++g_state.module_starts; }
void init_windowing_system() { ++g_state.windowing_system_starts; }

MT_init_table_s g_table{
    .init_module = init_module,
    .set_title = set_title,
    .ask_title = ask_title,
    .set_graphics_title = set_graphics_title,
    .set_working_indicator = hl::boxes::working_indicator,
    .init_windowing_system = init_windowing_system,
};

} // namespace

// Hands over the address of g_table, which lives for the whole process.
void HL_install_mt_init() { UIP_register_interface(MT_INIT_TABLE, &g_table); }

// Clears the counters and both titles; the table stays registered.
void HL_reset_mt_init() {
  g_state = HL_mt_init_module_state_s{};
  g_graphics_title.clear();
  g_title.clear();
}

std::string HL_graphics_title() { return g_graphics_title; }

HL_mt_init_module_state_s HL_ask_mt_init_module() { return g_state; }
