// What the input-field files share: the list, the marking and the colours.
#pragma once
#include <unordered_map>

#include <kvui/dlg_gwif.h>

#include "winlayer/menus/layui_tables.h"
#include "kvui/base/release.h" // holds the windowing layer's table, whose shape differs by release

namespace kvui::gwif {

struct colour_s {
  int rgb[3];
};

struct state_s {
  DLG_gwif_list_s *head = nullptr;
  DLG_gwif_list_s *tail = nullptr;
  int count = 0;
  // Lookups by dialog id and by dialog index, so that no lookup walks the
  // list.
  std::unordered_map<unsigned, DLG_gwif_list_s *> by_id;
  std::unordered_map<int, DLG_gwif_list_s *> by_dialog;
  DLG_gwif_list_s *marked = nullptr;
  KVUI_descriptor_s *marked_desc = nullptr;
  colour_s colours[7] = {{{230, 230, 230}}, {{0, 0, 0}},       {{0, 0, 0}},      {{230, 230, 230}},
                         {{255, 255, 255}}, {{230, 230, 230}}, {{255, 255, 255}}};
  int vis_reason = 0;
  // The main window's layout table, asked which graphics windows it holds.
  LAYUI_table_s *layui = nullptr;
};
state_s &state();

DLG_gwif_list_s *entry_of_dialog(int dialog);
// The entry of the dialog active in a tile dialog; reports the internal
// errors of the tile-dialog lookups.
DLG_gwif_list_s *entry_of_tile(TILE_dialog_index_t tile_dialog);
// The bits a field needs to be shown.
std::int32_t needed_bits(const DLG_gwif_list_s &entry);
void notify(int kind, const DLG_gwif_list_s &entry, std::int32_t bits, std::int32_t window = 0,
            std::int32_t x = 0, std::int32_t y = 0);
// The entry's tile dialog.
TILE_dialog_index_t tile_of(const DLG_gwif_list_s &entry);

} // namespace kvui::gwif
