// The host's bars through the command model.
#pragma once

// Registers "bind", "showbars", "showbar", "dock" and "bar-popup" (before
// the script is read).
void host_register_command_model_commands();
// Loads the status bar and makes the host's own toolbar, once, when the
// first application is entered.
void host_start_command_model();
