// The shared button objects: one per button id, holding every instance of
// the id in every menubar and the attributes they share, found by id
// through the release's button index and by name through a hash. Standard
// buttons that code registers get their object (and attributes) at once,
// so the state manager follows them before any menu file is read.
#include <algorithm>
#include <cstdarg>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/app.h"
#include "kvui/base/release.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/menus_internal.h"

namespace kvui::menus {
namespace {

// A standard registration before it is turned into its shared object.
struct pending_s {
  int application;
  MB_standard_buttons_t record;
  std::string name;
  std::vector<int> required;
};

// All the module's state in one value, so the early-phase reset can replace it whole with a fresh
// one.
struct state_s {
  std::deque<button_obj_s> objects;      // positions never change
  std::vector<int> released;             // positions of objects a freed family left
  // Name to object position; a name already held keeps its first position, and objects made since
  // the last scan are added only when names_indexed catches up with them.
  std::unordered_map<std::string, int> by_name;
  // Standard buttons come in bursts at start-up: a registration is only
  // checked and noted, and the burst becomes shared objects, in
  // registration order, at the first question after it.
  std::vector<bool> standard_ids;        // by id
  // Registrations noted but not yet turned into objects; materialize swaps this out and empties
  // it.
  std::vector<pending_s> pending;
  // The registered standard ids: the table the reports walk by position,
  // sorted by id at the first question after a registration.
  std::vector<int> standard_table;
  // Cleared by each registration; only the lookup by position sorts the table and sets it again.
  bool table_sorted = true;
  // How many objects, from position 0 on, have had their names scanned into by_name.
  std::size_t names_indexed = 0;
  SM_state_manager_s *state_manager = nullptr;
  // Set together with state_manager, and null whenever the manager is null.
  MB_menubar_data_s *state_menubar = nullptr;
  // Positions of the objects that may wait for the state manager, each
  // listed once (its mark set).
  std::vector<int> awaiting;
  // Indexed by object position: true while that position sits in awaiting, so noting it again adds
  // nothing.
  std::vector<bool> awaiting_marks;
};
state_s s;

// Declared ahead because the lookups below call it before its definition.
void materialize();

// The early-phase reset drops every object, name, pending registration and note, and clears the
// id-to-position table as well.
const kvui::session_registration reg{"menubar button objects",
                                     [] {
                                       s = state_s{};
                                       reset_button_positions();
                                     },
                                     kvui::reset_phase::early};

// Copies a zero-ended list together with its 0: {5, 7, 0} gives {5, 7, 0}. A null list gives an
// empty vector, which link turns back into a null pointer.
std::vector<int> copy_states(const int *states) {
  std::vector<int> copy;
  if (states == nullptr)
    return copy;
  for (const int *token = states; *token != 0; ++token)
    copy.push_back(*token);
  copy.push_back(0);
  return copy;
}

// A released object has position -1 and is ignored. The marks grow to at least the number of
// objects, so one resize covers every present position.
void note_awaiting(int position) {
  if (position < 0)
    return;
  const auto at = static_cast<std::size_t>(position);
  if (at >= s.awaiting_marks.size())
    s.awaiting_marks.resize(std::max(at + 1, s.objects.size()));
  if (s.awaiting_marks[at])
    return;
  s.awaiting_marks[at] = true;
  s.awaiting.push_back(position);
}

// Scans only the objects added since the last call. One without attributes or a name is passed
// over and not scanned again; index_object_name names it later.
void index_pending_names() {
  for (; s.names_indexed < s.objects.size(); ++s.names_indexed) {
    button_obj_s &object = s.objects[s.names_indexed];
    if (object.has_attributes && !object.data.name.empty())
      s.by_name.try_emplace(object.data.name, static_cast<int>(s.names_indexed));
  }
}

} // namespace

// Points the shared attributes at the object's own name, state lists and accelerator keys, so it
// must run again whenever any of these changes. An empty state list becomes a null pointer.
void button_obj_s::link() {
  attributes.button_id = id;
  attributes.action_name = data.name.c_str();
  attributes.action_kind = attributes.type;
  attributes.sensitivity_states = data.required.empty() ? nullptr : data.required.data();
  attributes.visibility_states = data.visibility.empty() ? nullptr : data.visibility.data();
  attributes.accelerators[0].key = data.accelerator_key.c_str();
  for (int slot = 1; slot < MB_ACCELERATOR_SLOTS; ++slot)
    attributes.accelerators[slot].key = data.added_accelerator_keys[slot].c_str();
}

// Sensitive by default, tied to no object (shared index -1), and at no radial position, which the
// view pop-up skips.
MB_button_attributes_s initial_attributes() {
  MB_button_attributes_s attributes{};
  attributes.flags = MB_FLAG_SENSITIVE;
  attributes.shared_index = -1;
  attributes.radial_position = -1;
  return attributes;
}

// Pending standard buttons are made first, so callers always see them.
std::deque<button_obj_s> &objects() {
  materialize();
  return s.objects;
}

void MB__init_shared_data() {
  materialize();
  index_pending_names();
}

// An id with no position gives null; the position is looked up without a menubar family.
button_obj_s *MB__get_button_obj(int id) {
  materialize();
  const int position = button_position(id);
  return position < 0 ? nullptr : &s.objects[static_cast<std::size_t>(position)];
}

// As above, but the position comes from the given menubar family's table.
button_obj_s *MB__get_button_obj_in(const MB_menubar_data_s *menubar, int id) {
  materialize();
  const int position = button_position_in(menubar, id);
  return position < 0 ? nullptr : &s.objects[static_cast<std::size_t>(position)];
}

// Also -1 for an object that exists but has no instance left.
int MB__find_button_obj_index(int id) {
  materialize();
  const int position = button_position(id);
  if (position < 0 || s.objects[static_cast<std::size_t>(position)].instances.empty())
    return -1;
  return position;
}

// Found through the shared index its attributes carry, so an instance whose attributes were
// released gets null.
button_obj_s *MB__ask_instance_button_obj(const MB_button_instance_s *instance) {
  return instance != nullptr ? object_of(instance->attributes) : nullptr;
}

button_obj_s &MB__new_button_obj(int id) { return MB__new_button_obj_in(nullptr, id); }

// An object the family already has is returned as it is. Otherwise the most recently released
// position is reused: with released {3, 7}, position 7 is reset and taken, leaving {3}. With no
// released position, a new one is appended.
button_obj_s &MB__new_button_obj_in(const MB_menubar_data_s *menubar, int id) {
  if (button_obj_s *found = MB__get_button_obj_in(menubar, id))
    return *found;
  int position = static_cast<int>(s.objects.size());
  if (!s.released.empty()) {
    position = s.released.back();
    s.released.pop_back();
  }
  // A reused position is reset to a blank object. Appending to a deque leaves references to
  // earlier objects valid, so references taken before this call still hold.
  button_obj_s &object = position < static_cast<int>(s.objects.size())
                             ? (s.objects[static_cast<std::size_t>(position)] = button_obj_s{})
                             : s.objects.emplace_back();
  object.id = id;
  object.attributes = initial_attributes();
  // The object's own position, which object_of later uses to map attributes back to it.
  object.attributes.shared_index = position;
  // Another menubar family's object of a standard button: the registration
  // is the id's, whichever family shows it.
  if (const button_obj_s *standard = MB__get_button_obj(id); standard != nullptr && standard->is_standard) {
    // The id-only lookup can itself materialize and append objects, but the deque keeps this
    // reference valid.
    object.is_standard = true;
    object.registration = standard->registration;
  }
  object.link();
  // Recorded last, so the lookup just above still finds the id's earlier object and not this one.
  set_button_position_in(menubar, id, position);
  return object;
}

// Rejects a -1 index and one past the end before indexing.
button_obj_s *object_of(const MB_button_attributes_s *attributes) {
  if (attributes == nullptr || attributes->shared_index < 0 ||
      static_cast<std::size_t>(attributes->shared_index) >= s.objects.size())
    return nullptr;
  return &s.objects[attributes->shared_index];
}

void note_awaiting_take_up(button_obj_s &object) { note_awaiting(object.attributes.shared_index); }

void note_awaiting_take_up(const MB_menubar_data_s *menubar, int id) {
  if (button_obj_s *object = MB__get_button_obj_in(menubar, id))
    note_awaiting_take_up(*object);
}

// Each noted object in this family has its attributes passed to take, with data. The list is
// swapped out first, so notes made while take runs go into a fresh list and wait for the next
// call.
void take_up_noted(const MB_menubar_data_s *menubar, void (*take)(const MB_button_attributes_s &, void *),
                   void *data) {
  materialize();
  std::vector<int> noted;
  noted.swap(s.awaiting);
  // In object order, as a walk over every object would take them.
  std::sort(noted.begin(), noted.end());
  for (const int position : noted) {
    const auto at = static_cast<std::size_t>(position);
    // The mark is cleared before a possible re-note, so an object outside the family is queued
    // again rather than dropped.
    s.awaiting_marks[at] = false;
    button_obj_s &object = s.objects[at];
    if (!object.has_attributes)
      continue; // gaining them again notes it again
    // Objects of other families keep waiting for a call that names their family.
    if (object_in_family(menubar, object))
      take(object.attributes, data);
    else
      note_awaiting(position);
  }
}

// Returns null when the name is unknown or when the object it leads to has lost its attributes.
button_obj_s *MB__find_button_obj_by_name(const std::string &name) {
  materialize();
  index_pending_names();
  const auto found = s.by_name.find(name);
  if (found == s.by_name.end())
    return nullptr;
  button_obj_s &object = s.objects[found->second];
  // A name stands for its id: the main menubar's object of it when there
  // is one (the object indexed may be another family's).
  if constexpr (kvui::earlier_release)
    if (button_obj_s *main = MB__get_button_obj(object.id); main != nullptr && main->has_attributes)
      return main;
  return object.has_attributes ? &object : nullptr;
}

// Called after an instance is registered. Earlier objects are indexed first, so a name held by an
// older object is kept when that object still has attributes.
void index_object_name(button_obj_s &object) {
  index_pending_names();
  const int position = object.attributes.shared_index;
  auto [it, added] = s.by_name.try_emplace(object.data.name, position);
  // A name given up by a user button that lost its instances is taken again.
  if (!added && !s.objects[it->second].has_attributes)
    it->second = position;
}

// Does nothing unless the object really sits at its own recorded position, so a copy or an
// already-released object is left alone.
void release_button_obj(button_obj_s &object) {
  const int position = object.attributes.shared_index;
  if (position < 0 || static_cast<std::size_t>(position) >= s.objects.size() ||
      &s.objects[static_cast<std::size_t>(position)] != &object)
    return;
  // The name leads to another family's object of the id, if one is left.
  if (const auto named = s.by_name.find(object.data.name); named != s.by_name.end() && named->second == position) {
    // Looked up by id alone, so only the object at the id's family-free position can take over the
    // name.
    const button_obj_s *other = MB__get_button_obj(object.id);
    if (other != nullptr && other != &object && other->has_attributes)
      named->second = other->attributes.shared_index;
    else
      s.by_name.erase(named);
  }
  // Blanked and given index -1, so object_of and note_awaiting ignore it; its position goes on
  // released for MB__new_button_obj_in to reuse.
  object = button_obj_s{};
  object.attributes.shared_index = -1;
  s.released.push_back(position);
}

// Inclusive at both ends.
bool is_standard_id(int id) { return id >= MB_FIRST_BUTTON_ID && id <= MB_LAST_BUTTON_ID; }

const registration_s *MB__find_std_button_by_id(int id) {
  const button_obj_s *object = MB__get_button_obj(id);
  return object != nullptr && object->is_standard ? &object->registration : nullptr;
}

namespace {

// The object takes the instance (and with it the instance's attributes).
void MB__add_button_instance(button_obj_s &object, MB_button_instance_s *instance) {
  // The first instance gives the object its attributes and queues it for the state manager.
  if (!object.has_attributes) {
    object.has_attributes = true;
    note_awaiting_take_up(object);
  }
  object.instances.push_back(instance);
  // Only the starting value 0 is raised to 1; any other availability, such as the 2 the pop-up
  // leaves out, is kept.
  if (object.availability == 0)
    object.availability = 1;
}

} // namespace

void MB__register_instance(MB_button_instance_s *instance) {
  button_obj_s *object = MB__ask_instance_button_obj(instance);
  if (object == nullptr)
    return;
  MB__add_button_instance(*object, instance);
  index_object_name(*object);
}

namespace {

// The last instance of a user button is gone: so is the button.
void forget_if_unused(button_obj_s &object) {
  if (!object.instances.empty() || object.is_standard || !object.has_attributes)
    return;
  // The name stays registered while another menubar family still holds the id.
  if (!id_held_elsewhere(object))
    MB_unregister_user_button(object.data.name.c_str());
  object.has_attributes = false;
  object.availability = 0;
}

} // namespace

// Drops every instance of this object that belongs to the given menubar, then checks whether the
// button is now unused.
void MB__remove_menubar_instances(button_obj_s &object, const MB_menubar_data_s *menubar) {
  std::erase_if(object.instances, [menubar](const MB_button_instance_s *instance) {
    return instance->menubar == menubar;
  });
  forget_if_unused(object);
}

int MB__remove_button_instance(MB_button_instance_s *instance) {
  // A refused unlink returns its result and leaves the object's instances untouched.
  if (const int refused = MB__unlink_instance(instance); refused != MB_RESULT_OK)
    return refused;
  if (button_obj_s *object = MB__ask_instance_button_obj(instance))
    MB__remove_menubar_instances(*object, instance->menubar);
  instance->menubar = nullptr;
  return MB_RESULT_OK;
}

// The instance is marked removed even when no object owns it.
void remove_instance(MB_button_instance_s *instance) {
  button_obj_s *object = MB__ask_instance_button_obj(instance);
  instance->removed = true;
  if (object == nullptr)
    return;
  std::erase(object->instances, instance);
  forget_if_unused(*object);
}

} // namespace kvui::menus

