// Replacing a file whole. Every writer of the system writes a new file
// beside the file it replaces (a short name of random letters in the same
// folder) and renames it over that file once it is complete, so that a
// failure at any step leaves the old file as it was.
// A save goes only where opening the name for writing would go. A name
// that is a symbolic link is written through: the file the link names is
// replaced and the link stays; but a link in a sticky, world-writable
// folder that neither the user nor the folder's owner owns is not followed
// ("Permission denied"), whatever the system's own setting for such links.
// The folder found is held from then on: a folder or link swapped in
// later, or a change of working directory, changes nothing.
// A file the user may not write is not replaced ("Permission denied"). A
// name that stands for anything but a regular file (a directory, a pipe,
// a device node) is refused. The new file keeps what the old one had that
// the user may give it: its owner and group, its access control list (a
// save that cannot keep it is refused), its extended attributes of the
// user's namespace ("user.*") and its permissions, set last; it is a new
// file, so other names (hard links) of the old one keep the old content.
// A signal that ends the process removes the new file (or, for a file
// kept when the session is interrupted, puts it in place).
#pragma once
#include <string>
#include <string_view>

// Error codes of the file library.
inline constexpr int CFI_ERR_NOT_SAVED = 1020006;     // the system's reason is in the message
inline constexpr int CFI_ERR_NOT_A_FILE = 1020007;    // the name stands for no regular file

// Permissions of the new file: those of the file it replaces (a new one
// is readable by all, less the umask), or always the owner's alone.
enum class CFI_file_access_t { as_before, private_to_owner };

// The new file's place in the table that a signal ending the process reads.
struct CFI_new_file_slot_s;

struct CFI_replacement_s {
  std::string target;    // the file replaced: the name with its links followed
  std::string temporary; // the new file, beside the target
  int fd = -1;           // open for writing the new file
  std::string reason;    // why the last step failed ("Permission denied", "it is a directory", ...)
  // The file library's own: the folder's descriptor, the two names in it,
  // the place in the table and whether this side holds it.
  int folder = -1;
  std::string target_name;
  std::string temporary_name;
  CFI_new_file_slot_s *slot = nullptr;
  bool held = false;
};

// Finds the file `path` names (following links) and creates the new file
// beside it: 0, or an error code with *message set ("<path> could not be
// saved: <reason>") and the reason alone in replacement->reason.
int CFI_begin_replacement(const char *path, CFI_replacement_s *replacement, std::string *message,
                          CFI_file_access_t access = CFI_file_access_t::as_before);
// Syncs and closes the new file (unless `closed` says the caller closed
// it) and renames it over the target: 0, or an error code with *message
// set (the reason alone in replacement->reason); on failure the new file
// is removed (a new file that cannot be removed either is named in the
// reason) and the target is unchanged.
int CFI_finish_replacement(CFI_replacement_s *replacement, bool closed, std::string *message);
// Drops the new file (closing it unless `closed`); the target is unchanged.
void CFI_abandon_replacement(CFI_replacement_s *replacement, bool closed);

// The three steps above for a text written at once.
int CFI_replace_file(const char *path, std::string_view text, std::string *message,
                     CFI_file_access_t access = CFI_file_access_t::as_before);

// Renames the file `path` to the first free name of "<path><suffix>",
// "<path><suffix>.1", ... without ever replacing a file: 0 with *aside
// set, or an error code with *message set.
int CFI_set_aside_file(const char *path, const char *suffix, std::string *aside, std::string *message);
