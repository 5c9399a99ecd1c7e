// The device maker's action library: loading it, exporting the current
// application's menu tree to it, and running the menu commands it names
// for device buttons.
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/debug_registry.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "basesvc/registry/env.h"
#include "basesvc/session/ldr.h"
#include "basesvc/text/nat.h"
#include "commonkit/app.h"
#include "kvui/base/release.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/input3d/input3d_actions.h"
#include "kvui/graphics/input3d/input3d_protocol.h"
#include "kvui/graphics/input3d/input3d_internal.h"
#include "kvui/menus/menus_internal.h"
#include <kvui/evt.h>
#include <kvui/input3d.h>
#include <kvui/mb.h>
#include <kvui/uipopup.h>

namespace {

constexpr const char *TRACE_TOKEN = "INPUT3D action interface";
constexpr const char *AREA_NAME = "INPUT3D";
constexpr int AREA_GRANULE = 4096;
constexpr int ARRAY_GROWTH = 10;
// The loader's mode for a library whose symbols stay its own.
constexpr int LOAD_MODE = 2;
constexpr const char *NULL_TEXT = "NULL";
constexpr const char *NO_PART_APPLICATION = "KV_APP_NOPART";
constexpr const char *SKIPPED_MENUS[] = {"KV_FILE_RECENT_OPEN", "KV_EDIT_UNDO_LIST"};
constexpr const char *SKIPPED_MENU_PART = "KV_HELP_DEBUG";

struct state_s {
  void *library = nullptr;
  INPUT3D_action_interface_s *record = nullptr;
};
state_s s;

void free_record() {
  if (s.record == nullptr)
    return;
  INPUT3D_text_array_s &pending = s.record->pending_actions;
  for (int i = 0; i < pending.count; ++i)
    SM_free(pending.items[i]);
  SM_free(pending.items);
  SM_free(s.record->exported_applications.items);
  SM_free(s.record);
  s.record = nullptr;
}

bool run_queued_actions(void *);

void reset() {
  EVT_remove_if_event_cb(run_queued_actions);
  free_record();
  if (s.library != nullptr)
    ldr_unload_module(s.library);
  s = state_s{};
}
const kvui::session_registration reg{"3-D device action library", reset};

bool tracing() { return ERROR_ask_checking_level() > 0 && RDEBUG_ask_flag(TRACE_TOKEN, RDEBUG_FLAG_ON); }

void print_failure(const char *first, const char *name) {
  ERROR_lprintf("%s", first);
  ERROR_lprintf("         in library %s\n", name);
}

// Grows an array of the record by its growth step when it is full.
template <typename Array, typename Item> void append(Array &array, Item item) {
  if (array.count == array.capacity) {
    const int capacity = array.capacity + (array.growth > 0 ? array.growth : ARRAY_GROWTH);
    auto *items = static_cast<Item *>(SM_realloc_persistent(array.items, sizeof(Item) * capacity));
    array.items = items;
    array.capacity = capacity;
  }
  array.items[array.count++] = item;
}

// ---- The exported tree ----

// A node with its texts right after it, in the area (or persistent memory
// for the root, whose area is null).
INPUT3D_action_node_s *new_node(SM_area_id_t area, const char *name, const char *label, int kind) {
  const std::size_t name_size = name != nullptr ? std::strlen(name) + 1 : 0;
  const std::size_t label_size = label != nullptr ? std::strlen(label) + 1 : 0;
  const std::size_t size = sizeof(INPUT3D_action_node_s) + name_size + label_size;
  void *block = area == SM_null_area_id ? SM_alloc_persistent(size) : SM_alloc_in_area(area, size);
  auto *node = static_cast<INPUT3D_action_node_s *>(block);
  char *texts = reinterpret_cast<char *>(node + 1);
  *node = INPUT3D_action_node_s{nullptr, nullptr, nullptr, nullptr, nullptr, kind};
  if (name != nullptr) {
    std::memcpy(texts, name, name_size);
    node->name = texts;
  }
  if (label != nullptr) {
    std::memcpy(texts + name_size, label, label_size);
    node->label = texts + name_size;
  }
  return node;
}

// A node open for children during the walk, with its last child so that a
// new child is appended in one step.
struct open_node_s {
  int depth;
  INPUT3D_action_node_s *node;
  INPUT3D_action_node_s *last_child;
};

struct walk_s {
  SM_area_id_t area;
  int application;
  std::vector<open_node_s> open; // open[0]: the menubar's node
  int skip_below = -1;           // depth of a cascade skipped with its menu
};

void add_child(open_node_s &parent, INPUT3D_action_node_s *child) {
  child->parent = parent.node;
  if (parent.last_child != nullptr)
    parent.last_child->next = child;
  else
    parent.node->first_child = child;
  parent.last_child = child;
}

bool ends_in_digit(std::string_view name) {
  return !name.empty() && name.back() >= '0' && name.back() <= '9';
}

bool skipped_with_menu(std::string_view name) {
  for (const char *menu : SKIPPED_MENUS)
    if (name == menu)
      return true;
  return name.find(SKIPPED_MENU_PART) != std::string_view::npos;
}

// The label a user sees: the name's translation when there is one, else
// the label's.
const char *shown_label(const char *name, const char *label) {
  if (name != nullptr) {
    const char *translated = nat110(name);
    if (translated != nullptr && std::strcmp(translated, name) != 0)
      return translated;
  }
  return label != nullptr ? nat110(label) : nullptr;
}

enum class take_t { node, alone_skipped, menu_skipped };

take_t decide(const MB_button_instance_s *instance, const MB_button_attributes_s &attributes,
              int application) {
  const char type = attributes.type;
  const bool cascade = type == MB_TYPE_CASCADE;
  const std::string_view name = attributes.action_name != nullptr ? attributes.action_name : "";
  if (type != MB_TYPE_CASCADE && type != MB_TYPE_BUTTON && type != MB_TYPE_TOGGLE &&
      type != MB_TYPE_APPLICATION)
    return take_t::alone_skipped;
  if (!kvui::menus::is_defined_in_app(attributes, cascade, application))
    return cascade ? take_t::menu_skipped : take_t::alone_skipped;
  if (cascade && skipped_with_menu(name))
    return take_t::menu_skipped;
  if (attributes.invisible)
    return take_t::alone_skipped;
  if ((type == MB_TYPE_BUTTON || type == MB_TYPE_TOGGLE) && ends_in_digit(name))
    return take_t::alone_skipped;
  if (type == MB_TYPE_APPLICATION && name == NO_PART_APPLICATION)
    return take_t::alone_skipped;
  (void)instance;
  return take_t::node;
}

bool visit(MB_button_instance_s *instance, int depth, void *data) {
  auto &walk = *static_cast<walk_s *>(data);
  if (walk.skip_below >= 0) {
    if (depth > walk.skip_below)
      return true;
    walk.skip_below = -1;
  }
  // Close the menus this instance is not in.
  while (walk.open.size() > 1 && walk.open.back().depth >= depth)
    walk.open.pop_back();
  const MB_button_attributes_s *attributes = MB_ask_instance_attributes(instance);
  if (attributes == nullptr)
    return true;
  switch (decide(instance, *attributes, walk.application)) {
  case take_t::menu_skipped:
    walk.skip_below = depth;
    return true;
  case take_t::alone_skipped:
    return true;
  case take_t::node:
    break;
  }
  const bool cascade = attributes->type == MB_TYPE_CASCADE;
  INPUT3D_action_node_s *node =
      new_node(walk.area, attributes->action_name,
               shown_label(attributes->action_name, MB_ask_instance_label(instance)),
               cascade ? INPUT3D_NODE_CASCADE : INPUT3D_NODE_COMMAND);
  add_child(walk.open.back(), node);
  walk.open.push_back({depth, node, nullptr});
  return true;
}

void walk_menubar(SM_area_id_t area, int application, INPUT3D_action_node_s *root,
                  open_node_s &root_open, int menubar_id, const char *menubar_name) {
  INPUT3D_action_node_s *top = new_node(area, menubar_name, nullptr, INPUT3D_NODE_CASCADE);
  add_child(root_open, top);
  (void)root;
  walk_s walk{area, application, {{-1, top, nullptr}}, -1};
  if (MB_menubar_data_s *menubar = MB_ask_menubar_by_id(menubar_id))
    MB_walk_button_tree(MB_ask_first_instance(menubar), visit, &walk);
}

void print_tree(const INPUT3D_action_node_s *node, int level) {
  for (; node != nullptr; node = node->next) {
    ERROR_lprintf("%*s%s (%s); type %d\n", 2 * level, "", node->name ? node->name : NULL_TEXT,
                  node->label ? node->label : NULL_TEXT, static_cast<int>(node->kind));
    print_tree(node->first_child, level + 1);
  }
}

bool exported_before(int application) {
  const INPUT3D_id_array_s &done = s.record->exported_applications;
  for (int i = 0; i < done.count; ++i)
    if (done.items[i] == application)
      return true;
  return false;
}

// ---- The queue of actions ----

struct sm_free_s {
  void operator()(char *text) const { SM_free(text); }
};
using owned_text_t = std::unique_ptr<char, sm_free_s>;

// The button of that name in the main menubar or the view pop-up, when a
// user could choose it now; 0 otherwise.
int available_button(const char *name) {
  for (const int menubar_id : {MB_MAIN_MENUBAR, MB_VIEW_POPUP}) {
    MB_menubar_data_s *menubar = MB_ask_menubar_by_id(menubar_id);
    const int id = menubar != nullptr ? MB_ask_button_by_name(menubar, name) : 0;
    if (id <= 0)
      continue;
    bool sensitive = false;
    if (!MB_is_button_hidden(menubar, id) &&
        MB_ask_sensitivity(menubar, id, &sensitive) == MB_RESULT_OK && sensitive)
      return id;
  }
  return 0;
}

void run_action(const char *name) {
  if (tracing())
    ERROR_lprintf("INPUT3D: Processing action %s\n", name);
  const int id = EVT_loop_ask_modal_level(nullptr) == 0 ? available_button(name) : 0;
  if (id == 0) {
    ERROR_lprintf("INPUT3D: Action %s unavailable\n", name);
    return;
  }
  UIPOPUP_reset_view_sequence_number();
  MB_launch_callback_by_id(id);
}

// Runs on the event loop's turn. The queue is taken whole first: a command
// whose own loop lets the device queue more leaves those for the next turn
// (queuing them registers this callback again), and an error frees what
// was taken exactly once on its way out.
bool run_queued_actions(void *) {
  INPUT3D__flush_journal();
  std::vector<owned_text_t> taken;
  if (s.record != nullptr) {
    INPUT3D_text_array_s &pending = s.record->pending_actions;
    taken.reserve(static_cast<std::size_t>(pending.count));
    for (int i = 0; i < pending.count; ++i) {
      taken.emplace_back(pending.items[i]);
      pending.items[i] = nullptr;
    }
    SM_free(pending.items);
    pending = INPUT3D_text_array_s{0, ARRAY_GROWTH, 0, nullptr};
  }
  EVT_remove_if_event_cb(run_queued_actions);
  for (owned_text_t &name : taken) {
    run_action(name.get());
    name.reset();
  }
  return false;
}

void queue_action(const char *name) {
  INPUT3D_text_array_s &pending = s.record->pending_actions;
  if (pending.count == 0) {
    EVT_remove_if_event_cb(run_queued_actions);
    EVT_attribute_t attributes{};
    EVT_init_attributes(run_queued_actions, nullptr, EVT_WITHIN_WHILE_LOOP, &attributes);
    EVT_add_event_cb(&attributes);
  }
  append(pending, SM_string_copy(name));
}

} // namespace

