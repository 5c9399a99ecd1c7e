// Private working directories: a name nobody can guess, a directory only
// its owner may enter, made the way mkdtemp makes one (created new, never
// taken over when the name already stands for something), and removal
// with its contents that never follows a symbolic link.
#pragma once
#include <string>

// Error codes of the file library.
inline constexpr int CFI_ERR_DIRECTORY_NOT_MADE = 1020008;    // the system's reason is in the message
inline constexpr int CFI_ERR_DIRECTORY_NOT_REMOVED = 1020009; // the system's reason is in the message

// A new file name stem (letters and digits, no directory) into `name`
// (`size` characters), drawn from the system's random source: 0, or
// CFI_ERR_TOO_LONG (basesvc/files/cfi.h) when it does not fit.
int CFI_create_unique_filename(char *name, int size);

// Creates the directory `path` readable, writable and searchable by its
// owner alone. A name that already stands for anything (a directory, a
// file, a link) is refused: 0, or CFI_ERR_DIRECTORY_NOT_MADE with *message
// set.
int CFI_create_private_directory(const char *path, std::string *message);

// Whether `path` itself (not what a link names) is a directory of the
// running user that no one else may enter.
bool CFI_is_private_directory(const char *path);

// Removes the directory `path` with everything in it. Links inside are
// removed as links, never followed; a `path` that is itself a link is
// refused. 0, or CFI_ERR_DIRECTORY_NOT_REMOVED with *message set (what
// could be removed is gone).
int CFI_remove_private_directory(const char *path, std::string *message);
