// The earlier release's button table: the menubars of a family (the base
// menubars and the menubars made under them) find their button objects
// through the family's slot table, in which button ids map to slots by the
// family's groups and which grows in blocks of 350 slots. Walks over the
// family's buttons go in slot order.
#include <algorithm>
#include <vector>

#include "basesvc/memory/sm.h"
#include "earlier/menus/mb_button_index_earlier.h"
#include "earlier/menus/mb_lookups_earlier.h"
#include "kvui/menus/menus_internal.h"

using namespace kvui::menus;

namespace {

struct family_s {
  MB__shared_button_data_s data;
  std::vector<int> positions; // by slot; -1 for an empty slot
};
// Reset with the button objects (reset_button_positions).
family_s g_family;

int slot_in_use(int id) {
  const int slot = MB__button_index_of_id(&g_family.data, id);
  return slot >= 0 && slot < g_family.data.slots_in_use ? slot : -1;
}

button_obj_s *object_at_slot(int slot) {
  const int position = g_family.positions[static_cast<std::size_t>(slot)];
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

} // namespace

int kvui::menus::button_position(int id) {
  const int slot = slot_in_use(id);
  return slot < 0 ? -1 : g_family.positions[static_cast<std::size_t>(slot)];
}

bool kvui::menus::set_button_position(int id, int position) {
  const int slot = MB__button_index_of_id(&g_family.data, id);
  if (slot < 0)
    return false;
  MB__grow_button_index(&g_family.data, slot);
  if (g_family.positions.size() < static_cast<std::size_t>(g_family.data.slots_allocated))
    g_family.positions.resize(static_cast<std::size_t>(g_family.data.slots_allocated), -1);
  g_family.positions[static_cast<std::size_t>(slot)] = position;
  return true;
}

bool kvui::menus::button_id_accepted(int id) { return MB__button_index_of_id(&g_family.data, id) >= 0; }

void kvui::menus::reset_button_positions() { g_family = family_s{}; }

int kvui::menus::add_instance_to_index(MB_menubar_data_s *menubar, MB_button_instance_s *instance) {
  return MB__add_button_to_index(menubar, instance);
}

bool MB__set_family_groups(int count, const MB__group_slots_s *groups) {
  if (g_family.data.slots_in_use > 0 || count < 0 || (count > 0 && groups == nullptr))
    return false;
  MB__set_group_offsets(&g_family.data, count, groups);
  return true;
}

const MB__shared_button_data_s *MB__ask_family_data() { return &g_family.data; }

int MB__add_button_to_index(MB_menubar_data_s *menubar, MB_button_instance_s *instance) {
  if (menubar == nullptr || instance == nullptr || instance->attributes == nullptr)
    return MB_ERROR_INVALID_BUTTON_ID;
  const int id = instance->attributes->button_id;
  if (button_position(id) < 0) {
    const int position = instance->attributes->shared_index;
    if (position < 0 || !set_button_position(id, position))
      return MB_ERROR_INVALID_BUTTON_ID;
  }
  MB__register_instance(instance);
  return MB_RESULT_OK;
}

MB_button_instance_s *MB__find_button_in_menubar(MB_menubar_data_s *menubar, int id) {
  if (menubar == nullptr)
    return nullptr;
  const button_obj_s *object = MB__get_button_obj(id);
  return object != nullptr ? instance_in(*object, menubar) : nullptr;
}

int MB_do_cycle_buttons_all(MB_menubar_data_s *menubar, MB_instance_visitor_t visitor, void *data) {
  if (menubar == nullptr)
    return MB_ERROR_NO_MENUBAR;
  MB__init_shared_data();
  // By slot, looked up again each time: a visitor may add buttons.
  for (int slot = 0; slot < g_family.data.slots_in_use; ++slot) {
    const button_obj_s *object = object_at_slot(slot);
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
  return menubar != nullptr && MB_ask_group_data(&g_family.data, group, first_id, count);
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
