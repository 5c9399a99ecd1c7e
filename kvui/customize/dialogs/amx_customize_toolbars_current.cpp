// The Toolbars page of the Customize dialog: the tree of bars with their
// check boxes, kept in step with the command model, and the page's buttons.
#include <kvui/amx_customize.h>

#include <cstring>

#include "basesvc/errors/error.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/dialogs/amx_customize_internal.h"
#include <kvui/amx_profiles.h>
#include <kvui/desc.h>
#include <kvui/mb.h>
#include <kvui/mt_runtime.h>
#include <kvui/sm_ui.h>
#include <kvui/tbr_records.h>
#include <kvui/tooltl.h>
#include "kvui/customize/profiles/amx_profiles_internal.h"

using namespace kvui::amx;
using namespace kvui::amx::customize;

namespace {

// The entries of the toolbar buttons item, numbered 0 to 4 in this order; both set_button's entry
// and the integer value of a button press use these indices.
enum toolbar_button_e : int { BUTTON_NEW, BUTTON_PROPERTIES, BUTTON_DELETE, BUTTON_RESET, BUTTON_LOAD };

bool is_custom(const AMX__action_list_s *list) { return list->origin == AMX_ORIGIN_CUSTOM; }

bool is_view_popup(const AMX__action_list_s *list) { return names(list, VIEW_POPUP_LIST); }

// Toolbars are always of the row kind; the menubar is only when menubar customization is allowed.
bool is_row_kind(const AMX__action_list_s *list) {
  return list->type == AMX_LIST_TOOLBAR ||
         (list->type == AMX_LIST_MENUBAR && AMX__is_menubar_customization_allowed());
}

// A list needs a widget and a title, and must be available or custom; an unavailable custom list
// still gets a row, which insert_row shows in red.
bool can_be_row(const AMX__action_list_s *list) {
  return has_widget(list) && list->title != nullptr && (list->available || is_custom(list));
}

// Checked only when the list is both visible and available, so a visible but unavailable custom
// bar shows unchecked.
int check_state(const AMX__action_list_s *list) {
  return list->visible && list->available ? TOOLTL_CHECKED : TOOLTL_UNCHECKED;
}

// Inserts the list as row `node` with its check state and colour.
void insert_row(AMX__cust_data_s &data, AMX__action_list_s *list, int node) {
  // The caller keeps node equal to the list's index in rows plus one, so list_of_row and row_of
  // agree with the tree.
  TOOLTL_insert_node(data.toolbar_tree, TOOLTL_ROOT, node, list->title);
  TOOLTL_set_check_state(data.toolbar_tree, node, check_state(list));
  if (is_custom(list) && !list->available)
    TOOLTL_set_node_text_colour(data.toolbar_tree, node, RED);
}

// Node numbers start at 1: with two rows already present, the list becomes rows[2] and node 3.
void append_row(AMX__cust_data_s &data, AMX__action_list_s *list) {
  data.rows.push_back(list);
  const int node = static_cast<int>(data.rows.size());
  data.row_of[list] = node;
  insert_row(data, list, node);
}

// The row of the list, 0 when it has none.
int row_of(const AMX__cust_data_s &data, const AMX__action_list_s *list) {
  // A node of 0 never names a row, so callers read 0 as "not in the tree".
  auto found = data.row_of.find(list);
  return found == data.row_of.end() ? 0 : found->second;
}

AMX__action_list_s *list_of_row(const AMX__cust_data_s &data, int node) {
  // Node 0, negative nodes and nodes past the last row all give null.
  return node >= 1 && node <= static_cast<int>(data.rows.size()) ? data.rows[node - 1] : nullptr;
}

bool in_formwright() { return smUIinState(MB_ask_main_menubar(), KVSTATE_IN_UIFORMWRIGHT); }

void set_button(DLG_cb_data_s *dialog, int entry, bool sensitive) {
  bool previous = false;
  // previous receives the entry's former sensitivity, which is not used here.
  mtChangeSensWithinItem(dialog, ITEM_TOOLBAR_BUTTONS, entry, sensitive, &previous);
}

// The rows again from the rows array, after one was taken away.
void rebuild_rows(AMX__cust_data_s &data) {
  // Every node is dropped and numbered again, because erasing from rows moves each later list down
  // one place; row_of is rebuilt in the same pass.
  TOOLTL_remove_all_nodes(data.toolbar_tree);
  data.row_of.clear();
  for (std::size_t i = 0; i < data.rows.size(); ++i) {
    const int node = static_cast<int>(i) + 1;
    data.row_of[data.rows[i]] = node;
    insert_row(data, data.rows[i], node);
  }
  if (const int current = row_of(data, data.current); current != 0)
    TOOLTL_select_node(data.toolbar_tree, current);
}

void remove_row(AMX__cust_data_s &data, AMX__action_list_s *list, int node) {
  // node must be the list's current row; the erase shifts every later list one index forward.
  data.rows.erase(data.rows.begin() + (node - 1));
  if (data.current == list)
    data.current = nullptr;
  rebuild_rows(data);
  // When the removed row was selected, the selection moves to the row that took its place, or to
  // the new last row: removing row 3 of 3 leaves two rows and selects row 2.
  if (data.current == nullptr && !data.rows.empty()) {
    const int next = std::min(node, static_cast<int>(data.rows.size()));
    TOOLTL_select_node(data.toolbar_tree, next);
    data.current = list_of_row(data, next);
  }
  update_page_buttons(data);
}

void run_toolbar_button(AMX__cust_data_s &data, int pressed) {
  AMX__action_list_s *current = data.current;
  // Each case checks again the conditions under which update_page_buttons makes its button
  // sensitive; any other index, such as -1 for a missing call_data, does nothing.
  switch (pressed) {
  case BUTTON_NEW:
    AMX__new_custom_toolbar();
    break;
  case BUTTON_PROPERTIES:
    if (current != nullptr && is_custom(current))
      AMX__edit_toolbar_properties(current);
    break;
  case BUTTON_DELETE:
    if (current != nullptr && is_custom(current) && current->type == AMX_LIST_TOOLBAR)
      AMX__delete_custom_toolbar(current);
    break;
  case BUTTON_RESET:
    if (current != nullptr && !is_custom(current))
      AMX__reset_action_list(current, false,
                             current->type == AMX_LIST_MENUBAR || is_view_popup(current));
    break;
  case BUTTON_LOAD:
    TBR_load_toolbar_file_dialog();
    break;
  default:
    break;
  }
}

} // namespace

