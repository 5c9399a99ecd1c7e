// The earlier release's tree-list state store.
#pragma once
#include <kvui/kvtl.h>

void KVTL__store_state(const char *window, int docked_state, int width, int height, int x, int y,
                       int docked_width, int docked_height, int docked_x, int docked_y);
// True when all nine were read; each value not read stays -1.
bool KVTL__get_state(const char *window, int *docked_state, int *width, int *height, int *x, int *y,
                     int *docked_width, int *docked_height, int *docked_x, int *docked_y);
bool KVTL__reset_state(const char *window);
