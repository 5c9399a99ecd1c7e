// Configuring the shared menubars for the current application from its
// menu files' edit lists, and withdrawing that configuration when the
// application stops, so that an application's edits end with it.
//
// "On the screen" is the instance's managed flag. An instance that comes on
// the screen without a native item gets one; what withdrawing a
// configuration hid loses its item (a menu its list) until it is shown
// again.
#include <unordered_map>
#include <vector>

#include "kvui/base/release.h"
#include "kvui/menus/mb_earlier_hooks.h"
#include "kvui/menus/configuration/menubar_edits_internal.h"
#include <kvui/amx.h>
#include <kvui/mb_edits.h>
#include "kvui/customize/actions/amx_actions_internal.h"

using namespace kvui::menus;

namespace {

enum mode_t { CONFIGURE, UNCONFIGURE };

int id_of(const MB_button_instance_s *instance) {
  return instance->attributes != nullptr ? instance->attributes->button_id : 0;
}

bool is_separator(const MB_button_instance_s *instance) {
  return instance->attributes == nullptr || instance->attributes->type == MB_TYPE_SEPARATOR;
}

bool is_cascade(const MB_button_instance_s *instance) {
  return instance->attributes != nullptr && instance->attributes->type == MB_TYPE_CASCADE;
}

bool hidden_by_definition(const MB_button_instance_s *instance) {
  return instance->attributes != nullptr && instance->attributes->hidden;
}

bool is_popup(const MB_button_instance_s *instance) {
  const int id = instance->menubar != nullptr ? instance->menubar->id : MB_OTHER_MENUBAR;
  return id == MB_VIEW_POPUP || id == MB_APPLICATION_POPUP;
}

int menubar_id(const MB_button_instance_s *instance) {
  return instance->menubar != nullptr ? instance->menubar->id : MB_OTHER_MENUBAR;
}

// On the screen: its own managed flag (a hide the reader just made is not
// configured yet) under menus that are all on the screen and not
// suppressed.
bool is_shown(const MB_button_instance_s *instance) {
  if (!instance->shown)
    return false;
  for (const MB_button_instance_s *menu = instance->parent; menu != nullptr; menu = menu->parent)
    if (!menu->shown || menu->suppressed)
      return false;
  return true;
}

void set_available(MB_button_instance_s *instance, bool available) {
  if (!is_separator(instance))
    MB_set_availability(instance->menubar, id_of(instance), available);
}

void put_on_screen(MB_button_instance_s *instance) {
  MB__create_item_if_missing(instance);
  instance->shown = true;
  instance->suppressed = false;
  set_available(instance, true);
  update_native_visibility(instance);
}

void take_off_screen(MB_button_instance_s *instance) {
  instance->suppressed = true;
  instance->shown = false;
  update_native_visibility(instance);
}

// Entries of one menu leave the screen together.
class hide_batch_s {
public:
  hide_batch_s() = default;
  hide_batch_s(const hide_batch_s &) = delete;
  hide_batch_s &operator=(const hide_batch_s &) = delete;
  ~hide_batch_s() { flush(); }
  // Call before looking at an instance: entries of another menu go first,
  // so what the instance's menus show is up to date.
  void before(const MB_button_instance_s *instance) {
    if (!batch_.empty() &&
        (batch_[0]->parent != instance->parent || batch_[0]->menubar != instance->menubar))
      flush();
  }
  void add(MB_button_instance_s *instance) {
    before(instance);
    batch_.push_back(instance);
  }
  void flush() {
    if (!batch_.empty())
      MB__hide_button_instances(batch_.data(), static_cast<int>(batch_.size()));
    batch_.clear();
  }

private:
  std::vector<MB_button_instance_s *> batch_;
};

void clear_suppressed(MB_button_instance_s *instance) {
  instance->suppressed = false;
  update_native_visibility(instance);
}

// The field the extension of a list looks at: the operation when
// configuring, the state when withdrawing.
int field(const MB_button_edit_s &record, mode_t mode) {
  return mode == CONFIGURE ? record.operation : record.state;
}

MB_button_edit_s make_record(mode_t mode, int value, MB_button_instance_s *instance) {
  MB_button_edit_s record{};
  if (mode == CONFIGURE)
    MB_init_button_edit(&record, value, MB_EDIT_NOT_CONFIGURED, instance);
  else
    MB_init_button_edit(&record, MB_EDIT_RESTORE_ONLY, value, instance);
  return record;
}

// A working copy of a list that also holds the menus and entries its
// records imply, each instance once.
class working_list_s {
public:
  working_list_s(const MB_button_edit_list_s &from, mode_t mode) : mode_(mode) {
    MB__copy_edit_list(from, list_);
    for (int i = 0; i < list_.count; ++i)
      index_.emplace(list_.records[i].instance, i);
  }
  ~working_list_s() { MB_free_button_edit_list(&list_); }
  working_list_s(const working_list_s &) = delete;
  working_list_s &operator=(const working_list_s &) = delete;

