// Run-time access to the items and dialogs an application built from an item
// array: what its callbacks call, with the dialog handle they received, to
// change or read labels, values, sensitivity and visibility, option lists,
// scales, spins, texts, attachments and callback switches of items; and the
// title, size, visibility, focus, property pages, accelerators, selection
// context and modal loop of the dialog as a whole.
//
// Items are named by the handle and a toolkit item number: 0 or more is the
// item's index in the item array the dialog was built from (counted within
// the component when the handle is a component's own), a negative number is
// the item the handle itself carries (the item the callback is for).
//
// A missing item is no error: changes do nothing and questions answer false,
// 0, -1 or null. None of these operations keeps state of its own.
#pragma once
#include <cstdint>

#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/kvui_export.h>

struct MT_item_s;
struct TEXT_s;
struct DYN_POP_manager_list_s;
struct KVUI_selection_s;
struct UICOM_attachment_s;

// =============================================================================
// Item values and labels
// =============================================================================
// Reads the item's value into `value` and its application variable.
KVUI_EXPORT void mtAskItemValue(DLG_cb_data_s *dialog_data, int item, KVUI_value_cb_s *value);
// The value's form is the item's (see DESC_do_set_value_method); a pull-down
// takes its new DYN_POP_manager_list_s. As for a change by the user, the
// windowing layer may call the item's value callbacks.
KVUI_EXPORT void mtSetItemValue(DLG_cb_data_s *dialog_data, int item, const void *value);
// The same; with `call_callbacks` false the value-changed and modify-verify
// callbacks of the item stay quiet during the change.
KVUI_EXPORT void MT_set_item_value(DLG_cb_data_s *dialog_data, int item, const void *value,
                                   bool call_callbacks);
// The dialog keeps its size during the change.
KVUI_EXPORT void mtChangeItemLabel(DLG_cb_data_s *dialog_data, int item, const char *label);
KVUI_EXPORT void MT_change_item_label(DLG_cb_data_s *dialog_data, int item, const char *label,
                                      bool allow_resize);
// Answers the previous setting; true for a missing item.
KVUI_EXPORT bool mtChangeItemAutoTranslate(DLG_cb_data_s *dialog_data, int item, bool translate);
// False when the item is missing or has no widget.
KVUI_EXPORT bool MT_change_pixmap(DLG_cb_data_s *dialog_data, int item, const char *bitmap);
KVUI_EXPORT void MT_change_blo_item_labels(DLG_cb_data_s *dialog_data, int item, int count,
                                           char **labels, int value);
KVUI_EXPORT void MT_change_label_within_item(DLG_cb_data_s *dialog_data, int item,
                                             const char *label, int index);
KVUI_EXPORT bool MT_change_pixmap_within_item(DLG_cb_data_s *dialog_data, int item,
                                              const char *bitmap, int index);

// =============================================================================
// Sensitivity, visibility and focus
// =============================================================================
KVUI_EXPORT void mtChangeItemSensitivity(DLG_cb_data_s *dialog_data, int item, int sens);
KVUI_EXPORT void mtChangeItemVisibility(DLG_cb_data_s *dialog_data, int item, int vis);
// Buttons: DLG_OK_BUTTON_INDEX ... DLG_CANCEL_BUTTON_INDEX.
KVUI_EXPORT void mtChangeNavButtonSensitivity(DLG_cb_data_s *dialog_data, int button, int sens);
// A property page without a descriptor of its own is asked of its window.
KVUI_EXPORT bool MT_ask_sens(DLG_cb_data_s *dialog_data, int item);
KVUI_EXPORT bool MT_ask_vis(DLG_cb_data_s *dialog_data, int item);
// Entries of an item with several parts (options, buttons); *old receives
// the entry's previous sensitivity.
KVUI_EXPORT bool mtChangeSensWithinItem(DLG_cb_data_s *dialog_data, int item, int entry, bool sens,
                                        bool *old);
KVUI_EXPORT bool MT_ask_sens_within_item(DLG_cb_data_s *dialog_data, int item, int entry);
KVUI_EXPORT bool MT_change_vis_within_item(DLG_cb_data_s *dialog_data, int item, int entry,
                                           bool vis);
