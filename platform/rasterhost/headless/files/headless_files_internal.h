// Pieces of the headless listing window and file boxes shared between their files.
#pragma once
#include <string>

#include "headless/headless_files.h"

namespace hl::files {

void install_listing();
void reset_listing();
HL_listing_state_s ask_listing();
void queue_find(const std::string &text);
void find_now(const std::string &text);

void install_file_boxes();
void reset_file_boxes();
std::vector<HL_file_box_state_s> shown_boxes();
void register_script_commands();

// The user's hands on the box on screen.
void pick(const std::string &entry);
void type_name(const std::string &name);
void choose_filter(int index);
// Return on an extra item of the box (the item's own key press).
void press_extra_item(int index);
void end_box(bool accept);
// Chooses an option of the extra radio box or option menu labelled `label`
// of the file box on screen; false when no file box on screen has such an item.
bool choose_extra_option(const std::string &label, const std::string &option);

} // namespace hl::files