  MB_button_edit_list_s &list() { return list_; }

  void extend(int application) {
    if (mode_ == CONFIGURE)
      add_cascade_entries(application);
    add_parent_menus();
    add_emptied_menus();
  }

private:
  MB_button_edit_s *record_of(const MB_button_instance_s *instance) {
    const auto found = index_.find(instance);
    return found != index_.end() ? &list_.records[found->second] : nullptr;
  }

  void add(int value, MB_button_instance_s *instance) {
    append_edit(list_, make_record(mode_, value, instance), CONFIG_EDIT_STEP);
    index_.emplace(instance, list_.count - 1);
  }

  // A cascade that comes on the screen brings the application's entries
  // that nothing recorded.
  void add_children(MB_button_instance_s *cascade, int application) {
    for (MB_button_instance_s *child = cascade->first_child; child != nullptr; child = child->next) {
      if (child->shown || !instance_belongs(child, application))
        continue;
      const MB_button_edit_s *record = record_of(child);
      if (record == nullptr)
        add(MB_EDIT_SHOW, child);
      if (is_cascade(child) && (record == nullptr || record->operation == MB_EDIT_SHOW))
        add_children(child, application);
    }
  }

  void add_cascade_entries(int application) {
    const int count = list_.count;
    for (int i = 0; i < count; ++i) {
      MB_button_instance_s *instance = list_.records[i].instance;
      if (list_.records[i].operation == MB_EDIT_SHOW && is_cascade(instance) && !instance->shown)
        add_children(instance, application);
    }
  }

  // The menus leading to a shown button are shown too, unless one of
  // them is hidden by definition.
  void add_parent_menus() {
    const int count = list_.count;
    for (int i = 0; i < count; ++i) {
      if (field(list_.records[i], mode_) != 1)
        continue;
      MB_button_instance_s *instance = list_.records[i].instance;
      bool defined_hidden = false;
      for (const MB_button_instance_s *menu = instance->parent; menu != nullptr; menu = menu->parent)
        defined_hidden = defined_hidden || hidden_by_definition(menu);
      if (defined_hidden)
        continue;
      for (MB_button_instance_s *menu = instance->parent; menu != nullptr; menu = menu->parent)
        if (record_of(menu) == nullptr && !(menu->shown && !menu->suppressed))
          add(1, menu);
    }
  }

  // Whether the menu keeps no entry on the screen: none that is shown and
  // stays, and none that the list brings back (an entry configuration
  // took off is not shown now, but withdrawing puts it back).
  bool would_be_empty(MB_button_instance_s *menu) {
    for (MB_button_instance_s *entry = menu->first_child; entry != nullptr; entry = entry->next) {
      if (is_separator(entry))
        continue;
      const MB_button_edit_s *record = record_of(entry);
      if (record != nullptr ? field(*record, mode_) == 1 : entry->shown)
        return false;
    }
    return true;
  }

  // A menu whose entries all go is hidden, and so on up.
  void add_emptied_menus() {
    const MB_button_instance_s *last_menu = nullptr;
    for (int i = list_.count - 1; i >= 0; --i) {
      if (field(list_.records[i], mode_) != 2)
        continue;
      MB_button_instance_s *menu = list_.records[i].instance->parent;
      if (menu == last_menu)
        continue;
      last_menu = menu;
      for (; menu != nullptr && would_be_empty(menu); menu = menu->parent)
        if (record_of(menu) == nullptr)
          add(2, menu);
    }
  }

