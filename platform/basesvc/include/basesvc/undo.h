// The undo journal's byte saves: a variable's bytes are saved before a
// change so that undo can put them back.
#pragma once
#include <cstddef>

void UNDO_save_bytes(void *address, std::size_t size);
// Puts back every saved block, newest first, and empties the journal.
void UNDO_restore_saved_bytes();
// Test support.
int UNDO__saved_blocks_for_tests();
void UNDO__reset_for_tests();
