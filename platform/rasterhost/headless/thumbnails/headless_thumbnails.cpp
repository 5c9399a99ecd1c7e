// The headless "MT_THUMBNAIL_LIST" table: each list's widgets as what the
// user sees of them (the groups and titles of the view last shown), its
// tabs, and the user's picks. Also the data models a dialog's thumbnail-list
// and tree-control items are given when their widgets are made.
#include <map>
#include <memory>
#include <sstream>

#include "dialogs/headless_desc_internal.h"
#include "headless_internal.h"
#include "thumbnails/headless_thumbnails_internal.h"
#include "headless/headless.h"
#include "headless/headless_thumbnails.h"
#include "winlayer/graphics/uip.h"

namespace {

// One registered tab. texts holds the three strings register_tab was given, and set_tab_title
// replaces only the first of them.
struct tab_s {
  std::string texts[3];
  int width = 0;
  std::string icon;
  bool active = false;
};

struct state_s {
  // The map is keyed by the library's list address. An entry exists from a successful create until
  // destroy.
  std::map<const TNL_thumbnail_list_s *, HL_thumbnail_list_state_s> lists;
  // The map owns each tab, and the key is the tab's own address, which register_tab hands out as
  // its handle. That handle dangles once unregister_tab erases the tab.
  std::map<const void *, std::unique_ptr<tab_s>> tabs;
  // This is a one-shot failure for the next create or create_in_parent; take_creation spends it.
  bool fail_next = false;
  // A value of minus one means no choice. A set choice is not consumed, so it serves every later
  // menu.
  int popup_choice = -1;
};
state_s &S() {
  // The state is made on first use and never deleted, so its destructor never runs.
  static auto *s = new state_s;
  return *s;
}

std::string text_of(const char *text) { return text != nullptr ? text : ""; }

HL_thumbnail_list_state_s *known(const TNL_thumbnail_list_s *list) {
  auto found = S().lists.find(list);
  return found == S().lists.end() ? nullptr : &found->second;
}

tab_s *tab_of(void *tab) {
  auto found = S().tabs.find(tab);
  return found == S().tabs.end() ? nullptr : found->second.get();
}

// Returns true unless a failure was requested. The first creation that sees the request spends it,
// so only one list fails.
bool take_creation() {
  if (!S().fail_next)
    return true;
  S().fail_next = false;
  return false;
}

// ---- Slots ----

void *register_tab(const char *a, const char *b, const char *c, void *, bool, MT_thumbnail_predicate_fn_t,
                   MT_thumbnail_predicate_fn_t, MT_thumbnail_tab_cb_t) {
  auto tab = std::make_unique<tab_s>();
  tab->texts[0] = text_of(a);
  tab->texts[1] = text_of(b);
  tab->texts[2] = text_of(c);
  void *handle = tab.get();
  S().tabs.emplace(handle, std::move(tab));
  return handle;
}
void unregister_tab(void *tab) { S().tabs.erase(tab); }
void activate_tab(void *tab) {
  // Every tab is visited, so at most one stays active. A handle that is not registered leaves no
  // tab active.
  for (auto &[handle, t] : S().tabs)
    t->active = handle == tab;
}
// An unknown handle reads as width 0.
int ask_tab_width(void *tab) { return tab_of(tab) ? tab_of(tab)->width : 0; }
void set_tab_width(void *tab, int width) {
  if (tab_s *t = tab_of(tab))
    t->width = width;
}
void reposition_tab(void *, bool) {}
void set_tab_icon(void *tab, const char *icon) {
  if (tab_s *t = tab_of(tab))
    t->icon = text_of(icon);
}
void set_tab_title(void *tab, const char *title) {
  if (tab_s *t = tab_of(tab))
    t->texts[0] = text_of(title);
}

bool create(TNL_thumbnail_list_s *list) {
  if (list == nullptr || !take_creation())
    return false;
  // A list that is created again starts over, with its counts and picks reset.
  S().lists[list] = HL_thumbnail_list_state_s{};
  return true;
}

bool create_in_parent(void *parent, TNL_thumbnail_list_s *list, int, int) {
  if (list == nullptr || !take_creation())
    return false;
  HL_thumbnail_list_state_s state;
  // ask_toolbar_parent later answers this parent; a list made by create answers null.
  state.in_dialog = true;
  state.parent = parent;
  S().lists[list] = state;
  return true;
}

void destroy(TNL_thumbnail_list_s *list) { S().lists.erase(list); }

void show_data_set(TNL_thumbnail_list_s *list, TNL_data_set_s *set, bool) {
  HL_thumbnail_list_state_s *state = known(list);
  if (state == nullptr)
    return;
  // Every call is counted, even one with a null set, which leaves the view empty.
  ++state->shows;
  state->shown.clear();
  // The view counts as filtered only when set is the very set the list holds as filtered_set;
  // update_item relies on this flag.
  state->showing_filtered = set != nullptr && set == list->filtered_set;
  for (int g = 0; set != nullptr && g < set->count; ++g) {
    const TNL_group_s *group = set->group_list[g];
    // For example, a set with group "A" holding titles x and y and group "B" holding none shows as
    // A: x, y and B with no titles. A null name or title reads as empty.
    HL_thumbnail_group_view_s view{text_of(group->name), {}};
    for (int i = 0; i < group->count; ++i)
      view.titles.push_back(text_of(group->items[i]->title));
    state->shown.push_back(std::move(view));
  }
}

void clear(TNL_thumbnail_list_s *list, bool) {
  if (HL_thumbnail_list_state_s *state = known(list)) {
    ++state->clears;
    state->shown.clear();
    state->showing_filtered = false;
  }
}

void reset_window_state(TNL_thumbnail_list_s *) {}

int show_item_popup_menu(TNL_thumbnail_list_s *, int, int, int, int,
                         UICOM_thumbnail_popup_menu_s *menu) {
  // For example, a choice of 2 picks entry 2 of a three-entry menu. Against a two-entry menu it
  // gives -1, as does a null menu.
  const int choice = S().popup_choice;
  return menu != nullptr && choice >= 0 && choice < menu->count ? choice : -1;
}

int ask_view_type(TNL_thumbnail_list_s *list) {
  const HL_thumbnail_list_state_s *state = known(list);
  return state ? state->view_type : 0;
}

int set_view_type(TNL_thumbnail_list_s *list, int type) {
  HL_thumbnail_list_state_s *state = known(list);
  // An unknown list reports 0 and stores nothing.
  if (state == nullptr)
    return 0;
  const int previous = state->view_type;
  state->view_type = type;
  return previous;
}

bool show_description_in_tooltip(TNL_thumbnail_list_s *list, bool flag) {
  HL_thumbnail_list_state_s *state = known(list);
  if (state == nullptr)
    return false;
  const bool previous = state->description_in_tooltip;
  state->description_in_tooltip = flag;
  return previous;
}

void *ask_toolbar_parent(TNL_thumbnail_list_s *list) {
  const HL_thumbnail_list_state_s *state = known(list);
  return state ? state->parent : nullptr;
}

void update_item(TNL_thumbnail_list_s *list, int group, int item) {
  HL_thumbnail_list_state_s *state = known(list);
  if (state == nullptr)
    return;
  // Every redraw is recorded in order, whether or not its title can be refreshed below.
  state->redrawn.push_back({group, item});
  // A shown full set shows the item's title as it now is.
  const TNL_data_set_s *set = list->data_set;
  // The title is refreshed only when the view came from the full data set and both indices lie
  // within the set and the shown view. A filtered view keeps its old titles.
  if (state->showing_filtered || set == nullptr || group < 0 || group >= set->count ||
      group >= static_cast<int>(state->shown.size()))
    return;
  const TNL_group_s *g = set->group_list[group];
  if (item >= 0 && item < g->count && item < static_cast<int>(state->shown[group].titles.size()))
    state->shown[group].titles[item] = text_of(g->items[item]->title);
}

MT_thumbnail_list_table_s table{
    .register_tab = register_tab,
    .unregister_tab = unregister_tab,
    .activate_tab = activate_tab,
    .ask_tab_width = ask_tab_width,
    .set_tab_width = set_tab_width,
    .reposition_tab = reposition_tab,
    .set_tab_icon = set_tab_icon,
    .set_tab_title = set_tab_title,
    .create = create,
    .create_in_parent = create_in_parent,
    .destroy = destroy,
    .unused_11 = nullptr,
    .show_data_set = show_data_set,
    .clear = clear,
    .reset_window_state = reset_window_state,
    .show_item_popup_menu = show_item_popup_menu,
    .ask_view_type = ask_view_type,
    .set_view_type = set_view_type,
    .show_description_in_tooltip = show_description_in_tooltip,
    .ask_toolbar_parent = ask_toolbar_parent,
    .update_item = update_item,
};

// ---- The user's pick ----

// The set the list shows now: its filtered view when it has one.
TNL_data_set_s *shown_set(const TNL_thumbnail_list_s *list) {
  return list->filtered_set != nullptr ? list->filtered_set : list->data_set;
}

void pick(TNL_thumbnail_list_s *list, int group, int index) {
  const std::string what = "pick thumbnail " + std::to_string(group) + " " + std::to_string(index);
  HL_thumbnail_list_state_s *state = known(list);
  if (state == nullptr) {
    hl::nothing_to_act_on(what, "no such thumbnail list is shown");
    return;
  }
  // Indices are checked against the set shown now. A list that has shown nothing, or was cleared,
  // takes no pick.
  TNL_data_set_s *set = shown_set(list);
  if (state->shown.empty() || set == nullptr || group < 0 || group >= set->count ||
      index < 0 || index >= set->group_list[group]->count) {
    hl::nothing_to_act_on(what, "the list shows no such thumbnail");
    return;
  }
  // The pick is recorded before the callback runs, and even when there is no callback.
  state->picked_group = group;
  state->picked_item = index;
  // The callback is kept in the list's first layer value; zero there means there is none.
  if (auto callback = reinterpret_cast<HL_thumbnail_pick_cb_t>(list->layer_values_a[0]))
    callback(list, set->group_list[group]->items[index], group, index);
}

TNL_thumbnail_list_s *list_of_item(const std::string &item) {
  // Only a thumbnail-list widget of the named item qualifies. Any other widget type answers null,
  // just like an unknown item.
  HL_desc_widget_s *widget = HL_desc_find_widget(HL_desc_find_item(item));
  if (widget == nullptr || widget->type != KVUI_THUMBNAIL_LIST)
    return nullptr;
  // The widget stands while its item does; the item holds the list.
  return static_cast<TNL_thumbnail_list_s *>(
      const_cast<KVUI_descriptor_s *>(widget->descriptor)->list_handle);
}

void pick_in_item(const std::string &item, int group, int index) {
  TNL_thumbnail_list_s *list = list_of_item(item);
  if (list == nullptr) {
    hl::nothing_to_act_on("pick thumbnail " + item, "no thumbnail list \"" + item + "\" in the dialog on top");
    return;
  }
  pick(list, group, index);
}

bool parse_pick(const std::string &arguments, HL_action_s *action, std::string *error) {
  std::istringstream in(arguments);
  std::string word, item;
  int group = -1, index = -1;
  // The arguments must be exactly four words. For example, "thumbnail Parts 1 3" gives item Parts,
  // group 1 and index 3. A missing or non-numeric word, or anything after the index, is an error.
  if (!(in >> word >> item >> group >> index) || word != "thumbnail" || !(in >> std::ws).eof()) {
    *error = "pick thumbnail <item> <group> <index>";
    return false;
  }
  action->what = "pick thumbnail " + item;
  // The item is looked up when the action runs, not now, so the dialog on top at that moment is
  // the one searched.
  action->run = [item, group, index] { pick_in_item(item, group, index); };
  return true;
}

} // namespace

