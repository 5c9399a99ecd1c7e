// The five dialog lists (free, active, permanent cache, temporary cache,
// rebuild), the moves of headers between them, the walks and the
// diagnostic printing and validation.
#include <cstdio>
#include <string>

#include "basesvc/errors/error.h"
#include "kvui/session/dialogs/dlg_internal.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include <kvui/tile.h>

using namespace kvui::dlg;

namespace {

// Keeps each dialog header's list element on one of five doubly linked lists, with an index beside
// them: a place record per element (its list, its dialog id, its order of pushes onto the Active
// List) and, for the cache and rebuild lists, a map from dialog id to the elements holding it.
// push and unlink do the linking and keep the index in step, so membership and id lookups need no
// walk. The moves between lists pair push or unlink with a header status change, and the temporary
// cache is trimmed from its tail, the oldest end, down to its maximum. At checking level 2 each
// unlink revalidates its list, and printing builds one text per list for the error log and,
// optionally, stdout.
constexpr DLG_list_t kPrintOrder[] = {DLG_ACTIVE_LIST, DLG_FREE_LIST, DLG_PERMANENT_CACHE_LIST,
                                      DLG_TEMPORARY_CACHE_LIST, DLG_REBUILD_LIST};
// The lists DLG__walk_all_lists visits, in this order.
constexpr DLG_list_t kAllButFree[] = {DLG_ACTIVE_LIST, DLG_PERMANENT_CACHE_LIST,
                                      DLG_TEMPORARY_CACHE_LIST, DLG_REBUILD_LIST};
// The names the membership assertions give the lists.
constexpr const char *kMembershipChecks[] = {
    "!DLG__is_list_elem_in_list_chk1 (&free_list, elem)",
    "!DLG__is_list_elem_in_list_chk1 (&active_list, elem)",
    "!DLG__is_list_elem_in_list_chk1 (&permanent_cache_list, elem)",
    "!DLG__is_list_elem_in_list_chk1 (&temp_cache_list, elem)",
    "!DLG__is_list_elem_in_list_chk1 (&rebuild_list, elem)",
};

// More steps than any list can have: a walk longer than this is a cycle.
int walk_limit() { return state().num_headers + 1; }

// A linear scan of DLG_PERMANENT_DIALOG_IDS; its answer alone decides which cache list an id
// belongs to.
bool is_permanent_id(unsigned dialog_id) {
  for (unsigned id : DLG_PERMANENT_DIALOG_IDS) {
    if (id == dialog_id)
      return true;
  }
  return false;
}

// Each id maps to exactly one cache list, so caching, lookup and removal for an id always agree on
// the list.
DLG_list_t cache_list_for(unsigned dialog_id) {
  return is_permanent_id(dialog_id) ? DLG_PERMANENT_CACHE_LIST : DLG_TEMPORARY_CACHE_LIST;
}

// ---- The index beside the lists ------------------------------------------------------

list_index_s &index() { return state().index; }

// Where an element of the table stands; null for an element that is not
// one of the table's.
list_index_s::place_s *place_of(const DLG_list_elem_s *elem) {
  // An element counts as the table's only when the table maps its own dialog index back to it; any
  // other pointer gets no place.
  if (!elem || elem_of(elem->dialog) != elem)
    return nullptr;
  auto &places = index().places;
  const auto at = static_cast<std::size_t>(elem->dialog);
  // The place vector grows lazily to the table's current size. For example, element 10 with 8
  // places after the table grew to 16 headers resizes the vector to 16. This relies on a table
  // element's index being below num_headers.
  if (at >= places.size())
    places.resize(static_cast<std::size_t>(state().num_headers));
  return &places[at];
}

// Answers the list's number from the index in one step, or -1 for a pointer that is not the
// table's.
int list_holding(const DLG_list_elem_s *elem) {
  const list_index_s::place_s *place = place_of(elem);
  return place ? place->list : -1;
}

// Only the cache lists and the rebuild list are searched by id.
bool indexed_by_id(DLG_list_t kind) { return kind != DLG_FREE_LIST && kind != DLG_ACTIVE_LIST; }

// Records where the element now stands; it must run after the element is linked, because it reads
// elem->dialog_id as the key.
void index_elem(DLG_list_t kind, DLG_list_elem_s *elem) {
  list_index_s::place_s *place = place_of(elem);
  if (!place)
    return;
  place->list = static_cast<std::int8_t>(kind);
  place->dialog_id = elem->dialog_id;
  // Each push onto the Active List takes the next counter value, so a later push always compares
  // greater in active_order.
  if (kind == DLG_ACTIVE_LIST)
    place->active_order = ++index().active_pushes;
  // The pushed element becomes the id's newest, which is also the list's first, because push links
  // at the front.
  if (indexed_by_id(kind)) {
    id_elems_s &entry = index().by_id[kind][elem->dialog_id];
    entry.elems.push_back(elem);
    entry.newest = elem;
    entry.newest_dialog = elem->dialog;
  }
}

// The map is searched with the id stored at push time, not elem->dialog_id, so the entry is found
// even if the element's id changes while it is linked.
void unindex_elem(DLG_list_t kind, DLG_list_elem_s *elem) {
  list_index_s::place_s *place = place_of(elem);
  if (!place)
    return;
  place->list = -1;
  if (!indexed_by_id(kind))
    return;
  auto &by_id = index().by_id[kind];
  const auto found = by_id.find(place->dialog_id);
  if (found == by_id.end())
    return;
  std::vector<DLG_list_elem_s *> &elems = found->second.elems;
  // Searched from the back, where the newest element sits; find_id removals take that one, so they
  // usually stop after one step.
  for (auto it = elems.end(); it != elems.begin();) {
    if (*--it == elem) {
      elems.erase(it);
      break;
    }
  }
  // An emptied entry is erased so that find_id answers null for the id.
  if (elems.empty()) {
    by_id.erase(found);
    return;
  }
  // The newest falls back to the most recently pushed element that remains.
  found->second.newest = elems.back();
  found->second.newest_dialog = elems.back()->dialog;
}

// Membership comes from the index rather than a walk; an element never pushed, or since unlinked,
// is on no list.
bool is_in_list(DLG_list_t kind, const DLG_list_elem_s *elem) { return list_holding(elem) == kind; }

// An element with no neighbours can still be the sole element of a list (prev and next null, first
// equal to it), so each list head is checked too.
bool is_linked(const DLG_list_elem_s *elem) {
  if (elem->prev || elem->next)
    return true;
  for (const list_s &list : state().lists) {
    if (list.first == elem)
      return true;
  }
  return false;
}

// The first element on the list with the id.
DLG_list_elem_s *find_id(DLG_list_t kind, unsigned dialog_id, int *dialog = nullptr) {
  const auto &by_id = index().by_id[kind];
  const auto found = by_id.find(dialog_id);
  if (found == by_id.end())
    return nullptr;
  // The dialog index is filled only when an element is found; otherwise the caller's value stays
  // as it was.
  if (dialog != nullptr)
    *dialog = found->second.newest_dialog;
  return found->second.newest;
}

// Null when the dialog's element is on another list or on none.
DLG_list_elem_s *find_dialog(DLG_list_t kind, int dialog) {
  DLG_list_elem_s *elem = elem_of(dialog);
  return is_in_list(kind, elem) ? elem : nullptr;
}

KVUI_dialog_header_s *header_of(const DLG_list_elem_s *elem) {
  return DLG__ask_header(elem->dialog);
}

// ---- Validation (checking level 2 and above) ----------------------------------------

// Counts the elements backwards through the prev links; -1 when they do not
// lead from the last element to the first.
int validate_list_ptrs_chk2(DLG_list_t kind) {
  // Calling this below checking level 2 is an internal error and answers -1.
  if (!checking2()) {
    ERROR_internal("DLG__validate_list_ptrs_chk2 must not be called when CHECKING < 2 ");
    return -1;
  }
  const list_s &list = list_of(kind);
  int count = 0;
  const DLG_list_elem_s *e = list.last;
  const DLG_list_elem_s *reached = nullptr;
  // The walk is bounded by walk_limit, so a cycle in the prev links ends it with e still non-null.
  while (e && count <= walk_limit()) {
    ++count;
    reached = e;
    e = e->prev;
  }
  // A non-null e means a cycle; reached != first means the prev chain ends elsewhere. For an empty
  // list the count is 0 and both reached and first are null, which passes.
  if (e || reached != list.first) {
    report(std::source_location::current(), "DLG__validate_list_ptrs_chk2: %s is corrupt.",
           list.name);
    return -1;
  }
  return count;
}

void valid_list_chk2(DLG_list_t kind) {
  if (!checking2()) {
    ERROR_internal("DLG__valid_list_chk2 must not be called when CHECKING < 2 ");
    return;
  }
  const list_s &list = list_of(kind);
  // Kinds outside free..rebuild are reported and not checked further.
  if (kind < DLG_FREE_LIST || kind > DLG_REBUILD_LIST) {
    report(std::source_location::current(), "DLG__valid_list_chk2: unknow list: %s.", list.name);
    return;
  }
  const int count = validate_list_ptrs_chk2(kind);
  if (count < 0)
    return;
  // The stored count must equal the count from the backward walk.
  if (count != list.num_elems)
    report(std::source_location::current(),
           "DLG__valid_list_chk2: %s num_elems (%d) != calculated num_elems (%d).", list.name,
           list.num_elems, count);
  // Every header on the list must have the status its list implies; rebuild headers, for example,
  // must stay active.
  const DLG_header_status_t wanted = status_of_list(kind);
  int steps = 0;
  // The forward walk has its own step bound, so a cycle in the next links cannot hang it.
  for (const DLG_list_elem_s *e = list.first; e && ++steps <= walk_limit(); e = e->next) {
    const KVUI_dialog_header_s *h = header_of(e);
    if (!h)
      continue;
    if (h->status != wanted)
      report(std::source_location::current(),
             "DLG__valid_list_chk2: dialog %d should have a %d status while it is in the %s, "
             "but it actually has a %d status.",
             e->dialog, static_cast<int>(wanted), list.name, static_cast<int>(h->status));
    // Only headers that own descriptors or a pool position are checked: those on the Active List
    // must be in the descriptor pools and all others must not.
    if (h->descriptors || h->desc_control_pos != DLG_NULL_DESC_POOL) {
      const bool should = kind == DLG_ACTIVE_LIST;
      const bool is = h->desc_control_pos != DLG_NULL_DESC_POOL;
      if (should != is)
        report(std::source_location::current(),
               "DLG__valid_list_chk2: dialog %d should%s be in the descriptor pools, and it "
               "is%s.",
               e->dialog, should ? "" : " not", is ? "" : " not");
    }
  }
}

// ---- Printing ------------------------------------------------------------------------

std::string list_text(DLG_list_t kind) {
  const list_s &list = list_of(kind);
  std::string text;
  char line[200];
  std::snprintf(line, sizeof line, "%s (%d elems", list.name, list.num_elems);
  text += line;
  // The temporary cache also shows its maximum, e.g. "... (3 elems, 5 max)".
  if (kind == DLG_TEMPORARY_CACHE_LIST) {
    std::snprintf(line, sizeof line, ", %d max", state().max_num_temp_cache_elems);
    text += line;
  }
  text += ")\n";
  if (!list.first)
    return text;
  // The free list prints only dialog indices; for dialogs 3 and 7 the line is "  dialog: 3, 7".
  if (kind == DLG_FREE_LIST) {
    text += "  dialog:";
    for (const DLG_list_elem_s *e = list.first; e; e = e->next) {
      std::snprintf(line, sizeof line, " %d", e->dialog);
      text += line;
      if (e->next)
        text += ",";
    }
    text += "\n";
    return text;
  }
  text += "    header addr  dialog  dlg_id  title:\n";
  // Unlike validation, the printing walks have no step bound.
  for (const DLG_list_elem_s *e = list.first; e; e = e->next) {
    const KVUI_dialog_header_s *h = header_of(e);
    std::snprintf(line, sizeof line, "    0x%-11p %5d %7u  ", static_cast<const void *>(h),
                  e->dialog, e->dialog_id);
    text += line;
    const char *title = h ? h->attributes.title : nullptr;
    // A title is printed only when the header exists, still has a tile dialog and has a non-null
    // title.
    if (!h || h->tile_dialog == TILE_NULL_DIALOG_INDEX || !title)
      text += "<NULL>\n";
    else
      text += std::string(title) + "\n";
  }
  return text;
}

// Rejects out-of-range flags, with a report, before they can index show_lists.
bool valid_flag(DLG_show_lists_flag_t flag) {
  if (flag >= 0 && flag < kNumShowFlags)
    return true;
  report(std::source_location::current(), "illegal flag (%d) setting.", static_cast<int>(flag));
  return false;
}

} // namespace