using namespace kvui::menus;

namespace {

// Checks the id and notes the registration; its shared object is made later by materialize.
void register_one(int application, const MB_standard_buttons_t &record) {
  if (!is_standard_id(record.button_id) || !button_id_accepted(record.button_id)) {
    kvui::note("Invalid button id (%d) during registration.", record.button_id);
    ERROR_raise(MB_ERROR_INVALID_BUTTON_ID);
  }
  if (s.standard_ids.empty())
    s.standard_ids.resize(MB_LAST_BUTTON_ID + 1, false);
  // A second registration of the same id raises MB_ERROR_BUTTON_ALREADY_REGISTERED.
  if (s.standard_ids[record.button_id]) {
    kvui::note("Button %d has already been registered.", record.button_id);
    ERROR_raise(MB_ERROR_BUTTON_ALREADY_REGISTERED);
  }
  s.standard_ids[record.button_id] = true;
  s.standard_table.push_back(record.button_id);
  s.table_sorted = false;
  pending_s &entry = s.pending.emplace_back();
  entry.application = application;
  entry.record = record;
  // A null name is stored as empty, and empty names are never indexed.
  entry.name = record.name != nullptr ? record.name : "";
  entry.required = copy_states(record.required_states);
}

} // namespace

namespace kvui::menus {
namespace {

// The registration is always rewritten. Name, states, type and callback go into the attributes
// only when the object has none yet, so an object that gained attributes earlier keeps them.
void make_standard(pending_s &entry) {
  const MB_standard_buttons_t &record = entry.record;
  button_obj_s &object = MB__new_button_obj(record.button_id);
  object.is_standard = true;
  registration_s &r = object.registration;
  // The further ids belong to the registry: MB_set_app_id and its kin fill them.
  r.application = entry.application;
  r.type = record.type;
  r.source = record.source != nullptr ? record.source : "";
  r.required = std::move(entry.required);
  r.owning_menubars = record.owning_menubars;
  r.flags = record.initial_flags;
  r.callback = record.callback;
  r.client_data = record.client_data;
  r.multiple_binding = record.multiple_instance_binding != 0;
  if (!object.has_attributes) {
    object.has_attributes = true;
    note_awaiting_take_up(object);
    object.data.name = std::move(entry.name);
    object.data.required = r.required;
    object.attributes.type = record.type;
    object.attributes.standard = true;
    object.attributes.callback = record.callback;
    object.attributes.client_data = record.client_data;
    object.attributes.flags |= MB_FLAG_STANDARD_APPLIED | MB_FLAG_STD_STATES;
  }
  object.attributes.show_with_availability = record.hide_and_make_unavailable;
  object.attributes.hide_by_availability = record.through_customization_action;
  // Relinked because the name and state vectors may have just been filled.
  object.link();
}

// The burst is swapped out before any object is made. Nested calls, such as the id lookup inside
// MB__new_button_obj_in, then find nothing pending, and registrations made during the loop wait
// for the next question.
void materialize() {
  if (s.pending.empty())
    return;
  std::vector<pending_s> burst;
  burst.swap(s.pending);
  for (pending_s &entry : burst)
    make_standard(entry);
}

} // namespace
} // namespace kvui::menus

