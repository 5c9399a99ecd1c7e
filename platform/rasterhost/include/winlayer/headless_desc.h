// The headless windowing layer's item widgets ("DESCCreate" and the item
// operations of "DESCUtil"). Creating a dialog's widgets makes one widget
// object per descriptor; its handle goes into the descriptor's `widget`.
// A widget keeps what the user would see of the item and lives until the
// tile dialog it stands in is freed (or the layer is reset). Later item
// operations change these objects; tests and the host read them through the
// functions below.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "desc.h"
#include "tile.h"

// Registers the headless "DESCCreate" and "DESCUtil" tables (replacing any
// others under those names).
void HL_install_desc();
// Destroys every item widget and the native list data still held, then
// registers the headless tables again.
void HL_reset_desc();

// What the user would see of one item.
struct HL_desc_widget_s {
  // The descriptor the widget was made for (an identity, never read
  // through: the descriptor may be gone while the widget stands).
  const KVUI_descriptor_s *descriptor = nullptr;
  KVUI_DESCRIPTOR_TYPE type = KVUI_NULL_DESCRIPTOR;
  int dialog = DLG_NULL_DIALOG;
  TILE_dialog_index_t tile_dialog = TILE_NULL_DIALOG_INDEX;
  int mt_index = -1;
  std::string label;
  std::string pixmap;
  // The value shown: a number or a text, as the item type shows it; empty
  // for items without a value of their own.
  std::string value;
  // The chosen option of option items, -1 none.
  int choice = -1;
  bool sensitive = true;
  bool visible = true;
  // Option labels (or bitmap names when the item shows pixmaps), list rows.
  std::vector<std::string> items;
};

// The widget behind a handle, null for a handle that is not a live widget.
HL_desc_widget_s *HL_desc_find_widget(const void *widget);
std::size_t HL_desc_widget_count();
// Handles of the widgets of one dialog, in item order.
std::vector<void *> HL_desc_dialog_widgets(int dialog);

// Short questions on one widget (neutral answers for an unknown handle).
std::string HL_desc_ask_label(const void *widget);
std::string HL_desc_ask_value(const void *widget);
bool HL_desc_ask_sens(const void *widget);
bool HL_desc_ask_vis(const void *widget);
std::vector<std::string> HL_desc_ask_items(const void *widget);

// Destroys the widgets that stand in a tile dialog: the tile dialog's owner
// calls it when it frees the tile dialog.
void HL_desc_destroy_tile_widgets(TILE_dialog_index_t tile_dialog);

// Native list data the layer keeps for option menus, combo boxes, option
// toggles and groups until the library releases it ("DESCUtil" slot 74).
std::size_t HL_desc_native_data_count();