KVUI_EXPORT bool MT_change_vis_of_components(DLG_cb_data_s *dialog_data, int item, int first,
                                             int count, bool vis);
KVUI_EXPORT void MT_highlight_item(DLG_cb_data_s *dialog_data, int item, int entry, bool on);
// Item -1 leaves the choice of the item to the windowing layer.
KVUI_EXPORT void mtSetFocusToItem(DLG_cb_data_s *dialog_data, int item);
KVUI_EXPORT void mtTraverseToItem(DLG_cb_data_s *dialog_data, int item);
KVUI_EXPORT void MT_set_default_action(DLG_cb_data_s *dialog_data, int item, int action);

// =============================================================================
// Option menus, combo boxes, autocomplete and pull-downs
// =============================================================================
KVUI_EXPORT void mtChangeOptionMenuLabels(DLG_cb_data_s *dialog_data, int item, char **labels);
KVUI_EXPORT void MT_change_option_menu_options(DLG_cb_data_s *dialog_data, int item, int count,
                                               char **labels, char **bitmaps);
// The item's own labels (not copies) and their number.
KVUI_EXPORT void MT_ask_option_menu_options(DLG_cb_data_s *dialog_data, int item, char ***labels,
                                            int *count);
KVUI_EXPORT bool mtChangeOptionMenuSens(DLG_cb_data_s *dialog_data, int item, int entry,
                                        bool sens);
KVUI_EXPORT bool MT_change_opt_menu_visibility(DLG_cb_data_s *dialog_data, int item, int entry,
                                               bool vis);
KVUI_EXPORT bool MT_set_current_choice(DLG_cb_data_s *dialog_data, int item, int choice);
KVUI_EXPORT void MT_set_opt_num_columns(DLG_cb_data_s *dialog_data, int item, int columns);
KVUI_EXPORT void MT_change_combo_list(DLG_cb_data_s *dialog_data, int item, char **entries,
                                      int count);
KVUI_EXPORT void MT_show_autocomplete_options(DLG_cb_data_s *dialog_data, int item, int count,
                                              TEXT_s **texts);
// The list a pull-down item owns; null for any other item.
KVUI_EXPORT DYN_POP_manager_list_s *MT_ask_pulldown_list(DLG_cb_data_s *dialog_data, int item);
KVUI_EXPORT void MT_show_pulldown_list(DLG_cb_data_s *dialog_data, int item);
// The item takes ownership of `list` (persistent blocks) and frees the list
// it had; handing it the list it already owns changes nothing.
KVUI_EXPORT void MT_set_pulldown_list(DLG_cb_data_s *dialog_data, int item,
                                      DYN_POP_manager_list_s *list);
// The toolkit number of the item's peer, -1 none.
KVUI_EXPORT int MT_get_peer_item_index(DLG_cb_data_s *dialog_data, int item);

// =============================================================================
// Scales and spins
// =============================================================================
KVUI_EXPORT void mtChangeScaleLimits(DLG_cb_data_s *dialog_data, int item, double minimum,
                                     double maximum);
KVUI_EXPORT void mtChangeScalePrecision(DLG_cb_data_s *dialog_data, int item, int decimals);
KVUI_EXPORT void mtChangeScaleValueAndLimits(DLG_cb_data_s *dialog_data, int item, double value,
                                             double minimum, double maximum);
KVUI_EXPORT void MT_change_scale_labels(DLG_cb_data_s *dialog_data, int item,
                                        const char *min_label, const char *max_label);
KVUI_EXPORT void MT_set_scale_page_increment(DLG_cb_data_s *dialog_data, int item,
                                             double increment);
KVUI_EXPORT bool MT_ask_is_real_scale(DLG_cb_data_s *dialog_data, int item);
KVUI_EXPORT bool MT_set_spin_vis(DLG_cb_data_s *dialog_data, int item, bool vis);
KVUI_EXPORT bool MT_ask_spin_vis(DLG_cb_data_s *dialog_data, int item);
KVUI_EXPORT void MT_set_spin_range(DLG_cb_data_s *dialog_data, int item, double minimum,
                                   double maximum);
