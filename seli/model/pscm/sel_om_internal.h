// What the selection model's object-manager copies share with its start.
#pragma once
#include <kvui/sel.h>

namespace sel {

// Creates the tag file "SEL module root" with its root object (once).
void create_module_root();
// The module root, 0 before it exists.
tag_t module_root();
// The delete method of an entry: it unlinks itself from its list.
void om_entry_deleted(tag_t entry);

} // namespace sel
