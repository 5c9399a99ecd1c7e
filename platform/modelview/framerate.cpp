// The registered answer to the target frame rate.
#include "modelview/framerate.h"

#include "modelview/display_kinds.h"

namespace {
base_Display_framerate_fn_t g_framerate = nullptr;
} // namespace

void base_Display_register_framerate_cb(base_Display_framerate_fn_t fn) { g_framerate = fn; }

int base_Display_ask_target_frame_rate() { return g_framerate == nullptr ? 0 : g_framerate(); }

void MODELVIEW_reset_framerate() { g_framerate = nullptr; }
