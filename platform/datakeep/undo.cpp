/*
 * Keeps one process-wide journal: the marks by id, two ascending id lists split by visibility, and
 * byte records and roll-back handlers, each stamped with the newest mark id at the time it was
 * made. Setting a mark raises last_mark, and UNDO_save_bytes and UNDO_set_handler keep something
 * only while some mark exists. roll_back tells the listeners and the log, writes back and drops
 * every record and handler stamped at or after its target, runs those handlers, then forgets the
 * later marks and tells the listeners again. The object manager is given this journal's functions
 * as the file's statics are initialised, and DATAKEEP_reset_session empties everything but the
 * user undo hooks.
 */
#include "datakeep/ki_lists.h"
#include "datakeep/lm.h"
#include "datakeep/undo.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "basesvc/memory/om.h"
#include "basesvc/memory/sm.h"
#include "basesvc/session/callback.h"

namespace {

// The user interface's reasons, found by name: before and after the user's undo.
constexpr const char *kPreUserUndoReason = "KVII: user undo";
constexpr const char *kPostUserUndoReason = "KVII: post user undo";

struct mark_s {
  std::string name;
  bool visible = false;
  bool important = false;
};

// Bytes as they were before a change, and the last mark handed out then:
// rolling back to a mark writes back every record made since it was set.
struct record_s {
  unsigned char *address;
  std::vector<unsigned char> before;
  // The last_mark value when the record was made: rolling back to mark M writes the record back
  // when after_mark >= M. Example: with marks 1 and 2, a record stamped 2 is restored by an undo
  // to 2 or to 1, while one stamped 1 survives an undo to 2.
  UNDO_mark_t after_mark;
};

// One listener: tell matches event and phase exactly, and the mark either exactly or through
// UNDO_KV_ANY_MARK.
struct misc_cb_s {
  int handle;
  int event;
  UNDO_mark_t mark;
  int phase;
  UNDO_KV_misc_cb_t fn;
  void *data;
};

struct journal_s {
  std::map<UNDO_mark_t, mark_s> marks;
  // New ids are always the largest, so setting a mark can append; a visibility change uses
  // list_insert. back() is therefore the newest mark of a list.
  std::vector<UNDO_mark_t> lists[2]; // visible, invisible; ascending
  std::vector<record_s> records;
  // Never lowered by a roll-back or a deletion, so ids are not reused, and records made after a
  // roll-back to M are stamped above M and still fall back with it.
  UNDO_mark_t last_mark = UNDO_NO_MARK;
  // A count, so task environments nest: the journal stays in one until every begin has had its
  // end.
  int task_sessions = 0;
  bool application_undo = false;
  std::vector<misc_cb_s> misc_cbs;
  int next_handle = 1;
  // Counts LM__open_list calls; LM_abort_list answers the count and clears it.
  int open_lists = 0;
  bool backing = false;
  // Raised by each mark set, each roll-back and UNDO_KV_delete_all_marks.
  int epoch = 0;
  int rollbacks = 0;
  // Holds either a plain fn, or a record_fn with its record; after_mark stamps it as record_s
  // does.
  struct handler_s {
    UNDO_handler_fn_t fn;
    UNDO_mark_t after_mark;
    UNDO_record_handler_fn_t record_fn = nullptr;
    void *record = nullptr; // the record's owner is the journal: freed with SM_free
  };
  // The undo logging: told before a roll-back and after it, with its mark.
  UNDO_KV_log_fn_t log_before = nullptr;
  UNDO_KV_log_mark_fn_t log_after = nullptr;
  bool log_on = false;
  // Oldest first, so roll_back takes its due handlers from the back.
  std::vector<handler_s> handlers;
  int failing_marks = 0; // test support: the code every mark fails with
};
journal_s g_journal;

// Outside the journal: a session reset does not forget them.
struct user_undo_hooks_s {
  UNDO_KV_user_undo_hook_t before = nullptr;
  UNDO_KV_user_undo_hook_t after = nullptr;
};
user_undo_hooks_s g_user_undo_hooks;

std::vector<UNDO_mark_t> &list_of(bool visible) {
  return g_journal.lists[visible ? UNDO_KV_VISIBLE_LIST : UNDO_KV_INVISIBLE_LIST];
}

// A binary search finds the sorted place, so the list stays ascending.
void list_insert(std::vector<UNDO_mark_t> &list, UNDO_mark_t mark) {
  list.insert(std::lower_bound(list.begin(), list.end(), mark), mark);
}

// Removes the mark only when lower_bound lands exactly on it; an absent mark leaves the list as it
// was.
void list_erase(std::vector<UNDO_mark_t> &list, UNDO_mark_t mark) {
  const auto found = std::lower_bound(list.begin(), list.end(), mark);
  if (found != list.end() && *found == mark)
    list.erase(found);
}

// Callbacks may unregister themselves, so the list is copied first.
void tell(int event, UNDO_mark_t mark, int phase) {
  // A callback registered during the loop is not told this time, and one unregistered during it is
  // still told if it is in the copy.
  const std::vector<misc_cb_s> listeners = g_journal.misc_cbs;
  for (const misc_cb_s &cb : listeners)
    if (cb.event == event && cb.phase == phase && (cb.mark == UNDO_KV_ANY_MARK || cb.mark == mark))
      cb.fn(event, mark, phase, cb.data);
}

// Drops the mark from the map and from its visibility list only; records and handlers keep their
// stamps, so they now roll back with the mark before it.
void forget_mark(UNDO_mark_t mark) {
  const auto found = g_journal.marks.find(mark);
  if (found == g_journal.marks.end())
    return;
  list_erase(list_of(found->second.visible), mark);
  g_journal.marks.erase(found);
}

void forget_marks_after(UNDO_mark_t mark) {
  // Walks down from the largest id and stops at the first id not above mark, so the mark itself
  // stays. Example: marks 1, 2 and 5 with mark 2 leave 1 and 2.
  while (!g_journal.marks.empty() && g_journal.marks.rbegin()->first > mark)
    forget_mark(g_journal.marks.rbegin()->first);
}

// An unknown mark is refused before any listener is told or any byte is written.
int roll_back(UNDO_mark_t mark) {
  if (!UNDO_KV_mark_exists(mark))
    return UNDO_ERROR_NO_SUCH_MARK;
  tell(UNDO_KV_EVENT_UNDO, mark, 0);
  if (g_journal.log_on && g_journal.log_before != nullptr)
    g_journal.log_before();
  {
    // backing is raised before any byte is written, so UNDO_is_backing answers true while the
    // handlers run; end_backing lowers it on every way out of this block.
    g_journal.backing = true;
    ++g_journal.epoch;
    ++g_journal.rollbacks;
    std::vector<record_s> &records = g_journal.records;
    // Newest records come first, so when one address was saved twice the oldest copy is written
    // last and wins. Example: x is 7, is saved under stamp 1 and set to 8, then saved under stamp
    // 2 and set to 9; an undo to 1 writes 8 and then 7.
    while (!records.empty() && records.back().after_mark >= mark) {
      const record_s &record = records.back();
      std::memcpy(record.address, record.before.data(), record.before.size());
      records.pop_back();
    }
    // The handlers of the changes taken back, newest first; each once.
    std::vector<journal_s::handler_s> &handlers = g_journal.handlers;
    std::vector<journal_s::handler_s> due;
    // The due handlers leave the journal before any of them runs, so a handler that sets handlers
    // or rolls back again does not meet them.
    while (!handlers.empty() && handlers.back().after_mark >= mark) {
      due.push_back(handlers.back());
      handlers.pop_back();
    }
    // Declared before freed, so its destructor runs after the records have been freed.
    struct end_backing {
      ~end_backing() { g_journal.backing = false; }
    } end;
    // Each record is freed once its handler has run, even when one raises.
    struct free_records {
      std::vector<journal_s::handler_s> *due;
      ~free_records() {
        for (journal_s::handler_s &h : *due)
          SM_free(std::exchange(h.record, nullptr));
      }
    } freed{&due};
    // A plain handler calls only fn; a record handler calls record_fn with its record before
    // free_records releases it.
    for (journal_s::handler_s &h : due) {
      if (h.fn != nullptr)
        h.fn();
      if (h.record_fn != nullptr)
        h.record_fn(h.record);
    }
  }
  const UNDO_mark_t logged_mark = mark;
  // The target mark stays; only the marks set after it go, once their records and handlers have
  // been taken back.
  forget_marks_after(mark);
  if (g_journal.log_on && g_journal.log_after != nullptr)
    g_journal.log_after(logged_mark);
  tell(UNDO_KV_EVENT_UNDO, mark, 1);
  return 0;
}

} // namespace

