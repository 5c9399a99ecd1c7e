// The host application's own commands. A script starts one with
// "command <name>", as a person would pick it from the host's menu; what
// the user would see (dialogs, boxes, answers, values, the status line) is
// printed on the transcript.
#pragma once

// Registers the script command "command" and starts showing every dialog
// that comes on top of the screen.
void host_register_commands();
