// Combo boxes and option menus on toolbars: the records applications fill,
// their validation, and the forwarding of every change to the toolbar
// store.
#include <kvui/mt_toolbar.h>

#include <source_location>

#include "basesvc/errors/error.h"
#include "kvui/base/guards.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

// A null combo box is skipped without any report, and each combo box forwarder below reaches the
// store only through this test.
bool box_given(const TBR_combobox_s *box) { return box != nullptr; }

// Unlike box_given, a null option menu is also reported through ERROR_check before the forwarder
// skips it.
bool menu_given(const TBR_optionmenu_s *menu) {
  ERROR_check(menu != nullptr, "optionmenu != NULL");
  return menu != nullptr;
}

// A size of a combo box (width or height) within 1 to 24.
bool combobox_size(int value, const char *what, std::source_location where = std::source_location::current()) {
  // The default where argument is evaluated at each call site, so the report names the caller's
  // line; 0 or any negative value gives the "> 0" message.
  if (value <= 0) {
    kvui::report(where, " The %s of combobox should be > 0", what);
    return false;
  }
  // Values above MT_TOOLBAR_COMBOBOX_MAX_SIZE fail with the limit printed, so only values from 1
  // up to that limit return true.
  if (value > MT_TOOLBAR_COMBOBOX_MAX_SIZE) {
    kvui::report(where, " The %s of combobox should not be greater than %d", what, MT_TOOLBAR_COMBOBOX_MAX_SIZE);
    return false;
  }
  return true;
}

} // namespace

// ---- Combo boxes ----
void MT_init_toolbar_combobox_attributes(UICOM_toolbar_combobox_attributes_t *attributes, const char *id) {
  // Both checks only report, and a null id is still written into the record.
  ERROR_check(attributes != nullptr, "attr != NULL");
  ERROR_check(id != nullptr, "id != NULL");
  // Only a null record returns here. Otherwise every field is replaced, including the
  // TBR_COMBOBOX_UI_INIT marker that MT_init_toolbar_combobox checks.
  if (attributes == nullptr)
    return;
  *attributes = {id, nullptr, nullptr, 8, MT_TOOLBAR_COMBOBOX_NO_TEXT_LIMIT, 8, true, false, false,
                 TBR_COMBOBOX_UI_INIT};
}

// Tests a filled record in a fixed order and hands it to TBR__init_combobox only when every test
// passes. A failure reports once and returns without telling the caller.
void MT_init_toolbar_combobox(const UICOM_toolbar_combobox_attributes_t *attributes) {
  ERROR_check(attributes != nullptr, "attr != NULL");
  if (attributes == nullptr)
    return;
  ERROR_check(attributes->id != nullptr, "attr->id != NULL");
  // A record not prepared by MT_init_toolbar_combobox_attributes is only reported here, and the
  // tests go on.
  ERROR_check(attributes->ui_init == TBR_COMBOBOX_UI_INIT, "attr->ui_init == MT__UI_INIT");
  if (attributes->id == nullptr)
    return;
  // At least one of label and tooltip is needed; either one alone is enough.
  if (attributes->label == nullptr && attributes->tooltip == nullptr) {
    kvui::report(std::source_location::current(), "Both Combobox Label and Tooltip can not be NULL");
    return;
  }
  // Width is tested first, so when both sizes are out of range only the width is reported.
  if (!combobox_size(attributes->width, "width") || !combobox_size(attributes->height, "height"))
    return;
  // Zero is rejected, and so is anything below MT_TOOLBAR_COMBOBOX_NO_TEXT_LIMIT; the constant
  // itself passes when it is not zero.
  if (attributes->text_limit == 0 || attributes->text_limit < MT_TOOLBAR_COMBOBOX_NO_TEXT_LIMIT) {
    kvui::report(std::source_location::current(),
                 " The text_limit should be > 0 or MT_TOOLBAR_COMBOBOX_NO_TEXT_LIMIT");
    return;
  }
  TBR__init_combobox(attributes);
}

// Sets the six leading fields to null and adds the marker that MT_register_toolbar_combobox
// checks.
void MT_init_toolbar_combobox_data(UICOM_toolbar_combobox_data_t *data) {
  ERROR_check(data != nullptr, "data != NULL");
  if (data != nullptr)
    *data = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, TBR_COMBOBOX_UI_INIT};
}

