// Selection lists kept apart from the contexts: the undo copy of the
// persistent list, which follows it object by object, and the retained
// list, a snapshot a command keeps while it takes the persistent list over.
// Entries keep what a record says about its object but no tool data: a
// record's tool data belongs to the one list that holds it, and a copy that
// pointed at it would hand a freed block back on restore.
#include <iterator>
#include <list>
#include <memory>
#include <unordered_map>

#include "kvui/base/session_state.h"
#include "modeldoc/model.h"
#include "seli/model/sel_internal.h"
#include <kvui/sel_pscm.h>

struct SEL_om_selection_list_s {
  using entry_it = std::list<SEL_selected_object_s>::iterator;
  std::list<SEL_selected_object_s> entries;
  // Each tag's entries in list order, so that removing an object of a long
  // persistent list does not walk it.
  std::unordered_map<tag_t, std::vector<entry_it>> by_tag;
};

namespace {

struct state_s {
  std::unique_ptr<SEL_om_selection_list_s> persistent;
  std::unique_ptr<SEL_om_selection_list_s> retained;
};
state_s s;
const kvui::session_registration reg{"selection list copies", [] { s = state_s{}; }};

SEL_selected_object_s entry_of(const SEL_selected_object_s &record) {
  SEL_selected_object_s entry = record;
  entry.tool_data = nullptr;
  entry.fp_word = 0; // not kept: a rebuilt record has it as a fresh one does
  return entry;
}

} // namespace

SEL_om_selection_list_s *SEL_create_om_selection_list() { return new SEL_om_selection_list_s; }

void SEL_delete_om_selection_list(SEL_om_selection_list_s *list) {
  if (list == s.persistent.get() || list == s.retained.get())
    return; // the module's copies live for the session
  delete list;
}

int SEL_ask_om_list_count(const SEL_om_selection_list_s *list) {
  return list == nullptr ? 0 : static_cast<int>(list->entries.size());
}

int SEL_ask_om_list_tags(const SEL_om_selection_list_s *list, unsigned *tags, int room) {
  if (list == nullptr)
    return 0;
  int n = 0;
  for (const SEL_selected_object_s &entry : list->entries) {
    if (tags != nullptr && n < room)
      tags[n] = entry.eid;
    ++n;
  }
  return n;
}

void SEL_clear_om_selection_list(SEL_om_selection_list_s *list) {
  if (list == nullptr)
    return;
  list->by_tag.clear();
  list->entries.clear();
}

void SEL_add_to_om_list(const SEL_selected_object_s *object, SEL_om_selection_list_s *list) {
  if (object == nullptr || list == nullptr)
    return;
  if (OM_is_object_alive(object->eid) && SEL_is_nonrm_object(object->eid) &&
      !SEL_is_obj_non_selectable(object->eid))
    return;
  list->entries.push_back(entry_of(*object));
  list->by_tag[object->eid].push_back(std::prev(list->entries.end()));
}

bool SEL_remove_from_om_list(const SEL_selected_object_s *object, SEL_om_selection_list_s *list) {
  if (object == nullptr || list == nullptr)
    return false;
  const auto found = list->by_tag.find(object->eid);
  if (found == list->by_tag.end())
    return false;
  list->entries.erase(found->second.front());
  found->second.erase(found->second.begin());
  if (found->second.empty())
    list->by_tag.erase(found);
  return true;
}

void SEL_move_om_list(SEL_om_selection_list_s *from, SEL_om_selection_list_s *to) {
  if (from == nullptr || to == nullptr || from == to)
    return;
  // Spliced entries keep their iterators: each tag's entries of `from` come
  // after its entries of `to`, as in the joined list.
  for (auto &[tag, its] : from->by_tag) {
    std::vector<SEL_om_selection_list_s::entry_it> &into = to->by_tag[tag];
    into.insert(into.end(), its.begin(), its.end());
  }
  from->by_tag.clear();
  to->entries.splice(to->entries.end(), from->entries);
}

void SEL_copy_list_to_om(SEL_list_s *list, SEL_om_selection_list_s *om_list) {
  if (list == nullptr || om_list == nullptr)
    return;
  SEL_apply_to_list(
      list,
      [](SEL_selected_object_s *object, void *data) {
        SEL_add_to_om_list(object, static_cast<SEL_om_selection_list_s *>(data));
      },
      om_list, false);
}

namespace {

// Whether a rebuilt record may go back on the persistent list now.
bool passes_check(SEL_selected_object_s *record) {
  if (!RM_is_rm_object(record->eid))
    return true;
  if (record->type == 70 && (record->subtype == 2 || record->subtype == 3))
    record->omtype = static_cast<std::int16_t>(ES_solid_read_entity_form(record->eid));
  // Listed objects are highlighted and on the list already: those tests
  // would refuse every one of them.
  constexpr int OPTIONS = SEL__OPT_NO_PROMOTE | SEL__OPT_FULL_TYPE_TEST |
                          SEL__OPT_NO_SEL_LIST_TEST | SEL__OPT_NO_HILITE_TEST;
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  tag_t result = record->eid;
  if (persistent != nullptr &&
      SEL__test_candidate(record->eid, persistent, OPTIONS, &result, nullptr) == 1)
    return true;
  sel::unhighlight_object(record);
  return false;
}

} // namespace

int SEL_update_list_from_om(SEL_om_selection_list_s *om_list, bool highlight, bool check,
                            SEL_list_s *list) {
  if (om_list == nullptr || list == nullptr)
    return 0;
  const bool was_empty = SEL_ask_num_objects_in_list(list) == 0;
  int added = 0;
  // A snapshot: adding to the persistent list changes the undo copy.
  const std::vector<SEL_selected_object_s> entries(om_list->entries.begin(),
                                                   om_list->entries.end());
  for (SEL_selected_object_s record : entries) {
    if (check && !passes_check(&record))
      continue;
    SEL_selected_object_s *found = nullptr;
    if (was_empty || !SEL_find_in_list(list, record.eid, &found)) {
      SEL_add_to_list(list, &record);
      ++added;
    }
    if (highlight)
      sel::highlight_object(&record);
  }
  return added;
}

void SEL_set_om_psls(SEL_om_selection_list_s *persistent, SEL_om_selection_list_s *retained) {
  if (persistent != nullptr && persistent == retained) {
    kvui::report(std::source_location::current(), "The kept copies must be two lists");
    return;
  }
  if (persistent != s.persistent.get())
    s.persistent.reset(persistent);
  if (retained != s.retained.get())
    s.retained.reset(retained);
}

SEL_om_selection_list_s *SEL_ask_om_persistent_list() { return s.persistent.get(); }
SEL_om_selection_list_s *SEL_ask_om_retained_list() { return s.retained.get(); }
