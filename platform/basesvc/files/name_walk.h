// Following a name to the file it stands for, the way opening it for
// writing would, and holding on to the folder found: every step after the
// walk (the access check, the create, the rename, the folder's sync, the
// work at a signal that ends the process) goes through that folder's
// descriptor, so that no link or folder swapped in after the walk can lead
// a write anywhere else, a change of working directory changes nothing,
// and no path has to fit in PATH_MAX but the name given.
#pragma once
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

#pragma GCC visibility push(hidden)
namespace basesvc {

enum class place_kind_t { missing, regular, folder, other };

// Where a name leads. Owns its descriptors.
struct file_place_s {
  int folder = -1;        // the folder that holds the file (O_PATH, no link followed)
  int file = -1;          // the regular file standing there (O_PATH), -1 when none does
  std::string leaf;       // the file's name in that folder
  std::string shown;      // the path walked, links followed: for messages
  place_kind_t kind = place_kind_t::missing;
  struct stat facts {};   // the file's, when one stands there

  file_place_s() = default;
  ~file_place_s();
  file_place_s(const file_place_s &) = delete;
  file_place_s &operator=(const file_place_s &) = delete;
  bool exists() const { return file >= 0; }
  // The folder's descriptor, which the caller closes from now on.
  int take_folder();
};

// Walks `path`: each folder is opened once without following a link, and
// a link on the way is read from the descriptor it was checked on and
// followed under the rule the kernel applies in shared sticky folders (a
// link in a sticky, world-writable folder is followed only when the user
// or the folder's owner owns it), whether or not the kernel's own setting
// is on. 0 when the name leads to a regular file or to a free name in an
// existing folder; otherwise CFI_ERR_NOT_SAVED (the system's reason, as
// opening would give it) or CFI_ERR_NOT_A_FILE ("it is a directory", "it
// is not a regular file"), with *reason set and place->kind telling what
// stands there.
int find_file_place(const char *path, file_place_s *place, std::string *reason);

// Makes the entries of a folder reach the disk (async-signal-safe).
void sync_folder(int folder);

// Opens `path` for appending under the same rule (made with `mode` when
// missing): only a regular file, never waiting on a pipe or device. The
// descriptor, or -1 with *why set.
int open_for_appending(const char *path, mode_t mode, std::string *why);

} // namespace basesvc
#pragma GCC visibility pop