// Returns the store's handle, or nullptr for a null argument or a missing callback. A nullptr
// result passed to the setters below is skipped by box_given.
TBR_combobox_s *MT_register_toolbar_combobox(const char *id, const UICOM_toolbar_combobox_data_t *data) {
  ERROR_check(id != nullptr, "id != NULL");
  ERROR_check(data != nullptr, "data != NULL");
  if (id == nullptr || data == nullptr)
    return nullptr;
  ERROR_check(data->ui_init == TBR_COMBOBOX_UI_INIT, "data->ui_init == MT__UI_INIT");
  // Both value_cb and init_cb are required; the other data fields may stay null.
  if (data->value_cb == nullptr || data->init_cb == nullptr) {
    kvui::report(std::source_location::current(), "Insufficient data passed to MT_register_toolbar_combobox.");
    return nullptr;
  }
  return TBR__register_combobox(id, data);
}

// Each forwarder below passes its arguments unchanged to the store, and positions, counts and
// indexes are not range-checked here.
void MT_unregister_toolbar_combobox(TBR_combobox_s *box) {
  if (box_given(box))
    TBR__unregister_combobox(box);
}
void MT_set_toolbar_combobox_sens(TBR_combobox_s *box, bool sensitive) {
  if (box_given(box))
    TBR__set_combobox_sens(box, sensitive);
}
void MT_set_toolbar_combobox_items(TBR_combobox_s *box, int count, const char *const *items) {
  if (box_given(box))
    TBR__set_combobox_items(box, count, items);
}
void MT_set_toolbar_combobox_items_iti(TBR_combobox_s *box, int count, const void *const *items) {
  if (box_given(box))
    TBR__set_combobox_items_iti(box, count, items);
}
void MT_insert_toolbar_combobox_items(TBR_combobox_s *box, int position, int count, const char *const *items) {
  if (box_given(box))
    TBR__insert_combobox_items(box, position, count, items);
}
void MT_insert_toolbar_combobox_items_iti(TBR_combobox_s *box, int position, int count,
                                          const void *const *items) {
  if (box_given(box))
    TBR__insert_combobox_items_iti(box, position, count, items);
}
void MT_select_toolbar_combobox_value(TBR_combobox_s *box, int index) {
  if (box_given(box))
    TBR__select_combobox_value(box, index);
}
void MT_remove_toolbar_combobox_items(TBR_combobox_s *box, int first, int count) {
  if (box_given(box))
    TBR__remove_combobox_items(box, first, count);
}
// The plain and _iti setters share TBR__set_combobox_value, and only the last argument differs:
// false here, true for the _iti form.
void MT_set_toolbar_combobox_value(TBR_combobox_s *box, const char *text) {
  if (box_given(box))
    TBR__set_combobox_value(box, text, false);
}
void MT_set_toolbar_combobox_value_iti(TBR_combobox_s *box, const void *text) {
  if (box_given(box))
    TBR__set_combobox_value(box, text, true);
}

// A null tip is reported but still forwarded when the box is given.
void MT_change_toolbar_combobox_tooltip(TBR_combobox_s *box, const char *tip) {
  ERROR_check(tip != nullptr, "tip != NULL");
  if (box_given(box))
    TBR__set_combobox_tooltip(box, tip);
}

// Availability goes by id through the shared control path, so the box must be registered first; an
// unregistered box is reported by its id.
void MT_set_toolbar_combobox_availability(TBR_combobox_s *box, bool available, bool flag) {
  if (!box_given(box))
    return;
  if (!box->registered) {
    kvui::report(std::source_location::current(), "Combobox <%s> is not registered", box->id);
    return;
  }
  // The widget's own notifications during the change are not user events.
  kvui::restore_on_exit<bool> quiet(box->enabled, false);
  TBR__set_control_availability(box->id, available, flag);
}

