// The services that the host application hands to the user interface.
#pragma once
#include <cstdint>
#include <kvui/kvui_reg.h>

// The host's record of services; each reports what it does on the transcript.
const KVUI_REG_data_s &host_services();

// The layer dialog: a modal list of the layers 1 to 256 (`layers` holds a
// byte per layer, index 1 to 256), the dialog's response; the bytes change
// only on OK.
int host_select_layers(const char *title, const char *cue, int flags, std::uint8_t *layers);

// Registers the browser that opens exported pages and has the session's end
// tell the libraries that the session terminates.
void host_start_exports();

// The view services: rotate, pan and zoom move the view under the pointer
// from their begin (flag 1) as the pointer moves, until their end (0).
inline constexpr int HOST_DEFAULT_ROTATE_TYPE = 3;
void host_rotate_view(const KVUI_REG_rotate_spec_s *spec, int begin);
void host_pan_view(int zero, int begin);
void host_zoom_view(int zero, int begin);
// The View menu's Set Rotation Point (16432) and Clear Rotation Point (16433).
void host_register_rotation_point_buttons();
