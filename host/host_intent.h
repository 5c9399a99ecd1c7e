// The host's selection-intent pieces that other host files call.
#pragma once

// The Selection Intent toolbar's buttons 2121 to 2123.
void host_register_intent_buttons();
// OK while a selection-intent rule takes further picks in a context pushed
// over the waiting command's: that context ends (the rule runs); false when
// there is none.
bool host_end_further_picks();