// ---- Option menus ----
void MT_init_toolbar_optionmenu_attributes(UICOM_toolbar_optionmenu_attributes_t *attributes, const char *id) {
  // Only a null record returns, and a null id is reported but still written.
  ERROR_check(attributes != nullptr, "attr != NULL");
  ERROR_check(id != nullptr, "id != NULL");
  if (attributes == nullptr)
    return;
  // translate_items is read before the record is overwritten, so its earlier value goes back into
  // the new record.
  const std::int16_t unset = attributes->translate_items;
  *attributes = {id, nullptr, nullptr, nullptr, 0, false, 8, 70, unset, TBR_OPTIONMENU_UI_INIT};
}

// Unlike the combo box, the record is not const, because the chosen style is written into it.
void MT_init_toolbar_optionmenu(UICOM_toolbar_optionmenu_attributes_t *attributes, int style) {
  ERROR_check(attributes != nullptr, "attr != NULL");
  if (attributes == nullptr)
    return;
  ERROR_check(attributes->id != nullptr, "attr->id != NULL");
  ERROR_check(attributes->ui_init == TBR_OPTIONMENU_UI_INIT, "attr->ui_init == MT__UI_INIT");
  // A style other than the list and palette styles is only reported, and it is still written into
  // the record.
  ERROR_check(style == TBR_OPTIONMENU_LIST_STYLE || style == TBR_OPTIONMENU_PALETTE_STYLE,
              "style == TBR_OPTIONMENU_LIST_STYLE || style == TBR_OPTIONMENU_PALETTE_STYLE");
  if (attributes->id == nullptr)
    return;
  // Because style is set before the tests below, a record they reject still carries the new style.
  attributes->style = style;
  if (attributes->label == nullptr && attributes->tooltip == nullptr) {
    kvui::report(std::source_location::current(), "Both Optionmenu Label and Tooltip can not be NULL");
    return;
  }
  // Only the width is range-checked here, and only from below.
  if (attributes->width <= 0) {
    kvui::report(std::source_location::current(), " The width of optionmenu should be > 0");
    return;
  }
  TBR__init_optionmenu(attributes);
}

// Sets the five leading fields to null and adds the TBR_OPTIONMENU_UI_INIT marker checked at
// registration.
void MT_init_toolbar_optionmenu_data(UICOM_toolbar_optionmenu_data_t *data) {
  ERROR_check(data != nullptr, "data != NULL");
  if (data != nullptr)
    *data = {nullptr, nullptr, nullptr, nullptr, nullptr, TBR_OPTIONMENU_UI_INIT};
}

// Same rules as combo box registration: a null id or data, or a missing value_cb or init_cb,
// yields nullptr.
TBR_optionmenu_s *MT_register_toolbar_optionmenu(const char *id, const UICOM_toolbar_optionmenu_data_t *data) {
  ERROR_check(id != nullptr, "id != NULL");
  ERROR_check(data != nullptr, "data != NULL");
  if (id == nullptr || data == nullptr)
    return nullptr;
  ERROR_check(data->ui_init == TBR_OPTIONMENU_UI_INIT, "data->ui_init == MT__UI_INIT");
  if (data->value_cb == nullptr || data->init_cb == nullptr) {
    kvui::report(std::source_location::current(), "Insufficient data passed to MT_register_toolbar_optionmenu.");
    return nullptr;
  }
  return TBR__register_optionmenu(id, data);
}

// These forwarders pass their arguments unchanged once menu_given succeeds, and indexes and counts
// are not checked here.
void MT_unregister_toolbar_optionmenu(TBR_optionmenu_s *menu) {
  if (menu_given(menu))
    TBR__unregister_optionmenu(menu);
}
void MT_set_toolbar_optionmenu_sens(TBR_optionmenu_s *menu, bool sensitive) {
  if (menu_given(menu))
    TBR__set_optionmenu_sens(menu, sensitive);
}
void MT_set_toolbar_optionmenu_items(TBR_optionmenu_s *menu, int count, const char *const *labels,
                                     const char *const *bitmaps) {
  if (menu_given(menu))
    TBR__set_optionmenu_items(menu, count, labels, bitmaps);
}
void MT_insert_toolbar_optionmenu_items(TBR_optionmenu_s *menu, int position, int count,
                                        const char *const *labels, const char *const *bitmaps) {
  if (menu_given(menu))
    TBR__insert_optionmenu_items(menu, position, count, labels, bitmaps);
}
void MT_select_toolbar_optionmenu_value(TBR_optionmenu_s *menu, int index) {
  if (menu_given(menu))
    TBR_select_optionmenu_value(menu, index);
}
void MT_remove_toolbar_optionmenu_items(TBR_optionmenu_s *menu, int first, int count) {
  if (menu_given(menu))
    TBR__remove_optionmenu_items(menu, first, count);
}
void MT_set_toolbar_optionmenu_item_sens(TBR_optionmenu_s *menu, int index, bool sensitive) {
  if (menu_given(menu))
    TBR__set_optionmenu_item_sens(menu, index, sensitive);
}
void MT_set_toolbar_optionmenu_item_visibility(TBR_optionmenu_s *menu, int index, bool visible) {
  if (menu_given(menu))
    TBR__set_optionmenu_item_visibility(menu, index, visible);
}