KVUI_EXPORT void MT_set_spin_increment(DLG_cb_data_s *dialog_data, int item, double increment);
KVUI_EXPORT void MT_set_spin_precision(DLG_cb_data_s *dialog_data, int item, int decimals);
KVUI_EXPORT bool MT_set_spin_wrap(DLG_cb_data_s *dialog_data, int item, bool wrap);
KVUI_EXPORT bool MT_ask_spin_wrap(DLG_cb_data_s *dialog_data, int item);

// =============================================================================
// Text items
// =============================================================================
// The longest tooltip text MT_set_text_tooltip takes.
inline constexpr int KVUI_MAX_TEXT_DATA = 1024;

KVUI_EXPORT void MT_set_cursor_position(DLG_cb_data_s *dialog_data, int item, int position);
KVUI_EXPORT void MT_set_text_read_only(DLG_cb_data_s *dialog_data, int item, bool read_only);
KVUI_EXPORT int MT_ask_text_insert_position(DLG_cb_data_s *dialog_data, int item);
KVUI_EXPORT void MT_set_text_insert_position(DLG_cb_data_s *dialog_data, int item, int position);
KVUI_EXPORT void MT_insert_text(DLG_cb_data_s *dialog_data, int item, const char *text,
                                int position);
KVUI_EXPORT void MT_insert_text_iti(DLG_cb_data_s *dialog_data, int item, TEXT_s *text,
                                    int position);
KVUI_EXPORT void MT_text_cut(DLG_cb_data_s *dialog_data, int item);
KVUI_EXPORT void MT_text_copy(DLG_cb_data_s *dialog_data, int item);
KVUI_EXPORT void MT_text_paste(DLG_cb_data_s *dialog_data, int item);
KVUI_EXPORT void MT_text_show_cursor(DLG_cb_data_s *dialog_data, int item);
// A persistent copy the caller frees (SM_free); null without a selection.
KVUI_EXPORT char *MT_text_ask_selection(DLG_cb_data_s *dialog_data, int item);
KVUI_EXPORT TEXT_s *MT_text_ask_selection_iti(DLG_cb_data_s *dialog_data, int item);
KVUI_EXPORT bool MT_text_ask_selection_pos(DLG_cb_data_s *dialog_data, int item, int *start,
                                           int *end);
KVUI_EXPORT void MT_text_set_selection(DLG_cb_data_s *dialog_data, int item, int start, int end);
KVUI_EXPORT void MT_text_set_editable(DLG_cb_data_s *dialog_data, int item, bool editable);
// Texts longer than KVUI_MAX_TEXT_DATA are refused with a note.
KVUI_EXPORT void MT_set_text_tooltip(DLG_cb_data_s *dialog_data, int item, const char *text);
KVUI_EXPORT void MT_set_tooltip(DLG_cb_data_s *dialog_data, int item, const char *text);

// Multi-line text: arrays of lines ended by a null entry. The arrays the ask
// operations hand out are the caller's, freed with the matching free
// operation. A line may not contain '\n'.
KVUI_EXPORT void MT_ask_multi_line_text(DLG_cb_data_s *dialog_data, int item, char ***lines,
                                        int *count);
KVUI_EXPORT void MT_set_multi_line_text(DLG_cb_data_s *dialog_data, int item, char **lines);
KVUI_EXPORT void MT_insert_multi_line_text(DLG_cb_data_s *dialog_data, int item, char **lines);
KVUI_EXPORT void MT_ask_multi_line_text_iti(DLG_cb_data_s *dialog_data, int item,
                                            TEXT_s ***lines, int *count);
KVUI_EXPORT void MT_set_multi_line_text_iti(DLG_cb_data_s *dialog_data, int item, TEXT_s **lines);
KVUI_EXPORT void MT_insert_multi_line_text_iti(DLG_cb_data_s *dialog_data, int item,
                                               TEXT_s **lines);
KVUI_EXPORT void MT_free_multi_line_text(char **lines);
KVUI_EXPORT void MT_free_multi_line_text_iti(TEXT_s **lines);

