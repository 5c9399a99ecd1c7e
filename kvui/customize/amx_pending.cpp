// Stands in for the customization layer's profiles and manager until they are built: the start-up read takes only the registry's preferences and toolbar layouts, the exit writes only the preferences; both are counted.
#include <cstring>

#include <kvui/amx.h>
#include <kvui/amx_registry.h>
#include "basesvc/env.h"
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"

namespace {
int g_profile_reads = 0;
int g_profile_writes = 0;
} // namespace

namespace {
// "no", "NO", "off", "OFF" or "0" switch a source off.
bool switched_off(const char *variable) {
  const char *value = ENV_translate_variable(variable);
  if (value == nullptr)
    return false;
  for (const char *off : {"no", "NO", "off", "OFF", "0"})
    if (std::strcmp(value, off) == 0)
      return true;
  return false;
}
} // namespace

void AMX_read_profiles() {
  ++g_profile_reads;
  AMX__read_ui_preferences();
  if (!switched_off("KVII_LOAD_RWS"))
    AMX__read_registry_workspace();
}

void AMX_write_profiles() {
  ++g_profile_writes;
  AMX__write_ui_preferences();
}

int AMX__ask_profile_writes_for_tests() { return g_profile_writes; }

int AMX__ask_profile_reads_for_tests() { return g_profile_reads; }

void AMX__reset_profile_reads_for_tests() {
  g_profile_reads = 0;
  g_profile_writes = 0;
}


namespace {
const kvui::session_registration session_registration{"profile reads", AMX__reset_profile_reads_for_tests};
} // namespace