namespace hl::thumbs {

bool pick_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  return parse_pick(arguments, action, error);
}

void create_item_model(KVUI_descriptor_s &desc) {
  if (desc.list_handle != nullptr)
    return; // a rebuilt dialog keeps its list or tree
  using create_list_fn_t = void (*)(KVUI_descriptor_s *, void *, int, int);
  // A thumbnail list is made at size 0 by 0 and a tree at the descriptor's size. If the entry is
  // missing, the descriptor stays without a list, and other widget types get nothing.
  if (desc.type == KVUI_THUMBNAIL_LIST) {
    if (auto make = hl::desc::entry<create_list_fn_t>("DESC_create_thumbnail_list"))
      make(&desc, desc.widget, 0, 0);
  } else if (desc.type == KVUI_TREE_CONTROL) {
    if (auto make = hl::desc::entry<create_list_fn_t>("DESC_create_tree"))
      make(&desc, desc.widget, desc.width, desc.height);
  }
}

} // namespace hl::thumbs

void HL_install_thumbnails() {
  UIP_register_interface(TNL_WINDOW_TABLE, &table);
}

void HL_reset_thumbnails() {
  // This drops every list, tab, pending failure and pop-up choice, then registers the table again.
  S() = state_s{};
  HL_install_thumbnails();
}

bool HL_ask_thumbnail_list(const TNL_thumbnail_list_s *list, HL_thumbnail_list_state_s *state) {
  const HL_thumbnail_list_state_s *found = known(list);
  // A null state pointer answers false even for a known list.
  if (found == nullptr || state == nullptr)
    return false;
  *state = *found;
  return true;
}

int HL_thumbnail_list_count() { return static_cast<int>(S().lists.size()); }
void HL_fail_next_thumbnail_list() { S().fail_next = true; }
void HL_set_thumbnail_popup_choice(int choice) { S().popup_choice = choice; }

void HL_queue_pick_thumbnail(const TNL_thumbnail_list_s *list, int group, int index) {
  // The pick runs later, and pick checks the list at that time. A list destroyed in the meantime
  // is then reported as not shown.
  auto *target = const_cast<TNL_thumbnail_list_s *>(list);
  HL_queue_call([target, group, index] { pick(target, group, index); }, "pick thumbnail");
}

void HL_queue_pick_thumbnail_item(const std::string &item, int group, int index) {
  HL_queue_call([item, group, index] { pick_in_item(item, group, index); }, "pick thumbnail " + item);
}