// ---- Linking -------------------------------------------------------------------------

namespace kvui::dlg {

// The rebuild list and unknown kinds map to the active status; the two cache lists share the
// cached status.
DLG_header_status_t status_of_list(DLG_list_t kind) {
  switch (kind) {
  case DLG_FREE_LIST:
    return DLG_HEADER_FREE;
  case DLG_PERMANENT_CACHE_LIST:
  case DLG_TEMPORARY_CACHE_LIST:
    return DLG_HEADER_CACHED;
  case DLG_ACTIVE_LIST:
  case DLG_REBUILD_LIST:
  default:
    return DLG_HEADER_ACTIVE;
  }
}

// Refuses, through the assertion, an element that the index does not place on this list, leaving
// both lists untouched.
void unlink(DLG_list_t kind, DLG_list_elem_s *elem) {
  list_s &list = list_of(kind);
  // Unlinking an element of another list would corrupt both.
  if (!elem || !ERROR_check(is_in_list(kind, elem), "DLG__is_list_elem_in_list_chk1 (list, elem)"))
    return;
  // At either end of the list, the list's first or last pointer takes the neighbour's place.
  if (elem->prev)
    elem->prev->next = elem->next;
  else
    list.first = elem->next;
  if (elem->next)
    elem->next->prev = elem->prev;
  else
    list.last = elem->prev;
  // Cleared links let is_linked answer false, so push accepts the element again.
  elem->prev = nullptr;
  elem->next = nullptr;
  unindex_elem(kind, elem);
  --list.num_elems;
  ERROR_check(list.num_elems >= 0, "list->num_elems >= 0");
  // At level 2 each unlink rechecks the whole list, costing a walk per unlink.
  if (checking2())
    valid_list_chk2(kind);
}

// Answers 0 for a dialog not on the Active List; otherwise its push number, larger for later
// pushes.
std::uint64_t active_order(int dialog) {
  const list_index_s::place_s *place = place_of(elem_of(dialog));
  return place && place->list == DLG_ACTIVE_LIST ? place->active_order : 0;
}

// Links at the front, so first is the newest element and last the oldest; the free and temporary
// cache lists take from last for this reason.
void push(DLG_list_t kind, DLG_list_elem_s *elem) {
  if (!elem)
    return;
  // At checking level 1 and above, membership of any list is asserted against, naming that list in
  // the message.
  if (checking()) {
    for (int k = 0; k < kNumLists; ++k)
      ERROR_check(!is_in_list(static_cast<DLG_list_t>(k), elem), kMembershipChecks[k]);
  }
  // An element still on a list would be linked twice.
  if (is_linked(elem))
    return;
  list_s &list = list_of(kind);
  elem->prev = nullptr;
  elem->next = list.first;
  // On an empty list the element becomes the last as well.
  if (list.first)
    list.first->prev = elem;
  else
    list.last = elem;
  list.first = elem;
  ++list.num_elems;
  index_elem(kind, elem);
}

} // namespace kvui::dlg