bool UNDO_is_backing() { return g_journal.backing; }

// Nothing is kept while no mark is set; the same function with the same stamp is kept once, so
// repeated calls between two marks run it once.
void UNDO_set_handler(UNDO_handler_fn_t handler) {
  if (handler == nullptr || g_journal.marks.empty())
    return;
  for (const journal_s::handler_s &h : g_journal.handlers)
    if (h.fn == handler && h.after_mark == g_journal.last_mark)
      return;
  g_journal.handlers.push_back({handler, g_journal.last_mark});
}

// Record handlers are not matched against earlier ones: each call keeps its own record.
void UNDO_set_handler(UNDO_record_handler_fn_t handler, void *record) {
  if (handler == nullptr || g_journal.marks.empty()) {
    SM_free(record); // nothing can roll back to before it
    return;
  }
  g_journal.handlers.push_back({nullptr, g_journal.last_mark, handler, record});
}

void UNDO_KV_init_log_fns(UNDO_KV_log_fn_t before, UNDO_KV_log_mark_fn_t after) {
  g_journal.log_before = before;
  g_journal.log_after = after;
}

void UNDO_KV_log_on() { g_journal.log_on = true; }

int UNDO_KV_ask_mark_visibility(UNDO_mark_t mark) {
  const auto found = g_journal.marks.find(mark);
  if (found == g_journal.marks.end())
    return -1;
  return found->second.visible ? UNDO_KV_VISIBLE : UNDO_KV_INVISIBLE;
}