// Registered for application 0, as the single-record form is.
void MB_register_standard_buttons(const MB_standard_buttons_t *records, int count) {
  MB_register_app_std_buttons(0, records, count);
}

void MB_register_standard_button(const MB_standard_buttons_t *record) {
  MB_register_app_std_buttons(0, record, 1);
}

void MB_register_app_std_buttons(int application, const MB_standard_buttons_t *records,
                                 int count) {
  // A null list registers nothing, and so does a count of zero or less.
  if (records == nullptr)
    return;
  for (int i = 0; i < count; ++i)
    register_one(application, records[i]);
}

void MB_register_app_std_button(int application, const MB_standard_buttons_t *record) {
  MB_register_app_std_buttons(application, record, 1);
}

void MB_override_standard_button(const MB_standard_buttons_t *record) {
  MB_override_standard_buttons(record, 1);
}

// A registered standard button only has its callback and client data replaced, in both
// registration and attributes. Any other id is registered afresh for application 0.
void MB_override_standard_buttons(const MB_standard_buttons_t *records, int count) {
  if (records == nullptr)
    return;
  for (int i = 0; i < count; ++i) {
    button_obj_s *object = MB__get_button_obj(records[i].button_id);
    if (object == nullptr || !object->is_standard) {
      register_one(0, records[i]);
      continue;
    }
    object->registration.callback = records[i].callback;
    object->registration.client_data = records[i].client_data;
    object->attributes.callback = records[i].callback;
    object->attributes.client_data = records[i].client_data;
  }
}

