// Stands for the object popup's operation registry and builder until they
// are built: operations are main-menubar buttons registered for entity
// types (no superclasses, dual objects, work parts, dynamic entries or
// radial spots), and the popup of a list offers, group by group, those
// registered for the type of every object of the list. Nothing tracks the
// selection between popups: each build looks at the list it is given.
#include <cstdint>
#include <source_location>
#include <string>
#include <unordered_map>
#include <vector>

#include "basesvc/memory/sm.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include <kvui/dyn_pop.h>
#include <kvui/git.h>
#include <kvui/mb.h>

namespace {

// One registered button: the registration is owned here and freed only by clear or
// free_registration. op_name is "" when the caller gave none, and entry_for then takes the label
// from the main menubar.
struct operation_s {
  int button_id = 0;
  GS_button_registration_s *registration = nullptr; // owned
  std::string op_name;
};

// Indices into operations stay valid because entries are only appended and are dropped all at once
// by clear, so by_button and by_class can hold plain indices. by_class lists, per entity type,
// every operation that names it.
struct state_s {
  std::vector<operation_s> operations;                 // by index
  std::unordered_map<int, std::size_t> by_button;      // button id -> index
  std::unordered_map<int, std::vector<std::size_t>> by_class; // registration order
};
state_s s;

// A null registration is ignored, so the rejection paths of GS_register_operation can free
// whatever they were handed.
void free_registration(GS_button_registration_s *registration) {
  if (registration == nullptr)
    return;
  SM_free(registration->classes);
  SM_free(registration);
}

// Each owned registration is freed before the state is replaced, since the new empty state forgets
// the pointers.
void clear() {
  for (operation_s &operation : s.operations)
    free_registration(operation.registration);
  s = state_s{};
}

const kvui::session_registration reg{"object popup operations", clear};

// Only types 1, 3, 4 and 6 may carry a default action; GS_register_operation rejects any other
// type with one with GS_ERR_INVALID_DEFAULT.
bool may_be_default(int type) { return type == 1 || type == 3 || type == 4 || type == 6; }

bool lists_class(const GS_button_registration_s *registration, int class_id) {
  for (int i = 0; i < registration->class_count; ++i)
    if (registration->classes[i] == class_id)
      return true;
  return false;
}

// Class id 0 is skipped, so unfilled slots of a calloc'd array file nothing. For classes {5, 0, 7}
// the index goes under 5 and 7.
void file_classes(std::size_t index, const GS_button_registration_s *registration) {
  for (int i = 0; i < registration->class_count; ++i)
    if (registration->classes[i] != 0)
      s.by_class[registration->classes[i]].push_back(index);
}

// A re-registration of the same type adds the classes not listed yet and
// takes the latest settings.
void widen(operation_s &operation, std::size_t index, const GS_button_registration_s *registration) {
  // Only the settings copied below change. Type, location and radial_spot keep their first values,
  // and the incoming record is freed by the caller afterwards.
  GS_button_registration_s *head = operation.registration;
  head->multiple = registration->multiple;
  head->outside_work_part = registration->outside_work_part;
  head->default_action = registration->default_action;
  head->filter = registration->filter;
  head->dynamic_default_action = registration->dynamic_default_action;
  std::vector<std::int32_t> added;
  for (int i = 0; i < registration->class_count; ++i) {
    const std::int32_t class_id = registration->classes[i];
    if (class_id != 0 && !lists_class(head, class_id))
      added.push_back(class_id);
  }
  // Every class was already listed, so the array stays as it is.
  if (added.empty())
    return;
  // Old classes are copied first and new ones appended, keeping the order. For head {5, 7} and new
  // {7, 9} the array becomes {5, 7, 9}, and the index is filed under 9 only.
  auto *classes = static_cast<std::int32_t *>(
      SM_calloc_persistent(static_cast<std::size_t>(head->class_count) + added.size(), sizeof(std::int32_t)));
  for (int i = 0; i < head->class_count; ++i)
    classes[i] = head->classes[i];
  for (std::size_t i = 0; i < added.size(); ++i) {
    classes[static_cast<std::size_t>(head->class_count) + i] = added[i];
    s.by_class[added[i]].push_back(index);
  }
  // The old array is freed only after its ids are copied, and the count grows last, so head stays
  // consistent.
  SM_free(head->classes);
  head->classes = classes;
  head->class_count += static_cast<std::int32_t>(added.size());
}

// Whether an operation applies to one object of the list.
bool applies(const operation_s &operation, tag_t object, bool several, int location) {
  // With several objects an operation needs multiple set. A location of 0 matches any location,
  // and a null filter accepts every object.
  const GS_button_registration_s *registration = operation.registration;
  if (several && registration->multiple == 0)
    return false;
  if (registration->location != 0 && registration->location != location)
    return false;
  return registration->filter == nullptr || registration->filter(object);
}

// The operations valid for every object, as a bit per operation.
std::vector<bool> valid_for_all(const std::vector<tag_t> &objects, int location) {
  // Every bit starts true and is ANDed with each object's own bits. An object whose type files no
  // operation clears them all. Example: with one object of type A and one of type B, an operation
  // registered only for A is dropped. several is false for a single object, so multiple is not
  // checked then.
  std::vector<bool> valid(s.operations.size(), true);
  const bool several = objects.size() > 1;
  for (tag_t object : objects) {
    std::vector<bool> mine(s.operations.size(), false);
    if (auto found = s.by_class.find(SEL_ask_entity_type(object)); found != s.by_class.end())
      for (std::size_t index : found->second)
        mine[index] = applies(s.operations[index], object, several, location);
    for (std::size_t i = 0; i < valid.size(); ++i)
      valid[i] = valid[i] && mine[i];
  }
  return valid;
}

// No entry for a button the menubar does not define or shows insensitive; shown is not consulted.
// A null label becomes "", and the item holds its own copy of the label.
DYN_POP_item_s *entry_for(const operation_s &operation) {
  bool sensitive = false, shown = false;
  if (!MB_is_button_currently_defined(operation.button_id, &sensitive, &shown) || !sensitive)
    return nullptr;
  const char *label = !operation.op_name.empty()
                          ? operation.op_name.c_str()
                          : MB_ask_label(MB_ask_main_menubar(), operation.button_id);
  DYN_POP_item_s *item = nullptr;
  DYN_POP_init_item(&item);
  item->id = operation.button_id;
  item->label = SM_string_copy(label != nullptr ? label : "");
  return item;
}

// The separator is appended at the end of the list (-1).
void add_separator(DYN_POP_manager_list_s *list) {
  DYN_POP_item_s *item = nullptr;
  DYN_POP_init_item(&item);
  item->type = DYN_POP_SEPARATOR;
  DYN_POP_add_item(item, -1, list);
}

// Entries with a null tag are skipped; duplicates are kept and checked twice.
std::vector<tag_t> objects_of(SEL_list_s *list) {
  std::vector<tag_t> objects;
  SEL_selected_object_s *cursor = nullptr;
  for (bool more = SEL_find_head_of_list(list, &cursor); more; more = SEL_find_next_in_list(list, &cursor))
    if (cursor->eid != NULL_TAG)
      objects.push_back(cursor->eid);
  return objects;
}

} // namespace

