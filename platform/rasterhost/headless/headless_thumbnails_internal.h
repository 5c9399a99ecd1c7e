// What the headless item widgets ask of the thumbnail-list side.
#pragma once
#include <kvui/desc.h>

namespace hl::thumbs {

// Gives a thumbnail-list or tree-control item whose widget was just made its
// list or tree (through the library's descriptor layer); other items and
// items that have one already are left alone.
void create_item_model(KVUI_descriptor_s &desc);

} // namespace hl::thumbs
