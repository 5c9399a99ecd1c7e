// Stands in for the customization layer's profiles and manager until they are built: the start-up read loads nothing and is counted.
#include <kvui/amx.h>
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"

namespace {
int g_profile_reads = 0;
int g_profile_writes = 0;
} // namespace

void AMX_read_profiles() { ++g_profile_reads; }

void AMX_write_profiles() { ++g_profile_writes; }

int AMX__ask_profile_writes_for_tests() { return g_profile_writes; }

int AMX__ask_profile_reads_for_tests() { return g_profile_reads; }

void AMX__reset_profile_reads_for_tests() {
  g_profile_reads = 0;
  g_profile_writes = 0;
}


namespace {
const kvui::session_registration session_registration{"profile reads", AMX__reset_profile_reads_for_tests};
} // namespace