// The other fields start at zero from calloc, including every class slot, which the caller fills.
// Multiple and outside_work_part default to 1. A class_count below 1 is reported and gives
// nullptr.
GS_button_registration_s *GS_new_registration_node(int class_count) {
  if (class_count < 1) {
    kvui::report(std::source_location::current(), "Operation has no classes to register against !!");
    return nullptr;
  }
  auto *registration = static_cast<GS_button_registration_s *>(
      SM_calloc_persistent(1, sizeof(GS_button_registration_s)));
  registration->multiple = 1;
  registration->outside_work_part = 1;
  registration->class_count = class_count;
  registration->classes =
      static_cast<std::int32_t *>(SM_calloc_persistent(static_cast<std::size_t>(class_count), sizeof(std::int32_t)));
  registration->radial_spot = GS_NO_RADIAL_SPOT;
  return registration;
}

// On every path the registration is either stored or freed, so the caller must not touch it after
// the call. A null registration, button id 0 or a type outside [0, GS_OPERATION_TYPES) is
// rejected.
int GS_register_operation(int button_id, GS_button_registration_s *registration, const char *op_name) {
  if (registration == nullptr || button_id == 0 || registration->type < 0 ||
      registration->type >= GS_OPERATION_TYPES) {
    free_registration(registration);
    return GS_ERR_INVALID_OPERATION;
  }
  if (registration->default_action != 0 && !may_be_default(registration->type)) {
    kvui::report(std::source_location::current(), "Improper default action specified");
    free_registration(registration);
    return GS_ERR_INVALID_DEFAULT;
  }
  // A known button is never added twice. The same type widens the stored registration, while a
  // different type is only reported. Either way the new record is freed and 0 is returned.
  if (auto found = s.by_button.find(button_id); found != s.by_button.end()) {
    operation_s &operation = s.operations[found->second];
    if (operation.registration->type == registration->type)
      widen(operation, found->second, registration);
    else
      kvui::report(std::source_location::current(), "Operation %u %s (%u) type should not be modified!!",
                   0u, operation.op_name.c_str(), static_cast<unsigned>(button_id));
    free_registration(registration);
    return 0;
  }
  // The size before the push is the new entry's index.
  const std::size_t index = s.operations.size();
  s.operations.push_back(operation_s{button_id, registration, op_name != nullptr ? op_name : ""});
  s.by_button.emplace(button_id, index);
  file_classes(index, registration);
  return 0;
}