// ---- Moves between the lists ---------------------------------------------------------------

DLG_list_elem_s *DLG__take_free_elem() {
  // The table is grown only when the free list is empty.
  list_s &free_list = list_of(DLG_FREE_LIST);
  if (!free_list.first)
    grow_header_table();
  if (!ERROR_check(free_list.num_elems > 0 && free_list.last != nullptr,
                   "free_list.num_elems > 0"))
    return nullptr;
  // The tail is the header that has been free longest.
  DLG_list_elem_s *elem = free_list.last;
  unlink(DLG_FREE_LIST, elem);
  return elem;
}

void DLG__activate_elem(DLG_list_elem_s *elem) {
  if (!ERROR_check(elem != nullptr, "elem != NULL"))
    return;
  push(DLG_ACTIVE_LIST, elem);
  DLG__set_header_status(header_of(elem), DLG_HEADER_ACTIVE);
}

// Descriptors and tile are released first, and the id is cleared before the push so the header
// goes free with no identity.
void DLG__release_elem(DLG_list_elem_s *elem) {
  if (!ERROR_check(elem != nullptr, "elem != NULL"))
    return;
  KVUI_dialog_header_s *h = header_of(elem);
  // Without a header the element is pushed onto no list.
  if (!h)
    return;
  DLG__release_descriptors_and_tile(h);
  h->dialog_id = DLG_NULL_DIALOG_ID;
  elem->dialog_id = DLG_NULL_DIALOG_ID;
  push(DLG_FREE_LIST, elem);
  h->dialog_bar_data = nullptr;
  DLG__set_header_status(h, DLG_HEADER_FREE);
}

