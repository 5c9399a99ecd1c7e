// The display's part of the undo journal: entries the display and the user
// interface add as they change what is shown (a view defined or removed,
// an object unblanked, a partition's attribute), taken back newest first
// when the journal rolls back past them; and the filters that run around
// a user's undo, saving what they need before it and putting it back
// after.
#pragma once
#include <cstdint>

// Kinds of display undo entries and their data words.
inline constexpr int DSS_UNDO_OBJECT_UNBLANKED = 4; // object
inline constexpr int DSS_UNDO_VIEW_DEFINED = 5;     // view, view sequence
inline constexpr int DSS_UNDO_BLANK_CHANGED = 6;    // object, blanked before
inline constexpr int DSS_UNDO_VSEQ_REMOVED = 7;     // view, view sequence
inline constexpr int DSS_UNDO_CGP_ATTR = 8;         // object, view, view sequence, attribute
inline constexpr int DSS_UNDO_VIEW_CHANGED = 9;     // view sequence, its saved state
inline constexpr int DSS_UNDO_ENTRY_WORDS = 4;
struct DSS_UNDO_entry_s {
  int kind;
  std::uint32_t data[DSS_UNDO_ENTRY_WORDS];
  bool unblank; // an unblank's entry
};
// Adds an entry at the journal's present place (nothing while the journal
// rolls back: taking an entry back adds none).
void DSS_UNDO_add_entry(const DSS_UNDO_entry_s *entry);
// While held (nested), no entries are added: what the display does as a
// model replaces the last is not undone.
void DSS_UNDO__hold_entries(bool hold);
// An entry of a kind without data words.
void DSS_UNDO_add_entry(int kind);
// A partition-attribute entry: the partition's blank state in the view
// sequence as it is now comes back when the entry is taken back.
void DSS_UNDO_add_cgp_attr_entry(std::uint32_t object, std::uint32_t view, int view_sequence, int attribute);
// Entries of a kind added since the session began (taken back or not).
int DSS_UNDO_ask_entry_count(int kind);
// Entries of a kind that a roll-back took back.
int DSS_UNDO_ask_undone_count(int kind);

// Who takes back the creation of a view sequence (the user interface's
// undo of a view creation); until one is set the display deletes the
// view itself.
using DSS_UNDO_create_undo_fn_t = void (*)(int view_sequence);
void DSS_UNDO_register_create_undo(DSS_UNDO_create_undo_fn_t fn);

// What a user's undo did, handed to the filters' restore: two byte flags
// are read, the first (the display lost its root part) and the third (the
// views were not kept).
struct DSS_UNDO_post_undo_status_s {
  std::uint8_t root_lost;
  std::uint8_t reserved;
  std::uint8_t views_not_kept;
};
using DSS_UNDO_filter_save_fn_t = void (*)(int flag, void *data);
using DSS_UNDO_filter_restore_fn_t = void (*)(const DSS_UNDO_post_undo_status_s *status, void *data);
// Registers a filter: `save(flag, data)` runs before every user's undo,
// `restore(status, data)` after it (a second registration of the same
// pair replaces the first).
void DSS_UNDO_register_filter_func(DSS_UNDO_filter_save_fn_t save, DSS_UNDO_filter_restore_fn_t restore, int flag,
                                   void *data);
// The status the next user's undo hands the filters (test support; all
// flags 0 otherwise).
void DSS_UNDO__set_next_status(const DSS_UNDO_post_undo_status_s &status);

void DSS_UNDO__reset_for_tests();
