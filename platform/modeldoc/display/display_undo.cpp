// The display's undo entries and the filters around a user's undo. The
// entries sit in a list whose length is kept in the undo journal: rolling
// back to a mark puts the length back as it was then, and the handler the
// journal calls afterwards takes back every entry beyond it, newest first.
#include "modeldoc/display/display_undo.h"

#include <algorithm>
#include <map>
#include <vector>

#include "basesvc/session/callback.h"
#include "datakeep/undo.h"
#include "modeldoc/display/display_blank.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_table.h"
#include "modeldoc/display/view_motion.h"

namespace {

// The lists of these reasons run around a user's undo when the user
// interface has made them.
constexpr const char *PRE_UNDO_REASON = "DSS_UNDO: user pre-undo";
constexpr const char *POST_UNDO_REASON = "DSS_UNDO: user post-undo";

// save runs before a user undo with flag and data; restore runs after it with the pending status
// and data.
struct filter_s {
  DSS_UNDO_filter_save_fn_t save;
  DSS_UNDO_filter_restore_fn_t restore;
  int flag;
  void *data;
};

struct state_s {
  // Entries at index kept and above have already been taken back, or are about to be.
  std::vector<DSS_UNDO_entry_s> entries;
  // The number of entries not taken back; its earlier values are in the
  // journal.
  std::size_t kept = 0;
  // Per-kind counts of entries added and entries taken back, read by DSS_UNDO_ask_entry_count and
  // DSS_UNDO_ask_undone_count.
  std::map<int, int> added;
  std::map<int, int> undone;
  DSS_UNDO_create_undo_fn_t create_undo = nullptr;
  std::vector<filter_s> filters;
  // Handed to the restore filters of the next user undo only, then cleared.
  DSS_UNDO_post_undo_status_s next_status{};
  // Nesting depth of DSS_UNDO__hold_entries; while it is above 0, no entries are recorded.
  int held = 0;
};
state_s s;

// data[1] holds the sequence. A registered create_undo function replaces the default deletion of
// the view.
void undo_view_defined(const DSS_UNDO_entry_s &entry) {
  const int sequence = static_cast<int>(entry.data[1]);
  if (s.create_undo != nullptr) {
    s.create_undo(sequence);
    return;
  }
  DSS_delete_view(sequence);
}

void undo_vseq_removed(const DSS_UNDO_entry_s &entry) {
  const auto view = static_cast<DSS_VIEW_tag_t>(entry.data[0]);
  const int sequence = static_cast<int>(entry.data[1]);
  // The IIF is created before the view is defined again. A registered definer is used when there
  // is one; otherwise the default DSS_VPORT_define_view.
  DSS_IIF_create_iif(sequence);
  const DSS_VIEW__registrations_s *fns = DSS_VIEW__ask_registered_functions();
  if (fns != nullptr && fns->define_viewport_and_view != nullptr)
    fns->define_viewport_and_view(view, sequence);
  else
    DSS_VPORT_define_view(view, sequence);
}

void take_back(const DSS_UNDO_entry_s &entry) {
  switch (entry.kind) {
  case DSS_UNDO_OBJECT_UNBLANKED:
    // The entry recorded an unblank, so taking it back blanks the object again and regenerates it.
    DSS_set_blanked(entry.data[0], true);
    DSS_REGEN_regen_object(entry.data[0]);
    break;
  case DSS_UNDO_BLANK_CHANGED:
    // data[1] holds the blanked state from before the change.
    DSS_set_blanked(entry.data[0], entry.data[1] != 0);
    DSS_REGEN_regen_object(entry.data[0]);
    break;
  case DSS_UNDO_VIEW_DEFINED:
    undo_view_defined(entry);
    break;
  case DSS_UNDO_VSEQ_REMOVED:
    undo_vseq_removed(entry);
    break;
  case DSS_UNDO_CGP_ATTR: {
    // Layout as built by DSS_UNDO_add_cgp_attr_entry: data[0] is the object and data[2] the
    // sequence.
    const int sequence = static_cast<int>(entry.data[2]);
    // The unblank byte: the partition was shown before the change.
    if (entry.unblank)
      DSS_unblank_partition(sequence, entry.data[0]);
    else
      DSS_blank_partition(sequence, entry.data[0]);
    break;
  }
  case DSS_UNDO_VIEW_CHANGED:
    DSS_VIEW__take_back_change(static_cast<int>(entry.data[0]), entry.data[1]);
    break;
  default:
    break;
  }
  // Counted for every kind, including kinds the switch ignores.
  ++s.undone[entry.kind];
}

// Example: with 5 entries and a mark taken when kept was 3, this takes back entry 5 and then entry
// 4. Each entry is copied out and popped before take_back, so a call back into this file cannot
// disturb it.
void taken_back_by_journal() {
  while (s.entries.size() > s.kept) {
    const DSS_UNDO_entry_s entry = s.entries.back();
    s.entries.pop_back();
    take_back(entry);
  }
}

void call_reason_list(const char *name) {
  const int reason = CALLBACK_ask_reason_number(name);
  // A reason number of 0 means the list does not exist, so nothing is called. The word passed to
  // the list starts at 0.
  if (reason != 0) {
    int word = 0;
    CALLBACK_call_list(reason, &word);
  }
}

void before_user_undo() {
  // The filters are copied so that a filter registering another filter during the loop cannot
  // invalidate the iteration.
  const std::vector<filter_s> filters = s.filters;
  for (const filter_s &f : filters)
    if (f.save != nullptr)
      f.save(f.flag, f.data);
  call_reason_list(PRE_UNDO_REASON);
}

void after_user_undo() {
  // The status is taken and cleared before any filter runs, so it applies to exactly one undo.
  const DSS_UNDO_post_undo_status_s status = s.next_status;
  s.next_status = {};
  const std::vector<filter_s> filters = s.filters;
  for (const filter_s &f : filters)
    if (f.restore != nullptr)
      f.restore(&status, f.data);
  call_reason_list(POST_UNDO_REASON);
}

// Installed once, during static initialization of this file; resetting the state does not install
// the hooks again.
const bool hooked = [] {
  UNDO_KV_set_user_undo_hooks(before_user_undo, after_user_undo);
  return true;
}();

} // namespace