int UNDO_ask_epoch() { return g_journal.epoch; }
int UNDO_ask_rollback_count() { return g_journal.rollbacks; }

void UNDO_save_bytes(void *address, std::size_t size) {
  if (address == nullptr || size == 0 || g_journal.marks.empty())
    return;
  auto *bytes = static_cast<unsigned char *>(address);
  // Copies the bytes as they are now, stamped with the present last_mark.
  g_journal.records.push_back(
      record_s{bytes, std::vector<unsigned char>(bytes, bytes + size), g_journal.last_mark});
}

int JA_SESSION_set_undo_mark(UNDO_KV_user_visibility_t visibility, const char *name,
                             UNDO_mark_t *mark) {
  // A failing code returns before anything changes, so no id is used up.
  if (g_journal.failing_marks != 0)
    return g_journal.failing_marks;
  // The pre-increment makes the first mark 1, leaving 0 for UNDO_NO_MARK.
  const UNDO_mark_t id = ++g_journal.last_mark;
  ++g_journal.epoch;
  // Every value other than UNDO_KV_INVISIBLE counts as visible.
  const bool visible = visibility != UNDO_KV_INVISIBLE;
  g_journal.marks[id] = mark_s{name != nullptr ? name : "", visible, false};
  list_of(visible).push_back(id);
  if (mark != nullptr)
    *mark = id;
  return 0;
}

// The compress flag is not read; the records stay and, being stamped at or above mark, now roll
// back with it.
int JA_SESSION_delete_undo_marks_up_to_mark(UNDO_mark_t mark, int) {
  if (!UNDO_KV_mark_exists(mark))
    return UNDO_ERROR_NO_SUCH_MARK;
  forget_marks_after(mark);
  return 0;
}

int JA_SESSION_undo_to_mark(UNDO_mark_t mark) { return roll_back(mark); }
int UNDO_KV_undo_to_mark(UNDO_mark_t mark) { return roll_back(mark); }

int UNDO_KV_set_mark(UNDO_KV_user_visibility_t visibility, const char *name, UNDO_mark_t *mark) {
  return JA_SESSION_set_undo_mark(visibility, name, mark);
}

