// The operations registered for the object pop-up: the operation table (one
// chain of records per operation, its index its bit), the class table (the
// records registered for each class, in registration order) and the
// family's error texts. Registrations change only while nothing is tracked.
#include <algorithm>
#include <cstdarg>
#include <source_location>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/debug_registry.h"
#include "basesvc/memory/sm.h"
#include "gs_internal.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"

namespace gs {
namespace {

// The operations table grows its capacity in fixed steps of this many slots rather than by the
// vector's own doubling; see append_operation.
constexpr std::size_t TABLE_GROWTH = 256;

struct error_text_s {
  int code;
  const char *text;
};
// Each code is registered with its text by GS_init_module, so the family's error codes can be
// turned into messages.
constexpr error_text_s ERROR_TEXTS[] = {
    {GS_ERR_NO_OPERATION, "No operation is registered at this point of time"},
    {GS_ERR_ALREADY_REGISTERED, "This operation has already been registered against this class"},
    {GS_ERR_SELECTION_STARTED, "Can not register once selection starts."},
    {GS_ERR_INVALID_OPERATION, "The operation requested is invalid"},
    {GS_ERR_INVALID_DEFAULT, "The operation specified as default action is invalid"},
    {GS_ERR_BIT_MASK_CORRUPTED, "Selection bit mask got corrupted"},
    {GS_ERR_MEMORY, "Error in memory management for the module"},
};

// The single registry shared with the tracking and build code through registry().
registry_s g_registry;

// Both blocks come from SM_calloc_persistent in GS_new_registration_node, so the class array is
// freed before the node that points to it; a null registration is ignored.
void free_registration(GS_button_registration_s *registration) {
  if (registration == nullptr)
    return;
  SM_free(registration->classes);
  SM_free(registration);
}

// The next link is read before the record is deleted, since it cannot be read afterwards.
void free_chain(record_s *head) {
  while (head != nullptr) {
    record_s *next = head->next;
    free_registration(head->registration);
    delete head;
    head = next;
  }
}

void clear_registry() {
  for (record_s *head : g_registry.operations)
    free_chain(head);
  // Resetting the registry would set generation back to zero, so the old value plus one is carried
  // over; e.g. at generation 7 the cleared registry starts at 8, and anything that compares
  // generations still sees a change.
  const std::uint64_t generation = g_registry.generation + 1;
  g_registry = registry_s{};
  g_registry.generation = generation;
}

// Hands clear_registry to kvui::session_registration under this name.
const kvui::session_registration reg{"object pop-up operations", clear_registry};

void report(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The message is formatted here and passed on as "%s", so a percent sign in an operation name is
// not read as a format directive; the source location recorded is this function's, not the
// caller's.
void report(const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  kvui::report(std::source_location::current(), "%s", kvui::vformat(format, args).c_str());
  va_end(args);
}

// Only non-zero button ids are put in by_button, so an operation registered with button id 0 is
// never found here and cannot be re-registered, re-used or edited by id.
record_s *head_of(int button_id) {
  if (button_id == 0)
    return nullptr;
  const auto found = g_registry.by_button.find(button_id);
  return found != g_registry.by_button.end() ? g_registry.operations[static_cast<std::size_t>(found->second)]
                                             : nullptr;
}

// Linear search over the whole class array, including slots already zeroed.
bool lists_class(const GS_button_registration_s *registration, std::int32_t class_id) {
  return std::find(registration->classes, registration->classes + registration->class_count, class_id) !=
         registration->classes + registration->class_count;
}

// A zeroed slot is a class that was refused or deleted; a registration with only zeros is under no
// class.
bool has_classes(const GS_button_registration_s *registration) {
  return std::any_of(registration->classes, registration->classes + registration->class_count,
                     [](std::int32_t c) { return c != 0; });
}

// A negative count fails, a null array passes only with count zero (the empty range then makes
// none_of true), and zero ids pass because filing skips them.
bool classes_valid(int count, const std::int32_t *classes) {
  return count >= 0 && (count == 0 || classes != nullptr) &&
         std::none_of(classes, classes + count, [](std::int32_t c) { return c < 0; });
}

// Refuses registrations while tracking, and default actions of types that
// cannot be one.
int validate(int button_id, const GS_button_registration_s *registration) {
  // Tracking is checked first, so while objects are tracked every registration is refused with
  // GS_ERR_SELECTION_STARTED whatever else is wrong; the caller frees the registration on any
  // non-zero code.
  if (tracking()) {
    report("Can not register while selection in progress");
    return GS_ERR_SELECTION_STARTED;
  }
  if (registration->type < 0 || registration->type >= GS_OPERATION_TYPES ||
      !classes_valid(registration->class_count, registration->classes) ||
      (button_id == 0 && registration->dynamic_generation == nullptr))
    return GS_ERR_INVALID_OPERATION;
  if (registration->default_action != 0 && !may_be_default(registration->type)) {
    report("Improper default action specified");
    return GS_ERR_INVALID_DEFAULT;
  }
  return 0;
}

// Files a record under a class.
int file_under_class(record_s *record, std::int32_t class_id) {
  // Zero is the empty slot value, so it is skipped and counted as success.
  if (class_id == 0)
    return 0;
  // operator[] creates an empty list the first time a class is seen.
  std::vector<record_s *> &list = g_registry.classes[class_id];
  // Only a record with a dynamic generation function is refused a second filing for the same
  // button id; since validate requires that function for button id 0, a second button-0 operation
  // in a class that already holds one is refused.
  if (record->registration->dynamic_generation != nullptr &&
      std::any_of(list.begin(), list.end(),
                  [&](const record_s *other) { return other->button_id == record->button_id; })) {
    debug_note("Operation %u %s (%u) already registered for this class", static_cast<unsigned>(record->index),
               name_of(record), static_cast<unsigned>(record->button_id));
    return GS_ERR_ALREADY_REGISTERED;
  }
  list.push_back(record);
  return 0;
}

// Every occurrence of the record is removed, and a list left empty is dropped from the map so
// classes only holds classes that have records.
void unfile_from_class(const record_s *record, std::int32_t class_id) {
  const auto found = g_registry.classes.find(class_id);
  if (found == g_registry.classes.end())
    return;
  std::erase(found->second, record);
  if (found->second.empty())
    g_registry.classes.erase(found);
}

// Files the record under each of its classes; a class that fails is taken
// out of the registration. The code of the last class.
int file_record(record_s *record) {
  GS_button_registration_s *registration = record->registration;
  int code = 0;
  // Filing goes on past a failure; the failed slot is zeroed so unfile_record skips it later. Only
  // the last class decides the code: with classes {5, 9}, a refusal for 5 leaves {0, 9} and
  // returns 0, while a refusal for 9 returns that error.
  for (int i = 0; i < registration->class_count; ++i) {
    code = file_under_class(record, registration->classes[i]);
    if (code != 0)
      registration->classes[i] = 0;
  }
  return code;
}

void unfile_record(const record_s *record) {
  for (int i = 0; i < record->registration->class_count; ++i)
    if (record->registration->classes[i] != 0)
      unfile_from_class(record, record->registration->classes[i]);
}

// The index is the table size for a new operation and the head's index for a re-use, so every
// record of a chain shares one bit; only button-0 records start available.
record_s *new_record(int button_id, GS_button_registration_s *registration, const char *op_name, int index) {
  auto *record = new record_s;
  record->button_id = button_id;
  record->registration = registration;
  record->has_name = op_name != nullptr;
  record->op_name = op_name != nullptr ? op_name : "";
  record->index = index;
  record->available = button_id == 0;
  return record;
}

void append_operation(record_s *record) {
  // When full, capacity grows by TABLE_GROWTH, e.g. 0 to 256 to 512.
  if (g_registry.operations.size() == g_registry.operations.capacity())
    g_registry.operations.reserve(g_registry.operations.capacity() + TABLE_GROWTH);
  g_registry.operations.push_back(record);
  // The map stores the index, which remove_record rewrites when operations move down.
  if (record->button_id != 0)
    g_registry.by_button[record->button_id] = record->index;
}

// The classes of the list that the head's registration lacks are appended
// to it and filed.
int add_classes(record_s *head, int count, const std::int32_t *classes) {
  GS_button_registration_s *registration = head->registration;
  std::vector<std::int32_t> added;
  // New classes are those that are non-zero, not already listed and not repeated in the input;
  // e.g. own {3, 0} with input {3, 4, 4, 0} adds just {4}, giving {3, 0, 4}.
  for (int i = 0; i < count; ++i)
    if (classes[i] != 0 && !lists_class(registration, classes[i]) &&
        std::find(added.begin(), added.end(), classes[i]) == added.end())
      added.push_back(classes[i]);
  if (added.empty())
    return 0;
  const auto old_count = static_cast<std::size_t>(registration->class_count);
  // The array is rebuilt one size larger and the old one freed, keeping existing slots, zeros
  // included, in their places.
  auto *grown = static_cast<std::int32_t *>(SM_calloc_persistent(old_count + added.size(), sizeof(std::int32_t)));
  std::copy(registration->classes, registration->classes + old_count, grown);
  std::copy(added.begin(), added.end(), grown + old_count);
  SM_free(registration->classes);
  registration->classes = grown;
  registration->class_count = static_cast<std::int32_t>(old_count + added.size());
  int code = 0;
  // As in file_record, a refused class is zeroed and the code of the last added class is returned.
  for (std::size_t i = old_count; i < old_count + added.size(); ++i) {
    code = file_under_class(head, grown[i]);
    if (code != 0)
      grown[i] = 0;
  }
  return code;
}

// Type and dynamic_generation are left out of the comparison; reregister never copies them.
bool settings_differ(const GS_button_registration_s *a, const GS_button_registration_s *b) {
  return a->multiple != b->multiple || a->outside_work_part != b->outside_work_part ||
         a->default_action != b->default_action || a->filter != b->filter ||
         a->dynamic_default_action != b->dynamic_default_action;
}

// A known operation registered again: the same type takes the latest
// settings and the new classes.
void reregister(record_s *head, const GS_button_registration_s *registration) {
  GS_button_registration_s *own = head->registration;
  // On a type change nothing is updated; the caller still frees the new registration, bumps the
  // generation and returns 0.
  if (own->type != registration->type) {
    report("Operation %u %s (%u) type should not be modified!!", static_cast<unsigned>(head->index),
           name_of(head), static_cast<unsigned>(head->button_id));
    return;
  }
  if (settings_differ(own, registration))
    debug_note("Operations are normally re-registered to add some more classes to the operation\n"
               "But, Operation %u %s (%u) is being re-registered with changes to other fields also \n"
               "The latest settings would prevail\nUse GS_add_reuse_of_operation instead\n",
               static_cast<unsigned>(head->index), name_of(head), static_cast<unsigned>(head->button_id));
  own->multiple = registration->multiple;
  own->outside_work_part = registration->outside_work_part;
  own->default_action = registration->default_action;
  own->filter = registration->filter;
  own->dynamic_default_action = registration->dynamic_default_action;
  // The return code of add_classes is dropped here.
  add_classes(head, registration->class_count, registration->classes);
}

// The record leaves its chain; the last record of an operation takes the
// operation out of the table and the operations after it move down.
void remove_record(record_s *record) {
  if (g_registry.operations.empty()) {
    report("No operation left in GS__operations");
    return;
  }
  const auto index = static_cast<std::size_t>(record->index);
  if (index >= g_registry.operations.size()) {
    report("Error while deregestering Operation %u %s (%u)", static_cast<unsigned>(record->index), name_of(record),
           static_cast<unsigned>(record->button_id));
    return;
  }
  // A reference into the table, so unlinking the head below updates the table slot itself.
  record_s *&head = g_registry.operations[index];
  unfile_record(record);
  // Any record other than an operation's only one is just unlinked from its chain; only the last
  // one removes the operation.
  if (head != record || record->next != nullptr) {
    record_s **link = &head;
    while (*link != nullptr && *link != record)
      link = &(*link)->next;
    if (*link == record)
      *link = record->next;
  } else {
    if (record->button_id != 0)
      g_registry.by_button.erase(record->button_id);
    // Erasing the slot moves the later operations down one place, so their records and by_button
    // entries are renumbered; e.g. with A, B, C at 0, 1, 2, removing B leaves C at index 1 and its
    // bit in every set moves.
    g_registry.operations.erase(g_registry.operations.begin() + static_cast<std::ptrdiff_t>(index));
    for (std::size_t i = index; i < g_registry.operations.size(); ++i) {
      for (record_s *r = g_registry.operations[i]; r != nullptr; r = r->next)
        r->index = static_cast<int>(i);
      if (g_registry.operations[i]->button_id != 0)
        g_registry.by_button[g_registry.operations[i]->button_id] = static_cast<int>(i);
    }
  }
  // The record's registration and the record are freed in both cases.
  free_registration(record->registration);
  delete record;
}

// The first record of the operation whose registration lists the class.
record_s *record_for_class(record_s *head, std::int32_t class_id) {
  // Class 0 never matches, so a zeroed slot cannot be looked up.
  for (record_s *r = head; r != nullptr; r = r->next)
    if (class_id != 0 && lists_class(r->registration, class_id))
      return r;
  return nullptr;
}

} // namespace

registry_s &registry() { return g_registry; }

// An operation registered without a name logs as the empty string.
const char *name_of(const record_s *record) { return record->has_name ? record->op_name.c_str() : ""; }

// Only these four type values may carry a default action.
bool may_be_default(int type) { return type == 1 || type == 3 || type == 4 || type == 6; }

void debug_note(const char *format, ...) {
  // Prints only in checking runs and only when the family's debug token has its flag on;
  // GS_init_module registers that token only in checking runs.
  if (!kvui::checking() || !RDEBUG_ask_flag(GS_DEBUG_TOKEN, RDEBUG_FLAG_ON))
    return;
  std::va_list args;
  va_start(args, format);
  kvui::vnote(format, args);
  va_end(args);
}

} // namespace gs

using namespace gs;

int GS_init_module() {
  // Clearing first means a second initialisation drops every earlier registration.
  GS_cleanup();
  for (const error_text_s &e : ERROR_TEXTS)
    ERROR_register_message(e.code, e.text);
  if (kvui::checking())
    RDEBUG_register_token(GS_DEBUG_TOKEN);
  return 0;
}

GS_button_registration_s *GS_new_registration_node(int class_count) {
  // At least one class is needed; the slots start zeroed, and zero ids are skipped at filing until
  // the caller fills them.
  if (class_count < 1) {
    kvui::report(std::source_location::current(), "Operation has no classes to register against !!");
    return nullptr;
  }
  auto *registration =
      static_cast<GS_button_registration_s *>(SM_calloc_persistent(1, sizeof(GS_button_registration_s)));
  // multiple and outside_work_part default to 1; every other field is zero or null from the
  // calloc.
  registration->multiple = 1;
  registration->outside_work_part = 1;
  registration->class_count = class_count;
  registration->classes =
      static_cast<std::int32_t *>(SM_calloc_persistent(static_cast<std::size_t>(class_count), sizeof(std::int32_t)));
  registration->radial_spot = GS_NO_RADIAL_SPOT;
  return registration;
}

int GS_init_dynamic_buttons(int count, GS_dynamic_data_s *data) {
  if (data == nullptr || count < 1)
    return GS_ERR_INVALID_OPERATION;
  // The buttons array may be set up only once per data block.
  if (data->buttons != nullptr) {
    ERROR_assertion_failed(__FILE__, __LINE__, "data->buttons == NULL");
    return GS_ERR_INVALID_OPERATION;
  }
  data->buttons =
      static_cast<GS_dynamic_button_s *>(SM_calloc_persistent(static_cast<std::size_t>(count), sizeof(GS_dynamic_button_s)));
  data->button_count = count;
  for (int i = 0; i < count; ++i) {
    data->buttons[i].menubar_button = 1;
    data->buttons[i].radial_spot = GS_NO_RADIAL_SPOT;
  }
  return 0;
}

// The function takes ownership of a non-null registration: it is freed on every refusal and on
// re-registration, and kept by the new record only on success.
int GS_register_operation(int button_id, GS_button_registration_s *registration, const char *op_name) {
  if (registration == nullptr)
    return GS_ERR_INVALID_OPERATION;
  if (const int code = validate(button_id, registration); code != 0) {
    free_registration(registration);
    return code;
  }
  // A known button id is merged into its head's registration rather than starting a second
  // operation.
  if (record_s *head = head_of(button_id)) {
    reregister(head, registration);
    free_registration(registration);
    ++g_registry.generation;
    return 0;
  }
  record_s *record =
      new_record(button_id, registration, op_name, static_cast<int>(g_registry.operations.size()));
  const int code = file_record(record);
  // Reached only when the last class is refused; earlier refusals were zeroed and the operation
  // would have gone in.
  if (code != 0) {
    // Refused for its last class: the operation is not registered, and
    // nothing of it stays filed under the classes before.
    unfile_record(record);
    debug_note("Error while registering the operation. Operation %u %s (%u) is not registered",
               static_cast<unsigned>(record->index), name_of(record), static_cast<unsigned>(button_id));
    free_registration(registration);
    delete record;
    return code;
  }
  // The record goes into the table only after filing succeeds, so its index equals the table size
  // at that point.
  append_operation(record);
  ++g_registry.generation;
  return 0;
}

int GS_add_reuse_of_operation(int button_id, GS_button_registration_s *registration, const char *op_name) {
  if (registration == nullptr)
    return GS_ERR_INVALID_OPERATION;
  // Re-use needs a non-zero button id, since head_of finds nothing for zero.
  if (button_id == 0) {
    kvui::note("Improper button info passed");
    free_registration(registration);
    return GS_ERR_INVALID_OPERATION;
  }
  if (const int code = validate(button_id, registration); code != 0) {
    free_registration(registration);
    return code;
  }
  record_s *head = head_of(button_id);
  if (head == nullptr) {
    report("Please use GS_register_operation when registering the operation 0 %s (%u) for the first time",
           op_name != nullptr ? op_name : "", static_cast<unsigned>(button_id));
    free_registration(registration);
    return GS_ERR_INVALID_OPERATION;
  }
  // These checks only report; none of them refuses the re-use.
  if (kvui::checking()) {
    const auto index = static_cast<unsigned>(head->index), id = static_cast<unsigned>(button_id);
    if (registration->type != head->registration->type)
      report("Operation %u %s (%u) type can not be modified", index, name_of(head), id);
    if (op_name != nullptr)
      report("Operation %u %s (%u) can not redefine op_name", index, name_of(head), id);
    if (registration->dynamic_generation != nullptr)
      report("Operation %u %s (%u) dynamic generation functions can not be re-used", index, name_of(head), id);
    if (registration->dynamic_default_action != nullptr && head->registration->dynamic_default_action != nullptr)
      report("Operation %u %s (%u) can not overwrite the dynamic default action function", index, name_of(head), id);
  }
  // A head's dynamic default action always wins over the re-use's own.
  if (head->registration->dynamic_default_action != nullptr)
    registration->dynamic_default_action = head->registration->dynamic_default_action;
  record_s *record = new_record(button_id, registration, head->has_name ? head->op_name.c_str() : nullptr, head->index);
  const int code = file_record(record);
  if (code != 0) {
    unfile_record(record);
    free_registration(registration);
    delete record;
    return code;
  }
  // Re-uses are appended at the end of the chain, so record_for_class prefers earlier
  // registrations for a class listed twice.
  record_s *last = head;
  while (last->next != nullptr)
    last = last->next;
  last->next = record;
  ++g_registry.generation;
  return 0;
}

int GS_add_classes_for_operation(int button_id, int count, const std::int32_t *classes) {
  if (tracking()) {
    report("Can not add classes while selection is in progress");
    return GS_ERR_SELECTION_STARTED;
  }
  record_s *head = head_of(button_id);
  if (head == nullptr) {
    report("Operation 0 %s (%u) should be registered first, before adding classes to it", "",
           static_cast<unsigned>(button_id));
    return GS_ERR_INVALID_OPERATION;
  }
  if (!classes_valid(count, classes))
    return GS_ERR_INVALID_OPERATION;
  // The generation is bumped even when a class is refused, and the code is that of the last added
  // class.
  const int code = add_classes(head, count, classes);
  ++g_registry.generation;
  return code;
}

int GS_delete_classes_for_operation(int button_id, int count, const std::int32_t *classes) {
  if (tracking()) {
    report("Can not delete classes while selection is in progress");
    return GS_ERR_SELECTION_STARTED;
  }
  if (head_of(button_id) == nullptr) {
    report("Operation 0 %s (%u) should be registered first, before deleting classes for it", "",
           static_cast<unsigned>(button_id));
    return GS_ERR_INVALID_OPERATION;
  }
  if (!classes_valid(count, classes))
    return GS_ERR_INVALID_OPERATION;
  for (int i = 0; i < count; ++i) {
    // Looked up again on each pass, because remove_record can delete the head or move the
    // operation to another index.
    record_s *head = head_of(button_id);
    record_s *record = head != nullptr ? record_for_class(head, classes[i]) : nullptr;
    if (record == nullptr)
      continue;
    std::vector<record_s *> *list = nullptr;
    if (const auto found = g_registry.classes.find(classes[i]); found != g_registry.classes.end())
      list = &found->second;
    if (list == nullptr || std::find(list->begin(), list->end(), record) == list->end())
      report("Operation %u %s (%u) not present for class %s??", static_cast<unsigned>(record->index),
             name_of(record), static_cast<unsigned>(button_id), std::to_string(classes[i]).c_str());
    else
      unfile_from_class(record, classes[i]);
    GS_button_registration_s *registration = record->registration;
    // Every occurrence of the class in the registration is zeroed; a record left with no class is
    // removed.
    std::replace(registration->classes, registration->classes + registration->class_count, classes[i], 0);
    if (!has_classes(registration))
      remove_record(record);
  }
  // Returns 0 even when none of the classes belonged to the operation.
  ++g_registry.generation;
  return 0;
}

GS_button_registration_s *GS_ask_info_of_operation(int button_id, int class_id) {
  record_s *head = head_of(button_id);
  const record_s *record = head != nullptr ? record_for_class(head, class_id) : nullptr;
  if (record == nullptr)
    return nullptr;
  // A shallow copy of the first matching record's registration, with no class array, so freeing
  // the classes of the copy cannot touch the registry's.
  auto *copy = static_cast<GS_button_registration_s *>(SM_calloc_persistent(1, sizeof(GS_button_registration_s)));
  *copy = *record->registration;
  copy->class_count = 0;
  copy->classes = nullptr;
  return copy;
}

// Only the first record listing the class changes, not the whole chain, and its classes stay as
// they are; unlike reregister, dynamic_generation is copied too.
int GS_set_info_of_operation(int button_id, const GS_button_registration_s *registration, int class_id) {
  if (tracking()) {
    report("Can not set info while selection is in progress");
    return GS_ERR_SELECTION_STARTED;
  }
  record_s *head = head_of(button_id);
  record_s *record = head != nullptr ? record_for_class(head, class_id) : nullptr;
  if (record == nullptr || registration == nullptr)
    return GS_ERR_INVALID_OPERATION;
  GS_button_registration_s *own = record->registration;
  if (own->type != registration->type) {
    report("Operation %u %s (%u) type should not be modified!!", static_cast<unsigned>(record->index),
           name_of(record), static_cast<unsigned>(button_id));
    return GS_ERR_INVALID_OPERATION;
  }
  if (registration->default_action != 0 && !may_be_default(own->type)) {
    report("Improper default action specified");
    return GS_ERR_INVALID_DEFAULT;
  }
  own->multiple = registration->multiple;
  own->outside_work_part = registration->outside_work_part;
  own->default_action = registration->default_action;
  own->dynamic_generation = registration->dynamic_generation;
  own->filter = registration->filter;
  own->dynamic_default_action = registration->dynamic_default_action;
  ++g_registry.generation;
  return 0;
}

// Always false for button id 0.
bool GS_is_registered(int button_id) { return head_of(button_id) != nullptr; }

int GS_deregister_all_operations() {
  if (tracking()) {
    report("Can not de-register while selection in progress");
    return GS_ERR_SELECTION_STARTED;
  }
  // clear_registry also bumps the generation.
  clear_registry();
  return 0;
}