namespace kvui::menus {

// Null for a null name, an unknown name, or a user button's name.
const button_obj_s *MB__find_std_button_by_name(const char *name) {
  if (name == nullptr)
    return nullptr;
  const button_obj_s *object = MB__find_button_obj_by_name(name);
  return object != nullptr && object->is_standard ? object : nullptr;
}

} // namespace kvui::menus

namespace {

// -2 is the first application id of a button with no application yet; -1 ends the lists read from
// variable arguments.
constexpr int APPLICATION_NONE_YET = -2;
constexpr int APPLICATION_LIST_END = -1;

const button_obj_s *std_object_by_id(int id) {
  const button_obj_s *object = MB__get_button_obj(id);
  return object != nullptr && object->is_standard ? object : nullptr;
}

// Each out-pointer may be null and is then skipped. The source pointer stays valid only while the
// registration's string is unchanged.
void give_std_fields(const button_obj_s &object, int *application, char *type, const char **source,
                     unsigned *flags) {
  if (application != nullptr)
    *application = object.registration.application;
  if (type != nullptr)
    *type = object.registration.type;
  if (source != nullptr)
    *source = object.registration.source.c_str();
  if (flags != nullptr)
    *flags = object.registration.flags;
}

// Reported as an internal error when a standard button is still at -2.
void note_if_unassigned(int id) {
  const button_obj_s *object = std_object_by_id(id);
  if (object != nullptr && object->registration.application == APPLICATION_NONE_YET)
    ERROR_internal(kvui::format("There are no applications assigned to this button (%d).", id).c_str());
}

// Back to "no application yet": the first id -2 and no further ids.
button_obj_s *unassign(int id) {
  button_obj_s *object = MB__get_button_obj(id);
  if (object == nullptr || !object->is_standard)
    return nullptr;
  object->registration.application = APPLICATION_NONE_YET;
  object->registration.further_applications.clear();
  return object;
}

// Copies the layer's list and frees it; a negative count gives an empty vector.
std::vector<int> valid_application_ids() {
  int *ids = nullptr;
  int count = 0;
  APP_ask_all_application_ids(&ids, &count);
  std::vector<int> valid(ids, ids + std::max(count, 0));
  SM_free(ids);
  return valid;
}

// The first id arrives as a named argument and the rest are read until -1, which is not kept: (3,
// 5, -1) gives {3, 5}, and a first -1 gives {}.
std::vector<int> read_id_list(int first, va_list arguments) {
  std::vector<int> listed;
  for (int application = first; application != APPLICATION_LIST_END;
       application = va_arg(arguments, int))
    listed.push_back(application);
  return listed;
}

} // namespace