int JA_SESSION_delete_undo_mark(UNDO_mark_t mark) { return UNDO_KV_delete_mark(mark); }

void UNDO__fail_marks(int code) { g_journal.failing_marks = code; }

// Listeners hear of the deletion while the mark still exists.
int UNDO_KV_delete_mark(UNDO_mark_t mark) {
  if (!UNDO_KV_mark_exists(mark))
    return UNDO_ERROR_NO_SUCH_MARK;
  tell(UNDO_KV_EVENT_DELETE, mark, 0);
  forget_mark(mark);
  return 0;
}

// Drops every mark, record and handler without telling listeners; last_mark keeps its value, so
// the next mark still gets a fresh id.
int UNDO_KV_delete_all_marks() {
  ++g_journal.epoch;
  g_journal.handlers.clear();
  g_journal.marks.clear();
  g_journal.lists[0].clear();
  g_journal.lists[1].clear();
  g_journal.records.clear();
  return 0;
}

bool UNDO_KV_mark_exists(UNDO_mark_t mark) { return g_journal.marks.count(mark) != 0; }

int UNDO_KV_set_mark_visibility(UNDO_mark_t mark, UNDO_KV_user_visibility_t visibility) {
  const auto found = g_journal.marks.find(mark);
  if (found == g_journal.marks.end())
    return UNDO_ERROR_NO_SUCH_MARK;
  const bool visible = visibility != UNDO_KV_INVISIBLE;
  // Only a real change moves the id between the lists, so setting the same visibility twice cannot
  // put it in twice.
  if (found->second.visible != visible) {
    list_erase(list_of(found->second.visible), mark);
    list_insert(list_of(visible), mark);
    found->second.visible = visible;
  }
  return 0;
}

int UNDO_KV_rename_mark(UNDO_mark_t mark, const char *name) {
  const auto found = g_journal.marks.find(mark);
  if (found == g_journal.marks.end())
    return UNDO_ERROR_NO_SUCH_MARK;
  found->second.name = name != nullptr ? name : "";
  return 0;
}

const char *UNDO_KV_ask_mark_name(UNDO_mark_t mark) {
  const auto found = g_journal.marks.find(mark);
  return found == g_journal.marks.end() ? nullptr : found->second.name.c_str();
}

int UNDO_KV_set_mark_importance(UNDO_mark_t mark, const char *name, bool important) {
  const auto found = g_journal.marks.find(mark);
  if (found == g_journal.marks.end())
    return UNDO_ERROR_NO_SUCH_MARK;
  found->second.important = important;
  // A null name leaves the present name.
  if (name != nullptr)
    found->second.name = name;
  return 0;
}

bool UNDO_KV_is_mark_important(UNDO_mark_t mark) {
  const auto found = g_journal.marks.find(mark);
  return found != g_journal.marks.end() && found->second.important;
}

// The answer points into the list's own storage, so setting, deleting or moving a mark can
// invalidate it.
int UNDO_KV_ask_mark_list(int list, const UNDO_mark_t **marks, int *count) {
  if (list != UNDO_KV_VISIBLE_LIST && list != UNDO_KV_INVISIBLE_LIST)
    return UNDO_ERROR_BAD_LIST;
  *marks = g_journal.lists[list].data();
  *count = static_cast<int>(g_journal.lists[list].size());
  return 0;
}

// Only the newest visible mark is a candidate, and it is the answer when it is above mark.
// Example: with visible marks 2 and 6, mark 4 gives 6 and mark 6 gives UNDO_NO_MARK; mark 0
// accepts any visible mark.
int UNDO_KV_ask_next_vis_mark(UNDO_mark_t mark, UNDO_mark_t *next) {
  *next = UNDO_NO_MARK;
  if (mark != UNDO_NO_MARK && !UNDO_KV_mark_exists(mark))
    return UNDO_ERROR_NO_SUCH_MARK;
  const std::vector<UNDO_mark_t> &visible = g_journal.lists[UNDO_KV_VISIBLE_LIST];
  if (!visible.empty() && visible.back() > mark)
    *next = visible.back();
  return 0;
}

