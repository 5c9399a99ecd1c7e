// The system library's legacy record files: small named files of whole
// numbers that older commands hand each other (a count, then the records).
// They live for the session, in memory; a name is at most 32 characters.
#pragma once
#include <cstdint>

// Opens a record file for reading (mode 0: it must exist, read from its
// start) or writing (mode 1: created empty, replacing one of that name).
// Returns a handle above 0, or 0 for a bad name or mode or a missing file.
int RECF_open(const char *name, int mode);
// Writes one record at the end of a file open for writing.
bool RECF_write(int handle, std::int64_t value);
// Reads the next record; false at the end or on a bad handle.
bool RECF_read(int handle, std::int64_t *value);
void RECF_close(int handle);

void RECF__reset_for_tests();
