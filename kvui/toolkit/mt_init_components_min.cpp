// The component types the toolkit registers at start-up, in the order that
// fixes their type values. Only the registration and the lookups are here;
// creating components belongs to the component registry.
#include <cstdint>
#include <string>
#include <vector>

#include "basesvc/error.h"
#include "kvui/toolkit/mt_init_internal.h"
#include "mt.h"

#if !defined(KVUI_EARLIER_RELEASE)
namespace kvui::mt_init {
namespace {

// One registered type: its GUID, its name and the type value derived from its place in the
// registration order.
struct ComponentType {
  std::string guid;
  std::string name;
  std::int32_t type;
};
std::vector<ComponentType> g_types;

// Duplicates are looked for only when the checking level is above zero. Even then the duplicate is
// still added, and lookups find the first entry.
void register_type(const char *guid, const char *name) {
  for (const ComponentType &existing : g_types) {
    if (existing.guid == guid && ERROR_ask_checking_level() > 0) {
      const std::string message = "Component already registered: GUID '" + existing.guid +
                                  "' already registered as " + existing.name;
      ERROR_internal(message.c_str());
      break;
    }
  }
  // The first type registered gets MT_COMPONENT_TYPE_BIT | 0 and the second gets
  // MT_COMPONENT_TYPE_BIT | 1, so changing the order of registration changes the values.
  g_types.push_back(
      {guid, name, MT_COMPONENT_TYPE_BIT | static_cast<std::int32_t>(g_types.size())});
}

} // namespace

void register_builtin_component_types() {
  register_type(MT_PREVIEW_GUID, MT_PREVIEW_NAME);
  register_type(MT_FILENAME_GUID, MT_FILENAME_NAME);
}

// After clearing, the next registration starts again at index 0.
void reset_component_types() { g_types.clear(); }

} // namespace kvui::mt_init

using kvui::mt_init::g_types;

// A null or unregistered GUID answers 0, which is reported only when the checking level is above
// zero.
std::int32_t MT_ask_component_type(const char *guid) {
  if (guid != nullptr)
    for (const auto &type : g_types)
      if (type.guid == guid)
        return type.type;
  if (ERROR_ask_checking_level() > 0) {
    const std::string message = std::string("Component '") + (guid != nullptr ? guid : "(null)") +
                                "' has not been registered with the MT Toolkit";
    ERROR_internal(message.c_str());
  }
  return 0;
}

const char *MT_ask_component_type_name(std::int32_t type) {
  for (const auto &registered : g_types)
    if (registered.type == type)
      return registered.name.c_str();
  // An unknown type is always reported, whatever the checking level, and answers null.
  ERROR_check(false, "comp != NULL");
  return nullptr;
}
#else
namespace kvui::mt_init {
// The earlier release registers no types and has nothing to reset.
void register_builtin_component_types() {}
void reset_component_types() {}
} // namespace kvui::mt_init
#endif
