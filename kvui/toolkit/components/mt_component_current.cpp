// The component type registry: types registered under GUIDs with their
// method tables, the component objects' creation and destruction, their
// properties and the hooks of the dialog-builder tool.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include <kvui/component.h>
#include "kvui/base/reports.h"
#include "kvui/toolkit/components/mt_component_internal.h"
#include <kvui/mt.h>
#include "kvui/base/session_state.h"

namespace kvui::mtc {

namespace {

constexpr const char *MSG_ALREADY_REGISTERED =
    "Component already registered: GUID '%s' already registered as %s";
constexpr const char *MSG_NOT_REGISTERED = "Component '%s' has not been registered with the MT Toolkit";
constexpr const char *MSG_INVALID_TYPE = "Invalid MT_TYPE %u";
constexpr const char *MSG_NOT_FOR_FORMWRIGHT =
    "Component %s cannot be registered with UI Formwright - missing some methods";
constexpr const char *PLAIN_COMPONENT_NAME = "MT_COMPONENT";

// Each registered type has one record; its type value is the component bit combined with its index
// in the registry.
struct type_record_s {
  std::string guid;
  std::string name;
  std::int32_t type = 0;
  std::int32_t supertype = MT_NULL_ITEM;
  MT_component_methods_s methods{};
  // A copy of the caller's property list, always ending in a terminating entry.
  std::vector<MT_component_property_s> properties;
};

struct state_s {
  // Records are never freed during the session: objects point at their
  // method tables.
  std::vector<std::unique_ptr<type_record_s>> types;
  // Set through MT_set_formwright_state; MT_destroy_component checks it before releasing a linked
  // component.
  bool formwright_active = false;
  // formwright_flag is passed to each type's may-register method, and formwright_reg receives the
  // GUID of each type offered.
  int formwright_flag = 0;
  MT_formwright_reg_fn_t formwright_reg = nullptr;
};

state_s &state() {
  static state_s s;
  return s;
}

// A linear search; the first record with the type wins.
type_record_s *by_type(std::int32_t type) {
  for (auto &record : state().types)
    if (record->type == type)
      return record.get();
  return nullptr;
}

// A null GUID matches nothing; otherwise the first record with an equal GUID wins, so a GUID
// registered twice resolves to its first record.
type_record_s *by_guid(const char *guid) {
  if (guid == nullptr)
    return nullptr;
  for (auto &record : state().types)
    if (record->guid == guid)
      return record.get();
  return nullptr;
}

// A supertype is either a built-in type (0..MT_NUM_TYPES-1) or a positive value carrying the
// component bit.
bool valid_supertype(std::int32_t supertype) {
  return (supertype >= 0 && supertype < MT_NUM_TYPES) ||
         (supertype > 0 && (supertype & MT_COMPONENT_TYPE_BIT) != 0);
}

// Method ids start at 1 and this does no range check, so callers pass only known method constants.
template <typename F> F type_method(const type_record_s *record, int id) {
  return reinterpret_cast<F>(record->methods.fn[id - 1]);
}

// The methods a type must have to be offered to the dialog-builder tool.
constexpr int FORMWRIGHT_METHODS[] = {MT_COMP_FORMWRIGHT_INFO,      MT_COMP_CREATE_COMP_DATA,
                                      MT_COMP_DESTROY_COMP_DATA,    MT_COMP_FORMWRIGHT_REQUIRED,
                                      MT_COMP_FW_DECLARE_ITEM_DATA, MT_COMP_FW_INIT_ITEM_DATA,
                                      MT_COMP_FW_DECLARE_ITEM,      MT_COMP_FW_INIT_ITEM,
                                      MT_COMP_FW_ADD_ITEM};

// A type is offered only if its may-register method agrees for the current flag and every method
// in FORMWRIGHT_METHODS is present; one missing method is reported in checking runs and the type
// is not offered.
void offer_to_formwright(const type_record_s *record) {
  auto may = type_method<MT_comp_offer_fn_t>(record, MT_COMP_MAY_REGISTER_FORMWRIGHT);
  if (may == nullptr || !may(nullptr, state().formwright_flag))
    return;
  for (int id : FORMWRIGHT_METHODS) {
    if (record->methods.fn[id - 1] == nullptr) {
      kvui::report_checking(std::source_location::current(), MSG_NOT_FOR_FORMWRIGHT,
                            record->name.c_str());
      return;
    }
  }
  // With no registration function set, the checks run but nothing is offered.
  if (state().formwright_reg != nullptr)
    state().formwright_reg(record->guid.c_str());
}

// A null list is stored as a single terminator with words[0] = -1; otherwise entries are copied up
// to and including the first with words[3] == 0, so three properties ending in such an entry copy
// all three.
void copy_properties(type_record_s &record, const MT_component_property_s *properties) {
  if (properties == nullptr) {
    MT_component_property_s terminator{};
    terminator.words[0] = -1;
    record.properties.push_back(terminator);
    return;
  }
  for (const MT_component_property_s *p = properties;; ++p) {
    record.properties.push_back(*p);
    if (p->words[3] == 0)
      break;
  }
}

// Outside checking runs nothing is checked and the answer is always true.
bool method_present(const type_record_s &record, int id, const char *expression) {
  return !checking() || ERROR_check(record.methods.fn[id - 1] != nullptr, expression);
}

} // namespace

// A null component, a component with no method table or an id outside 1..MT_COMP_NUM_METHODS gives
// null instead of indexing the table.
raw_method_t raw_method(const MT_component_s *component, int id) {
  if (component == nullptr || component->methods == nullptr || id < 1 ||
      id > MT_COMP_NUM_METHODS)
    return nullptr;
  return component->methods->fn[id - 1];
}

const MT_component_methods_s *methods_of_type(std::int32_t type) {
  const type_record_s *record = by_type(type);
  return record ? &record->methods : nullptr;
}

// The type's own name method is asked first, under a trap; if it traps or answers null, the
// registered name is used, and "MT_COMPONENT" when the type is unknown.
const char *name_of(const MT_component_s *component) {
  if (component == nullptr)
    return PLAIN_COMPONENT_NAME;
  if (auto fn = method<MT_comp_name_fn_t>(component, MT_COMP_TYPE_NAME)) {
    const char *name = nullptr;
    if (trap_call(component, nullptr, [&] { name = fn(const_cast<MT_component_s *>(component)); }) &&
        name != nullptr)
      return name;
  }
  const type_record_s *record = by_type(component->type);
  return record ? record->name.c_str() : PLAIN_COMPONENT_NAME;
}

void reset() { state() = state_s{}; }

} // namespace kvui::mtc

