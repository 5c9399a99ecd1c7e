// Selection lists kept as objects of the object manager, so that an undo of
// the application brings them back as they were: the undo copy of the
// persistent list, which follows it object by object, and the retained
// list, a snapshot a command keeps while it takes the persistent list over.
// A list holds a doubly linked chain of entries; every change is logged for
// undo first. Entries keep what a record says about its object but no tool
// data: a record's tool data belongs to the one list that holds it.
//
// Each list is reached through a handle that also indexes its entries by
// object, so that taking an object out does not walk the chain; the index
// is rebuilt from the chain after a roll-back has changed it.
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "datakeep/undo.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "modeldoc/model/model.h"
#include "basesvc/memory/om.h"
#include "modeldoc/model/entity_types.h"
#include "seli/model/pscm/sel_om_internal.h"
#include "seli/model/sel_internal.h"
#include <kvui/sel_hilite.h>
#include <kvui/sel_pscm.h>
#include <kvui/sel_schema.h>
#include <kvui/sel_ui.h>

namespace {

// One object's entries on a list, in chain order. An object is nearly always
// listed once: a queue that allocates per object (as a deque does, half a
// kilobyte) would cost more than the entry itself.
class entry_queue {
public:
  bool empty() const { return head_ == tags_.size(); }
  tag_t front() const { return tags_[head_]; }
  void push_back(tag_t e) { tags_.push_back(e); }
  void pop_front() {
    if (++head_ == tags_.size())
      clear();
  }
  void erase(tag_t e) {
    const auto at = std::find(tags_.begin() + static_cast<std::ptrdiff_t>(head_), tags_.end(), e);
    if (at != tags_.end())
      tags_.erase(at);
    if (empty())
      clear();
  }
  void append(const entry_queue &other) {
    tags_.insert(tags_.end(), other.tags_.begin() + static_cast<std::ptrdiff_t>(other.head_), other.tags_.end());
  }

private:
  void clear() {
    tags_.clear();
    head_ = 0;
  }
  std::vector<tag_t> tags_;
  std::size_t head_ = 0;
};

} // namespace

struct SEL_om_selection_list_s {
  tag_t tag = NULL_TAG;
  std::unordered_map<tag_t, entry_queue> by_object;
  int indexed_at = -1; // the roll-back count the index was made at
};