void DLG__cache_elem(DLG_list_elem_s *elem) {
  if (!ERROR_check(elem != nullptr, "elem != NULL"))
    return;
  KVUI_dialog_header_s *h = header_of(elem);
  if (!h)
    return;
  DLG__prepare_cached_header(h);
  h->dialog_bar_data = nullptr;
  DLG__set_header_status(h, DLG_HEADER_CACHED);
  // The list is chosen by the element's id, which the caller must have set before caching.
  const DLG_list_t kind = cache_list_for(elem->dialog_id);
  push(kind, elem);
  if (kind != DLG_TEMPORARY_CACHE_LIST)
    return;
  list_s &temp = list_of(DLG_TEMPORARY_CACHE_LIST);
  // Trims from the oldest end. With a maximum of 2 and a third push, the oldest is unlinked and
  // released to the free list; with a maximum of 0 the element just cached is released at once.
  while (temp.num_elems > state().max_num_temp_cache_elems && temp.last) {
    DLG_list_elem_s *oldest = temp.last;
    unlink(DLG_TEMPORARY_CACHE_LIST, oldest);
    DLG__release_elem(oldest);
  }
}

// Unlinks the newest cached element with the id and answers it, or null when none has it.
DLG_list_elem_s *DLG__remove_cached_list_elem(unsigned dialog_id) {
  const DLG_list_t kind = cache_list_for(dialog_id);
  DLG_list_elem_s *elem = find_id(kind, dialog_id);
  if (elem)
    unlink(kind, elem);
  return elem;
}

