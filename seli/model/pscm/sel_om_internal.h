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
// Gives an entry's class descriptor the rest of its behaviour: it goes
// with the object it stands for, may always be deleted, and leaves the
// object manager's clean-ups to the classes above it.
void om_entry_methods(std::uint32_t entry_class);

} // namespace sel
