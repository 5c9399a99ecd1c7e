// The host's script lines for user commands and the layout's export.
#pragma once

// Registers "new-user-command", "button-action", "click-entry" and
// "save-layout" (before
// the script is read).
void host_register_user_command_commands();
