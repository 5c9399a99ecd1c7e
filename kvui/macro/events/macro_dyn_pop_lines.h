// Playing a recorded choice in a dynamic pop-up, shared by the pull-down
// of a dialog item and the tools pull-down of a file box.
#pragma once
#include <string>

struct DYN_POP_manager_list_s;

namespace kvui::macro::events {

// Carries out the DYN_POP_TOGGLE or DYN_POP_BUTTON line just consumed in
// `list` (nothing without a list); another first word, or a choice the list
// refuses, ends playback with an internal error.
void play_dyn_pop_choice(DYN_POP_manager_list_s *list, const std::string &line);

} // namespace kvui::macro::events