using namespace kvui::mtc;
using kvui::checking;

std::int32_t MT_register_component(const char *guid, const char *name, std::int32_t supertype,
                                   const MT_component_function_t *functions,
                                   const MT_component_property_s *properties) {
  const auto where = std::source_location::current();
  // A key that is not a GUID, or no method list, would make a type that no
  // lookup or build can use: refused in every run.
  if (!ERROR_check(guid != nullptr && std::strlen(guid) == MT_COMPONENT_GUID_LENGTH,
                   "component_guid != NULL && strlen(component_guid) == 38") ||
      !ERROR_check(functions != nullptr, "functions != NULL"))
    return MT_NULL_ITEM;
  // A duplicate GUID is only reported, and only in checking runs; registration goes on and lookups
  // by that GUID keep finding the first record.
  if (checking())
    if (const type_record_s *existing = by_guid(guid))
      kvui::report(where, MSG_ALREADY_REGISTERED, guid, existing->name.c_str());
  // A supertype that is no type, or a component type not registered yet,
  // would give a supertype chain without end: refused in every run.
  if (!ERROR_check(valid_supertype(supertype), "MT_IS_VALID_TYPE(supertype)") ||
      ((supertype & MT_COMPONENT_TYPE_BIT) != 0 &&
       !ERROR_check(by_type(supertype) != nullptr, "lookup_reg_comp(supertype) != NULL")))
    return MT_NULL_ITEM;

  auto record = std::make_unique<type_record_s>();
  record->guid = guid;
  record->name = name != nullptr ? name : "";
  // The index is the registry size before the push: the first type registered gets the bare
  // component bit, the third gets the bit plus 2.
  record->type = MT_COMPONENT_TYPE_BIT | static_cast<std::int32_t>(state().types.size());
  record->supertype = supertype;
  // Defaults go in first, so the caller's methods override them one id at a time.
  fill_default_methods(record->methods);
  for (const MT_component_function_t *f = functions; f->id != MT_COMP_END_OF_METHODS; ++f) {
    // An id outside the table fails a check and is skipped; the rest of the list is still read.
    if (f->id < 1 || f->id > MT_COMP_NUM_METHODS) {
      ERROR_check(false, "false");
      continue;
    }
    record->methods.fn[f->id - 1] = f->function;
  }
  copy_properties(*record, properties);
  // The four core methods are required only in checking runs, and a missing one is reported
  // without stopping registration.
  method_present(*record, MT_COMP_CREATE, "COMP_METHOD(new_comp, create) != NULL");
  method_present(*record, MT_COMP_DESTROY, "COMP_METHOD(new_comp, destroy) != NULL");
  method_present(*record, MT_COMP_ASK_N_ITEMS, "COMP_METHOD(new_comp, ask_n_items) != NULL");
  method_present(*record, MT_COMP_ASK_ITEMS, "COMP_METHOD(new_comp, ask_items) != NULL");
  state().types.push_back(std::move(record));
  const type_record_s *added = state().types.back().get();
  // The type is offered after it is stored, so the tool's registration function can already look
  // it up by GUID.
  offer_to_formwright(added);
  return added->type;
}

