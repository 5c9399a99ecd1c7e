// The Customize dialog in the host: its menu button and the user's drag of
// a command while customizing.
#pragma once

// Registers "drag-command" (before the script is read).
void host_register_customize_commands();
// Registers the standard button KV_TOOLS_CUSTOMIZE that opens the dialog
// (before the menu files are read).
void host_register_customize_button();
