// The earlier release's button tables: every menubar family (a menubar made
// on its own, with the menubars made under it) keeps its own button
// objects, found through the family's slot table, in which button ids map
// to slots by the family's groups and which grows in blocks of 350 slots.
// The main menubar's family is also the one asked where no menubar is
// given (then another family's button when the main menubar's family has
// no button of the id): it holds the standard buttons registered before any
// menubar, and outlives the main menubar itself. Walks over a family's buttons go in
// slot order.
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "basesvc/memory/sm.h"
#include "earlier/menus/mb_button_index_earlier.h"
#include "earlier/menus/mb_lookups_earlier.h"
#include "kvui/menus/menubar_lifetime.h"
#include "kvui/menus/menus_internal.h"

using namespace kvui::menus;

namespace {

struct family_s {
  MB__shared_button_data_s data;
  std::vector<int> positions; // by slot; -1 for an empty slot
};

struct state_s {
  family_s main;
  // The other families, by the menubar that made them.
  std::unordered_map<const MB_menubar_data_s *, std::unique_ptr<family_s>> families;
};
// Reset with the button objects (reset_button_positions).
state_s g;

const MB_menubar_data_s *root_of(const MB_menubar_data_s *menubar) {
  while (menubar != nullptr && menubar->parent != nullptr)
    menubar = menubar->parent;
  return menubar;
}

bool is_main_family(const MB_menubar_data_s *root) {
  return root == nullptr || root->id == MB_MAIN_MENUBAR || root == MB_ask_main_menubar();
}

// The family of a menubar (made when the menubar that starts it is made).
family_s &family_of(const MB_menubar_data_s *menubar) {
  const MB_menubar_data_s *root = root_of(menubar);
  if (is_main_family(root))
    return g.main;
  std::unique_ptr<family_s> &family = g.families[root];
  if (family == nullptr)
    family = std::make_unique<family_s>();
  return *family;
}

// The family of a menubar when it has one already (nothing is made).
const family_s *known_family(const MB_menubar_data_s *menubar) {
  const MB_menubar_data_s *root = root_of(menubar);
  if (is_main_family(root))
    return &g.main;
  const auto found = g.families.find(root);
  return found != g.families.end() ? found->second.get() : nullptr;
}

int slot_in_use(const family_s &family, int id) {
  const int slot = MB__button_index_of_id(&family.data, id);
  return slot >= 0 && slot < family.data.slots_in_use ? slot : -1;
}

int position_in(const family_s &family, int id) {
  const int slot = slot_in_use(family, id);
  return slot < 0 ? -1 : family.positions[static_cast<std::size_t>(slot)];
}

bool set_position(family_s &family, int id, int position) {
  const int slot = MB__button_index_of_id(&family.data, id);
  if (slot < 0)
    return false;
  MB__grow_button_index(&family.data, slot);
  if (family.positions.size() < static_cast<std::size_t>(family.data.slots_allocated))
    family.positions.resize(static_cast<std::size_t>(family.data.slots_allocated), -1);
  family.positions[static_cast<std::size_t>(slot)] = position;
  return true;
}

button_obj_s *object_at_slot(const family_s &family, int slot) {
  const int position = family.positions[static_cast<std::size_t>(slot)];
  if (position < 0)
    return nullptr;
  std::deque<button_obj_s> &all = objects();
  return static_cast<std::size_t>(position) < all.size() ? &all[static_cast<std::size_t>(position)] : nullptr;
}

MB_button_instance_s *instance_in(const button_obj_s &object, const MB_menubar_data_s *menubar) {
  for (MB_button_instance_s *instance : object.instances)
    if (instance != nullptr && instance->menubar == menubar)
      return instance;
  return nullptr;
}

// A family goes with the menubar that made it, and its objects with it:
// their places among all objects go to the objects made next. An object
// that a menubar made under it shows (one freed after its parent)
// stays in place, inert, since that menubar's instances point at it.
void free_family(const MB_menubar_data_s *menubar) {
  const auto found = g.families.find(menubar);
  if (found == g.families.end())
    return;
  const std::unique_ptr<family_s> family = std::move(found->second);
  g.families.erase(found);
  for (int slot = 0; slot < family->data.slots_in_use; ++slot) {
    button_obj_s *object = object_at_slot(*family, slot);
    if (object == nullptr)
      continue;
    MB__remove_menubar_instances(*object, menubar);
    if (object->instances.empty()) {
      release_button_obj(*object);
      continue;
    }
    object->instances.clear();
    object->has_attributes = false;
    object->availability = 0;
    object->is_standard = false;
  }
}
const menubar_freed_listener freed_listener{free_family};

} // namespace

// By id alone: the main menubar's family, else the first registered
// menubar whose family has the id (a button only another family shows).
int kvui::menus::button_position(int id) {
  const int position = position_in(g.main, id);
  if (position >= 0 || g.families.empty())
    return position;
  int cursor = 0;
  MB_menubar_data_s *menubar = nullptr;
  while (MB_ask_next_menubar(2, &cursor, &menubar)) {
    const family_s *family = known_family(menubar);
    if (family != nullptr && family != &g.main)
      if (const int found = position_in(*family, id); found >= 0)
        return found;
  }
  return -1;
}

bool kvui::menus::set_button_position(int id, int position) { return set_position(g.main, id, position); }

