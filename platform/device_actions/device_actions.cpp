// A device maker's action library, as a motion controller's maker ships one:
// loaded by the program, it keeps a copy of each menu tree the program
// exports to it (the program frees its tree after the call) and names the
// menu command bound to a device button when that button is pressed.
// Buttons are bound by the person through device_actions_bind; a name the
// current application's tree lacks is refused.
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <kvui/input3d.h>

#define DEVICE_ACTIONS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct copied_node_s {
  int depth;
  std::string name;
  std::string label;
  int kind;
};

struct application_s {
  std::vector<copied_node_s> nodes; // depth-first, the root first
  std::set<std::string> names;
};

struct library_s {
  std::map<std::string, application_s> applications; // by the root's name
  std::string current;
  std::map<int, std::string> bindings;
  int exports = 0;
  int full_exports = 0;
  int terminated = 0;
  INPUT3D_action_interface_s *record = nullptr; // the program's record this library filled
};
library_s lib;
// How the next entry goes wrong (DEVICE_ACTIONS_ENTRY_*); outside `lib`,
// which the entry starts afresh.
int g_entry_fault = 0;
constexpr int DEVICE_ACTIONS_ENTRY_FAILS = 1;
constexpr int DEVICE_ACTIONS_ENTRY_OTHER_VERSION = 2;
constexpr int DEVICE_ACTIONS_ENTRY_NO_BUTTON = 3;

void copy(const INPUT3D_action_node_s *node, int depth, application_s &into) {
  for (; node != nullptr; node = node->next) {
    copied_node_s copied{depth, node->name ? node->name : "", node->label ? node->label : "",
                         static_cast<int>(node->kind)};
    if (node->kind != INPUT3D_NODE_APPLICATION)
      into.names.insert(copied.name);
    into.nodes.push_back(std::move(copied));
    copy(node->first_child, depth + 1, into);
  }
}

void export_tree(INPUT3D_action_node_s *root) {
  if (root == nullptr || root->name == nullptr)
    return;
  ++lib.exports;
  lib.current = root->name;
  // A root without children is an application exported before: its copy
  // stands.
  if (root->first_child == nullptr && lib.applications.count(lib.current) != 0)
    return;
  ++lib.full_exports;
  application_s copied;
  copy(root, 0, copied);
  lib.applications[lib.current] = std::move(copied);
}

int button(int number, int pressed, char *action_name) {
  if (pressed == 0 || action_name == nullptr)
    return 0;
  const auto bound = lib.bindings.find(number);
  if (bound == lib.bindings.end())
    return 0;
  std::snprintf(action_name, INPUT3D_ACTION_NAME_SIZE, "%s", bound->second.c_str());
  return 1;
}

void terminate() { ++lib.terminated; }

} // namespace

DEVICE_ACTIONS_EXPORT int MagellanInitActionInterface(INPUT3D_action_interface_s *record) {
  if (record == nullptr)
    return 0;
  lib = library_s{};
  const int fault = g_entry_fault;
  if (fault == DEVICE_ACTIONS_ENTRY_FAILS)
    return 0;
  record->version = fault == DEVICE_ACTIONS_ENTRY_OTHER_VERSION ? INPUT3D_ACTION_INTERFACE_VERSION + 1
                                                                : INPUT3D_ACTION_INTERFACE_VERSION;
  record->export_every_time = 0;
  record->export_tree = export_tree;
  record->button = fault == DEVICE_ACTIONS_ENTRY_NO_BUTTON ? nullptr : button;
  record->terminate = terminate;
  // A record the program refuses is freed by it: this library keeps none.
  if (fault == 0)
    lib.record = record;
  return 1;
}

// Makes the following entries go wrong: 1 the entry answers 0, 2 it fills
// another version, 3 it leaves the button operation out; 0 ends this.
DEVICE_ACTIONS_EXPORT void device_actions_entry_fault(int fault) { g_entry_fault = fault; }

// Whether the program is to export the whole tree at every activation of
// an application (the library's own setting; 0 at the start).
DEVICE_ACTIONS_EXPORT void device_actions_export_every_time(int on) {
  if (lib.record != nullptr)
    lib.record->export_every_time = on != 0 ? 1 : 0;
}

// Binds the device button to the menu button of that name in the current
// application's tree: 0 when bound, 1 when no tree was exported yet, 2 when
// the tree lacks the name, 3 for a button number below 1.
DEVICE_ACTIONS_EXPORT int device_actions_bind(int number, const char *name) {
  if (number < 1)
    return 3;
  const auto current = lib.applications.find(lib.current);
  if (current == lib.applications.end())
    return 1;
  if (name == nullptr || current->second.names.count(name) == 0)
    return 2;
  lib.bindings[number] = name;
  return 0;
}

// The current application's copied tree, one line per node ("name (label);
// type kind", indented two spaces a level), cut to `size` characters;
// answers the length of the whole text.
DEVICE_ACTIONS_EXPORT int device_actions_tree_text(char *out, int size) {
  std::string text;
  const auto current = lib.applications.find(lib.current);
  if (current != lib.applications.end())
    for (const copied_node_s &node : current->second.nodes)
      text += std::string(2 * node.depth, ' ') + node.name + " (" + node.label + "); type " +
              std::to_string(node.kind) + "\n";
  if (out != nullptr && size > 0)
    std::snprintf(out, static_cast<std::size_t>(size), "%s", text.c_str());
  return static_cast<int>(text.size());
}

// Exports received, those that carried a whole tree, and terminations.
DEVICE_ACTIONS_EXPORT void device_actions_counts(int *exports, int *full_exports, int *terminated) {
  if (exports != nullptr)
    *exports = lib.exports;
  if (full_exports != nullptr)
    *full_exports = lib.full_exports;
  if (terminated != nullptr)
    *terminated = lib.terminated;
}