bool MB_is_standard_button(const char *name, int *id) {
  const button_obj_s *object = MB__find_std_button_by_name(name);
  if (object == nullptr)
    return false;
  if (id != nullptr)
    *id = object->id;
  return true;
}

// Decided by range alone; the id need not be registered.
bool MB_is_standard_button_id(int id) { return id < MB_FIRST_USER_BUTTON; }

bool MB_ask_std_button_name_data(const char *name, int *application, char *type, int *id,
                                 const char **source, unsigned *flags) {
  const button_obj_s *object = MB__find_std_button_by_name(name);
  if (object == nullptr)
    return false;
  give_std_fields(*object, application, type, source, flags);
  if (id != nullptr)
    *id = object->id;
  return true;
}

bool MB_ask_std_button_id_data(int id, int *application, char *type, const char **name,
                               const char **source, unsigned *flags) {
  const button_obj_s *object = std_object_by_id(id);
  if (object == nullptr)
    return false;
  give_std_fields(*object, application, type, source, flags);
  if (name != nullptr)
    *name = object->data.name.c_str();
  return true;
}

// The count needs no sorting, so it is read as it stands.
int MB__ask_num_std_buttons() { return static_cast<int>(s.standard_table.size()); }

// The range is checked before the lazy sort. Registrations 40, 12, 25 give the table [12, 25, 40],
// and position 1 gives 25.
bool MB__ask_std_button_by_index(int position, int *application, char *type, int *id,
                                 const char **name, const char **source, unsigned *flags) {
  if (position < 0 || static_cast<std::size_t>(position) >= s.standard_table.size())
    return false;
  if (!s.table_sorted) {
    std::sort(s.standard_table.begin(), s.standard_table.end());
    s.table_sorted = true;
  }
  const int found = s.standard_table[static_cast<std::size_t>(position)];
  if (id != nullptr)
    *id = found;
  return MB_ask_std_button_id_data(found, application, type, name, source, flags);
}

