// What the dialog manager's pieces ask of each other: the header table's
// set-up, the moves between the dialog lists and the dialog-level
// callbacks.
#pragma once
#include <cstdint>

#include <kvui/dlg.h>

// ---- Headers ----
// Table access. Out-of-range indices answer null in every run.
KVUI_dialog_header_s *DLG__ask_header(int dialog);
void DLG__set_header_status(KVUI_dialog_header_s *header, DLG_header_status_t status);
std::int16_t DLG__ask_tile_dialog(int dialog);
void DLG__set_tile_dialog(int dialog, std::int16_t tile_dialog);

// Single fields.
void DLG__set_stranded(KVUI_dialog_header_s *header, bool on);

// Header set-up used by allocation, reset and the lists.
// Attributes: `full` clears every attribute, otherwise only title, caller
// text, the pair of attribute words and name.
void DLG__init_header_attributes(KVUI_dialog_header_s *header, bool full);
// The attribute set-up of an allocation: frees the old prompt and page
// titles, then stores a copy of `prompt`, `caller_text` and one title slot
// per page.
void DLG__set_allocation_attributes(KVUI_dialog_header_s *header, const char *prompt,
                                    const char *caller_text, int num_pages);
// The depth every allocation applies.
void DLG__init_header_for_reuse(KVUI_dialog_header_s *header);
// Frees what the header owns apart from its tile dialog; answers -1.
int DLG__clear_header_for_reuse(KVUI_dialog_header_s *header);
void DLG__release_descriptors_and_tile(KVUI_dialog_header_s *header);
void DLG__prepare_cached_header(KVUI_dialog_header_s *header);

// ---- Lists ----
// Moves between the lists, for the rest of the dialog manager.
DLG_list_elem_s *DLG__take_free_elem();
void DLG__activate_elem(DLG_list_elem_s *elem);
void DLG__release_elem(DLG_list_elem_s *elem);
void DLG__cache_elem(DLG_list_elem_s *elem);
DLG_list_elem_s *DLG__remove_cached_list_elem(unsigned dialog_id);
// Takes a header for a dialog identifier and activates it. A cached header
// is reused only when it was built with `num_items` items and `num_pages`
// pages; otherwise it is released and a free header is taken. Answers the
// dialog index, DLG_NULL_DIALOG when the table cannot grow.
int DLG__take_header_for_id(unsigned dialog_id, bool can_cache, int num_items,
                            int num_pages);
void DLG__deactivate_to_free(int dialog);
void DLG__deactivate_to_cache(int dialog);
void DLG__keep_for_rebuild(int dialog);
DLG_list_elem_s *DLG__take_from_rebuild();
bool DLG__is_id_on_rebuild_list(unsigned dialog_id);
DLG_list_elem_s *DLG__unlink_from_active(int dialog);
// Walks the Active List from its front; the function may unlink the element
// it is given. Answers the last result.
bool DLG__walk_active_list(DLG_list_walk_fn_t fn, void *user_data);
// Active, permanent, temporary and rebuild lists, every element.
void DLG__walk_all_lists(DLG_list_walk_fn_t fn, void *user_data);
// The list element of a header (each header has exactly one).
DLG_list_elem_s *DLG__ask_header_elem(int dialog);

// ---- Creation and callbacks ----
// The rebuild test for an identifier (used by the reset of the dialog
// manager too).
bool DLG__passes_rebuild_test(unsigned dialog_id);

// The windowing layer's "DLGDialog" table, looked up on first use and kept
// for the session; null (after an internal error) while none is registered.
DLG_dialog_table_s *DLG__ask_dialog_table();
// "DLGDialog" slot 0 for an active dialog.
void DLG__call_dialog_callback(int dialog, int reason);
// The accelerator handler every modal loop gets in its loop attributes.
bool DLG__accelerator_handler(UICOM_accelerator_data_s *accelerator, int dialog);
