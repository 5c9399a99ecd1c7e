// Toolbar definitions and their items: making, listing in order and
// freeing them, in the toolbar area.
#include <cstring>

#include "kvui/menus/toolbars/tbr_internal.h"
#include <kvui/amx.h>
#include <kvui/tbr.h>
#include "kvui/customize/actions/amx_actions_internal.h"

namespace kvui::toolbars {

// Allocates text.size() + 1 bytes in the toolbar area and writes the terminating null itself,
// because a string_view need not end in one. For example, "Edit" gets a 5-byte block.
char *copy(std::string_view text) {
  char *block = static_cast<char *>(SM_alloc_in_area(TBR__ask_area(), text.size() + 1));
  std::memcpy(block, text.data(), text.size());
  block[text.size()] = '\0';
  return block;
}

// A null text stays null rather than becoming an empty copy, so "no value" stays distinct from an
// empty string.
char *copy(const char *text) { return text != nullptr ? copy(std::string_view(text)) : nullptr; }

// Returns what follows the last '/', or the whole path when there is none. For example, "a/b/c.x"
// gives "c.x" and "c.x" gives itself.
std::string_view file_part(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// True when name matches the tail of path starting at a component boundary. For example,
// "tools/main.tbr" matches "/home/tools/main.tbr", but "ain.tbr" does not. An empty name never
// matches.
bool names_file(std::string_view name, std::string_view path) {
  if (name.empty())
    return false;
  const auto matches_end = [&](std::string_view wanted) {
    if (wanted.size() > path.size() || path.substr(path.size() - wanted.size()) != wanted)
      return false;
    // The tail counts only if it is the whole path, or follows a '/', or itself begins with '/'.
    return wanted.size() == path.size() || path[path.size() - wanted.size() - 1] == '/' || wanted.front() == '/';
  };
  if (matches_end(name))
    return true;
  // A name without extension stands for the toolbar file of that name.
  if (file_part(name).find('.') == std::string_view::npos)
    return matches_end(std::string(name) + TBR__FILE_EXTENSION);
  return false;
}

} // namespace kvui::toolbars

using namespace kvui::toolbars;

// The toolbar keeps its own copy of identifier as file_name, which TBR__free_toolbar releases. A
// null identifier leaves file_name null.
TBR__toolbar_s *TBR__new_toolbar(const char *identifier) {
  TBR__toolbar_s *toolbar = make<TBR__toolbar_s>();
  toolbar->file_name = copy(identifier);
  return toolbar;
}

// Only the data block matching type is made. An unknown type gives an item with no block, whose
// name TBR__ask_item_name reports as null.
TBR__item_s *TBR__new_item(int type, int load_kind) {
  TBR__item_s *item = make<TBR__item_s>();
  item->type = type;
  item->load_kind = load_kind;
  switch (type) {
  case TBR__BUTTON_ITEM:
    item->button = make<TBR__button_data_s>();
    break;
  case TBR__EDIT_ITEM:
    item->edit = make<TBR__edit_data_s>();
    break;
  case TBR__COMBOBOX_ITEM:
    item->combobox = make<TBR__combobox_data_s>();
    break;
  case TBR__DROPDOWN_ITEM:
    item->dropdown = make<TBR__dropdown_data_s>();
    break;
  case TBR__OPTIONMENU_ITEM:
    item->optionmenu = make<TBR__optionmenu_data_s>();
    break;
  default:
    break;
  }
  return item;
}

int TBR__ask_items_count(const TBR__toolbar_s *toolbar) { return toolbar != nullptr ? toolbar->item_count : 0; }

// Counts positions while walking from first_item. Gives -1 for a null toolbar or for an item that
// is not on it.
int TBR__ask_item_index(const TBR__toolbar_s *toolbar, const TBR__item_s *item) {
  if (toolbar == nullptr)
    return -1;
  int index = 0;
  for (const TBR__item_s *each = toolbar->first_item; each != nullptr; each = each->next, ++index)
    if (each == item)
      return index;
  return -1;
}

// Follows position next links. A position at or past the end runs off the list and gives null.
TBR__item_s *TBR__ask_item_at(const TBR__toolbar_s *toolbar, int position) {
  if (toolbar == nullptr || position < 0)
    return nullptr;
  TBR__item_s *each = toolbar->first_item;
  for (; each != nullptr && position > 0; --position)
    each = each->next;
  return each;
}

void TBR__insert_item(TBR__toolbar_s *toolbar, TBR__item_s *item, int position) {
  // A negative or too large position appends, so -1 means "at the end".
  if (position < 0 || position > toolbar->item_count)
    position = toolbar->item_count;
  // Stepping through the address of each next link treats the head and inner slots alike. For
  // example, position 1 on A->B stops at &A->next and gives A->item->B.
  TBR__item_s **link = &toolbar->first_item;
  for (; position > 0 && *link != nullptr; --position)
    link = &(*link)->next;
  item->next = *link;
  *link = item;
  ++toolbar->item_count;
}

// Unlinks item and clears its next link but does not free it. An item not in the list leaves the
// list and item_count unchanged.
void TBR__unlink_item(TBR__toolbar_s *toolbar, TBR__item_s *item) {
  for (TBR__item_s **link = &toolbar->first_item; *link != nullptr; link = &(*link)->next) {
    if (*link == item) {
      *link = item->next;
      item->next = nullptr;
      --toolbar->item_count;
      return;
    }
  }
}

// Reads the name from the block matching type, which must exist; TBR__new_item makes it for these
// types.
const char *TBR__ask_item_name(const TBR__item_s *item) {
  switch (item->type) {
  case TBR__BUTTON_ITEM:
    return item->button->name;
  case TBR__EDIT_ITEM:
    return item->edit->name;
  case TBR__COMBOBOX_ITEM:
    return item->combobox->name;
  case TBR__DROPDOWN_ITEM:
    return item->dropdown->name;
  case TBR__OPTIONMENU_ITEM:
    return item->optionmenu->name;
  default:
    return nullptr;
  }
}

namespace {

// On a panel toolbar the button's action is destroyed; on any other toolbar it is only made
// insensitive.
void free_button(TBR__button_data_s *button, const TBR__toolbar_s *toolbar) {
  if (button->action != nullptr) {
    if ((toolbar->type & TBR__B_TOOL_TYPE_PANEL) != 0)
      AMX__destroy_action(button->action);
    else
      AMX__set_action_sensitivity(button->action, false);
  }
  if (button->switch_list != nullptr) {
    for (int i = 0; i < button->switch_list->count; ++i)
      free_text(button->switch_list->entries[i].name);
    SM_free(button->switch_list->entries);
    destroy(button->switch_list);
  }
  for (char **text : {&button->name, &button->label, &button->bitmap, &button->action_text, &button->action_file})
    free_text(*text);
  destroy(button);
}

void free_dropdown(TBR__dropdown_data_s *dropdown) {
  // Both links between the dropdown and its sub-toolbar are cleared before the sub-toolbar is
  // released, so it keeps no pointer to this item or toolbar.
  if (TBR__toolbar_s *sub = dropdown->dropdown_toolbar) {
    dropdown->dropdown_toolbar = nullptr;
    sub->owner_item = nullptr;
    sub->owner_toolbar = nullptr;
    // A loaded sub-toolbar goes through TBR__unload_toolbar; any other is freed here directly.
    if (TBR__is_loaded_toolbar(sub))
      TBR__unload_toolbar(sub);
    else
      TBR__free_toolbar(sub);
  }
  if (dropdown->action != nullptr) {
    // The action is made insensitive and its cascade list cleared, but the action itself stays.
    AMX__set_action_sensitivity(dropdown->action, false);
    AMX__set_cascade_list(dropdown->action, nullptr);
  }
  for (char **text : {&dropdown->name, &dropdown->label, &dropdown->bitmap})
    free_text(*text);
  destroy(dropdown);
}

} // namespace

// Frees every data block present, whatever item->type is. The toolbar is passed on for the
// button's action and the edit-control registration.
void TBR__free_item(TBR__item_s *item, TBR__toolbar_s *toolbar) {
  if (item == nullptr)
    return;
  if (item->button != nullptr)
    free_button(item->button, toolbar);
  if (item->edit != nullptr) {
    // A negative edit_id means the item has no edit-control entry to remove.
    if (item->edit->edit_id >= 0)
      TBR__remove_edit_item(item->edit->edit_id, item, toolbar);
    free_text(item->edit->name);
    destroy(item->edit);
  }
  if (item->combobox != nullptr) {
    free_text(item->combobox->name);
    destroy(item->combobox);
  }
  if (item->dropdown != nullptr)
    free_dropdown(item->dropdown);
  if (item->optionmenu != nullptr) {
    free_text(item->optionmenu->name);
    free_text(item->optionmenu->bitmap);
    destroy(item->optionmenu);
  }
  free_text(item->directory);
  destroy(item);
}

void TBR__free_toolbar_contents(TBR__toolbar_s *toolbar) {
  // Each item is detached before it is freed, so first_item never points at freed memory.
  // file_name is left in place.
  while (TBR__item_s *item = toolbar->first_item) {
    toolbar->first_item = item->next;
    TBR__free_item(item, toolbar);
  }
  toolbar->item_count = 0;
  free_text(toolbar->title);
  free_text(toolbar->application);
}

// Unlike TBR__free_toolbar_contents, this also frees the file name and the toolbar itself. A null
// toolbar is ignored.
void TBR__free_toolbar(TBR__toolbar_s *toolbar) {
  if (toolbar == nullptr)
    return;
  TBR__free_toolbar_contents(toolbar);
  free_text(toolbar->file_name);
  destroy(toolbar);
}