// =============================================================================
// Other items
// =============================================================================
// The item's MT_TYPE (a component's registered type); 0 for a missing item.
KVUI_EXPORT int MT_ask_item_type(DLG_cb_data_s *dialog_data, int item);
KVUI_EXPORT int MT_ask_base_item_type(DLG_cb_data_s *dialog_data, int item);
KVUI_EXPORT int MT_ask_graphics_device_index(DLG_cb_data_s *dialog_data, int item);
KVUI_EXPORT void MT_change_base_width(DLG_cb_data_s *dialog_data, int item, int width);
KVUI_EXPORT void MT_change_base_height(DLG_cb_data_s *dialog_data, int item, int height);
// Answers the count; *indexes is a persistent array the caller frees.
KVUI_EXPORT int MT_ask_color_indexes(DLG_cb_data_s *dialog_data, int item, int **indexes);
KVUI_EXPORT void MT_set_color_indexes(DLG_cb_data_s *dialog_data, int item, int *indexes,
                                      int count);
// Top, left and right sides may attach only to an earlier item of the same
// group and scrolled window; an attachment that breaks this is ignored with
// a note and changes no side.
KVUI_EXPORT void MT_set_attachments(DLG_cb_data_s *dialog_data, int item,
                                    const UICOM_attachment_s *attachment);
KVUI_EXPORT void MT_ask_attachments(DLG_cb_data_s *dialog_data, int item,
                                    UICOM_attachment_s *attachment);
// Every value UICOM_ATTACH_KEEP.
KVUI_EXPORT void MT_init_attachments(UICOM_attachment_s *attachment);
// Rows and columns of a row-column group.
KVUI_EXPORT void MT_set_row_sensitivity(DLG_cb_data_s *dialog_data, int item, int row, bool sens);
KVUI_EXPORT void MT_set_column_sensitivity(DLG_cb_data_s *dialog_data, int item, int column,
                                           bool sens);
KVUI_EXPORT void MT_set_row_visibility(DLG_cb_data_s *dialog_data, int item, int row, bool vis);
KVUI_EXPORT void MT_set_column_visibility(DLG_cb_data_s *dialog_data, int item, int column,
                                          bool vis);
// Switch one callback reason of the item; the first two answer whether it
// was enabled before.
KVUI_EXPORT bool MT_disable_callback(DLG_cb_data_s *dialog_data, int item, int reason);
KVUI_EXPORT bool MT_enable_callback(DLG_cb_data_s *dialog_data, int item, int reason);
KVUI_EXPORT bool MT_is_callback_enabled(DLG_cb_data_s *dialog_data, int item, int reason);

// Option records (no dialog needed). The scale labels become persistent
// copies of their translations.
KVUI_EXPORT void MT_init_scale_options_extended(UICOM_scale_options_t *options, double minimum,
                                                double maximum, int decimals, bool horizontal,
                                                bool real, int height, bool show_limits,
                                                bool show_value, const char *min_label,
                                                const char *max_label);
KVUI_EXPORT void MT_init_spin_options_extended(UICOM_spin_options_t *options, double minimum,
                                               double maximum, double increment, bool wrap);
// The session's default number of decimal places of spin options.
inline constexpr int MT_DEFAULT_SPIN_DECIMALS = 3;

// =============================================================================
// The dialog as a whole (the handle of a dialog, not of a dialog bar)
// =============================================================================
// Whether the dialog's window may resize; answers the previous setting.
KVUI_EXPORT bool mtChangeDialogResizePolicy(void *dialog_data, bool allow);
KVUI_EXPORT void mtSetDialogTitle(void *dialog_data, const char *title);
KVUI_EXPORT void mtSetDialogWidth(void *dialog_data, int width);
KVUI_EXPORT void MT_set_dialog_height(void *dialog_data, int height);
KVUI_EXPORT std::uint16_t MT_ask_dialog_width(void *dialog_data);
KVUI_EXPORT std::uint16_t MT_ask_dialog_height(void *dialog_data);
// Answers the previous sensitivity of the whole dialog.
KVUI_EXPORT bool mtChangeDialogSensitivity(void *dialog_data, bool sens);
KVUI_EXPORT void MT_set_dialog_prompt(void *dialog_data, const char *prompt);
KVUI_EXPORT void MT_ring_bell();

