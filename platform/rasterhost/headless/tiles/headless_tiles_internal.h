// Pieces shared by the headless tile dialogs and dialog areas.
#pragma once
#include "headless/headless_tiles.h"
#include "winlayer/tile_tables.h"

namespace hl::tiles {

// One native tile dialog; its address is the native handle.
struct dialog_s {
  HL_tile_dialog_state_s state;
  TILE__dialog_info_s *record = nullptr;
  TILE_gwif_cb_t gwif_callback = nullptr;
  void *gwif_client_data = nullptr;
  bool ever_shown = false;
};

// The live dialog with this index, or null.
dialog_s *find(TILE_dialog_index_t index);

TILE_dialog_table_s *dialog_table();
TILE_area_table_s *area_table();
void reset_dialogs();
void reset_areas();

} // namespace hl::tiles