// Takes a cached header for the id when one fits, otherwise a free header; with neither available
// the answer is DLG_NULL_DIALOG.
int DLG__take_header_for_id(unsigned dialog_id, bool can_cache, int num_items, int num_pages) {
  DLG_list_elem_s *elem = nullptr;
  bool reused = false;
  if (can_cache) {
    if (dialog_id == DLG_NULL_DIALOG_ID && checking())
      ERROR_internal("Must set dialog_id attribute in order to cache the dialog.");
    // The cached element is already unlinked here, so a refused one can go straight to the free
    // list.
    elem = DLG__remove_cached_list_elem(dialog_id);
    if (KVUI_dialog_header_s *h = elem ? header_of(elem) : nullptr) {
      // A cached header is refused when the request does not fit its kept
      // descriptor array and page table: building into it would write past
      // them. Its header goes back to the Free List.
      const bool same_items = h->nextAvailable == num_items;
      const bool same_pages = h->property_page_number == num_pages;
      if (!same_items && checking())
        report(std::source_location::current(),
               "A cached dialog (%d, dialog_id %u) cannot change the number of items (old %d, "
               "new %d) it creates.",
               elem->dialog, dialog_id, h->nextAvailable, num_items);
      // Equal item counts with unequal page counts fail this assertion and are then refused.
      if (same_items)
        ERROR_check(same_pages, "num_pages == header->property_page_number");
      if (same_items && same_pages) {
        reused = true;
      } else {
        // The refused header goes to the free list's front, while DLG__take_free_elem takes from
        // its tail, so a different header is used whenever other free headers exist.
        DLG__release_elem(elem);
        elem = nullptr;
      }
    }
  } else if (checking()) {
    // A dialog that may not be cached must have no cached header left for its id.
    ERROR_check(find_id(cache_list_for(dialog_id), dialog_id) == nullptr,
                "DLG__remove_cached_list_elem (dialog_id) == NULL");
  }
  if (!elem)
    elem = DLG__take_free_elem();
  if (!elem)
    return DLG_NULL_DIALOG;
  KVUI_dialog_header_s *h = header_of(elem);
  // Records whether the header was reused from a cache.
  h->was_cached = reused;
  // The id is set before activation so the Active List index records it.
  elem->dialog_id = dialog_id;
  h->dialog_id = dialog_id;
  DLG__activate_elem(elem);
  ERROR_check(elem->dialog != DLG_NULL_DIALOG, "elem->dialog != DLG_NULL_DIALOG");
  return elem->dialog;
}

