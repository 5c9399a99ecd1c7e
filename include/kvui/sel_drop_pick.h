// The pick under the pointer while something is dragged over a graphics
// window.
#pragma once
#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>
