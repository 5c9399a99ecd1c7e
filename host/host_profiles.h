// The host's script lines for profiles and roles.
#pragma once

// Registers "role", "new-role", "read-profile" and "reset-layout" (before
// the script is read); files they name are found beside `script`.
void host_register_profile_commands(const char *script);
