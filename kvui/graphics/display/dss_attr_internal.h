// Blanking by partitions and by lists, shared by the display's files.
#pragma once
#include <kvui/dss_attr.h>

// Blanks (unblanks) the partitions of the objects in every parametric or
// drawing view that shows them, each change with its undo entry: the
// number of partitions changed (0 without a usable display or in batch).
int DSS_ATTR__blank_partitions(int count, const std::uint32_t *objects);
int DSS_ATTR__unblank_partitions(int count, const std::uint32_t *objects);
// Blanks the objects of a list type in every view: 1 the data manager's
// list, 2 the part display's current list, 3 the scratch display file, any
// other the `count` objects of `array`.
void DSS_ATTR__blank_object_list(int list_type, int count, const std::uint32_t *array);
// The data manager's list-blanking and unblank-all stubs (the latter
// always answers 1), and their registration.
void DSS_ATTR__blank_list_stub(int *list_type);
