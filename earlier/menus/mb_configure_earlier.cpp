// Configuring menubar buttons in the earlier release: the edits of some of
// an application's buttons applied on their own, and the pass that keeps
// separators tidy, so that a menu never starts or ends with a separator
// and never shows two in a row.
#include "earlier/menus/mb_configure_earlier.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <vector>

#include "kvui/menus/configuration/menubar_edits_internal.h"
#include "kvui/menus/menus_internal.h"
#include <kvui/mb.h>
#include <kvui/mb_edits.h>

namespace {

constexpr int STATE_NONE = 0;
constexpr int STATE_SHOW = MB_EDIT_SHOW;
constexpr int STATE_HIDE = MB_EDIT_HIDE;

bool is_separator(const MB_button_instance_s *instance) {
  return instance->attributes != nullptr && instance->attributes->type == MB_TYPE_SEPARATOR;
}

// On the screen now: the instance's own managed state.
bool managed(const MB_button_instance_s *instance) { return instance->shown && !instance->suppressed; }

int id_of(const MB_button_edit_s &record) {
  return record.instance != nullptr && record.instance->attributes != nullptr
             ? record.instance->attributes->button_id
             : 0;
}

// The first instance of a menu: a cascade's children, or the menubar's top
// level for a top-level entry.
MB_button_instance_s *first_sibling(const MB_button_instance_s *instance) {
  return instance->parent != nullptr ? instance->parent->first_child : instance->menubar->first;
}

// Each entry's place in its menu, numbered once per menu the list edits.
class menu_places {
public:
  explicit menu_places(const MB_button_edit_list_s &list) {
    for (int i = 0; i < list.count; ++i) {
      const MB_button_instance_s *instance = list.records[i].instance;
      if (place_.count(instance) != 0)
        continue;
      int n = 0;
      for (const MB_button_instance_s *sibling = first_sibling(instance); sibling != nullptr;
           sibling = sibling->next)
        place_.emplace(sibling, n++);
    }
  }
  int place(const MB_button_instance_s *instance) const {
    const auto found = place_.find(instance);
    return found != place_.end() ? found->second : 0;
  }

private:
  std::unordered_map<const MB_button_instance_s *, int> place_;
};

// Orders entries by menu position: menubar, depth, menu, then the order of
// the entries in their menu. Entries of different menubars are ordered by
// menubar first, so that every run sorts the same strict way. (A small
// object: the sort copies it freely.)
struct menu_position_order {
  const menu_places *places;
  bool operator()(const MB_button_edit_s &a, const MB_button_edit_s &b) const {
    const MB_button_instance_s *x = a.instance;
    const MB_button_instance_s *y = b.instance;
    if (x->menubar != y->menubar)
      return std::less<>{}(x->menubar, y->menubar);
    const int dx = kvui::menus::depth_of(x), dy = kvui::menus::depth_of(y);
    if (dx != dy)
      return dx < dy;
    if (x->parent != y->parent)
      return std::less<>{}(x->parent, y->parent);
    return places->place(x) < places->place(y);
  }
};

void sort_by_menu_position(MB_button_edit_list_s &list) {
  if (list.count > 1) {
    const menu_places places(list);
    std::stable_sort(list.records, list.records + list.count, menu_position_order{&places});
  }
  list.sort_order = MB_EDITS_BY_DEPTH;
}

// One field of an entry is the state the pass works on (index 0 the state
// to apply, 1 the state to restore); the other is cleared where the pass
// changes an entry.
struct fields_s {
  int index;
  int &state(MB_button_edit_s &record) const { return index == 0 ? record.operation : record.state; }
  int &other(MB_button_edit_s &record) const { return index == 0 ? record.state : record.operation; }
  MB_button_edit_s make(int value, MB_button_instance_s *instance) const {
    MB_button_edit_s record{};
    state(record) = value;
    record.instance = instance;
    return record;
  }
};

// Tidies the separators of one menu. `run` points at its entries, in menu
// order; new entries for separators not in the list go to `added`.
void tidy_menu(const fields_s &f, MB_button_edit_s *run, int run_count, std::vector<MB_button_edit_s> &added) {
  int cursor = 0;
  bool at_start = true;
  MB_button_instance_s *pending = nullptr;
  MB_button_edit_s *pending_entry = nullptr;
  auto set = [&](MB_button_edit_s *entry, MB_button_instance_s *separator, int state, bool keep_hidden) {
    if (entry != nullptr) {
      if (!(keep_hidden && f.state(*entry) == STATE_HIDE))
        f.state(*entry) = state;
      f.other(*entry) = STATE_NONE;
    } else {
      added.push_back(f.make(state, separator));
    }
  };
  for (MB_button_instance_s *sibling = first_sibling(run[0].instance); sibling != nullptr;
       sibling = sibling->next) {
    MB_button_edit_s *entry = nullptr;
    if (cursor < run_count && run[cursor].instance == sibling)
      entry = &run[cursor++];
    const bool visible = entry != nullptr && f.state(*entry) != STATE_NONE ? f.state(*entry) == STATE_SHOW
                                                                           : managed(sibling);
    const bool separator = is_separator(sibling);
    if (entry == nullptr && !visible && !separator)
      continue;
    if (at_start) {
      if (visible && !separator)
        at_start = false;
      else if (visible && separator)
        set(entry, sibling, STATE_HIDE, false);
      continue;
    }
    if (separator) {
      // A separator an edit hides stays hidden and separates nothing.
      if (entry != nullptr && f.state(*entry) == STATE_HIDE)
        continue;
      if (pending == nullptr) {
        pending = sibling;
        pending_entry = entry;
        if (entry != nullptr)
          set(entry, sibling, STATE_SHOW, true);
        else {
          added.push_back(f.make(STATE_SHOW, sibling));
          pending_entry = nullptr;
        }
      } else if (visible) {
        set(entry, sibling, STATE_HIDE, false);
      }
      continue;
    }
    if (visible) {
      pending = nullptr;
      pending_entry = nullptr;
    }
  }
  if (pending == nullptr)
    return;
  if (pending_entry != nullptr) {
    set(pending_entry, pending, STATE_HIDE, false);
    return;
  }
  // The pending separator was added above: it is hidden instead.
  for (auto it = added.rbegin(); it != added.rend(); ++it)
    if (it->instance == pending) {
      f.state(*it) = STATE_HIDE;
      return;
    }
}

} // namespace

