// What the host-service forwarders share: the registered record and the
// lookup of one slot with the reports of a service used too early.
#pragma once
#include <source_location>

#include "basesvc/errors/error.h"
#include <kvui/kvui_reg.h>
#include "kvui/base/release.h" // holds the service record, whose shape differs by release

namespace kvui::reg {

struct registry_s {
  KVUI_REG_data_s data{};
  bool registered = false;
};

registry_s &registry();

// The assertion texts that checking runs report for a service used before
// registration: the view, help and pick services report the first, the
// spreadsheet and action services the second.
inline constexpr const char *ASSERT_IS_INITIALIZED = "is_initialized ( )";
inline constexpr const char *ASSERT_INITIALIZED = "initialized";

bool is_initialized(std::source_location where);

// The registered function of a slot, or null after the reports when there is
// none to call.
template <typename Fn>
Fn service(Fn KVUI_REG_data_s::*slot, const char *assertion,
           std::source_location where = std::source_location::current()) {
  if (!is_initialized(where)) {
    ERROR_check(false, assertion, where);
    return nullptr;
  }
  Fn fn = registry().data.*slot;
  if (!fn)
    ERROR_internal("KVUI_REG_register() was given no function for this service", where);
  return fn;
}

} // namespace kvui::reg