namespace kvui::amx::customize {

void fill_toolbar_tree(AMX__cust_data_s &data) {
  // Without a toolbar tree no rows are added, so rows and row_of stay empty.
  if (data.toolbar_tree == nullptr)
    return;
  // Rows follow the order of the action manager's lists.
  for (AMX__action_list_s *list : AMX__get_action_manager()->lists)
    if (list != nullptr && is_row_kind(list) && can_be_row(list))
      append_row(data, list);
}

// Recomputes the sensitivity of all five buttons and of the text-below box from data.current;
// every change of current ends here.
void update_page_buttons(AMX__cust_data_s &data) {
  DLG_cb_data_s *dialog = data.dialog;
  if (dialog == nullptr)
    return;
  const AMX__action_list_s *current = data.current;
  const bool custom_toolbar =
      current != nullptr && is_custom(current) && current->type == AMX_LIST_TOOLBAR;
  set_button(dialog, BUTTON_NEW, true);
  set_button(dialog, BUTTON_PROPERTIES, custom_toolbar);
  set_button(dialog, BUTTON_DELETE, custom_toolbar);
  set_button(dialog, BUTTON_RESET, current != nullptr && !is_custom(current));
  set_button(dialog, BUTTON_LOAD, !in_formwright());
  const bool toolbar = current != nullptr && current->type == AMX_LIST_TOOLBAR;
  mtChangeItemSensitivity(dialog, ITEM_TEXT_BELOW, toolbar);
  // With no selection, or with a menubar selected, the box shows 0 rather than the previous
  // toolbar's value.
  data.text_below = toolbar && current->text_below_icons ? 1 : 0;
  MT_set_item_value(dialog, ITEM_TEXT_BELOW, &data.text_below, false);
}

void toolbar_tree_event(TOOLTL_app_s *app, int node, int event, void *client_data) {
  auto &data = *static_cast<AMX__cust_data_s *>(client_data);
  AMX__action_list_s *list = list_of_row(data, node);
  bool changed = false;
  switch (event) {
  case TOOLTL_EVENT_SELECTED:
    data.current = list;
    changed = true;
    break;
  // Deselection clears current whatever the node was.
  case TOOLTL_EVENT_DESELECTED:
    data.current = nullptr;
    changed = true;
    break;
  case TOOLTL_EVENT_CHECKED:
  case TOOLTL_EVENT_UNCHECKED:
    if (list == nullptr)
      return;
    // A menubar row is put back to checked, and an unavailable custom bar back to unchecked; only
    // other lists change visibility.
    if (list->type == AMX_LIST_MENUBAR)
      TOOLTL_set_check_state(app, node, TOOLTL_CHECKED); // the menubar cannot be hidden
    else if (is_custom(list) && !list->available)
      TOOLTL_set_check_state(app, node, TOOLTL_UNCHECKED);
    else
      AMX__show_action_list(list, event == TOOLTL_EVENT_CHECKED);
    // Toggling the box of an unselected row also selects it, so the buttons then act on that list.
    if (list != data.current) {
      TOOLTL_select_node(app, node);
      data.current = list;
      changed = true;
    }
    break;
  default:
    return;
  }
  if (changed)
    update_page_buttons(data);
}

int toolbar_buttons_pressed(DLG_cb_data_s *, void *client, void *call_data) {
  auto &data = *static_cast<AMX__cust_data_s *>(client);
  // Without call_data the index is -1, which run_toolbar_button ignores.
  const int pressed = call_data != nullptr ? static_cast<KVUI_value_cb_s *>(call_data)->integer_value : -1;
  try {
    run_toolbar_button(data, pressed);
  } catch (const ERROR_exception_s &error) {
    // The dialog stays open whatever the button's operation met; escapes
    // go on to the command loop.
    if (error.kind() != ERROR_KIND_ERROR)
      throw;
    ERROR_note("%s (caught in %s at %s:%d)", error.what(), "the Customize toolbar buttons",
               error.file(), error.line());
  }
  return 0;
}

int text_below_changed(DLG_cb_data_s *, void *client, void *) {
  auto &data = *static_cast<AMX__cust_data_s *>(client);
  // The flag is toggled from the list's own setting, not from the box's value; text_below is then
  // read back from the list.
  if (data.current != nullptr)
    AMX__set_text_below_icons(data.current, !AMX__ask_text_below_icons(data.current));
  data.text_below = data.current != nullptr && data.current->text_below_icons ? 1 : 0;
  return 0;
}

} // namespace kvui::amx::customize