void DSS_UNDO_add_entry(const DSS_UNDO_entry_s *entry) {
  // Nothing is recorded while the journal is backing or while entries are held. This keeps
  // take_back and DISPLAY__views_going from adding entries of their own.
  if (entry == nullptr || UNDO_is_backing() || s.held > 0)
    return;
  ++s.added[entry->kind];
  // The current kept is saved into the journal before it changes, so rolling back to this mark
  // restores it and then runs the handler.
  UNDO_save_bytes(&s.kept, sizeof s.kept);
  UNDO_set_handler(taken_back_by_journal);
  // Drops any entries past kept, so the new entry lands at index kept.
  s.entries.resize(std::min(s.kept, s.entries.size()));
  s.entries.push_back(*entry);
  s.kept = s.entries.size();
}

// Holds nest. The count is clamped at 0, so an extra release cannot leave it negative.
void DSS_UNDO__hold_entries(bool hold) { s.held = std::max(0, s.held + (hold ? 1 : -1)); }

void DSS_UNDO_add_entry(int kind) {
  // An entry of this kind with zeroed data and unblank set to false.
  const DSS_UNDO_entry_s entry{kind, {}, false};
  DSS_UNDO_add_entry(&entry);
}

void DSS_UNDO_add_cgp_attr_entry(std::uint32_t object, std::uint32_t view, int view_sequence, int attribute) {
  const DSS_UNDO_entry_s entry{DSS_UNDO_CGP_ATTR,
                               {object, view, static_cast<std::uint32_t>(view_sequence),
                                static_cast<std::uint32_t>(attribute)},
                               !DSS_ask_partition_blanked(view_sequence, object)};
  DSS_UNDO_add_entry(&entry);
}

int DSS_UNDO_ask_entry_count(int kind) {
  const auto found = s.added.find(kind);
  return found != s.added.end() ? found->second : 0;
}

int DSS_UNDO_ask_undone_count(int kind) {
  const auto found = s.undone.find(kind);
  return found != s.undone.end() ? found->second : 0;
}

void DSS_UNDO_register_create_undo(DSS_UNDO_create_undo_fn_t fn) { s.create_undo = fn; }

void DSS_UNDO_register_filter_func(DSS_UNDO_filter_save_fn_t save, DSS_UNDO_filter_restore_fn_t restore, int flag,
                                   void *data) {
  // Registering the same save and restore pair again replaces the earlier registration and moves
  // it to the end of the call order.
  std::erase_if(s.filters, [&](const filter_s &f) { return f.save == save && f.restore == restore; });
  s.filters.push_back({save, restore, flag, data});
}

void DSS_UNDO__set_next_status(const DSS_UNDO_post_undo_status_s &status) { s.next_status = status; }

void DSS_UNDO__reset_for_tests() {
  (void)hooked;
  s = state_s{};
}
