// The toolkit's list operations: each forwards to the descriptor layer's
// list operation of the same meaning; the international-text forms say so
// with the operation's text flag.
#include <kvui/desc_ops.h>
#include <kvui/mt_support.h>

namespace {
// Passed as the last argument of the descriptor operations that take a text flag. The iti forms
// pass ITI_TEXT, the others PLAIN_TEXT.
constexpr bool PLAIN_TEXT = false;
constexpr bool ITI_TEXT = true;
} // namespace

// Each function returns the descriptor layer's result unchanged, with no checks of its own.
bool mtDeleteAllListItems(DLG_cb_data_s *d, int item) { return DESC_delete_all_list_items(d, item); }
bool mtDeleteFromListItem(DLG_cb_data_s *d, int item, int position, int count) {
  return DESC_delete_from_list_item(d, item, position, count);
}
bool mtDeselectAllListItems(DLG_cb_data_s *d, int item) { return DESC_deselect_all_list_items(d, item); }
bool mtDeselectFromListItem(DLG_cb_data_s *d, int item, int position, int count) {
  return DESC_deselect_from_list_item(d, item, position, count);
}
// labels holds count strings inserted at position; selected applies to every one of them.
bool mtInsertListItems(DLG_cb_data_s *d, int item, int position, char **labels, int count,
                       bool selected) {
  return DESC_insert_list_items(d, item, position, labels, count, selected, PLAIN_TEXT);
}
bool MT_insert_iti_list_items(DLG_cb_data_s *d, int item, int position, char **labels, int count,
                              bool selected) {
  return DESC_insert_list_items(d, item, position, labels, count, selected, ITI_TEXT);
}
bool MT_insert_list_item(DLG_cb_data_s *d, int item, int position, const char *label, bool selected) {
  // The single label becomes a one-element array for the multi-item call. The cast only fits the
  // array type.
  char *labels[] = {const_cast<char *>(label)};
  return DESC_insert_list_items(d, item, position, labels, 1, selected, PLAIN_TEXT);
}
// Fills the full list, its count, the selected texts, their positions and the selected count.
// mtFreeListQuery takes those same values back.
bool mtQueryList(DLG_cb_data_s *d, int item, char ***items, int *count, char ***selected,
                 int **positions, int *selected_count) {
  return DESC_query_list(d, item, items, count, selected, positions, selected_count, PLAIN_TEXT);
}
bool MT_query_iti_list(DLG_cb_data_s *d, int item, char ***items, int *count, char ***selected,
                       int **positions, int *selected_count) {
  return DESC_query_list(d, item, items, count, selected, positions, selected_count, ITI_TEXT);
}
// The plain and iti query frees go to two separate descriptor calls rather than one call with a
// text flag.
bool mtFreeListQuery(DLG_cb_data_s *d, int item, char **items, int count, char **selected,
                     int *positions, int selected_count) {
  return DESC_free_list_query(d, item, items, count, selected, positions, selected_count);
}
bool MT_free_list_iti_query(DLG_cb_data_s *d, int item, char **items, int count, char **selected,
                            int *positions, int selected_count) {
  return DESC_free_list_iti_query(d, item, items, count, selected, positions, selected_count);
}
bool mtReplaceListPosition(DLG_cb_data_s *d, int item, int position, const char *text) {
  return DESC_replace_list_position(d, item, position, text, PLAIN_TEXT);
}
bool MT_replace_iti_list_position(DLG_cb_data_s *d, int item, int position, const char *text) {
  return DESC_replace_list_position(d, item, position, text, ITI_TEXT);
}
bool mtSelectAllListItems(DLG_cb_data_s *d, int item) { return DESC_select_all_list_items(d, item); }
// The fourth argument is passed as notify and is forwarded unchanged.
bool mtSelectFromListItem(DLG_cb_data_s *d, int item, int position, int notify) {
  return DESC_select_from_list_item(d, item, position, notify);
}
bool mtSetListItem(DLG_cb_data_s *d, int item, const char *text) {
  // The descriptor call's result is not used, so both set-item forms always report true.
  DESC_set_list_item(d, item, text, PLAIN_TEXT);
  return true;
}
bool MT_set_iti_list_item(DLG_cb_data_s *d, int item, const char *text) {
  DESC_set_list_item(d, item, text, ITI_TEXT);
  return true;
}
bool mtSetListPosition(DLG_cb_data_s *d, int item, int position) {
  return DESC_set_list_position(d, item, position);
}
// position and flag pass through unchanged; the int result comes straight from the descriptor
// layer.
int MT_ask_list_item_to_top(DLG_cb_data_s *d, int item, int position, int flag) {
  return DESC_ask_list_item_to_top(d, item, position, flag);
}
// Both flags are forwarded as given.
bool MT_make_visible_in_list(DLG_cb_data_s *d, int item, int position, int flag, bool flag2) {
  return DESC_make_visible_in_list(d, item, position, flag, flag2);
}
// position receives the descriptor layer's answer for text.
bool MT_is_item_in_list(DLG_cb_data_s *d, int item, const char *text, int *position) {
  return DESC_is_item_in_list(d, item, text, position);
}
char *MT_ask_list_item(DLG_cb_data_s *d, int item, int position) {
  return DESC_ask_list_item(d, item, position);
}
// items is filled by the descriptor layer, and the returned count is the one MT_free_list_items
// takes first.
int MT_ask_list_items(DLG_cb_data_s *d, int item, char ***items) {
  return DESC_ask_list_items(d, item, items);
}
void MT_free_list_items(int count, char **items) { DESC_free_list_items(count, items); }
// Returns the descriptor layer's count for the item unchanged.
int MT_ask_list_count(DLG_cb_data_s *d, int item) { return DESC_ask_list_count(d, item); }