namespace {

constexpr const char *ROOT_FILE = "SEL module root";

struct state_s {
  tag_t root = NULL_TAG;
  std::unordered_map<tag_t, std::unique_ptr<SEL_om_selection_list_s>> lists;
  SEL_om_selection_list_s *persistent = nullptr;
  SEL_om_selection_list_s *retained = nullptr;
};
state_s s;
const kvui::session_registration reg{"selection list copies", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

tag_t ref(tag_t object, SEL_om_id_t attribute) { return OM_ask_tag(object, attribute); }

void set_ref(tag_t object, SEL_om_id_t attribute, tag_t value) {
  OM_log(object);
  OM_set_tag(object, attribute, value);
}

int count_of(tag_t list) { return static_cast<int>(OM_ask_int(list, ATT_object_count__SEL95)); }

void set_count(tag_t list, int count) {
  OM_log(list);
  OM_set_int(list, ATT_object_count__SEL95, count);
}

void index_chain(SEL_om_selection_list_s *list) {
  list->by_object.clear();
  for (tag_t e = ref(list->tag, ATT_first_selected_obje__SEL728); e != NULL_TAG;
       e = ref(e, ATT_next_selected_obje__SEL9811))
    list->by_object[ref(e, ATT_disp_obj__SEL5010)].push_back(e);
  list->indexed_at = UNDO_ask_rollback_count();
}

SEL_om_selection_list_s *indexed(SEL_om_selection_list_s *list) {
  if (list->indexed_at != UNDO_ask_rollback_count())
    index_chain(list);
  return list;
}

// The chain's entries, first to last.
std::vector<tag_t> entries_of(const SEL_om_selection_list_s *list) {
  std::vector<tag_t> out;
  out.reserve(static_cast<std::size_t>(std::max(count_of(list->tag), 0)));
  for (tag_t e = ref(list->tag, ATT_first_selected_obje__SEL728); e != NULL_TAG;
       e = ref(e, ATT_next_selected_obje__SEL9811))
    out.push_back(e);
  return out;
}

void fill_entry(tag_t e, const SEL_selected_object_s &r) {
  OM_log(e);
  OM_set_tag(e, ATT_disp_obj__SEL5010, r.eid);
  OM_set_int(e, ATT_type__SEL4562, r.type);
  OM_set_int(e, ATT_subtype__SEL1174, r.subtype);
  OM_set_int(e, ATT_omtype__SEL308, r.omtype);
  OM_set_int(e, ATT_int_flag__SEL8596, r.int_flag);
  OM_set_int(e, ATT_flags__SEL6355, r.flags);
  OM_set_int(e, ATT_view__SEL1985, r.view);
  OM_set_double(e, ATT_distanceSquared__SEL8566, r.distanceSquared);
  for (int i = 0; i < 3; ++i) {
    OM_set_double(e, ATT_abspoint__SEL1234, r.abspoint[i], i);
    OM_set_double(e, ATT_point__SEL5836, r.point[i], i);
  }
  OM_set_pointer(e, ATT_appl_data__SEL4598, r.appl_data);
}

// The record an entry stands for; the flexible-priority word and the tool
// data are those of a fresh record.
SEL_selected_object_s record_of(tag_t e) {
  SEL_selected_object_s r{};
  r.eid = OM_ask_tag(e, ATT_disp_obj__SEL5010);
  r.type = static_cast<std::int16_t>(OM_ask_int(e, ATT_type__SEL4562));
  r.subtype = static_cast<std::int16_t>(OM_ask_int(e, ATT_subtype__SEL1174));
  r.omtype = static_cast<std::int16_t>(OM_ask_int(e, ATT_omtype__SEL308));
  r.int_flag = static_cast<std::uint16_t>(OM_ask_int(e, ATT_int_flag__SEL8596));
  r.flags = static_cast<std::int32_t>(OM_ask_int(e, ATT_flags__SEL6355));
  r.view = static_cast<std::int16_t>(OM_ask_int(e, ATT_view__SEL1985));
  r.distanceSquared = OM_ask_double(e, ATT_distanceSquared__SEL8566);
  for (int i = 0; i < 3; ++i) {
    r.abspoint[i] = OM_ask_double(e, ATT_abspoint__SEL1234, i);
    r.point[i] = OM_ask_double(e, ATT_point__SEL5836, i);
  }
  r.appl_data = OM_ask_pointer(e, ATT_appl_data__SEL4598);
  return r;
}

SEL_om_selection_list_s *handle_of(tag_t list) {
  const auto found = s.lists.find(list);
  return found != s.lists.end() ? found->second.get() : nullptr;
}

} // namespace

namespace sel {

void create_module_root() {
  if (s.root != NULL_TAG && OM_is_live_object(s.root))
    return;
  const tag_t file = TAG_create_file(ROOT_FILE);
  s.root = OM_create_object_in_file(SEL_module_root_c, file);
  OM_create_root_object(file, s.root);
}

tag_t module_root() { return s.root; }

void om_entry_deleted(tag_t e) {
  const tag_t list = ref(e, ATT_selection_list__SEL4977);
  const tag_t previous = ref(e, ATT_previous_selected_o__SEL603);
  const tag_t next = ref(e, ATT_next_selected_obje__SEL9811);
  if (previous != NULL_TAG)
    set_ref(previous, ATT_next_selected_obje__SEL9811, next);
  if (next != NULL_TAG)
    set_ref(next, ATT_previous_selected_o__SEL603, previous);
  if (list == NULL_TAG || !OM_is_live_object(list))
    return;
  set_count(list, count_of(list) - 1);
  if (ref(list, ATT_first_selected_obje__SEL728) == e)
    set_ref(list, ATT_first_selected_obje__SEL728, next);
  if (ref(list, ATT_last_selected_obje__SEL7538) == e)
    set_ref(list, ATT_last_selected_obje__SEL7538, previous);
  SEL_om_selection_list_s *handle = handle_of(list);
  if (handle == nullptr || handle->indexed_at != UNDO_ask_rollback_count())
    return;
  const auto found = handle->by_object.find(ref(e, ATT_disp_obj__SEL5010));
  if (found == handle->by_object.end())
    return;
  entry_queue &entries = found->second;
  if (!entries.empty() && entries.front() == e)
    entries.pop_front();
  else
    entries.erase(e);
  if (entries.empty())
    handle->by_object.erase(found);
}

void om_entry_methods(std::uint32_t entry_class) {
  // When its object is deleted the entry goes too (unlinking itself), after
  // the selection-intent collectors that tool data would name.
  OM_set_descriptor_method(entry_class, OM_METHOD_DELETE_WITH_REFERENT, [](tag_t e, OM_id_t) {
    if (OM_ask_pointer(e, ATT_tool_data__SEL5933) != nullptr)
      UI_SC_free_all(3);
    OM_delete_instance(e);
    return 0;
  });
  OM_set_descriptor_method(entry_class, OM_METHOD_MAY_BE_DELETED, [](tag_t, OM_id_t) { return 1; });
  OM_set_descriptor_method(entry_class, OM_METHOD_CLEAN_UP_REFERENCES, [](tag_t e, OM_id_t own) {
    return OM_pass_method(e, OM_METHOD_CLEAN_UP_REFERENCES, own);
  });
  OM_set_descriptor_method(entry_class, OM_METHOD_CLEAN_UP_FILE, [](tag_t e, OM_id_t own) {
    return OM_pass_method(e, OM_METHOD_CLEAN_UP_FILE, own);
  });
}

} // namespace sel

SEL_om_selection_list_s *SEL_create_om_selection_list() {
  sel::create_module_root();
  const tag_t tag =
      OM_create_object_in_file(SEL_om_selection_list_c, OM_ask_file_of_object(s.root));
  if (tag == NULL_TAG)
    return nullptr;
  auto handle = std::make_unique<SEL_om_selection_list_s>();
  handle->tag = tag;
  handle->indexed_at = UNDO_ask_rollback_count();
  SEL_om_selection_list_s *out = handle.get();
  s.lists.emplace(tag, std::move(handle));
  return out;
}

void SEL_delete_om_selection_list(SEL_om_selection_list_s *list) {
  if (list == nullptr || list == s.persistent || list == s.retained)
    return; // the module's copies live for the session
  SEL_clear_om_selection_list(list);
  OM_delete_instance(list->tag);
  s.lists.erase(list->tag);
}

int SEL_ask_om_list_count(const SEL_om_selection_list_s *list) {
  return list == nullptr ? 0 : count_of(list->tag);
}

int SEL_ask_om_list_tags(const SEL_om_selection_list_s *list, unsigned *tags, int room) {
  if (list == nullptr)
    return 0;
  int n = 0;
  for (tag_t e : entries_of(list)) {
    if (tags != nullptr && n < room)
      tags[n] = ref(e, ATT_disp_obj__SEL5010);
    ++n;
  }
  return n;
}

void SEL_clear_om_selection_list(SEL_om_selection_list_s *list) {
  if (list == nullptr)
    return;
  for (tag_t e : entries_of(list))
    OM_delete_instance(e);
  list->by_object.clear();
  list->indexed_at = UNDO_ask_rollback_count();
}

void SEL_add_to_om_list(const SEL_selected_object_s *object, SEL_om_selection_list_s *list) {
  if (object == nullptr || list == nullptr)
    return;
  if (OM_is_object_alive(object->eid) && SEL_is_nonrm_object(object->eid) &&
      !SEL_is_obj_non_selectable(object->eid))
    return;
  indexed(list);
  const tag_t e = OM_create_object_in_file(SEL_om_selected_object_c, OM_ask_file_of_object(list->tag));
  if (e == NULL_TAG)
    return;
  fill_entry(e, *object);
  const tag_t last = ref(list->tag, ATT_last_selected_obje__SEL7538);
  OM_set_tag(e, ATT_selection_list__SEL4977, list->tag);
  OM_set_tag(e, ATT_previous_selected_o__SEL603, last);
  if (last != NULL_TAG)
    set_ref(last, ATT_next_selected_obje__SEL9811, e);
  set_count(list->tag, count_of(list->tag) + 1);
  set_ref(list->tag, ATT_last_selected_obje__SEL7538, e);
  if (ref(list->tag, ATT_first_selected_obje__SEL728) == NULL_TAG)
    set_ref(list->tag, ATT_first_selected_obje__SEL728, e);
  list->by_object[object->eid].push_back(e);
}

bool SEL_remove_from_om_list(const SEL_selected_object_s *object, SEL_om_selection_list_s *list) {
  if (object == nullptr || list == nullptr)
    return false;
  const auto found = indexed(list)->by_object.find(object->eid);
  if (found == list->by_object.end() || found->second.empty())
    return false;
  OM_delete_instance(found->second.front());
  return true;
}

void SEL_move_om_list(SEL_om_selection_list_s *from, SEL_om_selection_list_s *to) {
  if (from == nullptr || to == nullptr || from == to)
    return;
  const tag_t first = ref(from->tag, ATT_first_selected_obje__SEL728);
  if (first == NULL_TAG)
    return;
  indexed(from);
  indexed(to);
  // The moved entries belong to `to` from now on, so that deleting one
  // later corrects the count of the list that holds it.
  for (tag_t e = first; e != NULL_TAG; e = ref(e, ATT_next_selected_obje__SEL9811))
    set_ref(e, ATT_selection_list__SEL4977, to->tag);
  const tag_t last = ref(to->tag, ATT_last_selected_obje__SEL7538);
  if (last != NULL_TAG) {
    set_ref(last, ATT_next_selected_obje__SEL9811, first);
    set_ref(first, ATT_previous_selected_o__SEL603, last);
  } else {
    set_ref(to->tag, ATT_first_selected_obje__SEL728, first);
  }
  set_ref(to->tag, ATT_last_selected_obje__SEL7538, ref(from->tag, ATT_last_selected_obje__SEL7538));
  set_count(to->tag, count_of(to->tag) + count_of(from->tag));
  set_ref(from->tag, ATT_first_selected_obje__SEL728, NULL_TAG);
  set_ref(from->tag, ATT_last_selected_obje__SEL7538, NULL_TAG);
  set_count(from->tag, 0);
  for (auto &[object, entries] : from->by_object) {
    to->by_object[object].append(entries);
  }
  from->by_object.clear();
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
  if (record->type == RM_SOLID_TYPE && (record->subtype == 2 || record->subtype == 3))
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
  SEL_unhighlight_single(record);
  return false;
}

} // namespace

