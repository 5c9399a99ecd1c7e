// The earlier release's native menus through the windowing layer's
// "MBMenuBar" table, looked up once and kept.
#include "earlier/menus/mb_native_earlier.h"

#include "earlier/menus/mb_lookups_earlier.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/menus/configuration/menubar_edits_internal.h"
#include "kvui/menus/menus_internal.h"
#include "winlayer/menus/mb_tables.h"
#include "winlayer/menus/mb_tables_earlier.h"

using namespace kvui::menus;

namespace {

// Show and hide of an edit also serve as the state recorded for a later restore.
constexpr int STATE_SHOW = MB_EDIT_SHOW;
constexpr int STATE_HIDE = MB_EDIT_HIDE;
// What the windowing layer is asked to do when it brings an entry up to date.
constexpr int UPDATE_NATIVE = 1;
// The attribute flag the update walk clears.
constexpr unsigned FLAG_NATIVE_UPDATE_DUE = 0x4000;

// table caches the windowing layer's table once window_table has looked it up. batches is the
// nesting depth of native_batch_begin/end.
struct state_s {
  MB_menubar_earlier_table_s *table = nullptr;
  int batches = 0;
};
state_s s;
// A new session drops the cached table and the batch depth, so the table is looked up again.
const kvui::session_registration reg{"earlier native menubar table", [] { s = state_s{}; }};

MB_menubar_earlier_table_s *table() { return kvui::window_table(s.table, MB_MENUBAR_TABLE); }

// An instance with no menubar reports MB_OTHER_MENUBAR.
int menubar_id_of(const MB_button_instance_s *instance) {
  return instance->menubar != nullptr ? instance->menubar->id : MB_OTHER_MENUBAR;
}

// Instances of popup menubars are not prepared ahead; see sync_one, configure_native and
// native_build.
bool is_popup_id(int id) { return id == MB_VIEW_POPUP || id == MB_APPLICATION_POPUP; }

char type_of(const MB_button_instance_s *instance) {
  // An instance without attributes counts as a separator, just as is_separator does in the lookups
  // file.
  return instance->attributes != nullptr ? instance->attributes->type : MB_TYPE_SEPARATOR;
}

bool sensitive(const MB_button_attributes_s *attributes) {
  // Every bit of MB_FLAG_SENSITIVE must be set.
  return attributes != nullptr && (attributes->flags & MB_FLAG_SENSITIVE) == MB_FLAG_SENSITIVE;
}

// The label is chosen in this order: mnemonic label, then plain label, then action name, then
// empty.
std::string label_of(const MB_button_instance_s *instance) {
  if (!instance->mnemonic_label.empty())
    return instance->mnemonic_label;
  if (!instance->label.empty())
    return instance->label;
  const char *name = instance->attributes != nullptr ? instance->attributes->action_name : nullptr;
  return name != nullptr ? name : "";
}

bool managed(MB_button_instance_s *instance) {
  // An instance that was never prepared is never asked about in the windowing layer and counts as
  // not managed.
  return instance->native_prepared &&
         kvui::call_slot(table(), &MB_menubar_earlier_table_s::is_managed, false, static_cast<void *>(instance));
}

bool shown_entry(const MB_button_instance_s *instance) {
  // An entry counts only if it shows on screen and belongs to the current application.
  return shows_on_screen(instance) && instance_belongs(instance, current_application());
}

// What the menubar shows of the instance now. A separator shows only
// between shown entries, the first of a row of them: a menu never starts
// or ends with one nor shows two in a row.
bool wanted(const MB_button_instance_s *instance) {
  // Example: the shown entries [sep, A, sep, sep, B]. The first sep has nothing shown before it,
  // so it is not wanted. The third has A before it and B after it, so it is wanted. The fourth has
  // a separator just before it, so it is not wanted.
  if (!shown_entry(instance))
    return false;
  if (type_of(instance) != MB_TYPE_SEPARATOR)
    return true;
  const MB_button_instance_s *before = instance->previous;
  while (before != nullptr && !shown_entry(before))
    before = before->previous;
  if (before == nullptr || type_of(before) == MB_TYPE_SEPARATOR)
    return false;
  for (const MB_button_instance_s *after = instance->next; after != nullptr; after = after->next)
    if (shown_entry(after) && type_of(after) != MB_TYPE_SEPARATOR)
      return true;
  return false;
}

// The parent is prepared first so that the entry has a menu to go into. after is the nearest
// prepared earlier sibling, and null means the start of the menu. entry.label points into label,
// which outlives the call.
void prepare(MB_button_instance_s *instance) {
  if (instance->native_prepared)
    return;
  if (instance->parent != nullptr)
    prepare(instance->parent);
  MB_button_instance_s *after = instance->previous;
  while (after != nullptr && !after->native_prepared)
    after = after->previous;
  const std::string label = label_of(instance);
  MB_native_entry_s entry;
  entry.parent = instance->parent;
  entry.after = after;
  entry.menubar_id = menubar_id_of(instance);
  entry.button_id = instance->attributes != nullptr ? instance->attributes->button_id : 0;
  entry.type = type_of(instance);
  entry.label = label.c_str();
  entry.sensitive = sensitive(instance->attributes);
  entry.toggled = instance->attributes != nullptr && (instance->attributes->flags & MB_FLAG_TOGGLE_ON) != 0;
  kvui::call_slot_void(table(), &MB_menubar_earlier_table_s::prepare_instance, static_cast<void *>(instance),
                       static_cast<const MB_native_entry_s *>(&entry));
  instance->native_prepared = true;
}

// Each run becomes a single call to the windowing layer with void* handles. The run is then
// emptied so it can gather the next menu.
void hand_run(std::vector<MB_button_instance_s *> &run, bool manage) {
  if (run.empty())
    return;
  std::vector<void *> handles(run.begin(), run.end());
  kvui::call_slot_void(table(), manage ? &MB_menubar_earlier_table_s::manage_run
                                       : &MB_menubar_earlier_table_s::unmanage_run,
                       static_cast<void *const *>(handles.data()), static_cast<int>(handles.size()));
  run.clear();
}

// Runs of one menu: each is handed over when the next instance lies in
// another menu, and at the end.
class runs_s {
public:
  runs_s() = default;
  runs_s(const runs_s &) = delete;
  runs_s &operator=(const runs_s &) = delete;
  // The destructor flushes, so the end of a runs_s scope hands over every pending run.
  // configure_native and native_build rely on this through their nested blocks.
  ~runs_s() { flush(); }
  // Only the run of the same kind is handed over when the menu changes; the other kind keeps
  // gathering. An instance already in the run is not added twice.
  void add(MB_button_instance_s *instance, bool manage) {
    std::vector<MB_button_instance_s *> &run = manage ? manage_ : unmanage_;
    if (!run.empty() && (run[0]->parent != instance->parent || run[0]->menubar != instance->menubar))
      hand_run(run, manage);
    if (std::find(run.begin(), run.end(), instance) == run.end())
      run.push_back(instance);
  }
  // Hides go before shows.
  void flush() {
    hand_run(unmanage_, false);
    hand_run(manage_, true);
  }

private:
  std::vector<MB_button_instance_s *> manage_;
  std::vector<MB_button_instance_s *> unmanage_;
};

// An unprepared instance that is not wanted needs nothing, and popup instances are never prepared
// here. A change is queued only when the wanted state and the managed state disagree.
void sync_one(MB_button_instance_s *instance, runs_s &runs) {
  const bool want = wanted(instance);
  if (!instance->native_prepared) {
    if (!want || is_popup_id(menubar_id_of(instance)))
      return;
    prepare(instance);
  }
  if (want != managed(instance))
    runs.add(instance, want);
}

// The separators of the instance's menu follow what it shows now.
void sync_separators(const MB_button_instance_s *instance, runs_s &runs) {
  // The menu's first entry is the parent's first child, or the menubar's top-level chain for an
  // entry with no parent.
  MB_button_instance_s *first = instance->parent != nullptr ? instance->parent->first_child
                                : instance->menubar != nullptr ? instance->menubar->first
                                                               : nullptr;
  for (MB_button_instance_s *sibling = first; sibling != nullptr; sibling = sibling->next)
    if (type_of(sibling) == MB_TYPE_SEPARATOR && sibling->native_prepared)
      sync_one(sibling, runs);
}

// Every sibling is prepared, and queued if wanted, before any child chain is walked. The whole
// chain goes into one manage run per menu.
void build_chain(MB_button_instance_s *first, runs_s &runs) {
  for (MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next) {
    prepare(instance);
    if (wanted(instance))
      runs.add(instance, true);
  }
  for (MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next)
    build_chain(instance->first_child, runs);
}

// Only the prepared flags are cleared, with no call to the windowing layer, so the next
// build_chain prepares every entry again.
void forget_chain(MB_button_instance_s *first) {
  for (MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next) {
    instance->native_prepared = false;
    forget_chain(instance->first_child);
  }
}

bool application_button(const MB_button_instance_s *instance, int application) {
  // Application 0 matches no button.
  return application != 0 && instance->application == application;
}

template <typename Visit> void each_prepared_instance(const button_obj_s &object, Visit visit) {
  // Null slots and unprepared instances are skipped.
  for (MB_button_instance_s *instance : object.instances)
    if (instance != nullptr && instance->native_prepared)
      visit(instance);
}

} // namespace

