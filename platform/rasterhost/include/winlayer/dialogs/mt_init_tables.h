// The windowing layer's "MTInit" table: the module start the toolkit's
// start-up calls (slot 0) and the windowing-system start (slot 5), beside
// the working indicator (slot 4) and the main-window title (slots 1 and 2).
// The table's layout is MT_init_table_s of mt_tables.h.
//
// The headless layer's module: the module start and the windowing-system
// start are noted so tests and the host can see them.
#pragma once
#include <string>

#include "winlayer/dialogs/mt_tables.h"

// Completes the "MTInit" table registered so far (the working indicator of
// the boxes) with the module start and the windowing-system start, and
// registers the result under "MTInit". Installed after the boxes.
void HL_install_mt_init();
// Forgets what the module start and the windowing-system start noted.
void HL_reset_mt_init();

struct HL_mt_init_module_state_s {
  int module_starts = 0;            // "MTInit" slot 0 calls
  int windowing_system_starts = 0;  // "MTInit" slot 5 calls
};
HL_mt_init_module_state_s HL_ask_mt_init_module();
// The graphics window's title as "MTInit" slot 3 last set it.
std::string HL_graphics_title();
