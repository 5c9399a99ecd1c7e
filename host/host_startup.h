// Starts the user interface the way the host application does.
#pragma once
#include <cstdint>

// The dialog area the host gives the dialog manager: the screen of the
// headless windowing layer.
inline constexpr std::int16_t HOST_DIALOG_AREA_X = 0;
inline constexpr std::int16_t HOST_DIALOG_AREA_Y = 0;
inline constexpr std::uint16_t HOST_DIALOG_AREA_WIDTH = 1280;
inline constexpr std::uint16_t HOST_DIALOG_AREA_HEIGHT = 1024;

// Installs the headless windowing layer, registers the host's services,
// hands the lower libraries the user interface's entry points, runs the
// toolkit's start-up and the dialog manager's, and shows the dialogs that
// come on top.
void host_start_ui(bool interactive);
// Registers the tree lists' object-manager schemas, as the application does.
void host_start_tree_lists();

// The host's top-level command level: waits in the top-level event loop for
// the user's next act. The global-function loop calls it again and again.
void host_command_level(int value);