void MB__configure_menubar_buttons(MB_button_edit_list_s *list, int application, int menubar_id) {
  // State index 0 applies the operations and records what a restore should set.
  kvui::earlier::configure_native(list, application, menubar_id, 0);
}

void kvui::earlier::configure_native(MB_button_edit_list_s *list, int application, int menubar_id,
                                     int state_index) {
  if (list == nullptr || list->count == 0)
    return;
  // The list is sorted in place with MB_EDITS_BY_DEPTH, so the caller sees the records reordered.
  sort_edits(*list, MB_EDITS_BY_DEPTH);
  const bool popup = is_popup_id(menubar_id);
  {
    // These runs are flushed when this block ends, before the second pass asks managed() about the
    // same instances.
    runs_s runs;
    for (int i = 0; i < list->count; ++i) {
      MB_button_edit_s &record = list->records[i];
      MB_button_instance_s *instance = record.instance;
      if (instance == nullptr)
        continue;
      // Index 0 applies the operation; index 1 applies the state saved earlier.
      const int apply = state_index == 0 ? record.operation : record.state;
      // Withdrawing keeps the states it restored.
      int unused = 0;
      int &restore = state_index == 0 ? record.state : unused;
      const bool is_managed = managed(instance);
      const int current = is_managed ? STATE_SHOW : STATE_HIDE;
      if (apply == STATE_SHOW) {
        if (!popup)
          prepare(instance);
        // Popup instances are queued to show even though they are unprepared.
        if ((instance->native_prepared || popup) && !is_managed)
          runs.add(instance, true);
        // Example: for application 3, an application-3 button that is shown restores to hidden.
        // Any other button restores to what it was before the edit.
        restore = application_button(instance, application) ? STATE_HIDE : current;
      } else if (apply == STATE_HIDE) {
        // On the view popup a hide is always queued, and its restore state is show.
        if (is_managed || menubar_id == MB_VIEW_POPUP)
          runs.add(instance, false);
        restore = application_button(instance, application) ? STATE_HIDE
                  : menubar_id == MB_VIEW_POPUP               ? STATE_SHOW
                                                              : current;
      }
    }
  }
  // What the edits left of the menus above them (a menu emptied, a
  // hidden-by-definition entry) follows the menubar.
  runs_s runs;
  // Each edited instance and all of its ancestors are brought in line with wanted(), for example a
  // cascade whose menu the edits emptied.
  for (int i = 0; i < list->count; ++i)
    if (MB_button_instance_s *instance = list->records[i].instance)
      for (MB_button_instance_s *at = instance; at != nullptr; at = at->parent)
        sync_one(at, runs);
}

