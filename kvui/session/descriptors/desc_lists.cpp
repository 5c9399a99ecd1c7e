// The contents of list items, forwarded to the windowing layer ("DESCList").
// Every operation names the list by the dialog's callback data and the item.
#include "kvui/session/descriptors/desc_ops_internal.h"

using namespace kvui::desc_ops;

// Each wrapper takes its slot from the windowing layer's list table and forwards the call
// unchanged. When the layer leaves that slot null, the call does nothing and returns false. A
// false result therefore means either that the slot is missing or that the layer itself reported
// failure.
bool DESC_insert_list_items(DLG_cb_data_s *cb_data, int item, int position, char **labels,
                            int count, bool flag1, bool flag2) {
  auto fn = lists().insert_items;
  return fn != nullptr && fn(cb_data, item, position, labels, count, flag1, flag2);
}

bool DESC_delete_from_list_item(DLG_cb_data_s *cb_data, int item, int position, int count) {
  auto fn = lists().delete_items;
  return fn != nullptr && fn(cb_data, item, position, count);
}

bool DESC_delete_all_list_items(DLG_cb_data_s *cb_data, int item) {
  auto fn = lists().delete_all;
  return fn != nullptr && fn(cb_data, item);
}

bool DESC_select_from_list_item(DLG_cb_data_s *cb_data, int item, int position, int notify) {
  auto fn = lists().select;
  return fn != nullptr && fn(cb_data, item, position, notify);
}

bool DESC_select_all_list_items(DLG_cb_data_s *cb_data, int item) {
  auto fn = lists().select_all;
  return fn != nullptr && fn(cb_data, item);
}

bool DESC_deselect_from_list_item(DLG_cb_data_s *cb_data, int item, int position, int count) {
  auto fn = lists().deselect;
  return fn != nullptr && fn(cb_data, item, position, count);
}

bool DESC_deselect_all_list_items(DLG_cb_data_s *cb_data, int item) {
  auto fn = lists().deselect_all;
  return fn != nullptr && fn(cb_data, item);
}

bool DESC_set_list_item(DLG_cb_data_s *cb_data, int item, const char *text, bool flag) {
  auto fn = lists().set_item;
  return fn != nullptr && fn(cb_data, item, text, flag);
}

bool DESC_set_list_position(DLG_cb_data_s *cb_data, int item, int position) {
  auto fn = lists().set_position;
  return fn != nullptr && fn(cb_data, item, position);
}

bool DESC_replace_list_position(DLG_cb_data_s *cb_data, int item, int position, const char *text,
                                bool flag) {
  auto fn = lists().replace_position;
  return fn != nullptr && fn(cb_data, item, position, text, flag);
}

// The layer fills the item array, the selection array, the positions and both counts through the
// out pointers. When the slot is missing, none of them is written, so they keep whatever the
// caller set.
bool DESC_query_list(DLG_cb_data_s *cb_data, int item, char ***items, int *count,
                     char ***selected, int **positions, int *selected_count, bool flag) {
  auto fn = lists().query;
  return fn != nullptr && fn(cb_data, item, items, count, selected, positions, selected_count, flag);
}

// Takes the arrays and counts in the same shape that DESC_query_list fills them and hands them
// back to the layer.
bool DESC_free_list_query(DLG_cb_data_s *cb_data, int item, char **items, int count,
                          char **selected, int *positions, int selected_count) {
  auto fn = lists().free_query;
  return fn != nullptr && fn(cb_data, item, items, count, selected, positions, selected_count);
}

// Takes the same arguments as DESC_free_list_query but goes to a separate slot of the table,
// free_iti_query.
bool DESC_free_list_iti_query(DLG_cb_data_s *cb_data, int item, char **items, int count,
                              char **selected, int *positions, int selected_count) {
  auto fn = lists().free_iti_query;
  return fn != nullptr && fn(cb_data, item, items, count, selected, positions, selected_count);
}

// When the slot is missing, the answer is nullptr, which the caller must handle as having no text.
char *DESC_ask_list_item(DLG_cb_data_s *cb_data, int item, int position) {
  auto fn = lists().ask_item;
  return fn ? fn(cb_data, item, position) : nullptr;
}

// When the slot is missing, the count is 0 and *items is left unwritten.
int DESC_ask_list_items(DLG_cb_data_s *cb_data, int item, char ***items) {
  auto fn = lists().ask_items;
  return fn ? fn(cb_data, item, items) : 0;
}

// The 0 returned for a missing slot cannot be told apart from a 0 answer from the layer.
int DESC_ask_list_item_to_top(DLG_cb_data_s *cb_data, int item, int position, int flag) {
  auto fn = lists().ask_item_to_top;
  return fn ? fn(cb_data, item, position, flag) : 0;
}

int DESC_ask_list_count(DLG_cb_data_s *cb_data, int item) {
  auto fn = lists().ask_count;
  return fn ? fn(cb_data, item) : 0;
}

// *position is written only by the layer, and never when the slot is missing.
bool DESC_is_item_in_list(DLG_cb_data_s *cb_data, int item, const char *text, int *position) {
  auto fn = lists().is_item_in_list;
  return fn != nullptr && fn(cb_data, item, text, position);
}

bool DESC_make_visible_in_list(DLG_cb_data_s *cb_data, int item, int position, int flag,
                               bool flag2) {
  auto fn = lists().make_visible;
  return fn != nullptr && fn(cb_data, item, position, flag, flag2);
}

// This is the only list operation that takes no callback data or item. It has no result, and it
// does nothing when the slot is missing.
void DESC_free_list_items(int count, char **items) {
  if (auto fn = lists().free_items)
    fn(count, items);
}
