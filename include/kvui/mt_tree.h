// Tree controls of dialogs: the tree list of a tree-control item, made again
// or deleted while the dialog is up, and the icons of trees.
#pragma once
#include <kvui/kvui_export.h>

struct DLG_cb_data_s;
struct TL_tree_list_s;

// The item's tree list; null when none has been made or a check fails.
KVUI_EXPORT TL_tree_list_s *MT_ask_tree_control(DLG_cb_data_s *handle, int item);
// Makes the item a tree list when it has none; answers the item's tree list.
KVUI_EXPORT TL_tree_list_s *MT_recreate_tree_control(DLG_cb_data_s *handle, int item);
KVUI_EXPORT void MT_delete_tree_control(DLG_cb_data_s *handle, int item);
// The native icon of a bitmap, from the bitmap service of the windowing layer.
KVUI_EXPORT void *MT_ask_tree_icon(DLG_cb_data_s *handle, const char *bitmap_name);
// Registers the dialogs' tree event handler (the tree-list manager calls it).
KVUI_EXPORT void MT_register_tree_event_handler();

// Hands the action list behind `list_widget` (its native widget) to an
// action-list view item, which then shows the list's commands; an item of
// another type fails a check.
KVUI_EXPORT void MT_ask_action_list_view_item(DLG_cb_data_s *handle, int item, void *list_widget);
