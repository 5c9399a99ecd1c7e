// The application's journal player, as far as the user interface starts
// it. A journal replays as the routine registered under the journal file's
// name (without its directory and extension): a site's recorded journals,
// or a test's.
#pragma once

// A journal's replay: true when it ran to its end.
using JOURNAL_replay_fn_t = bool (*)(const char *path);

// Registers (or replaces, or with null removes) the replay of a journal.
void JOURNAL_register_replay(const char *name, JOURNAL_replay_fn_t replay);

// What replaying a journal file answers.
inline constexpr int JOURNAL_REPLAYED = 0;
inline constexpr int JOURNAL_UNREADABLE = -2; // the file cannot be read
inline constexpr int JOURNAL_NOT_LOADED = 1;  // no journal of that name is known
inline constexpr int JOURNAL_FAILED = 2;      // it stopped before its end
// Replays the journal file at the path; every outcome but the first leaves
// a log line naming the file.
int JOURNAL_replay_file(const char *path);

void JOURNAL__reset_replays_for_tests();