int AMX__notify_customize_dialog(AMX__action_list_s *list, int kind) {
  AMX__cust_data_s *data = open_dialog();
  if (data == nullptr || data->toolbar_tree == nullptr || list == nullptr)
    return 0;
  // Only toolbars and the view pop-up list are mirrored; any other list, and a call with no open
  // dialog or no tree, returns 0 untouched.
  if (list->type != AMX_LIST_TOOLBAR && !is_view_popup(list))
    return 0;
  if (!has_widget(list))
    return 0;
  const int node = row_of(*data, list);
  if (kind == AMX_CUSTOMIZE_LIST_ADDED) {
    // An added list is ignored when it already has a row or would fail can_be_row's title and
    // availability test.
    if (node != 0 || list->title == nullptr || !(list->available || is_custom(list)))
      return 0;
    append_row(*data, list);
    // The new row is the last one, so its node is rows.size().
    TOOLTL_select_node(data->toolbar_tree, static_cast<int>(data->rows.size()));
    data->current = list;
    update_page_buttons(*data);
    return 0;
  }
  // Kinds other than added need an existing row; without one the call returns -1.
  if (node == 0)
    return -1;
  switch (kind) {
  case AMX_CUSTOMIZE_LIST_REMOVED:
    remove_row(*data, list, node);
    break;
  case AMX_CUSTOMIZE_LIST_VISIBILITY:
    TOOLTL_set_check_state(data->toolbar_tree, node, check_state(list));
    break;
  case AMX_CUSTOMIZE_LIST_AVAILABILITY:
    // Only custom rows are recoloured, black or red by availability; the check box is refreshed
    // too, because check_state depends on available.
    if (is_custom(list) && list->title != nullptr) {
      TOOLTL_set_node_text_colour(data->toolbar_tree, node, list->available ? BLACK : RED);
      TOOLTL_set_check_state(data->toolbar_tree, node, check_state(list));
    }
    break;
  case AMX_CUSTOMIZE_LIST_TITLE:
    // Only custom rows take a new title.
    if (is_custom(list) && list->title != nullptr)
      TOOLTL_set_node_text(data->toolbar_tree, node, list->title);
    break;
  default:
    break;
  }
  return 0;
}
