// Toolbars made in code: panel toolbars inside an application's window with
// the buttons and controls it inserts, and the palettes and lists of
// option menus.
#include "kvui/menus/toolbars/tbr_internal.h"
#include <kvui/tbr.h>

using namespace kvui::toolbars;

namespace {

// Bitmap name given to every panel option menu when it is made.
constexpr const char *BLANK_BITMAP = "blank";

// Common start of every toolbar made in code: its title is its identifier, it is flagged as
// created but not shown, and its load kind is manual. Callers fill it, then register and build it.
TBR__toolbar_s *new_code_toolbar(const char *identifier, std::uint32_t type) {
  TBR__toolbar_s *toolbar = TBR__new_toolbar(identifier);
  toolbar->title = copy(identifier);
  toolbar->type = type;
  toolbar->flags |= TBR__FLAG_CREATED_NOT_SHOWN;
  toolbar->load_kind = TBR__LOADED_MANUALLY;
  return toolbar;
}

// Panel insertions accept only a loaded toolbar whose type has the panel bit. Any other id makes
// them return without doing anything.
bool is_panel(const TBR__toolbar_s *toolbar) {
  return TBR__is_loaded_toolbar(toolbar) && (toolbar->type & TBR__B_TOOL_TYPE_PANEL) != 0;
}

// A negative or too-large position appends: with 3 items, position 7 or -1 becomes 3. The item
// goes into the toolbar's list first and is then added to the toolbar's widgets at the same
// position.
void insert_made_item(TBR__toolbar_s *toolbar, TBR__item_s *item, int position) {
  if (position < 0 || position > toolbar->item_count)
    position = toolbar->item_count;
  TBR__insert_item(toolbar, item, position);
  TBR__add_toolbar_item(toolbar, item, position);
}

// Each name becomes a button labelled with that name. A bitmap is set only where bitmaps has a
// non-null entry at the same index, so both arrays must hold count entries. Items are appended
// before the toolbar is added and built, so the build sees all of them. A null names array gives
// an empty toolbar.
TBR__toolbar_s *option_toolbar(const char *identifier, std::uint32_t type, int count, const char *const *names,
                               const char *const *bitmaps) {
  if (identifier == nullptr)
    return nullptr;
  TBR__toolbar_s *toolbar = new_code_toolbar(identifier, type);
  for (int i = 0; i < count && names != nullptr; ++i) {
    TBR__item_s *item = TBR__new_item(TBR__BUTTON_ITEM, TBR__LOAD_IN_CODE);
    item->button->name = copy(names[i]);
    item->button->label = copy(names[i]);
    item->flags |= TBR__ITEM_HAS_LABEL;
    if (bitmaps != nullptr && bitmaps[i] != nullptr) {
      item->button->bitmap = copy(bitmaps[i]);
      item->flags |= TBR__ITEM_HAS_BITMAP;
    }
    TBR__insert_item(toolbar, item, -1);
  }
  TBR__add_toolbar(toolbar);
  TBR__build_toolbar(toolbar);
  return toolbar;
}

} // namespace

// The panel keeps its parent window and takes kind as its dock value. It is registered and built
// at once, so buttons inserted later go onto a built toolbar through insert_made_item.
TBR_toolbar_id *TBR__create_panel_toolbar(const char *id, void *parent_window, int kind) {
  if (id == nullptr)
    return nullptr;
  TBR__toolbar_s *toolbar = new_code_toolbar(id, TBR__B_TOOL_TYPE_PANEL);
  toolbar->parent_window = parent_window;
  toolbar->dock = kind;
  TBR__add_toolbar(toolbar);
  TBR__build_toolbar(toolbar);
  return toolbar;
}

void TBR__insert_panel_button(TBR_toolbar_id *toolbar, int position, const char *name, const char *label,
                              const char *bitmap, bool flag, TBR_panel_action_cb_t action_cb,
                              TBR_panel_sensitivity_cb_t sensitivity_cb, void *client_data) {
  if (!is_panel(toolbar) || name == nullptr)
    return;
  TBR__item_s *item = TBR__new_item(TBR__BUTTON_ITEM, TBR__LOAD_IN_CODE);
  TBR__button_data_s *button = item->button;
  button->name = copy(name);
  button->label = copy(label);
  // Both flags are set whatever label and bitmap are passed.
  item->flags |= TBR__ITEM_HAS_LABEL | TBR__ITEM_HAS_BITMAP;
  button->bitmap = copy(bitmap);
  // flag chooses a toggle button over a push button. Callback and client data are kept for the
  // panel's own action handling.
  button->kind = flag ? TBR__TOGGLE_BUTTON : TBR__PUSH_BUTTON;
  button->action_cb = action_cb;
  button->sensitivity_cb = sensitivity_cb;
  button->client_data = client_data;
  insert_made_item(toolbar, item, position);
}

void TBR__insert_panel_combobox(TBR_toolbar_id *toolbar, int position, const char *name) {
  if (!is_panel(toolbar) || name == nullptr)
    return;
  TBR__item_s *item = TBR__new_item(TBR__COMBOBOX_ITEM, TBR__LOAD_IN_CODE);
  item->combobox->name = copy(name);
  insert_made_item(toolbar, item, position);
}

void TBR__insert_panel_optionmenu(TBR_toolbar_id *toolbar, int position, const char *name) {
  if (!is_panel(toolbar) || name == nullptr)
    return;
  TBR__item_s *item = TBR__new_item(TBR__OPTIONMENU_ITEM, TBR__LOAD_IN_CODE);
  item->optionmenu->name = copy(name);
  item->optionmenu->bitmap = copy(BLANK_BITMAP);
  insert_made_item(toolbar, item, position);
}

TBR__toolbar_s *TBR__create_optionmenu_palette(const char *identifier, int count, const char *const *names,
                                               const char *const *bitmaps) {
  return option_toolbar(identifier, TBR__B_TOOL_TYPE_PALETTE, count, names, bitmaps);
}

TBR__toolbar_s *TBR__create_optionmenu_list(const char *identifier, int count, const char *const *names,
                                            const char *const *bitmaps) {
  return option_toolbar(identifier, TBR__B_TOOL_TYPE_LIST, count, names, bitmaps);
}

// Removes count items starting at index first, or every item from first to the end when count is
// zero or negative. For example, first 2 and count 0 on 5 items removes items 2, 3 and 4. next is
// read before the item is freed.
void TBR__remove_palette_items(TBR__toolbar_s *toolbar, int first, int count) {
  if (toolbar == nullptr || first < 0)
    return;
  TBR__item_s *item = TBR__ask_item_at(toolbar, first);
  // Stops early when the list runs out, so a count larger than what remains is harmless.
  for (int removed = 0; item != nullptr && (count <= 0 || removed < count); ++removed) {
    TBR__item_s *next = item->next;
    TBR__remove_toolbar_item_widget(toolbar, item);
    TBR__unlink_item(toolbar, item);
    TBR__free_item(item, toolbar);
    item = next;
  }
}

void TBR__insert_optionmenu_pushbutton() {}
