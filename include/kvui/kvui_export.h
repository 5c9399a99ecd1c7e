// Marks the functions that libkvui exports; everything else stays hidden.
#pragma once
#define KVUI_EXPORT __attribute__((visibility("default")))
// Entry points that the windowing layer looks up by name.
#define KVUI_ENTRY extern "C" KVUI_EXPORT