void MB__configure_edit_list(MB_button_edit_list_s *list, int state_index) {
  if (list == nullptr || list->count == 0 || (state_index != 0 && state_index != 1))
    return;
  for (int i = 0; i < list->count; ++i)
    if (list->records[i].instance == nullptr || list->records[i].instance->menubar == nullptr)
      return;
  sort_by_menu_position(*list);
  const fields_s f{state_index};
  std::vector<MB_button_edit_s> added;
  const int count = list->count;
  for (int start = 0; start < count;) {
    int end = start + 1;
    while (end < count && list->records[end].instance->parent == list->records[start].instance->parent &&
           list->records[end].instance->menubar == list->records[start].instance->menubar)
      ++end;
    tidy_menu(f, list->records + start, end - start, added);
    start = end;
  }
  for (const MB_button_edit_s &record : added)
    kvui::menus::append_edit(*list, record, kvui::menus::CONFIG_EDIT_STEP);
  if (!added.empty())
    sort_by_menu_position(*list);
}

void kvui::earlier::configure_edit_buttons(int application, const int *ids, int count, MB_menubar_edit_s *edit) {
  if (edit == nullptr || ids == nullptr || count <= 0 || edit->edits.count == 0)
    return;
  MB_button_edit_list_s &all = edit->edits;
  kvui::menus::sort_edits(all, MB_EDITS_BY_BUTTON_ID);
  const auto by_id = [](const MB_button_edit_s &record, int id) { return id_of(record) < id; };
  MB_menubar_edit_s subset{};
  MB_init_menubar_edit_data(&subset);
  subset.menubar_id = edit->menubar_id;
  subset.not_app_popup = edit->not_app_popup;
  std::vector<MB_button_edit_s *> chosen;
  for (int i = 0; i < count; ++i) {
    MB_button_edit_s *found = std::lower_bound(all.records, all.records + all.count, ids[i], by_id);
    if (found == all.records + all.count || id_of(*found) != ids[i])
      continue;
    // Hiding what is not on the screen changes nothing the user sees.
    if (found->operation == MB_EDIT_HIDE && !managed(found->instance))
      continue;
    kvui::menus::append_edit(subset.edits, *found, kvui::menus::CONFIG_EDIT_STEP);
    chosen.push_back(found);
  }
  if (subset.edits.count > 0) {
    MB_configure_menubar(application, &subset);
    // The entries keep what their configuration found, for the restore.
    kvui::menus::sort_edits(subset.edits, MB_EDITS_BY_BUTTON_ID);
    for (MB_button_edit_s *record : chosen) {
      const MB_button_edit_s *configured = std::lower_bound(
          subset.edits.records, subset.edits.records + subset.edits.count, id_of(*record), by_id);
      if (configured != subset.edits.records + subset.edits.count && id_of(*configured) == id_of(*record))
        record->state = configured->state;
    }
  }
  MB_free_menubar_edit_data(&subset);
}