namespace {

// A dialog not on the Active List gets null; at checking level the lists are printed and reported
// first.
DLG_list_elem_s *take_active(int dialog) {
  DLG_list_elem_s *elem = find_dialog(DLG_ACTIVE_LIST, dialog);
  if (!elem) {
    if (checking()) {
      DLG_print_lists(false, false);
      report(std::source_location::current(), "no dialog %d in active list.", dialog);
    }
    return nullptr;
  }
  unlink(DLG_ACTIVE_LIST, elem);
  return elem;
}

} // namespace

void DLG__deactivate_to_free(int dialog) {
  if (DLG_list_elem_s *elem = take_active(dialog))
    DLG__release_elem(elem);
}

void DLG__deactivate_to_cache(int dialog) {
  if (DLG_list_elem_s *elem = take_active(dialog))
    DLG__cache_elem(elem);
}

// The element must already be off the Active List: push refuses linked elements, so a still-linked
// one would not reach the rebuild list. Its header stays active, and the list is expected to be
// empty.
void DLG__keep_for_rebuild(int dialog) {
  KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  ERROR_check(h && h->status == DLG_HEADER_ACTIVE, "header->status == DLG_HEADER_ACTIVE");
  ERROR_check(list_of(DLG_REBUILD_LIST).num_elems == 0, "rebuild_list.num_elems == 0");
  push(DLG_REBUILD_LIST, elem_of(dialog));
}

// More than one element is refused with null, taking none.
DLG_list_elem_s *DLG__take_from_rebuild() {
  list_s &rebuild = list_of(DLG_REBUILD_LIST);
  if (rebuild.num_elems == 0)
    return nullptr;
  if (rebuild.num_elems > 1) {
    if (checking())
      report(std::source_location::current(),
             "too many elements in the rebuild list (%d). There should be at most 1 element.",
             rebuild.num_elems);
    return nullptr;
  }
  DLG_list_elem_s *elem = rebuild.first;
  unlink(DLG_REBUILD_LIST, elem);
  return elem;
}

bool DLG__is_id_on_rebuild_list(unsigned dialog_id) {
  return find_id(DLG_REBUILD_LIST, dialog_id) != nullptr;
}

DLG_list_elem_s *DLG__unlink_from_active(int dialog) {
  DLG_list_elem_s *elem = find_dialog(DLG_ACTIVE_LIST, dialog);
  if (elem)
    unlink(DLG_ACTIVE_LIST, elem);
  return elem;
}

// A true result from fn stops the walk and is answered; a walk that ends answers false.
bool DLG__walk_active_list(DLG_list_walk_fn_t fn, void *user_data) {
  bool result = false;
  DLG_list_elem_s *elem = list_of(DLG_ACTIVE_LIST).first;
  while (fn && elem) {
    DLG_list_elem_s *next = elem->next; // fn may unlink elem
    result = fn(elem, elem->dialog, elem->dialog_id, user_data);
    if (result)
      break;
    elem = next;
  }
  return result;
}

// Results of fn are ignored; each next is read before the call, so fn may unlink the element it
// gets.
void DLG__walk_all_lists(DLG_list_walk_fn_t fn, void *user_data) {
  for (DLG_list_t kind : kAllButFree) {
    DLG_list_elem_s *elem = list_of(kind).first;
    while (fn && elem) {
      DLG_list_elem_s *next = elem->next;
      fn(elem, elem->dialog, elem->dialog_id, user_data);
      elem = next;
    }
  }
}

DLG_list_elem_s *DLG__ask_header_elem(int dialog) { return elem_of(dialog); }

// Out-of-range kinds count as empty.
int DLG__ask_list_num_elems(DLG_list_t list) {
  if (list < DLG_FREE_LIST || list > DLG_REBUILD_LIST)
    return 0;
  return list_of(list).num_elems;
}

// Position 0 is the first, newest element; a negative or too-large position answers
// DLG_NULL_DIALOG.
int DLG__ask_list_dialog_at(DLG_list_t list, int position) {
  if (list < DLG_FREE_LIST || list > DLG_REBUILD_LIST || position < 0)
    return DLG_NULL_DIALOG;
  const DLG_list_elem_s *e = list_of(list).first;
  for (int i = 0; e && i < position; ++i)
    e = e->next;
  return e ? e->dialog : DLG_NULL_DIALOG;
}