// First comes the primary application, then the further ones, in memory from SM_alloc_persistent.
// The result is 0, with a null list, for an unknown id.
int MB__ask_std_button_app_ids(int id, int **list) {
  const button_obj_s *object = std_object_by_id(id);
  if (list != nullptr)
    *list = nullptr;
  if (object == nullptr || list == nullptr)
    return 0;
  const registration_s &r = object->registration;
  const std::size_t length = 1 + r.further_applications.size();
  int *ids = static_cast<int *>(SM_alloc_persistent(length * sizeof(int)));
  ids[0] = r.application;
  std::copy(r.further_applications.begin(), r.further_applications.end(), ids + 1);
  *list = ids;
  return static_cast<int>(length);
}

// The primary id is replaced only while it is ALL or -2; otherwise the id is appended, even if
// already listed. From -2, setting 4 then 6 gives primary 4 and further {6}.
void MB_set_app_id(int id, int application) {
  button_obj_s *object = MB__get_button_obj(id);
  if (object == nullptr || !object->is_standard)
    return;
  registration_s &r = object->registration;
  if (r.application == APPLICATION_ALL || r.application == APPLICATION_NONE_YET)
    r.application = application;
  else
    r.further_applications.push_back(application);
  note_if_unassigned(id);
}

void MB_set_app_id_list(int application, const MB_standard_buttons_t *records, int count) {
  if (records == nullptr)
    return;
  for (int i = 0; i < count; ++i)
    MB_set_app_id(records[i].button_id, application);
}

