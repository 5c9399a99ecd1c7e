// What the selection toolbar's filter boxes share among their files.
#pragma once
#include <cstdint>

#include <kvui/sel.h>

struct TBR_combobox_s;

namespace sel::filters {

// The registered combo boxes (null before start-up).
TBR_combobox_s *type_box();
TBR_combobox_s *layer_box();
TBR_combobox_s *name_box();

// Whether the state object has a state on, and entering or leaving one.
bool state_on(int state);
void set_state(int state, bool on);

// The filter-changed bits and the reset rule.
void set_changed(KVUI_selection_s *context, std::uint8_t bits, bool on);
void clear_changed_and_refresh(KVUI_selection_s *context);

// The context's colour set as the colour filter's bits (1 to the colour
// count), and the colour line's text.
inline constexpr int COLOUR_GROUPS = 7;

} // namespace sel::filters