UNDO_mark_t JAX_SESSION_get_newest_visible_undo_mark() {
  const std::vector<UNDO_mark_t> &visible = g_journal.lists[UNDO_KV_VISIBLE_LIST];
  return visible.empty() ? UNDO_NO_MARK : visible.back();
}

void UNDO_KV_set_application_undo_state(bool on) { g_journal.application_undo = on; }
bool UNDO_KV_ask_application_undo_state() { return g_journal.application_undo; }

void JA_SESSION_begin_task_environment() { ++g_journal.task_sessions; }

// An end without a begin is refused, so the count never drops below 0.
int JA_SESSION_end_task_environment() {
  if (g_journal.task_sessions == 0)
    return UNDO_ERROR_NO_TASK_SESSION;
  --g_journal.task_sessions;
  return 0;
}

bool JA_SESSION_in_task_environment() { return g_journal.task_sessions > 0; }

// The pre-undo callbacks run even when there is nothing to undo; the hooks and the post-undo
// callbacks run only when a visible mark exists.
bool UNDO_KV_user_undo() {
  // The listeners' data word: 0, an undo of the user's.
  int word = 0;
  CALLBACK_call_list(CALLBACK_add_reason(kPreUserUndoReason), &word);
  const UNDO_mark_t newest = JAX_SESSION_get_newest_visible_undo_mark();
  if (newest == UNDO_NO_MARK)
    return false;
  if (g_user_undo_hooks.before != nullptr)
    g_user_undo_hooks.before();
  // roll_back keeps its target, so forget_mark then drops it, and the next undo goes one visible
  // mark further back; newest came from the visible list, so roll_back finds it.
  roll_back(newest);
  forget_mark(newest);
  if (g_user_undo_hooks.after != nullptr)
    g_user_undo_hooks.after();
  // Set to 0 again before the post-undo list, whatever the pre-undo listeners left in it.
  word = 0;
  CALLBACK_call_list(CALLBACK_add_reason(kPostUserUndoReason), &word);
  return true;
}

void UNDO_KV_set_user_undo_hooks(UNDO_KV_user_undo_hook_t before, UNDO_KV_user_undo_hook_t after) {
  g_user_undo_hooks = {before, after};
}

int UNDO_KV_register_misc_cb(int event, UNDO_mark_t mark, int phase, UNDO_KV_misc_cb_t fn,
                             void *data) {
  // Handles start at 1 and only grow until a session reset sets the counter back to 1.
  const int handle = g_journal.next_handle++;
  g_journal.misc_cbs.push_back(misc_cb_s{handle, event, mark, phase, fn, data});
  return handle;
}

void UNDO_KV_unregister_misc_cb(int handle) {
  // Removes every listener with that handle; an unknown handle changes nothing.
  std::erase_if(g_journal.misc_cbs, [handle](const misc_cb_s &cb) { return cb.handle == handle; });
}

int UNDO_KV__misc_cb_count() { return static_cast<int>(g_journal.misc_cbs.size()); }

int LM_abort_list() {
  // Answers the counted opens and clears the count, so a second abort answers 0.
  const int closed = g_journal.open_lists;
  g_journal.open_lists = 0;
  return closed;
}

int lm_abort() { return LM_abort_list(); }
void LM__open_list() { ++g_journal.open_lists; }
int LM__open_list_count() { return g_journal.open_lists; }

void DATAKEEP_reset_session() {
  // Pending handlers still own their records; assigning a fresh journal_s would drop the pointers
  // without freeing them.
  for (journal_s::handler_s &h : g_journal.handlers)
    SM_free(h.record);
  g_journal = journal_s{};
  // The selection and the KI lists are reset with the journal; the user undo hooks are not.
  LM_clear_entities_selected();
  KI__reset_for_tests();
}

namespace {
// The object manager logs its objects into this journal.
const bool g_object_journal_installed = [] {
  // Runs as this file's statics are initialised, handing the object manager the journal's save,
  // epoch and roll-back count functions.
  OM__set_journal(OM_journal_s{UNDO_save_bytes, UNDO_ask_epoch, UNDO_ask_rollback_count});
  return true;
}();
} // namespace
