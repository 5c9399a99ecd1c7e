// The host's applications and the script commands that switch between them.
#pragma once

// Registers "application", "app-menu", "task", "leave-task", "run" and
// "where" (before the script is read); menu files are found beside the
// script.
void host_register_application_commands(const char *script);
// Registers the applications, starts in the base application without a
// part and enters the current application's loop, again after every
// application change. Returns only by an error.
void host_enter_applications();