// An unknown or null GUID is reported only in checking runs and gives MT_NULL_ITEM.
std::int32_t MT_ask_component_type(const char *guid) {
  if (const type_record_s *record = by_guid(guid))
    return record->type;
  kvui::report_checking(std::source_location::current(), MSG_NOT_REGISTERED,
                        guid ? guid : "(null)");
  return MT_NULL_ITEM;
}

const char *MT_ask_component_type_name(std::int32_t type) {
  const type_record_s *record = by_type(type);
  return ERROR_check(record != nullptr, "comp != NULL") ? record->name.c_str() : nullptr;
}

std::int32_t MT_ask_component_type_supertype(std::int32_t type) {
  const type_record_s *record = by_type(type);
  return ERROR_check(record != nullptr, "comp != NULL") ? record->supertype : MT_NULL_ITEM;
}

const MT_component_property_s *MT_ask_component_type_properties(std::int32_t type) {
  const type_record_s *record = by_type(type);
  return ERROR_check(record != nullptr, "comp != NULL") ? record->properties.data() : nullptr;
}

// A type without a create-data method gives null, just as an unknown type does.
void *MT_create_component_data(std::int32_t type) {
  const type_record_s *record = by_type(type);
  if (!ERROR_check(record != nullptr, "comp != NULL"))
    return nullptr;
  auto fn = type_method<MT_comp_create_data_fn_t>(record, MT_COMP_CREATE_COMP_DATA);
  return fn ? fn(type) : nullptr;
}

void MT_destroy_component_data(std::int32_t type, void *data) {
  const type_record_s *record = by_type(type);
  if (!ERROR_check(record != nullptr, "comp != NULL"))
    return;
  if (auto fn = type_method<MT_comp_destroy_data_fn_t>(record, MT_COMP_DESTROY_COMP_DATA))
    fn(data);
}

// The type's create method runs under a trap; the toolkit then sets the type and method table
// itself and clears flags and internal, so whatever create left in those fields is overwritten.
MT_component_s *MT_create_component(std::int32_t type, void *data) {
  const type_record_s *record = by_type(type);
  if (record == nullptr) {
    kvui::report(std::source_location::current(), MSG_INVALID_TYPE, static_cast<unsigned>(type));
    return nullptr;
  }
  auto create = type_method<MT_comp_create_fn_t>(record, MT_COMP_CREATE);
  if (!ERROR_check(create != nullptr, "COMP_METHOD(comp, create) != NULL"))
    return nullptr;
  MT_component_s *component = nullptr;
  if (!trap_named(record->name.c_str(), "create", [&] { component = create(data); }))
    return nullptr;
  if (!ERROR_check(component != nullptr, "component != NULL"))
    return nullptr;
  component->type = type;
  // The pointer stays valid because records are held by unique_ptr and kept for the session, so a
  // growing registry does not move them.
  component->methods = &record->methods;
  component->flags = 0;
  component->internal = nullptr;
  return component;
}