int kvui::menus::button_position_in(const MB_menubar_data_s *menubar, int id) {
  if (menubar == nullptr)
    return button_position(id);
  const family_s *family = known_family(menubar);
  return family != nullptr ? position_in(*family, id) : -1;
}

bool kvui::menus::set_button_position_in(const MB_menubar_data_s *menubar, int id, int position) {
  return set_position(family_of(menubar), id, position);
}

void kvui::menus::menubar_made(const MB_menubar_data_s *menubar) {
  if (menubar != nullptr && menubar->parent == nullptr)
    family_of(menubar);
}

bool kvui::menus::object_in_family(const MB_menubar_data_s *menubar, const button_obj_s &object) {
  return button_position_in(menubar, object.id) == object.attributes.shared_index;
}

bool kvui::menus::id_held_elsewhere(const button_obj_s &object) {
  auto holds = [&object](const family_s &family) {
    const int position = position_in(family, object.id);
    if (position < 0 || position == object.attributes.shared_index)
      return false;
    const button_obj_s &other = objects()[static_cast<std::size_t>(position)];
    return other.has_attributes && !other.instances.empty();
  };
  if (holds(g.main))
    return true;
  return std::any_of(g.families.begin(), g.families.end(), [&](const auto &entry) { return holds(*entry.second); });
}

bool kvui::menus::button_id_accepted(int id) { return MB__button_index_of_id(&g.main.data, id) >= 0; }

void kvui::menus::reset_button_positions() { g = state_s{}; }

int kvui::menus::add_instance_to_index(MB_menubar_data_s *menubar, MB_button_instance_s *instance) {
  return MB__add_button_to_index(menubar, instance);
}

bool MB__set_family_groups(int count, const MB__group_slots_s *groups) {
  return MB__set_family_groups(nullptr, count, groups);
}

bool MB__set_family_groups(MB_menubar_data_s *menubar, int count, const MB__group_slots_s *groups) {
  family_s &family = family_of(menubar);
  if (family.data.slots_in_use > 0 || count < 0 || (count > 0 && groups == nullptr))
    return false;
  MB__set_group_offsets(&family.data, count, groups);
  return true;
}

const MB__shared_button_data_s *MB__ask_family_data() { return &g.main.data; }

const MB__shared_button_data_s *MB__ask_family_data(const MB_menubar_data_s *menubar) {
  const family_s *family = known_family(menubar);
  return family != nullptr ? &family->data : nullptr;
}

int MB__add_button_to_index(MB_menubar_data_s *menubar, MB_button_instance_s *instance) {
  if (menubar == nullptr || instance == nullptr || instance->attributes == nullptr)
    return MB_ERROR_INVALID_BUTTON_ID;
  const int id = instance->attributes->button_id;
  if (button_position_in(menubar, id) < 0) {
    const int position = instance->attributes->shared_index;
    if (position < 0 || !set_button_position_in(menubar, id, position))
      return MB_ERROR_INVALID_BUTTON_ID;
  }
  MB__register_instance(instance);
  return MB_RESULT_OK;
}

MB_button_instance_s *MB__find_button_in_menubar(MB_menubar_data_s *menubar, int id) {
  if (menubar == nullptr)
    return nullptr;
  const button_obj_s *object = MB__get_button_obj_in(menubar, id);
  return object != nullptr ? instance_in(*object, menubar) : nullptr;
}

int MB_do_cycle_buttons_all(MB_menubar_data_s *menubar, MB_instance_visitor_t visitor, void *data) {
  if (menubar == nullptr)
    return MB_ERROR_NO_MENUBAR;
  MB__init_shared_data();
  const family_s *family = known_family(menubar);
  // By slot, looked up again each time: a visitor may add buttons.
  for (int slot = 0; family != nullptr && slot < family->data.slots_in_use; ++slot) {
    const button_obj_s *object = object_at_slot(*family, slot);
    if (object == nullptr || !object->has_attributes)
      continue;
    MB_button_instance_s *instance = instance_in(*object, menubar);
    int result = 0;
    if (instance != nullptr && visitor != nullptr && visitor(instance, data, &result))
      return MB_RESULT_OK;
  }
  return MB_ERROR_INVALID_BUTTON_ID;
}

bool MB_ask_group_data(MB_menubar_data_s *menubar, int group, int *first_id, int *count) {
  const family_s *family = menubar != nullptr ? known_family(menubar) : nullptr;
  return family != nullptr && MB_ask_group_data(&family->data, group, first_id, count);
}

void MB_ask_avail_group_buttons(MB_menubar_data_s *menubar, int group, int *count, int **ids) {
  if (count != nullptr)
    *count = 0;
  if (ids != nullptr)
    *ids = nullptr;
  int first_id = 0;
  int slots = 0;
  if (count == nullptr || ids == nullptr || !MB_ask_group_data(menubar, group, &first_id, &slots))
    return;
  std::vector<int> found;
  for (int id = first_id; id < first_id + slots; ++id) {
    const MB_button_attributes_s *attributes = MB_ask_button_attributes(menubar, id);
    if (attributes == nullptr || attributes->type == MB_TYPE_SEPARATOR || attributes->type == MB_TYPE_CASCADE)
      continue;
    if (MB_is_button_available(menubar, id))
      found.push_back(id);
  }
  if (found.empty())
    return;
  *ids = static_cast<int *>(SM_alloc_persistent(found.size() * sizeof(int)));
  std::copy(found.begin(), found.end(), *ids);
  *count = static_cast<int>(found.size());
}