  mode_t mode_;
  MB_button_edit_list_s list_{};
  std::unordered_map<const MB_button_instance_s *, int> index_;
};

// While one of the task-like applications is current only its own
// instances are configured.
bool applies_now(const MB_button_instance_s *instance) {
  const int current = current_application();
  return !is_task_like(current) || instance->application == current;
}

// The suppressed flag an instance had before the application's edit
// files, not configured yet, changed it.
bool suppressed_before_edits(const MB_button_instance_s *instance, int application) {
  return instance->edit_application == application ? instance->suppressed_before_edit
                                                   : instance->suppressed;
}

// Whether the instance was on the screen before the application's files
// were read: it and its menus managed and not suppressed.
bool was_shown(const MB_button_instance_s *instance, int application) {
  for (; instance != nullptr; instance = instance->parent)
    if (!instance->shown || suppressed_before_edits(instance, application))
      return false;
  return true;
}

void apply_file_list(int application, MB_button_edit_list_s &list) {
  for (int i = 0; i < list.count; ++i) {
    MB_button_edit_s &record = list.records[i];
    MB_button_instance_s *instance = record.instance;
    if (record.operation != MB_EDIT_SHOW && record.operation != MB_EDIT_HIDE)
      continue;
    if (application != 0 && instance->application == application)
      record.state = MB_EDIT_WAS_HIDDEN;
    else
      record.state = was_shown(instance, application) ? MB_EDIT_WAS_VISIBLE : MB_EDIT_WAS_HIDDEN;
  }
  for (int i = 0; i < list.count; ++i)
    if (list.records[i].instance->edit_application == application)
      list.records[i].instance->edit_application = -1;
  for (int i = 0; i < list.count; ++i) {
    MB_button_edit_s &record = list.records[i];
    MB_button_instance_s *instance = record.instance;
    if (!applies_now(instance))
      continue;
    MB__create_item_if_missing(instance);
    if (record.operation == MB_EDIT_SHOW)
      put_on_screen(instance);
    else if (record.operation == MB_EDIT_HIDE)
      take_off_screen(instance);
    if (record.state == MB_EDIT_WAS_HIDDEN)
      set_available(instance, true);
  }
}

// Whether an instance of a task-like application is left alone now.
bool other_task_like(const MB_button_instance_s *instance) {
  const int current = current_application();
  return (is_task_like(current) && instance->application != current) ||
         (is_task_like(instance->application) && instance->application != current);
}

void apply_working_list(MB_button_edit_list_s &list) {
  hide_batch_s hides;
  for (int i = 0; i < list.count; ++i) {
    MB_button_instance_s *instance = list.records[i].instance;
    switch (list.records[i].operation) {
    case MB_EDIT_SHOW:
      hides.flush();
      if (is_popup(instance))
        clear_suppressed(instance);
      else if (!other_task_like(instance))
        put_on_screen(instance);
      break;
    case MB_EDIT_HIDE:
      hides.before(instance);
      if (is_shown(instance) || menubar_id(instance) == MB_VIEW_POPUP)
        hides.add(instance);
      break;
    default:
      break;
    }
  }
}

// Each record of the file's list takes the state its button got in the
// working list.
void copy_states(MB_button_edit_list_s &working, MB_button_edit_list_s &file) {
  sort_edits(working, MB_EDITS_BY_BUTTON_ID);
  sort_edits(file, MB_EDITS_BY_BUTTON_ID);
  int w = 0;
  for (int f = 0; f < file.count; ++f) {
    const int id = id_of(file.records[f].instance);
    while (w < working.count && id_of(working.records[w].instance) < id)
      ++w;
    if (w < working.count && id_of(working.records[w].instance) == id)
      file.records[f].state = working.records[w].state;
  }
}

// Withdraws a working list's records; `drop` also retires what was hidden
// (the button becomes unavailable).
void withdraw(MB_button_edit_list_s &list, int menubar, bool drop) {
  hide_batch_s hides;
  for (int i = 0; i < list.count; ++i) {
    MB_button_instance_s *instance = list.records[i].instance;
    if (menubar_id(instance) != menubar)
      continue;
    switch (list.records[i].state) {
    case MB_EDIT_WAS_VISIBLE:
      hides.flush();
      if (!is_shown(instance) || menubar_id(instance) == MB_APPLICATION_POPUP)
        put_on_screen(instance);
      break;
    case MB_EDIT_WAS_HIDDEN:
      hides.before(instance);
      if (is_shown(instance) || is_popup(instance))
        hides.add(instance);
      break;
    default:
      break;
    }
  }
  hides.flush();
  if (!drop)
    return;
  for (int i = 0; i < list.count; ++i) {
    MB_button_instance_s *instance = list.records[i].instance;
    if (list.records[i].state != MB_EDIT_WAS_HIDDEN || menubar_id(instance) != menubar)
      continue;
    if (!is_cascade(instance))
      set_available(instance, false);
    drop_native_item(instance);
  }
}

} // namespace

