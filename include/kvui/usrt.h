// User tools: tool dialogs read from user-tool files.
#pragma once
#include <kvui/kvui_export.h>

// Marks that a state changed, so that user-tool dialogs re-evaluate their
// sensitivity.
KVUI_EXPORT void USRT_notify_change_state();
// The user tools' layout of the per-user registry: read at start-up, written at exit.
KVUI_EXPORT void USRT_read_registry();
KVUI_EXPORT void USRT_write_registry();