inline constexpr int MT_DIALOG_VISIBLE = 0;
inline constexpr int MT_DIALOG_INVISIBLE = 1;
// Answers the previous value.
KVUI_EXPORT int MT_set_dialog_vis(void *dialog_data, int value);
KVUI_EXPORT int MT_ask_dialog_vis(void *dialog_data);
// Answers whether the dialog was shown.
KVUI_EXPORT bool mtChangeDialogVisibility(void *dialog_data, bool vis);
KVUI_EXPORT void mtSetInputFocus(void *dialog_data, bool focus);

// Item values: widgets from stored values, application variables from
// widgets, for the whole dialog or one property page.
KVUI_EXPORT void mtUpdateItemValues(void *dialog_data);
KVUI_EXPORT void MT_update_dialog_data(void *dialog_data);
KVUI_EXPORT void MT_update_property_page_item_values(void *dialog_data, int item);
KVUI_EXPORT void MT_update_property_page_data(void *dialog_data, int item);
// The item number of the active page; -1 without property pages.
KVUI_EXPORT int MT_ask_active_property_page(void *dialog_data);
KVUI_EXPORT void MT_set_active_property_page(void *dialog_data, int item);
KVUI_EXPORT int MT_ask_page_index_for_item_number(void *dialog_data, int item);

KVUI_EXPORT bool MT_ask_is_dialog_cached(unsigned dialog_id);
KVUI_EXPORT void MT_set_change_kv_application(bool changing);
KVUI_EXPORT void MT_remove_panic_cb(void *dialog_data);
// Pop-up buttons of the dialog (menubar button ids).
KVUI_EXPORT void MT_set_popup_items_vis(void *dialog_data, const int *ids, int count, bool vis);
KVUI_EXPORT void MT_set_popup_items_sens(void *dialog_data, const int *ids, int count, bool sens);

// Ends the dialog's modal loop with `response` (-2 OK, -3 Cancel, -4 Back or
// an application's value). Never raises.
KVUI_EXPORT void mtEndEventLoop(void *dialog_data, int response);

// =============================================================================
// Accelerators
// =============================================================================
// `text` with '&' makes a mnemonic of the next character; a key code without
// text a key accelerator. Both answer the accelerator's id, or -1 when
// nothing was added; the same accelerator added again answers the same id.
KVUI_EXPORT int MT_add_dialog_accelerator(void *dialog_data, const char *text, int key,
                                          unsigned modifiers);
// The item must be a toggle or an action button.
KVUI_EXPORT int MT_add_item_accelerator(void *dialog_data, int item, const char *text, int key,
                                        unsigned modifiers);
// True when an accelerator with that id was removed.
KVUI_EXPORT bool MT_remove_dialog_accelerator(void *dialog_data, int id);
KVUI_EXPORT bool MT_remove_item_accelerator(void *dialog_data, int item, int id);
// `mask`: DLG_NO_ITEM_ACCELERATORS, DLG_NO_DIALOG_ACCELERATORS.
KVUI_EXPORT void MT_suspend_accelerators(void *dialog_data, int mask);
KVUI_EXPORT void MT_resume_accelerators(void *dialog_data, int mask);

// =============================================================================
// Selection context
// =============================================================================
// The debug token that traces the selection-data operations.
inline constexpr const char *MT_SEL_DATA_DEBUG_TOKEN = "SEL_MT_DATA";
// The dialog's own context (not a copy).
KVUI_EXPORT void MT_ask_selection_ptr(void *dialog_data, KVUI_selection_s **sel);
// Copies the dialog's context into `sel`. The copy has its own selected list
// (the caller frees it with SEL_free_list) and an empty candidate list; the
// dialog's context is left as it was.
KVUI_EXPORT void mtAskSelectionData(void *dialog_data, KVUI_selection_s *sel);
// Copies `sel` over the dialog's context. The context takes its own copies
// of the caller's lists and frees those it had; the caller's record stays the
// caller's. A broken selected list (negative count, or objects that cannot
// be walked) leaves the context with an empty list.
KVUI_EXPORT void mtSetSelectionData(void *dialog_data, const KVUI_selection_s *sel);
