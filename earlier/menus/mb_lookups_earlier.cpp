// Lookups, walks and counts over the earlier release's menubar buttons, the
// menubars' name buckets, generated button names, user-tool actions of menu
// files, the native callback of code-defined buttons and the suspension of
// availability updates.
#include "earlier/menus/mb_lookups_earlier.h"

#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/files/cfi.h"
#include "basesvc/memory/sm.h"
#include "commonkit/kvopen.h"
#include "earlier/menus/mb_button_index_earlier.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/menus_internal.h"
#include <kvui/app.h>

using namespace kvui::menus;

namespace {

struct state_s {
  // The next number MB__make_user_button_name hands out; it starts at 0 and goes back to 0 on each
  // session reset.
  int user_button_counter = 0;
};
state_s s;
// The session reset replaces the whole state, so generated names start again from
// KV_USER_BUTTON_0.
const kvui::session_registration reg{"earlier menubar lookups", [] { s = state_s{}; }};

// Each menubar of a search, in the order MB_ask_next_menubar gives them;
// stops when `visit` answers a non-null instance.
template <typename Visit> MB_button_instance_s *each_menubar(int option, Visit visit) {
  // The cursor and the menubar pointer are in/out state for MB_ask_next_menubar; starting the
  // cursor at 0 begins the walk at the first menubar.
  int cursor = 0;
  MB_menubar_data_s *menubar = nullptr;
  while (MB_ask_next_menubar(option, &cursor, &menubar))
    if (MB_button_instance_s *found = visit(menubar))
      return found;
  return nullptr;
}

const char *name_of(const MB_button_instance_s *instance) {
  return instance->attributes != nullptr ? instance->attributes->action_name : nullptr;
}

// Visits siblings in order and recurses into each instance's children, pushing every named,
// not-removed instance onto the head of its bucket. The instance visited last therefore comes
// first. name_next is cleared for every instance, including skipped ones, so no chain keeps a link
// from an earlier build.
void push_names(MB_menubar_data_s *menubar, MB_button_instance_s *first) {
  for (MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next) {
    instance->name_next = nullptr;
    const char *name = name_of(instance);
    if (name != nullptr && *name != '\0' && !instance->removed) {
      MB_button_instance_s *&head = menubar->name_buckets[static_cast<std::size_t>(MB__name_bucket(name))];
      instance->name_next = head;
      head = instance;
    }
    push_names(menubar, instance->first_child);
  }
}

// Buckets made from the tree as it stands: made again when it has grown.
void check_names(MB_menubar_data_s *menubar) {
  // named_instances holds instances.size() from the last build. Any change in that count forces a
  // rebuild, but a tree with the same count and different contents does not.
  if (menubar->name_buckets.empty() || menubar->named_instances != menubar->instances.size())
    MB__rebuild_name_hash(menubar);
}

bool is_separator(const MB_button_instance_s *instance) {
  return instance->attributes == nullptr || instance->attributes->type == MB_TYPE_SEPARATOR;
}

} // namespace

MB_button_instance_s *MB__find_button_inst_any_menubar(int id) {
  // Unlike MB__find_button_inst_by_id, this does not skip menubars made under another.
  return each_menubar(2, [id](MB_menubar_data_s *menubar) { return MB__find_button_in_menubar(menubar, id); });
}

MB_button_instance_s *MB__find_button_inst_by_id(int id, int search_option) {
  return each_menubar(search_option, [id](MB_menubar_data_s *menubar) -> MB_button_instance_s * {
    // Menubars that have a parent answer null here, so only menubars not made under another are
    // searched.
    return menubar->parent == nullptr ? MB__find_button_in_menubar(menubar, id) : nullptr;
  });
}

void MB__rebuild_name_hash(MB_menubar_data_s *menubar) {
  if (menubar == nullptr)
    return;
  // assign both sizes the table and clears every head before push_names fills it again.
  menubar->name_buckets.assign(MB_NAME_BUCKETS, nullptr);
  push_names(menubar, menubar->first);
  menubar->named_instances = menubar->instances.size();
}

std::vector<MB_button_instance_s *> MB__name_bucket_instances(MB_menubar_data_s *menubar, int bucket) {
  std::vector<MB_button_instance_s *> out;
  // An out-of-range bucket gives an empty vector instead of indexing outside the table.
  if (menubar == nullptr || bucket < 0 || bucket >= MB_NAME_BUCKETS)
    return out;
  check_names(menubar);
  for (MB_button_instance_s *at = menubar->name_buckets[static_cast<std::size_t>(bucket)]; at != nullptr;
       at = at->name_next)
    out.push_back(at);
  return out;
}

MB_button_instance_s *MB_ask_button_inst_by_name(const char *name) {
  if (name == nullptr || *name == '\0')
    return nullptr;
  const int bucket = MB__name_bucket(name);
  // The bucket is computed once and reused for every menubar.
  return each_menubar(2, [name, bucket](MB_menubar_data_s *menubar) -> MB_button_instance_s * {
    for (MB_button_instance_s *instance : MB__name_bucket_instances(menubar, bucket))
      if (!is_separator(instance) && !instance->removed && std::string(name_of(instance)) == name)
        return instance;
    return nullptr;
  });
}