namespace {

// Configures the menubar's flags; `applied`, when given, takes the list
// that was applied (the earlier release's native entries follow it).
void configure_menubar(int application, MB_menubar_edit_s *edit, MB_button_edit_list_s *applied) {
  AMX__hold_layout(true);
  MB_button_edit_list_s &file = edit->edits;
  sort_edits(file, MB_EDITS_BY_DEPTH);
  if (edit->menubar_id != MB_VIEW_POPUP && edit->menubar_id != MB_APPLICATION_POPUP)
    apply_file_list(application, file);
  working_list_s working(file, CONFIGURE);
  working.extend(application);
  sort_edits(working.list(), MB_EDITS_BY_DEPTH);
  // The earlier release keeps the menus' separators tidy as it configures.
  if constexpr (kvui::earlier_release)
    kvui::menus::earlier_hooks.configure_edit_list(&working.list(), 0);
  apply_working_list(working.list());
  copy_states(working.list(), file);
  if (applied != nullptr)
    MB__copy_edit_list(working.list(), *applied);
}

void unconfigure_menubar(MB_menubar_edit_s *edit, MB_button_edit_list_s *applied) {
  AMX__hold_layout(true);
  working_list_s working(edit->edits, UNCONFIGURE);
  working.extend(current_application());
  if constexpr (kvui::earlier_release)
    kvui::menus::earlier_hooks.configure_edit_list(&working.list(), 1);
  withdraw(working.list(), edit->menubar_id, true);
  if (applied != nullptr)
    MB__copy_edit_list(working.list(), *applied);
}

} // namespace

void MB_configure_menubar(int application, MB_menubar_edit_s *edit) {
  if (edit == nullptr || edit->edits.count == 0)
    return;
  if constexpr (kvui::earlier_release) {
    // The native entries follow once the menubar is configured, in runs.
    MB_button_edit_list_s applied{};
    {
      const kvui::menus::native_batch_s batch;
      configure_menubar(application, edit, &applied);
    }
    kvui::menus::earlier_hooks.configure_menubar_buttons(&applied, application, edit->menubar_id);
    MB_free_button_edit_list(&applied);
  } else {
    configure_menubar(application, edit, nullptr);
  }
}

void MB_unconfigure_menubar(MB_menubar_edit_s *edit) {
  if (edit == nullptr || edit->edits.count == 0)
    return;
  if constexpr (kvui::earlier_release) {
    MB_button_edit_list_s applied{};
    {
      const kvui::menus::native_batch_s batch;
      unconfigure_menubar(edit, &applied);
    }
    kvui::menus::earlier_hooks.configure_native(&applied, current_application(), edit->menubar_id, 1);
    MB_free_button_edit_list(&applied);
  } else {
    unconfigure_menubar(edit, nullptr);
  }
}

void MB_set_non_auto_config_buttons(int, MB_menubar_edit_s *edit) {
  if (edit == nullptr)
    return;
  for (int i = 0; i < edit->edits.count; ++i)
    take_off_screen(edit->edits.records[i].instance);
}

void kvui::menus::unconfigure_edit_buttons(int application, const int *ids, int count,
                                           MB_menubar_edit_s *edit) {
  if (edit == nullptr || ids == nullptr || count <= 0)
    return;
  MB_button_edit_list_s collected{};
  for (int i = 0; i < count; ++i) {
    const MB_button_edit_s *record = MB__find_button_edit(&edit->edits, ids[i]);
    if (record == nullptr || record->state == MB_EDIT_WAS_VISIBLE)
      continue;
    MB_button_edit_s copy{};
    MB_init_button_edit(&copy, record->operation, MB_EDIT_WAS_HIDDEN, record->instance);
    append_edit(collected, copy, CONFIG_EDIT_STEP);
  }
  if (collected.count > 0) {
    AMX__hold_layout(true);
    working_list_s working(collected, UNCONFIGURE);
    working.extend(application);
    withdraw(working.list(), edit->menubar_id, false);
  }
  MB_free_button_edit_list(&collected);
}