void MB__unmanage_cascade_children(MB_button_instance_s *instance) {
  // After the instance's own cascade menu is unmanaged, only children that are cascades are
  // recursed into.
  if (instance == nullptr || !instance->native_prepared)
    return;
  kvui::call_slot_void(table(), &MB_menubar_earlier_table_s::unmanage_cascade_menu, static_cast<void *>(instance));
  for (MB_button_instance_s *child = instance->first_child; child != nullptr; child = child->next)
    if (type_of(child) == MB_TYPE_CASCADE)
      MB__unmanage_cascade_children(child);
}

void MB_disable_main_menu() {
  kvui::call_slot_void(table(), &MB_menubar_earlier_table_s::disable_main_menu);
}

void MB__update_native_chain(MB_button_instance_s *first) {
  // Children are updated before their cascade. Cascades are updated even when unprepared. The due
  // flag is cleared on every visited instance that has attributes.
  for (MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next) {
    const bool cascade = type_of(instance) == MB_TYPE_CASCADE;
    if (cascade)
      MB__update_native_chain(instance->first_child);
    if (cascade || instance->native_prepared)
      kvui::call_slot_void(table(), &MB_menubar_earlier_table_s::update_instance, static_cast<void *>(instance),
                           UPDATE_NATIVE);
    if (instance->attributes != nullptr)
      instance->attributes->flags &= ~FLAG_NATIVE_UPDATE_DUE;
  }
}