// The arguments are read before the button is reset. Entries of -2 are skipped, each listed id is
// checked against the valid applications, and a button left with no application is reported.
void MB_va_set_app_ids(int id, int application, ...) {
  va_list arguments;
  va_start(arguments, application);
  const std::vector<int> listed = read_id_list(application, arguments);
  va_end(arguments);
  const std::vector<int> valid = valid_application_ids();
  if (unassign(id) == nullptr)
    return;
  for (const int listed_id : listed) {
    if (listed_id == APPLICATION_NONE_YET)
      continue;
    if (std::find(valid.begin(), valid.end(), listed_id) == valid.end())
      ERROR_internal(kvui::format("Application %d is not a valid app for button %d\n", listed_id, id).c_str());
    MB_set_app_id(id, listed_id);
  }
  note_if_unassigned(id);
}

// Every valid application not in the list is set, one after the other. A list naming all of them
// leaves the button at -2, which is then reported.
void MB_va_set_all_app_ids_but(int id, int application, ...) {
  va_list arguments;
  va_start(arguments, application);
  const std::vector<int> listed = read_id_list(application, arguments);
  va_end(arguments);
  if (unassign(id) == nullptr)
    return;
  for (const int valid_id : valid_application_ids())
    if (std::find(listed.begin(), listed.end(), valid_id) == listed.end())
      MB_set_app_id(id, valid_id);
  note_if_unassigned(id);
}

void MB_set_multiple_instance_binding(int id) {
  if (button_obj_s *object = MB__get_button_obj(id); object && object->is_standard)
    object->registration.multiple_binding = true;
}

bool MB__ask_multiple_instance_binding(int id) {
  const registration_s *r = MB__find_std_button_by_id(id);
  return r != nullptr && r->multiple_binding;
}

// An owner matches when it equals the application, is ALL, or is ANY_RUNTIME and the application
// is above RUNTIME_APPLICATIONS_ABOVE. ALL counts only as the primary owner.
bool MB_is_button_in_app(int id, int application) {
  const registration_s *r = MB__find_std_button_by_id(id);
  if (r == nullptr)
    return false;
  auto matches = [application](int owner) {
    return owner == application || owner == APPLICATION_ALL ||
           (owner == APPLICATION_ANY_RUNTIME && application > RUNTIME_APPLICATIONS_ABOVE);
  };
  return matches(r->application) ||
         std::any_of(r->further_applications.begin(), r->further_applications.end(),
                     [&](int owner) { return owner != APPLICATION_ALL && matches(owner); });
}

void MB_add_visibility_states(const int *states, int state_count, const int *ids, int id_count,
                              MB_visibility_style_t style) {
  if (states == nullptr || ids == nullptr || state_count <= 0)
    return;
  // The last of the state_count entries must be the 0 that ends the list.
  if (states[state_count - 1] != 0) {
    // Stored, a list without its end would be read past it.
    ERROR_internal("Visibility state list is not properly terminated with KVSTATE_NULL_STATE");
    return;
  }
  // The whole list, including its closing 0, is copied once and given to each id.
  const std::vector<int> list(states, states + state_count);
  for (int i = 0; i < id_count; ++i) {
    button_obj_s *object = MB__get_button_obj(ids[i]);
    if (object == nullptr || !object->is_standard) {
      kvui::note("This button has not been registered: id is %d, index in the list is %d",
                 ids[i], i);
      ERROR_raise(MB_ERROR_BUTTON_NOT_REGISTERED);
    }
    // The new list, then link, so the attributes point at this vector and not the replaced one.
    object->data.visibility = list;
    object->attributes.show_with_availability = style.hide_and_make_unavailable;
    object->attributes.hide_by_availability = style.through_customization_action;
    object->link();
  }
}

