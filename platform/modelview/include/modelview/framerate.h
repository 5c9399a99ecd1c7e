// The part display's question of the target frame rate: the user interface
// hands it the function that answers.
#pragma once

using base_Display_framerate_fn_t = int (*)();
void base_Display_register_framerate_cb(base_Display_framerate_fn_t fn);
// The target frames per second the registered function answers; 0 before
// one is registered.
int base_Display_ask_target_frame_rate();