void input3d_load_action_library() {
  if constexpr (kvui::earlier_release)
    return;
  if (s.record != nullptr)
    return;
  const char *name = ENV_translate_variable(INPUT3D_ACTION_LIBRARY_VARIABLE);
  if (name == nullptr || *name == '\0')
    return;
  // The loader takes a plain name from the companion directory only: a name
  // with a directory is refused there and fails here like a missing file.
  int status = 0;
  void *library = LDR_load_imageEx(name, LOAD_MODE, nullptr, 0, 0, &status);
  if (library == nullptr) {
    ERROR_lprintf("INPUT3D: Failed to load library %s\n", name);
    return;
  }
  auto entry = reinterpret_cast<INPUT3D_action_entry_fn_t>(LDR_find_symbol_tol(library, INPUT3D_ACTION_ENTRY));
  if (entry == nullptr) {
    print_failure("INPUT3D: Failed to find symbol MagellanInitActionInterface\n", name);
    ldr_unload_module(library);
    return;
  }
  auto *record = static_cast<INPUT3D_action_interface_s *>(
      SM_calloc_persistent(1, sizeof(INPUT3D_action_interface_s)));
  record->exported_applications.growth = ARRAY_GROWTH;
  record->pending_actions.growth = ARRAY_GROWTH;
  const bool entered = entry(record) != 0;
  if (!entered || record->version != INPUT3D_ACTION_INTERFACE_VERSION ||
      record->export_tree == nullptr || record->button == nullptr) {
    SM_free(record->exported_applications.items);
    SM_free(record->pending_actions.items);
    SM_free(record);
    print_failure("INPUT3D: Function MagellanInitActionInterface failed\n", name);
    ldr_unload_module(library);
    return;
  }
  s.library = library;
  s.record = record;
  RDEBUG_register_token(TRACE_TOKEN);
}

