// The pick-test library's user-defined-object filter list: an object of a
// user-defined class is picked only while its class's filter is active.
// Switching the list on makes every class active; a class may be set apart,
// and each class set apart is a filter of the list (in the order they were
// first set), which the type rows of the selection toolbar show by
// position: its friendly name, whether it is active and its status.
#pragma once
#include <cstdint>

void SEL_enable_udo_filter_list();
void SEL_set_udo_filter_active(int udo_class, bool active);
bool SEL_ask_udo_filter_active(std::uint32_t udo);

int SEL_ask_udo_filter_list_len();
const char *SEL_ask_udo_friendly_name(int n);
void SEL_set_udo_active(int n, bool active);
bool SEL_ask_udo_active(int n);
int SEL_ask_udo_status(int n);
void SEL_set_udo_status(int n, int status);

// Forgets the list (a new session).
void PICKGEOM_reset_session();