int SEL_update_list_from_om(SEL_om_selection_list_s *om_list, bool highlight, bool check,
                            SEL_list_s *list) {
  if (om_list == nullptr || list == nullptr)
    return 0;
  const bool was_empty = SEL_ask_num_objects_in_list(list) == 0;
  int added = 0;
  // Read first: adding to the persistent list changes its undo copy.
  const std::vector<tag_t> entries = entries_of(om_list);
  std::vector<SEL_selected_object_s> records;
  records.reserve(entries.size());
  for (tag_t e : entries)
    records.push_back(record_of(e));
  for (SEL_selected_object_s &record : records) {
    if (check && !passes_check(&record))
      continue;
    SEL_selected_object_s *found = nullptr;
    if (was_empty || !SEL_find_in_list(list, record.eid, &found)) {
      SEL_add_to_list(list, &record);
      ++added;
    }
    if (highlight)
      SEL_highlight_single(&record);
  }
  return added;
}

void SEL_set_om_psls(SEL_om_selection_list_s *persistent, SEL_om_selection_list_s *retained) {
  if (persistent != nullptr && persistent == retained) {
    kvui::report(std::source_location::current(), "The kept copies must be two lists");
    return;
  }
  if (s.root == NULL_TAG) {
    kvui::report_checking(std::source_location::current(), "SEL__module_root != NULL");
    return;
  }
  set_ref(s.root, ATT_om_persistent_list__SEL7097, persistent != nullptr ? persistent->tag : NULL_TAG);
  set_ref(s.root, ATT_retained_psl__SEL4990, retained != nullptr ? retained->tag : NULL_TAG);
  s.persistent = persistent;
  s.retained = retained;
}

SEL_om_selection_list_s *SEL_ask_om_persistent_list() { return s.persistent; }
SEL_om_selection_list_s *SEL_ask_om_retained_list() { return s.retained; }
