// The table of new files: every file written beside the file it will
// replace has a place in it while it exists, so that a signal that ends
// the process removes it, or puts it in place when it is kept (a
// recording), whatever thread the signal lands on.
//
// A place belongs to one side at a time, through its state alone: the
// owner holds it while it touches the file's descriptor or names (a block
// written, the file closed, renamed or removed) and gives it back after;
// the ending work takes only a place that nobody holds, waits a bounded
// time for one that is held, settles each place at most once and leaves
// it settled, so that the owner's close then renames and removes nothing.
// Once it has begun, no place is handed out: a save begun then is refused.
// A forked child leaves its parent's places alone.
#pragma once
#include <string_view>
#include <sys/types.h>

#include "basesvc/files/file_replace.h"

#pragma GCC visibility push(hidden)
namespace basesvc {

// A place for a new file about to be made, held by the calling thread
// until it is published or dropped (the caller holds signals back
// meanwhile); null when no memory is left for one (the file is then not
// in the table). False, with no place, once this process's ending work
// has begun: a file made then might never be removed, so none may be.
bool reserve_new_file(CFI_new_file_slot_s **slot);
// Publishes what the ending work needs: the folder's descriptor, the new
// file's and the target's names in it (each at most NAME_MAX), and the
// new file's descriptor; the place is then nobody's.
void publish_new_file(CFI_new_file_slot_s *slot, int folder, const char *temporary, const char *target, int fd);
// Gives back a place reserved for a file that could not be made.
void drop_new_file(CFI_new_file_slot_s *slot);

// The owner takes its file's place before it touches the file's descriptor
// or names (signals held back on its thread while it holds it): false
// when the ending work has it, the process then ending; nothing may be
// touched. A replacement without a place is always its owner's.
bool hold_replacement(CFI_replacement_s *replacement);
// Gives the place back to the table (the file stays in it).
void release_replacement(CFI_replacement_s *replacement);
// The new file is in place or gone: the place is free for another. The
// folder's descriptor stays the caller's to close.
void free_replacement(CFI_replacement_s *replacement);

// ---- A kept file: put in place at such a signal ----
// Its lines are gathered in a block of the place and written when the
// block is full; the ending work writes the whole lines gathered itself,
// then cuts the file after the last whole line, syncs it and renames it.

// While held: keeps the file from now on, `written` bytes already in it
// (`gap`: one of them is missing, so it is never kept). False when no
// memory is left for its block.
bool keep_new_file(CFI_new_file_slot_s *slot, off_t written, bool gap);
// Adds a line and its line end, writing each block as it fills: false,
// with errno set, when a block could not be written (a gap from then on)
// or the ending work has the file.
bool gather_line(CFI_new_file_slot_s *slot, std::string_view line);
// While held: writes what is gathered; false, with errno set, when it
// could not be (a gap).
bool write_gathered(CFI_new_file_slot_s *slot);
// While held: the lines are written again from the first.
bool rewind_kept_file(CFI_new_file_slot_s *slot);

} // namespace basesvc
#pragma GCC visibility pop
