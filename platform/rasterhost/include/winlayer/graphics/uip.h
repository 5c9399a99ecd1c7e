// The graphics-device library's named-table lookup. The windowing layer's
// operations are tables of function pointers registered under a name.
#pragma once

// The table registered under `name`, or null.
void *UIP_query_interface(const char *name);
// Registers or replaces the table under `name` (null removes it).
void UIP_register_interface(const char *name, void *table);
// Counts the lookups of a name, so tests can see that callers cache tables.
int UIP__ask_query_count(const char *name);