const MB_button_attributes_s *MB_ask_button_attributes(MB_menubar_data_s *menubar, int id) {
  if (menubar == nullptr)
    return nullptr;
  const button_obj_s *object = MB__get_button_obj_in(menubar, id);
  return object != nullptr && object->has_attributes ? &object->attributes : nullptr;
}

int *MB_ask_button_state_data(MB_menubar_data_s *menubar, int id) {
  if (menubar == nullptr)
    return nullptr;
  button_obj_s *object = MB__get_button_obj_in(menubar, id);
  // The pointer leads into the object and stays valid while the object keeps its position.
  return object != nullptr && object->has_attributes ? &object->state_data : nullptr;
}

// A null menubar gives MB_ERROR_NO_MENUBAR, a null visitor 0. The visitor sees this family's
// objects with attributes in position order and stops the walk by returning true; its result comes
// back through the out-parameter.
int MB_do_cycle_buttons(MB_menubar_data_s *menubar, MB_cycle_visitor_t visitor, void *data) {
  if (menubar == nullptr)
    return MB_ERROR_NO_MENUBAR;
  int result = 0;
  if (visitor == nullptr)
    return result;
  materialize();
  // By position: a visitor may make further objects.
  for (std::size_t i = 0; i < s.objects.size(); ++i)
    if (s.objects[i].has_attributes && object_in_family(menubar, s.objects[i]) &&
        visitor(&s.objects[i].attributes, data, &result))
      break;
  return result;
}

int MB_do_cycle_button_instances(MB_menubar_data_s *menubar, int id, MB_instance_visitor_t visitor,
                                 void *data) {
  button_obj_s *object = MB__get_button_obj_in(menubar, id);
  if (object == nullptr)
    return MB_ERROR_INVALID_BUTTON_ID;
  if (!object->has_attributes || object->instances.empty())
    return MB_ERROR_BUTTON_DOES_NOT_EXIST;
  int result = 0;
  // A copy: a visitor may add or remove instances.
  const std::vector<MB_button_instance_s *> instances = object->instances;
  for (MB_button_instance_s *instance : instances)
    if (visitor != nullptr && visitor(instance, data, &result))
      break;
  return result;
}

// A null menubar changes nothing; a null manager also clears the recorded menubar.
void MB_set_state_manager(MB_menubar_data_s *menubar, SM_state_manager_s *manager) {
  if (menubar != nullptr) {
    s.state_manager = manager;
    s.state_menubar = manager != nullptr ? menubar : nullptr;
  }
}

SM_state_manager_s *MB_ask_state_manager() { return s.state_manager; }

MB_menubar_data_s *kvui::menus::MB__ask_state_manager_menubar() { return s.state_menubar; }

// This and the next both answer false for an unknown object or one without attributes, so they are
// not opposites.
bool MB__ask_button_shown(MB_menubar_data_s *menubar, int id) {
  const button_obj_s *object = menubar != nullptr ? MB__get_button_obj_in(menubar, id) : nullptr;
  return object != nullptr && object->has_attributes && object->shown;
}

bool MB__ask_button_hidden(MB_menubar_data_s *menubar, int id) {
  const button_obj_s *object = menubar != nullptr ? MB__get_button_obj_in(menubar, id) : nullptr;
  return object != nullptr && object->has_attributes && !object->shown;
}

// The name leads to an id, and the id to this menubar's object. The answer is 0 when any step
// fails or the object has no instance.
int MB_ask_button_by_name(MB_menubar_data_s *menubar, const char *name) {
  const button_obj_s *named = name != nullptr ? MB__find_button_obj_by_name(name) : nullptr;
  const button_obj_s *object = named != nullptr ? MB__get_button_obj_in(menubar, named->id) : nullptr;
  return object != nullptr && !object->instances.empty() ? object->id : 0;
}
