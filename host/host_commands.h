// The host application's own commands. A script starts one with
// "command <name>", as a person would pick it from the host's menu; what
// the user would see (dialogs, boxes, answers, values, the status line) is
// printed on the transcript.
#pragma once

// Registers the script command "command" and starts showing every dialog
// that comes on top of the screen.
void host_register_commands();

// Starts the selection model with graphics window 0 and registers the
// script commands "model <file>" (looked up beside `script` when relative)
// and "selected".
void host_start_selection(const char *script);
