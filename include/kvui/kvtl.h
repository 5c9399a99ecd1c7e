// Tree lists of dialog items: the tree-list objects, the operations a
// dialog's tree item calls on them, and the record of the trees that
// dialogs hold.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

// A tree list of the tree-list engine.
struct TL_tree_list_s;

// Load and start the tree-list schema and engine modules, once each.
KVUI_EXPORT void Arborschema_initialize();
KVUI_EXPORT void TL_initialize();

KVUI_EXPORT TL_tree_list_s *TL_create_tree();
// The tree lists' settings of the per-user registry, written at exit.
KVUI_EXPORT void KVTL_write_registry();
// Deletes a tree list of a dialog item; null is ignored.
KVUI_EXPORT void TL_delete_tree(TL_tree_list_s *tree);

// The operations a dialog item calls on its tree: its parent window, its
// geometry, showing it, and the request that stores the owning descriptor.
inline constexpr int TL_REQUEST_OWNER = 64;
KVUI_EXPORT void TL_tree_set_parent(TL_tree_list_s *tree, void *parent);
KVUI_EXPORT void TL_tree_set_geometry(TL_tree_list_s *tree, int x, int y, int width, int height);
KVUI_EXPORT void TL_tree_show(TL_tree_list_s *tree);
// Stores `value` under a request; answers what the request holds (null for
// an unknown request or tree).
KVUI_EXPORT void *TL_tree_request(TL_tree_list_s *tree, int request, void *value);
KVUI_EXPORT void *TL_tree_ask_request(TL_tree_list_s *tree, int request);

// ---- Tree events -------------------------------------------------------------
// An entry of a tree; bit 7 of its flags marks an entry whose events belong
// to the dialog that shows the tree.
inline constexpr std::uint8_t TL_ENTRY_DIALOG_EVENTS = 0x80;
struct TL_tree_entry_s {
  std::uint8_t flags;
};
// Event kinds that reach a dialog: 0 an entry chosen, 5 an entry's command.
inline constexpr int TL_EVENT_CHOSEN = 0;
inline constexpr int TL_EVENT_COMMAND = 5;
struct TL_tree_event_s {
  std::int32_t kind;
  TL_tree_entry_s *entry;
  TL_tree_list_s *tree;
};
// The engine's own handling of an event, and its completion.
using TL_event_fn_t = void (*)(TL_tree_event_s *event);
// Receives every tree event with the engine's two functions, which it calls
// when the event may go on.
using TL_event_handler_t = void (*)(TL_tree_event_s *event, TL_event_fn_t engine,
                                    TL_event_fn_t completion);
KVUI_EXPORT void TL_set_event_handler(TL_event_handler_t handler);
// An event as the engine raises it on a user's action: through the handler
// when one is set, else straight to the two functions.
KVUI_EXPORT void TL_raise_event(TL_tree_event_s *event, TL_event_fn_t engine,
                                TL_event_fn_t completion);

// Adds a tree created in a dialog to the dialog trees; `handle` is where the
// item keeps it.
KVUI_EXPORT void KVTL_undo_tree_created_in_dialog(TL_tree_list_s *tree, TL_tree_list_s **handle);
// Records that a tree was removed from its dialog; called right after
// TL_delete_tree, so the tree is only compared, never read.
KVUI_EXPORT void KVTL_undo_tree_removed_from_dialog(TL_tree_list_s *tree);

// What a tree was told: parent, geometry, whether it is shown. False for a
// tree that is not live.
struct TL__tree_state_s {
  void *parent = nullptr;
  int x = 0, y = 0, width = 0, height = 0;
  bool shown = false;
};

// ---- Context-menu entries ----------------------------------------------------
// One entry of a context menu; arrays end with an entry of type 5 whose
// other fields are 0.
inline constexpr int TL_MENU_ENTRY_BUTTON = 1;
inline constexpr int TL_MENU_ENTRY_SEPARATOR = 2;
inline constexpr int TL_MENU_ENTRY_END = 5;
inline constexpr std::uint32_t TL_MENU_ENTRY_TOGGLE_ON = 0x01;
inline constexpr std::uint32_t TL_MENU_ENTRY_TOGGLE_OFF = 0x02;
inline constexpr std::uint32_t TL_MENU_ENTRY_INSENSITIVE = 0x10;
struct TL_menu_entry_s {
  int type;
  std::uint32_t flags;
  int command;
  int reserved;
  char *label;
  int spare[3];
};
