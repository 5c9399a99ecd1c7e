// The windowing layer's "MACRO" table: the native side of macro recording
// and playback. Member N is slot N; a slot a layer does not give stays null
// and its caller falls back on what it knows itself.
#pragma once

inline constexpr const char *MACRO_TABLE = "MACRO";

struct MACRO_table_s {
  // Starts the native macro services; called once, when the macro module
  // starts.
  void (*init_services)();           // 0
  // Called after each entry of a macro list was started.
  void (*list_entry_started)();      // 1
  // The main window's frame border width and title height, in pixels.
  int (*ask_frame_border_width)();   // 2
  int (*ask_title_height)();         // 3
};

// Registers the headless "MACRO" table.
void HL_install_macro();
// Stops the headless macro services and forgets what they noted.
void HL_reset_macro();

// The headless macro services: once started (slot 0), the layer hides the
// boxes a playback that hides its dialogs meets, so the macro answers them
// unseen.
struct HL_macro_services_state_s {
  bool started = false;
  int starts = 0; // slot 0 calls
  int list_entries = 0; // slot 1 calls
};
HL_macro_services_state_s HL_ask_macro_services();