bool input3d_action_library_loaded() { return s.record != nullptr; }

bool input3d_action_button(int button, bool pressed) {
  if (s.record == nullptr)
    return false;
  char name[INPUT3D_ACTION_NAME_SIZE] = {};
  const int wanted = s.record->button(button, pressed ? 1 : 0, name);
  // The library writes the name: it ends at the buffer's last character
  // whatever was written.
  name[INPUT3D_ACTION_NAME_SIZE - 1] = '\0';
  if (wanted != 0 && name[0] != '\0')
    queue_action(name);
  return true;
}

void INPUT3D_set_application() {
  APP_application_data_s application{};
  if (s.record == nullptr || !APP_ask_current_application(&application) || application.id == 0)
    return;
  MB_menubar_data_s *main = MB_ask_menubar_by_id(MB_MAIN_MENUBAR);
  const int button = main != nullptr ? MB_ask_button_by_name(main, application.name) : 0;
  if (button <= 0)
    return;
  bool full = s.record->export_every_time != 0;
  if (!full && !exported_before(application.id)) {
    append(s.record->exported_applications, static_cast<std::int32_t>(application.id));
    full = true;
  }
  const char *label = MB_ask_label(main, button);
  std::unique_ptr<INPUT3D_action_node_s, void (*)(INPUT3D_action_node_s *)> root(
      new_node(SM_null_area_id, application.name, label != nullptr ? nat110(label) : nullptr,
               INPUT3D_NODE_APPLICATION),
      [](INPUT3D_action_node_s *node) { SM_free(node); });
  // The area and everything in it go after the export, also on an error.
  struct area_guard_s {
    SM_area_id_t id = SM_null_area_id;
    ~area_guard_s() {
      if (id != SM_null_area_id)
        SM_free_area(id);
    }
  } area;
  if (full) {
    area.id = SM_create_area(AREA_NAME, AREA_GRANULE);
    open_node_s root_open{-1, root.get(), nullptr};
    walk_menubar(area.id, application.id, root.get(), root_open, MB_MAIN_MENUBAR, MB_MAIN_MENUBAR_NAME);
    walk_menubar(area.id, application.id, root.get(), root_open, MB_VIEW_POPUP, MB_VIEW_POPUP_NAME);
    if (tracing())
      print_tree(root.get(), 0);
  }
  s.record->export_tree(root.get());
}

void INPUT3D_terminate() {
  if (s.record != nullptr && s.record->terminate != nullptr)
    s.record->terminate();
  // The session ends: the controller stops reporting to its window.
  input3d_close_connection();
}

void input3d__reset_actions_for_tests() { reset(); }