bool MB__hidden_test_visitor(MB_button_instance_s *instance, void *data, int *) {
  // Answering true stops a cycle, so a cycle with this visitor ends at the first hidden instance;
  // data receives the verdict for the last instance visited.
  const bool hidden = instance != nullptr && (instance->suppressed || !instance->shown);
  if (data != nullptr)
    *static_cast<bool *>(data) = hidden;
  return hidden;
}

bool MB__visible_through_parents_visitor(MB_button_instance_s *instance, void *data, int *) {
  // An instance counts as visible only if neither it nor any ancestor is suppressed or unshown.
  for (const MB_button_instance_s *at = instance; at != nullptr; at = at->parent)
    if (at->suppressed || !at->shown)
      return false;
  if (data != nullptr)
    *static_cast<bool *>(data) = true;
  return instance != nullptr;
}

bool MB__match_button_id_visitor(MB_button_instance_s *instance, void *data, int *) {
  // data points to the id to match.
  return instance != nullptr && instance->attributes != nullptr && data != nullptr &&
         instance->attributes->button_id == *static_cast<const int *>(data);
}

namespace {

// Builds a single-record edit for the instance's menubar and runs it through MB_configure_menubar.
// It always answers false, so a cycle using it visits every instance.
bool configure_one(MB_button_instance_s *instance, int operation) {
  if (instance == nullptr || instance->menubar == nullptr)
    return false;
  MB_menubar_edit_s edit{};
  MB_init_menubar_edit_data(&edit);
  edit.menubar_id = instance->menubar->id;
  MB_button_edit_s record{};
  MB_init_button_edit(&record, operation, operation, instance);
  append_edit(edit.edits, record, CONFIG_EDIT_STEP);
  MB_configure_menubar(0, &edit);
  MB_free_menubar_edit_data(&edit);
  return false;
}

} // namespace

bool MB__show_instance_visitor(MB_button_instance_s *instance, void *, int *) {
  return configure_one(instance, MB_EDIT_SHOW);
}

bool MB__hide_instance_visitor(MB_button_instance_s *instance, void *, int *) {
  return configure_one(instance, MB_EDIT_HIDE);
}