void MT_destroy_component(MT_component_s *component) {
  if (!ERROR_check(component != nullptr, "component != NULL"))
    return;
  auto destroy = method<MT_comp_void_fn_t>(component, MT_COMP_DESTROY);
  if (!ERROR_check(destroy != nullptr, "COMP_METHOD(component, destroy) != NULL"))
    return;
  // A component linked to a descriptor is released on the descriptor side first; the toolkit-owned
  // flag is cleared before that so the unlink does not destroy it too.
  if (component->internal != nullptr) {
    ERROR_check(MT_is_formwright_active(), "MT_is_formwright_active()");
    // Releasing the descriptor side unlinks the object; the unlink must not
    // destroy it a second time.
    component->flags &= ~MT_COMP_FLAG_TOOLKIT_OWNED;
    DESC_free_component_mt_items(component->internal);
  }
  // The type's destroy method runs last, under a trap.
  trap_named(name_of(component), "destroy", [&] { destroy(component); });
}

// Without an ask-property method the answer is null; likewise, setting a property is silently
// ignored when the type has no set method.
void *MT_ask_component_property(MT_component_s *component, int id) {
  if (!ERROR_check(component != nullptr, "component != NULL"))
    return nullptr;
  auto fn = method<MT_comp_ask_property_fn_t>(component, MT_COMP_ASK_PROPERTY);
  return fn ? fn(component, id) : nullptr;
}

void MT_set_component_property(MT_component_s *component, int id, void *value) {
  if (!ERROR_check(component != nullptr, "component != NULL"))
    return;
  if (auto fn = method<MT_comp_set_property_fn_t>(component, MT_COMP_SET_PROPERTY))
    fn(component, id, value);
}

// Setting the function offers every registered type again under the new flag; types registered
// later are offered as they register.
void MT_component_set_formwright_reg_fn(int flag, MT_formwright_reg_fn_t function) {
  state().formwright_flag = flag;
  state().formwright_reg = function;
  for (const auto &record : state().types)
    offer_to_formwright(record.get());
}

void MT_component_ask_formwright_info(std::int32_t type, char **a, char **b, char **c, char **d,
                                      char **e) {
  const type_record_s *record = by_type(type);
  // For an unknown type, or one without an info method, the outputs are left untouched.
  if (record == nullptr)
    return;
  if (auto fn = type_method<MT_comp_fw_info_fn_t>(record, MT_COMP_FORMWRIGHT_INFO))
    fn(a, b, c, d, e);
}

namespace {
const char *formwright_text(MT_component_s *component, MT_formwright_data_t *data, int id) {
  if (!ERROR_check(component != nullptr, "component != NULL"))
    return nullptr;
  auto fn = method<MT_comp_fw_text_fn_t>(component, id);
  // The tool asks only types it was offered, which have these methods; a
  // missing one answers no text rather than calling nothing.
  if (!ERROR_check(fn != nullptr, "COMP_METHOD(component, formwright) != NULL"))
    return nullptr;
  return fn(component, data);
}
} // namespace

// These wrappers differ only in the method id; list-includes is not one of the methods required
// for offering, so an offered type may still lack it and answer null.
const char *MT_comp_formwright_list_includes(MT_component_s *c, MT_formwright_data_t *d) {
  return formwright_text(c, d, MT_COMP_FW_LIST_INCLUDES);
}
const char *MT_comp_formwright_declare_item_data(MT_component_s *c, MT_formwright_data_t *d) {
  return formwright_text(c, d, MT_COMP_FW_DECLARE_ITEM_DATA);
}
const char *MT_comp_formwright_init_item_data(MT_component_s *c, MT_formwright_data_t *d) {
  return formwright_text(c, d, MT_COMP_FW_INIT_ITEM_DATA);
}
const char *MT_comp_formwright_declare_item(MT_component_s *c, MT_formwright_data_t *d) {
  return formwright_text(c, d, MT_COMP_FW_DECLARE_ITEM);
}
const char *MT_comp_formwright_init_item(MT_component_s *c, MT_formwright_data_t *d) {
  return formwright_text(c, d, MT_COMP_FW_INIT_ITEM);
}
const char *MT_comp_formwright_add_item(MT_component_s *c, MT_formwright_data_t *d) {
  return formwright_text(c, d, MT_COMP_FW_ADD_ITEM);
}

void MT_set_formwright_state(bool active) { state().formwright_active = active; }
bool MT_is_formwright_active() { return state().formwright_active; }

// This discards every type record; components created earlier still point at the discarded method
// tables.
void MT__reset_components_for_tests() { kvui::mtc::reset(); }

namespace {
// This registration runs the same reset when the session resets.
const kvui::session_registration session_registration{"component types", MT__reset_components_for_tests};
} // namespace