int MB_ask_button_id(const MB_button_instance_s *instance) {
  return instance != nullptr && instance->attributes != nullptr ? instance->attributes->button_id : 0;
}

// The count is returned even when ids is null, so a caller can ask for the count alone. *ids is
// set to null first and stays null when nothing matches.
int MB__ask_application_buttons(MB_menubar_data_s *menubar, int application, int **ids) {
  if (ids != nullptr)
    *ids = nullptr;
  struct collect_s {
    int application;
    std::vector<int> ids;
  } collect{application, {}};
  MB_do_cycle_buttons_all(
      menubar,
      [](MB_button_instance_s *instance, void *data, int *) {
        auto &c = *static_cast<collect_s *>(data);
        if (instance->application == c.application)
          c.ids.push_back(MB_ask_button_id(instance));
        // Answering false keeps the cycle going, so every button of the menubar is visited.
        return false;
      },
      &collect);
  if (collect.ids.empty() || ids == nullptr)
    return static_cast<int>(collect.ids.size());
  *ids = static_cast<int *>(SM_alloc_persistent(collect.ids.size() * sizeof(int)));
  std::copy(collect.ids.begin(), collect.ids.end(), *ids);
  return static_cast<int>(collect.ids.size());
}

int MB__count_list(const MB_button_instance_s *first) {
  int count = 0;
  for (const MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next)
    ++count;
  return count;
}

std::string MB__make_user_button_name() {
  // Post-increment, so the first call gives KV_USER_BUTTON_0 and the next KV_USER_BUTTON_1.
  return "KV_USER_BUTTON_" + std::to_string(s.user_button_counter++);
}

int kvui::earlier::user_tool_action(const char *file) {
  // Only plain file names are accepted. The search order is the application sub-directory, then
  // the current application's files. An action already registered under the found path is reused
  // only if its kind is MB_KIND_USER_TOOL.
  if (file == nullptr || !KVOPEN_is_plain_name(file)) {
    ERROR_lprintf("The user tool file \"%s\" of a menu file is not a plain file name\n", file != nullptr ? file : "");
    return -1;
  }
  std::string path;
  if (!KVOPEN_find_file(KVOPEN_APPLICATION_SUB_DIRECTORY, file, CFI_USER_TOOL_FILE_TYPE, &path) &&
      !MB_find_application_file(current_application(), file, CFI_USER_TOOL_FILE_TYPE, &path)) {
    ERROR_lprintf("The user tool file %s of a menu file is found neither in the application directories nor in "
                  "the current application's\n",
                  file);
    return -1;
  }
  const int found = MB__find_action_by_name(path.c_str());
  if (found >= 0) {
    const action_s *action = MB__ask_action_by_index(found);
    if (action != nullptr && action->kind == MB_KIND_USER_TOOL)
      return found;
    ERROR_lprintf("The user tool file %s of a menu file names an action of another kind\n", path.c_str());
    return -1;
  }
  // The found full path is passed as both arguments. A negative result is logged as a name too
  // long for an action, and it is returned unchanged.
  const int made = MB__register_user_tool_action(path, path);
  if (made < 0)
    ERROR_lprintf("The user tool file %s of a menu file has a name longer than an action name may be\n",
                  path.c_str());
  return made;
}

bool MB__find_action_program_file(const char *file, MB_action_cb_t *callback, void **client_data) {
  // A failed lookup gives an index of -1; the null check below then makes this function answer
  // false.
  const action_s *action = MB__ask_action_by_index(kvui::earlier::user_tool_action(file));
  if (action == nullptr)
    return false;
  if (callback != nullptr)
    *callback = action->callback;
  if (client_data != nullptr)
    *client_data = action->client_data;
  return true;
}

MB_cb_status_t MB__legacy_button_callback(int id, const MB__legacy_callback_s *record) {
  if (record == nullptr || record->callback == nullptr)
    return MB_CB_CONTINUE;
  // Option 2 together with the top-level filter of MB__find_button_inst_by_id.
  const MB_button_instance_s *instance = MB__find_button_inst_by_id(id, 2);
  bool on = false;
  // Only toggle buttons have their state asked; every other button reports 0.
  if (instance != nullptr && instance->attributes != nullptr && instance->attributes->type == MB_TYPE_TOGGLE)
    MB_ask_toggle_state(instance->menubar, id, &on);
  MB_callback_info_t info{on ? 1 : 0, nullptr};
  record->callback(id, record->client_data, &info);
  // The answer is MB_CB_CONTINUE whether or not a callback ran.
  return MB_CB_CONTINUE;
}

void MB_suspend_set_button_availability() { MB__suspend_availability(true); }

void MB_resume_set_button_availability() { MB__suspend_availability(false); }
