// The system clipboard as the libraries see it: named data types, each with
// an id, and the data of one type that is on the clipboard now.
#pragma once

// The id of a named data type (made on first use); 0 for no name.
unsigned CLIPBOARD_establish_datatype(const char *name);
// Whether data of that type is on the clipboard.
bool CLIPBOARD_check(unsigned type);
// Puts data of a type on the clipboard, replacing what was there.
void CLIPBOARD_put(unsigned type);
void CLIPBOARD_clear();
void CLIPBOARD__reset_for_tests();