// ---- Cached dialogs ------------------------------------------------------------------------

bool DLG_is_dialog_cached(unsigned dialog_id) {
  // Only the temporary cache is consulted, so ids kept in the permanent cache answer false.
  return find_id(DLG_TEMPORARY_CACHE_LIST, dialog_id) != nullptr;
}

KVUI_dialog_header_s *DLG_ask_cached_dialog(unsigned dialog_id) {
  // Searched in the order temporary cache, rebuild list, permanent cache; the first match, the
  // newest for the id, wins.
  for (DLG_list_t kind : {DLG_TEMPORARY_CACHE_LIST, DLG_REBUILD_LIST, DLG_PERMANENT_CACHE_LIST}) {
    if (int dialog = -1; find_id(kind, dialog_id, &dialog) != nullptr)
      return DLG__ask_header(dialog);
  }
  if constexpr (kvui::earlier_release)
    report(std::source_location::current(), "Could not find dialog in any cache list: %d",
           static_cast<int>(dialog_id));
  return nullptr;
}

namespace {

// Always answers false, so the walk visits every active dialog.
bool clear_can_cache(DLG_list_elem_s *, int dialog, unsigned dialog_id, void *user_data) {
  const unsigned wanted = *static_cast<const unsigned *>(user_data);
  KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  if (dialog_id != wanted || !h)
    return false;
  // A dialog still being built is reported, but its can_cache is cleared anyway.
  if (h->constructing)
    report(std::source_location::current(),
           "Cannot reset can_cache attribute while the dialog is still coming up (dialog_id: %u)",
           dialog_id);
  h->can_cache = 0;
  return false;
}

} // namespace

void DLG_remove_all_cached_list_elem(unsigned dialog_id) {
  if (!ERROR_check(dialog_id != DLG_NULL_DIALOG_ID, "dialog_id != DLG_NULL_DIALOG_ID"))
    return;
  // Repeats until the id's cache list has no element with it, releasing each to the free list.
  while (DLG_list_elem_s *elem = DLG__remove_cached_list_elem(dialog_id))
    DLG__release_elem(elem);
  // Active dialogs with the id also have can_cache cleared.
  DLG__walk_active_list(clear_can_cache, &dialog_id);
}

void DLG_set_max_num_temp_list_elems(unsigned n) {
  // Values above 16 bits are clamped: 70000 becomes 65535.
  state().max_num_temp_cache_elems = static_cast<std::uint16_t>(n > 0xFFFFu ? 0xFFFFu : n);
  list_s &temp = list_of(DLG_TEMPORARY_CACHE_LIST);
  // Lowering the maximum trims at once, from the oldest end, exactly as caching does.
  while (temp.num_elems > state().max_num_temp_cache_elems && temp.last) {
    DLG_list_elem_s *oldest = temp.last;
    unlink(DLG_TEMPORARY_CACHE_LIST, oldest);
    DLG__release_elem(oldest);
  }
}

unsigned DLG_ask_max_num_temp_list_elems() { return state().max_num_temp_cache_elems; }

// ---- Printing and the show flags -------------------------------------------------------------

void DLG_print_lists(bool to_stdout, bool validate) {
  std::string text;
  for (DLG_list_t kind : kPrintOrder) {
    // Each list is validated just before it is printed, only when asked and at level 2.
    if (validate && checking2())
      valid_list_chk2(kind);
    text += list_text(kind);
  }
  // The text always goes to the error log; stdout only when asked.
  ERROR_lprintf("%s", text.c_str());
  if (to_stdout)
    std::fputs(text.c_str(), stdout);
}

void DLG_set_show_lists(DLG_show_lists_flag_t flag, bool on) {
  if (valid_flag(flag))
    state().show_lists[flag] = on;
}

bool DLG_ask_show_lists(DLG_show_lists_flag_t flag) {
  return valid_flag(flag) && state().show_lists[flag];
}

void DLG_show_lists(const char *text, DLG_show_lists_flag_t flag) {
  // Printing happens only when the flag is valid and switched on.
  if (!valid_flag(flag) || !state().show_lists[flag])
    return;
  // The optional text precedes the lists, which are then printed to stdout and validated.
  if (text) {
    ERROR_lprintf("%s", text);
    std::fputs(text, stdout);
  }
  DLG_print_lists(true, true);
}
