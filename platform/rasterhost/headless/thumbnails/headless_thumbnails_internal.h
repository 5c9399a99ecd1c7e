// What the headless item widgets ask of the thumbnail-list side.
#pragma once
#include <kvui/desc.h>

#include <string>

#include "headless/headless.h"

namespace hl::thumbs {

// Gives a thumbnail-list or tree-control item whose widget was just made its
// list or tree (through the library's descriptor layer); other items and
// items that have one already are left alone.
void create_item_model(KVUI_descriptor_s &desc);

// The script line "pick thumbnail <item> <group> <index>" (the arguments
// after "pick"); the file box's "pick" hands such lines here.
bool pick_command(const std::string &arguments, HL_action_s *action, std::string *error);

} // namespace hl::thumbs