// A dimension of 0 or less is dropped without any report.
void MT_set_toolbar_optionmenu_dimension(TBR_optionmenu_s *menu, int dimension) {
  if (menu_given(menu) && dimension > 0)
    TBR__set_optionmenu_dimension(menu, dimension);
}

// Mirrors the combo box: only a registered menu may change availability, with the same quiet guard
// on enabled around the store call.
void MT_set_toolbar_optionmenu_availability(TBR_optionmenu_s *menu, bool available, bool flag) {
  if (!menu_given(menu))
    return;
  if (!menu->registered) {
    kvui::report(std::source_location::current(), "Optionmenu <%s> is not registered", menu->id);
    return;
  }
  kvui::restore_on_exit<bool> quiet(menu->enabled, false);
  TBR__set_control_availability(menu->id, available, flag);
}

// ---- Panel toolbars ----
TBR_toolbar_id *MT_create_panel_toolbar(const char *id, void *parent_window, int position) {
  // A null parent window is only reported; only a null id makes the call return nullptr.
  ERROR_check(id != nullptr && parent_window != nullptr, "id != NULL && parent_window != NULL");
  if (id == nullptr)
    return nullptr;
  // Positions 0 to 3 are panel kinds 1 to 4; any other position is kind 1.
  const int kind = position >= 0 && position <= 3 ? position + 1 : 1;
  // For example, position 2 gives kind 3, while -1 or 7 both give kind 1.
  return TBR__create_panel_toolbar(id, parent_window, kind);
}

void MT_insert_panel_button(TBR_toolbar_id *toolbar, int position, const char *name, const char *label,
                            const char *bitmap, bool flag, TBR_panel_action_cb_t action_cb,
                            TBR_panel_sensitivity_cb_t sensitivity_cb, void *client_data) {
  // complete covers every pointer except sensitivity_cb, which may be null.
  const bool complete = toolbar != nullptr && name != nullptr && label != nullptr && bitmap != nullptr &&
                        action_cb != nullptr && client_data != nullptr;
  ERROR_check(complete, "toolbar_id != NULL && button_name != NULL && button_label != NULL && button_pixmap != "
                        "NULL && action_cb != NULL && panel_client_data != NULL");
  // Of the reported faults, only a null toolbar or name stops the call; a null label, bitmap,
  // action_cb or client_data is still passed on.
  if (toolbar == nullptr || name == nullptr)
    return;
  TBR__insert_panel_button(toolbar, position, name, label, bitmap, flag, action_cb, sensitivity_cb, client_data);
}

// Both panel inserts report and skip a null toolbar or name, and position is passed through
// unchecked.
void MT_insert_panel_combobox(TBR_toolbar_id *toolbar, int position, const char *name) {
  ERROR_check(toolbar != nullptr && name != nullptr, "toolbar_id != NULL && name != NULL");
  if (toolbar != nullptr && name != nullptr)
    TBR__insert_panel_combobox(toolbar, position, name);
}

void MT_insert_panel_optionmenu(TBR_toolbar_id *toolbar, int position, const char *name) {
  ERROR_check(toolbar != nullptr && name != nullptr, "toolbar_id != NULL && name != NULL");
  if (toolbar != nullptr && name != nullptr)
    TBR__insert_panel_optionmenu(toolbar, position, name);
}