void kvui::earlier::native_build(MB_menubar_data_s *menubar) {
  // Popup menubars get no native build. The main menubar first has its main menus regenerated in
  // the windowing layer.
  if (menubar == nullptr || is_popup_id(menubar->id))
    return;
  if (menubar->id == MB_MAIN_MENUBAR)
    kvui::call_slot_void(table(), &MB_menubar_earlier_table_s::regenerate_main_menus);
  forget_chain(menubar->first);
  {
    runs_s runs;
    build_chain(menubar->first, runs);
  }
  MB__rebuild_name_hash(menubar);
}

void kvui::earlier::native_take_off(MB_button_instance_s *first) {
  // Only the given sibling chain is taken off; children are not walked.
  runs_s runs;
  for (MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next)
    if (managed(instance))
      runs.add(instance, false);
}

void kvui::earlier::native_sync(MB_button_instance_s *instance) {
  // Skipped while a batch is held; nothing here replays skipped syncs when the batch ends.
  if (instance == nullptr || native_batch_held())
    return;
  runs_s runs;
  // Separators are queued before the instance and its ancestors.
  sync_separators(instance, runs);
  for (MB_button_instance_s *at = instance; at != nullptr; at = at->parent)
    sync_one(at, runs);
}

void kvui::earlier::native_sync_run(MB_button_instance_s *const *instances, int count) {
  if (instances == nullptr || native_batch_held())
    return;
  runs_s runs;
  for (int i = 0; i < count; ++i)
    if (instances[i] != nullptr)
      sync_one(instances[i], runs);
  // Separators are synced for the first instance's menu only. They are flushed before the
  // ancestors, so that managed() reports this menu's new state when each ancestor is compared.
  if (count > 0 && instances[0] != nullptr) {
    sync_separators(instances[0], runs);
    runs.flush();
    for (MB_button_instance_s *at = instances[0]->parent; at != nullptr; at = at->parent)
      sync_one(at, runs);
  }
}

void kvui::earlier::native_sensitivity(const button_obj_s &object) {
  // The value is non-const because the slot takes it as void*.
  bool on = sensitive(&object.attributes);
  each_prepared_instance(object, [&on](MB_button_instance_s *instance) {
    kvui::call_slot(table(), &MB_menubar_earlier_table_s::set_sensitivity, false, static_cast<void *>(instance),
                    static_cast<void *>(&on));
  });
}

void kvui::earlier::native_toggle(const button_obj_s &object) {
  bool on = (object.attributes.flags & MB_FLAG_TOGGLE_ON) != 0;
  each_prepared_instance(object, [&on](MB_button_instance_s *instance) {
    kvui::call_slot(table(), &MB_menubar_earlier_table_s::set_toggle, false, static_cast<void *>(instance),
                    static_cast<void *>(&on));
  });
}

void kvui::earlier::native_label(MB_button_instance_s *instance) {
  if (instance == nullptr || !instance->native_prepared)
    return;
  std::string label = label_of(instance);
  // label.data() gives the slot a mutable pointer that stays valid for the call.
  kvui::call_slot(table(), &MB_menubar_earlier_table_s::set_label, false, static_cast<void *>(instance),
                  static_cast<void *>(label.data()));
}

// Calls may nest; native_sync and native_sync_run do nothing while the depth is above 0.
void kvui::earlier::native_batch_begin() { ++s.batches; }
void kvui::earlier::native_batch_end() { --s.batches; }
bool kvui::earlier::native_batch_held() { return s.batches > 0; }

// The earlier release has no command model: start-up gives the main
// menubar its native entries through the table.
void kvui::menus::make_startup_native_menus(MB_menubar_data_s *main, MB_menubar_data_s *, MB_menubar_data_s *) {
  // Only the main menubar is built; the other two menubars are ignored.
  kvui::earlier::native_build(main);
}

MB_result_t MB_load_resource_file(const char *file) {
  // The resource file is only forwarded to the windowing table's loader.
  return kvui::call_slot(table(), &MB_menubar_earlier_table_s::load_resource_file, MB_RESULT_OK, file);
}
