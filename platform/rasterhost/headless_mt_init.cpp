// The headless "MTInit" table: the windowing layer's module start and
// windowing-system start, added to the slots the boxes offer.
#include "uip.h"
#include "winlayer/mt_init_tables.h"

namespace {

HL_mt_init_module_state_s g_state;

void init_module() { ++g_state.module_starts; }
void init_windowing_system() { ++g_state.windowing_system_starts; }

MT_init_table_s g_table{};

} // namespace

void HL_install_mt_init() {
  MT_init_table_s table{};
  if (const auto *current = static_cast<const MT_init_table_s *>(UIP_query_interface(MT_INIT_TABLE)))
    table = *current;
  table.init_module = init_module;
  table.init_windowing_system = init_windowing_system;
  g_table = table;
  UIP_register_interface(MT_INIT_TABLE, &g_table);
}

void HL_reset_mt_init() { g_state = HL_mt_init_module_state_s{}; }

HL_mt_init_module_state_s HL_ask_mt_init_module() { return g_state; }
