// What the toolkit's start-up and reset call outside the toolkit: the
// dialog-bar manager, the bitmap service, the part utilities
// and the common utilities' deferred messages.
#include <kvui/dbar.h>
#include <kvui/mt_support.h>
#include "kvui/toolkit/startup/mt_init_internal.h"

namespace kvui::mt_init {

// The part-utilities library has no debug output here to switch on.
void set_part_utilities_debug(bool) {}

// The common utilities here keep no deferred message dialogs, so there is
// nothing to hand over.
void hand_over_deferred_message_dialogs() {}

void reset_dialog_bar_manager() { DBAR_reset(); }

void show_bitmap_errors(bool on) { MT_show_bitmap_errors(on); }

// The tables the reset reaches are looked up and kept by their owners.
void forget_window_tables() {}

} // namespace kvui::mt_init