// Button id 0 is never registered, so it answers false without a lookup.
bool GS_is_registered(int button_id) { return button_id != 0 && s.by_button.contains(button_id); }

int GS_deregister_all_operations() {
  clear();
  return 0;
}

// Returns 1, with *popup null, when there is no popup pointer, no objects or no usable entry; a
// null or empty list ends there. The third argument is unused.
int GS_build_popup(SEL_list_s *list, void **popup, int, int location) {
  if (popup == nullptr)
    return 1;
  *popup = nullptr;
  const std::vector<tag_t> objects = list != nullptr ? objects_of(list) : std::vector<tag_t>{};
  const std::vector<bool> valid = objects.empty() ? std::vector<bool>{} : valid_for_all(objects, location);
  // One group per type, in type order; within a group, entries follow registration order. Types
  // were range-checked at registration, so the index fits.
  std::vector<std::vector<std::size_t>> groups(GS_OPERATION_TYPES);
  for (std::size_t i = 0; i < valid.size(); ++i)
    if (valid[i])
      groups[static_cast<std::size_t>(s.operations[i].registration->type)].push_back(i);
  DYN_POP_manager_list_s *made = nullptr;
  DYN_POP_init_list(&made);
  // A separator precedes a group's first shown entry only when an earlier group showed one. For
  // groups giving {A, B}, {}, {C} the popup is A B | C; a group whose entries are all insensitive
  // adds nothing.
  bool group_pending = false;
  for (const std::vector<std::size_t> &group : groups) {
    bool added = false;
    for (std::size_t index : group) {
      DYN_POP_item_s *item = entry_for(s.operations[index]);
      if (item == nullptr)
        continue;
      if (group_pending && !added)
        add_separator(made);
      DYN_POP_add_item(item, -1, made);
      added = true;
    }
    group_pending = group_pending || added;
  }
  // The empty list is freed here, since the caller gets none.
  if (made->count == 0) {
    DYN_POP_free_list(made);
    kvui::note_checking("No items are added to the dynamic popup");
    return 1;
  }
  *popup = made;
  return 0;
}

// Each build looks at the list it is given: the objects the persistent
// selection gains or loses need no tracking.
int GS_process_selection(int, const SEL_selected_object_s *) { return 0; }
int GS_process_deselection(int, const SEL_selected_object_s *) { return 0; }

// Registrations stay in place; only GS_deregister_all_operations or the session's clear frees
// them.
void GS_cleanup() {}
