// Appending to, removing from and walking a selection list. Removal leaves a
// hole so that pointers to records stay valid while a list is walked; a
// list that grows long gets a tag index so that finding a tag and keeping
// the persistent list free of duplicates stay constant time.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "modeldoc/model/model.h"
#include "seli/model/lists/sel_list_walk.h"
#include "seli/model/sel_internal.h"
#include <kvui/git.h>

// Open addressing with linear probing: a list's index is looked up on every
// find, removal by tag and persistent append, so it must cost about what
// one hash-set probe does. Tags held more than once are marked and found by
// a scan of the list.
//
// Objects made together have neighbouring tags and are often picked
// together, so the hash keeps runs of eight neighbouring tags in neighbouring
// entries: eight entries fill one cache line, and walking a run of tags
// walks the table instead of jumping across it. The runs themselves are
// spread by a multiplicative hash, so tags with a stride still scatter.
struct SEL__list_index_s {
  static constexpr tag_t EMPTY = NULL_TAG;
  static constexpr tag_t GONE = ~tag_t{0};
  static constexpr int REPEATED = -2;
  static constexpr unsigned RUN_BITS = 4;
  static constexpr std::size_t LINE = 64;
  struct entry_s {
    tag_t tag;
    int slot;
  };
  static_assert((sizeof(entry_s) << RUN_BITS) % LINE == 0);

  const SEL_selected_object_s *objs = nullptr; // the array indexed
  entry_s *table = nullptr;
  std::size_t size = 0; // a power of two, at least one run
  unsigned shift = 64;  // turns a run's hash into its place among size >> RUN_BITS
  std::size_t live = 0;
  std::size_t gone = 0;
  std::unordered_map<tag_t, int> repeated; // tags held more than once: how often

  // The empty slots below next_slot (records taken off, and records
  // appended with the null tag), kept from the list's first read by
  // position on: a list that is only appended to, searched by tag and taken
  // from pays nothing for them. A bit a slot, and the holes of each word of
  // bits counted in a complete binary tree over the words: marking a hole
  // adds to the nodes from its word's leaf up, always as many (a loop whose
  // end is predicted), and the n-th record is found by a descent of the
  // tree and a pick inside its word, without a walk over the slots, however
  // the holes lie. Holes at the top are cleared a word at a time.
  class holes_s {
  public:
    bool counted() const { return counted_; }
    int count() const { return nodes_.empty() ? 0 : nodes_[1]; }

    // Counts the empty slot `slot` once the holes are counted at all; the
    // tree grows to cover at least `slots` slots (the list's top) when it
    // must grow.
    void mark(int slot, int slots) {
      if (!counted_ || slot < 0)
        return;
      if (slot / WORD >= words())
        grow(std::max(slot + 1, slots));
      std::uint64_t &word = bits_[static_cast<std::size_t>(slot / WORD)];
      const std::uint64_t bit = std::uint64_t{1} << (slot % WORD);
      if ((word & bit) != 0)
        return;
      word |= bit;
      add(slot / WORD, 1);
    }

    // Stops counting the holes among slots [from, to).
    void clear(int from, int to) {
      from = std::max(from, 0);
      to = std::min(to, words() * WORD);
      for (int w = from / WORD; from < to && count() > 0; ++w, from = w * WORD) {
        const int end = std::min(to, (w + 1) * WORD);
        std::uint64_t &word = bits_[static_cast<std::size_t>(w)];
        const std::uint64_t span = end - from == WORD ? ~std::uint64_t{0} : (std::uint64_t{1} << (end - from)) - 1;
        const std::uint64_t mask = span << (from % WORD);
        if (const int cleared = std::popcount(word & mask); cleared > 0) {
          word &= ~mask;
          add(w, -cleared);
        }
      }
    }

    // Counts the empty slots among the first `slots` of `objs` at once, in
    // time proportional to the slots, and every hole from then on.
    void build(const SEL_selected_object_s *objs, int slots) {
      counted_ = true;
      bits_.clear();
      nodes_.clear();
      for (int i = 0; i < slots; ++i)
        if (objs[i].eid == NULL_TAG) {
          if (bits_.empty())
            bits_.assign(std::bit_ceil(static_cast<std::size_t>((slots + WORD - 1) / WORD)), 0);
          bits_[static_cast<std::size_t>(i / WORD)] |= std::uint64_t{1} << (i % WORD);
        }
      count_words();
    }

    // The n-th (0-based) slot that is no hole, adding the nodes and the word
    // it looked at to `probes`. The slots the tree does not cover hold no
    // holes.
    int nth_filled(int n, long *probes) const {
      if (count() == 0)
        return n;
      int slots = words() * WORD; // under node i
      if (const int filled = slots - count(); filled <= n)
        return slots + (n - filled);
      int i = 1;
      while (i < words()) {
        ++*probes;
        slots /= 2;
        const int left = slots - nodes_[static_cast<std::size_t>(2 * i)];
        if (n < left) {
          i = 2 * i;
        } else {
          n -= left;
          i = 2 * i + 1;
        }
      }
      ++*probes;
      const int word = i - words();
      return word * WORD + nth_one(~bits_[static_cast<std::size_t>(word)], n);
    }

  private:
    static constexpr int WORD = 64;

    int words() const { return static_cast<int>(bits_.size()); }

    void add(int word, int delta) {
      for (int i = words() + word; i > 0; i /= 2)
        nodes_[static_cast<std::size_t>(i)] += delta;
    }

    // The place of the n-th (0-based) one of `bits`, which has more ones.
    static int nth_one(std::uint64_t bits, int n) {
      int place = 0;
      for (int width = WORD / 2; width > 0; width /= 2) {
        const std::uint64_t low = bits & ((std::uint64_t{1} << width) - 1);
        if (const int ones = std::popcount(low); n >= ones) {
          n -= ones;
          bits >>= width;
          place += width;
        } else {
          bits = low;
        }
      }
      return place;
    }

    // Grows to a power of two words covering `slots`, the tree counted
    // again (the words at least double, so that costs little a slot).
    void grow(int slots) {
      bits_.resize(std::bit_ceil(static_cast<std::size_t>((slots + WORD - 1) / WORD)), 0);
      count_words();
    }

    // The tree over the words as they are: node 1 is the root, node i's
    // children are 2i and 2i + 1, and word w's leaf is words() + w.
    void count_words() {
      nodes_.assign(2 * bits_.size(), 0);
      for (int w = 0; w < words(); ++w)
        nodes_[static_cast<std::size_t>(words() + w)] = std::popcount(bits_[static_cast<std::size_t>(w)]);
      for (int i = words() - 1; i > 0; --i)
        nodes_[static_cast<std::size_t>(i)] = nodes_[static_cast<std::size_t>(2 * i)] + nodes_[static_cast<std::size_t>(2 * i + 1)];
    }

    std::vector<std::uint64_t> bits_; // a power of two words, or none while there was no hole
    std::vector<int> nodes_;          // the holes under each node; node 0 unused
    bool counted_ = false;
  };
  holes_s holes;

  SEL__list_index_s() = default;
  SEL__list_index_s(const SEL__list_index_s &) = delete;
  SEL__list_index_s &operator=(const SEL__list_index_s &) = delete;
  ~SEL__list_index_s() { release(table); }

  static entry_s *allocate(std::size_t n) {
    auto *t = static_cast<entry_s *>(::operator new(n * sizeof(entry_s), std::align_val_t{LINE}));
    static_assert(EMPTY == 0, "an empty entry is all zero bytes");
    std::memset(static_cast<void *>(t), 0, n * sizeof(entry_s));
    return t;
  }
  static void release(entry_s *t) { ::operator delete(t, std::align_val_t{LINE}); }

  std::size_t mask() const { return size - 1; }
  std::size_t home(tag_t tag) const {
    const std::uint64_t run = (static_cast<std::uint64_t>(tag >> RUN_BITS) * 0x9E3779B97F4A7C15ull) >> shift;
    return static_cast<std::size_t>(run << RUN_BITS | (tag & ((1u << RUN_BITS) - 1)));
  }

  // The entry of a tag, or null.
  entry_s *find(tag_t tag) {
    if (table == nullptr)
      return nullptr;
    for (std::size_t i = home(tag);; i = (i + 1) & mask()) {
      entry_s &e = table[i];
      if (e.tag == tag)
        return &e;
      if (e.tag == EMPTY)
        return nullptr;
    }
  }

  void rehash(std::size_t capacity) {
    entry_s *old = table;
    const std::size_t old_size = size;
    table = allocate(capacity);
    size = capacity;
    shift = 64 - (static_cast<unsigned>(std::countr_zero(capacity)) - RUN_BITS);
    gone = 0;
    for (std::size_t i = 0; i < old_size; ++i)
      if (old[i].tag != EMPTY && old[i].tag != GONE)
        place(old[i]);
    release(old);
  }

  void place(entry_s entry) {
    std::size_t i = home(entry.tag);
    while (table[i].tag != EMPTY && table[i].tag != GONE)
      i = (i + 1) & mask();
    if (table[i].tag == GONE)
      --gone;
    table[i] = entry;
  }

  // The tag's entry; a new one holding `slot` when the tag was not there.
  entry_s *find_or_insert(tag_t tag, int slot, bool *inserted) {
    if ((live + gone + 1) * 4 >= size * 3)
      rehash(std::max<std::size_t>(64, (live + 1) * 4 > size ? size * 2 : size));
    entry_s *free_entry = nullptr;
    for (std::size_t i = home(tag);; i = (i + 1) & mask()) {
      entry_s &e = table[i];
      if (e.tag == tag) {
        *inserted = false;
        return &e;
      }
      if (e.tag == GONE && free_entry == nullptr)
        free_entry = &e;
      if (e.tag == EMPTY) {
        if (free_entry == nullptr)
          free_entry = &e;
        else
          --gone;
        *free_entry = {tag, slot};
        ++live;
        *inserted = true;
        return free_entry;
      }
    }
  }

  void erase(entry_s *e) {
    e->tag = GONE;
    --live;
    ++gone;
  }
};

namespace sel {
namespace {

// Lists shorter than this are searched; longer ones get an index.
constexpr int INDEX_FROM = 48;
constexpr std::size_t MIN_INDEX_SIZE = 64;

// The list's reserved words after the array's capacity (reserved[0]): how
// many walks are open on it, and how often its records all left at once.
constexpr int OPEN_WALKS = 1;
constexpr int EMPTIED = 2;

bool walked(const SEL_list_s *list) { return list->reserved[OPEN_WALKS] > 0; }

// Slots the walks and the reads by position looked at, for the tests.
std::atomic<long> g_steps{0};
void count_steps(long steps) { g_steps.fetch_add(steps, std::memory_order_relaxed); }

void delete_index(SEL_list_s *list) {
  delete list->index;
  list->index = nullptr;
}

void index_add(SEL__list_index_s &index, tag_t tag, int slot) {
  if (tag == SEL__list_index_s::GONE) {
    ++index.repeated[tag]; // never placed: always found by a scan
    return;
  }
  bool inserted = false;
  SEL__list_index_s::entry_s *e = index.find_or_insert(tag, slot, &inserted);
  if (inserted)
    return;
  if (e->slot == SEL__list_index_s::REPEATED) {
    ++index.repeated[tag];
    return;
  }
  e->slot = SEL__list_index_s::REPEATED;
  index.repeated[tag] = 2;
}

// An index of the list's records in a table of `size` entries (a power of
// two, at least MIN_INDEX_SIZE).
SEL__list_index_s *build_index(SEL_list_s *list, std::size_t size) {
  auto index = std::make_unique<SEL__list_index_s>();
  index->objs = list->objs;
  index->rehash(size);
  for (int i = 0; i < list->next_slot; ++i)
    if (list->objs[i].eid != NULL_TAG)
      index_add(*index, list->objs[i].eid, i);
  list->index = index.release();
  return list->index;
}

// The index of a list that is long enough to want one, built on first use;
// null for a short list.
SEL__list_index_s *index_of(SEL_list_s *list) {
  if (list->index != nullptr && list->index->objs != list->objs)
    delete_index(list); // the array was replaced behind the list's back
  if (list->index != nullptr || list->next_slot < INDEX_FROM || list->objs == nullptr)
    return list->index;
  return build_index(list, MIN_INDEX_SIZE);
}

int scan_first(const SEL_list_s *list, tag_t tag) {
  for (int i = 0; i < list->next_slot; ++i)
    if (list->objs[i].eid == tag)
      return i;
  return -1;
}

int scan_last(const SEL_list_s *list, tag_t tag) {
  for (int i = list->next_slot - 1; i >= 0; --i)
    if (list->objs[i].eid == tag)
      return i;
  return -1;
}

// The first (or last) slot holding the tag, -1 for none.
int find_slot(SEL_list_s *list, tag_t tag, bool last) {
  if (list->objs == nullptr || tag == NULL_TAG)
    return -1;
  if (SEL__list_index_s *index = index_of(list); index != nullptr && tag != SEL__list_index_s::GONE) {
    SEL__list_index_s::entry_s *e = index->find(tag);
    if (e == nullptr)
      return -1;
    if (e->slot != SEL__list_index_s::REPEATED)
      return e->slot;
  }
  return last ? scan_last(list, tag) : scan_first(list, tag);
}

void index_remove(SEL_list_s *list, tag_t tag, int slot) {
  SEL__list_index_s *index = list->index;
  if (index == nullptr)
    return;
  SEL__list_index_s::entry_s *e = tag == SEL__list_index_s::GONE ? nullptr : index->find(tag);
  if (e != nullptr && e->slot != SEL__list_index_s::REPEATED) {
    index->erase(e);
    return;
  }
  auto repeated = index->repeated.find(tag);
  if (repeated == index->repeated.end() || --repeated->second > 1)
    return;
  index->repeated.erase(repeated);
  if (e == nullptr)
    return;
  // One record with the tag is left: find it once and index it again.
  for (int i = 0; i < list->next_slot; ++i)
    if (i != slot && list->objs[i].eid == tag) {
      e->slot = i;
      return;
    }
}

void add_hole(SEL_list_s *list, int slot) {
  if (list->index != nullptr)
    list->index->holes.mark(slot, list->next_slot);
}

// Lowers the list's top to `top` (every slot from there up is empty),
// unless a walk is open: a record appended then would take a slot below
// the walk's place. Records appended with the null tag are counted, and
// those above the new top go with it, so the count never passes the top.
void lower_top(SEL_list_s *list, int top) {
  if (walked(list))
    return;
  const int old_top = list->next_slot;
  list->next_slot = top;
  list->num_objs = std::min(list->num_objs, top);
  if (list->index == nullptr)
    return;
  list->index->holes.clear(top, old_top);
}

// The slot of the n-th record (0-based) by the index's holes, -1 past the
// end. The first read counts the holes, looking at every slot once.
int indexed_slot(SEL_list_s *list, int n) {
  SEL__list_index_s::holes_s &holes = list->index->holes;
  if (!holes.counted()) {
    holes.build(list->objs, list->next_slot);
    count_steps(list->next_slot);
  }
  long probes = 1;
  const int slot = holes.nth_filled(n, &probes);
  count_steps(probes);
  return slot < list->next_slot ? slot : -1;
}

// The first record at or after `slot`, null when none is.
SEL_selected_object_s *live_from(SEL_list_s *list, int slot) {
  if (list->objs == nullptr)
    return nullptr;
  long steps = 0;
  for (int i = std::max(slot, 0); i < list->next_slot; ++i) {
    ++steps;
    if (list->objs[i].eid != NULL_TAG) {
      count_steps(steps);
      return &list->objs[i];
    }
  }
  count_steps(steps);
  return nullptr;
}

// Moves the live records down over the holes, in order, so that a list that
// keeps adding at the tail and removing at the head reuses its array
// instead of growing without end.
void compact(SEL_list_s *list) {
  int to = 0;
  for (int from = 0; from < list->next_slot; ++from)
    if (list->objs[from].eid != NULL_TAG) {
      if (to != from)
        list->objs[to] = list->objs[from];
      ++to;
    }
  // Slots at and above next_slot are free and never read. Records that
  // were appended with the null tag were counted, and are gone now.
  list->next_slot = to;
  list->num_objs = to;
  delete_index(list);
}

// Moves the list's records into an array of `capacity` records (kept in the
// first reserved word). A failed move leaves the list as it was.
void resize_array(SEL_list_s *list, int capacity) {
  auto *objs = static_cast<SEL_selected_object_s *>(SM_realloc_persistent(
      list->objs, sizeof(SEL_selected_object_s) * static_cast<std::size_t>(capacity)));
  if (objs == nullptr)
    raise(SEL_ERR_LIST_FULL, "Not enough memory allocated for selected objects!");
  list->objs = objs;
  list->reserved[0] = capacity;
  if (list->index != nullptr)
    list->index->objs = objs;
}

// Makes room for one more record at next_slot.
void make_room(SEL_list_s *list) {
  if (list->objs == nullptr || list->numalloc == 0) {
    delete_index(list);
    list->objs = static_cast<SEL_selected_object_s *>(
        SM_calloc_persistent(SEL_LIST_FIRST_SIZE, sizeof(SEL_selected_object_s)));
    list->numalloc = SEL_LIST_FIRST_SIZE;
    list->reserved[0] = SEL_LIST_FIRST_SIZE;
    list->next_slot = 0;
    list->num_objs = 0;
    return;
  }
  if (list->next_slot > list->numalloc)
    raise(SEL_ERR_LIST_FULL, "Not enough memory allocated for selected objects!");
  if (list->next_slot < list->numalloc)
    return;
  // Not under an open walk: the records would move back past its place.
  if (list->num_objs <= list->numalloc / 2 && !walked(list)) {
    compact(list);
    return;
  }
  // The list counts its records in steps of 256; the array beneath grows
  // geometrically (its size kept in the first reserved word) so that long
  // lists are not copied again and again.
  const int grown = list->numalloc + SEL_LIST_GROWTH;
  const int capacity = std::max(list->reserved[0], list->numalloc);
  if (grown > capacity)
    resize_array(list, std::max(grown, capacity * 2));
  list->numalloc = grown;
}

// The context whose selected list is reported on (the current one, else the
// persistent one) and whether `list` is the persistent context's.
struct reporting_s {
  KVUI_selection_s *context;
  bool persistent;
};
reporting_s reporting(const SEL_list_s *list) {
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  KVUI_selection_s *current = SEL_ask_current_selection_context();
  return {current != nullptr ? current : persistent,
          persistent != nullptr && list == &persistent->selected_list};
}

} // namespace

bool is_persistent_list(const SEL_list_s *list) {
  const KVUI_selection_s *persistent = SEL_ask_persistent_context();
  return persistent != nullptr && list == &persistent->selected_list;
}

void drop_index(SEL_list_s *list) { delete_index(list); }

void note_emptied(SEL_list_s *list) {
  // Counted only under a walk, which looks only for a change; it wraps.
  if (walked(list))
    list->reserved[EMPTIED] = static_cast<std::int32_t>(static_cast<std::uint32_t>(list->reserved[EMPTIED]) + 1u);
}

bool may_hold_repeats(SEL_list_s *list) {
  const SEL__list_index_s *index = list != nullptr ? index_of(list) : nullptr;
  return index == nullptr || !index->repeated.empty();
}

int SEL__slot_of_object(const SEL_list_s *clist, const SEL_selected_object_s *object) {
  auto *list = const_cast<SEL_list_s *>(clist);
  if (list->objs == nullptr || object == nullptr)
    return -1;
  if (object >= list->objs && object < list->objs + list->next_slot) {
    // A pointer into the array names its own slot only while the slot still
    // holds the same tag (the array may have been compacted under it).
    const auto slot = static_cast<int>(object - list->objs);
    if (list->objs[slot].eid == object->eid)
      return slot;
  }
  return find_slot(list, object->eid, false);
}

void remove_quietly(SEL_list_s *list, SEL_selected_object_s *object) {
  // The condition first: asking the checking level is not free.
  const bool empty =
      list == nullptr || list->objs == nullptr || list->next_slot == 0 || list->num_objs == 0;
  if ((empty || object->eid == NULL_TAG) && kvui::checking()) {
    if (empty)
      raise(SEL_ERR_REMOVE_EMPTY,
            "Unexpected empty selection object list in remove_object_from_list");
    raise(SEL_ERR_REMOVE_NULL,
          "Invalid selection structure sent for deletion in remove_object_from_list");
  }
  if (list == nullptr)
    return;
  const tag_t tag = object->eid;
  int slot = -1;
  if (list->objs != nullptr && object >= list->objs && object < list->objs + list->next_slot &&
      object->eid != NULL_TAG)
    slot = static_cast<int>(object - list->objs);
  else
    slot = find_slot(list, tag, false);
  if (slot < 0 || tag == NULL_TAG)
    raise(SEL_ERR_NOT_IN_LIST, "Object %u supplied to list funct not in list", tag);
  index_remove(list, tag, slot);
  SM_free(list->objs[slot].tool_data);
  list->objs[slot].tool_data = nullptr;
  list->objs[slot].eid = NULL_TAG;
  add_hole(list, slot);
  --list->num_objs;
  if (list->num_objs < 1) {
    list->num_objs = 0;
    lower_top(list, 0);
  } else if (slot == list->next_slot - 1) {
    int top = slot;
    while (top > list->num_objs && list->objs[top - 1].eid == NULL_TAG)
      --top;
    lower_top(list, top);
  }
}

} // namespace sel

using namespace sel;

void SEL_initialize_selection_list(SEL_list_s *list) {
  if (list != nullptr)
    *list = SEL_list_s{};
}

int SEL_ask_num_objects_in_list(const SEL_list_s *list) {
  return list == nullptr ? 0 : list->num_objs;
}

namespace {

void append(SEL_list_s *list, const SEL_selected_object_s *object, bool keep_unique) {
  if (list == nullptr || object == nullptr)
    return;
  const reporting_s r = reporting(list);
  KVUI_selection_s *reporter = r.context;
  const bool persistent = r.persistent;
  if (keep_unique && persistent && object->eid != NULL_TAG &&
      find_slot(list, object->eid, false) >= 0)
    return;
  if (kvui::checking() && persistent && OM_is_object_alive(object->eid) &&
      SEL_is_nonrm_object(object->eid))
    raise(SEL_ERR_UNSUPPORTED, "Object type unsupported for persistent selection\n");
  make_room(list);
  const int slot = list->next_slot;
  list->objs[slot] = *object;
  ++list->next_slot;
  ++list->num_objs;
  // The index is kept from the moment the list is long enough: building it
  // later would have to read every record again.
  if (list->index == nullptr) {
    if (list->next_slot >= INDEX_FROM)
      index_of(list);
  } else if (object->eid != NULL_TAG) {
    index_add(*list->index, object->eid, slot);
  } else {
    list->index->holes.mark(slot, list->next_slot);
  }
  if (reporter == nullptr || list != &reporter->selected_list)
    return;
  try {
    GIT_report_object_added(object, persistent);
  } catch (...) {
    // The list goes back to how it was before the append.
    if (object->eid != NULL_TAG)
      remove_quietly(list, &list->objs[slot]);
    throw;
  }
}

} // namespace

void SEL_add_to_list(SEL_list_s *list, const SEL_selected_object_s *object) {
  append(list, object, true);
}

void SEL_dup_to_list(SEL_list_s *list, const SEL_selected_object_s *object) {
  append(list, object, false);
}

void SEL_add_tag_to_list(SEL_list_s *list, tag_t tag) {
  int type = 0, subtype = 0;
  SEL_ask_entity_type_and_subtype(tag, &type, &subtype);
  SEL_selected_object_s object;
  SEL_initialize_selected_object(&object, tag, type, subtype);
  SEL_add_to_list(list, &object);
}

bool add_object_member(tag_t *tag, int type, int subtype, SEL_list_s *list) {
  if (tag == nullptr || list == nullptr)
    return false;
  SEL_selected_object_s *found = nullptr;
  if (!SEL_find_in_list(list, *tag, &found)) {
    SEL_selected_object_s object;
    SEL_initialize_selected_object(&object, *tag, type, subtype);
    SEL_add_to_list(list, &object);
  }
  return false;
}

void SEL_remove_object_from_list(SEL_list_s *list, SEL_selected_object_s *object) {
  if (object == nullptr || list == nullptr)
    return;
  const reporting_s r = reporting(list);
  if (r.context == nullptr || list != &r.context->selected_list) {
    remove_quietly(list, object);
    return;
  }
  // The report sees the record as it was, without what the list frees.
  SEL_selected_object_s copy = *object;
  copy.tool_data = nullptr;
  remove_quietly(list, object);
  GIT_report_object_removed(&copy, r.persistent);
}

bool SEL_find_and_remove_from_list(SEL_list_s *list, tag_t tag) {
  if (list == nullptr || list->objs == nullptr)
    return false;
  const int slot = find_slot(list, tag, false);
  if (slot < 0)
    return false;
  SEL_remove_object_from_list(list, &list->objs[slot]);
  return true;
}

bool SEL_find_and_remove_objects_from_list(SEL_list_s *list, int count, const tag_t *tags) {
  if (list == nullptr || tags == nullptr)
    return false;
  bool any = false;
  for (int i = 0; i < count; ++i)
    while (tags[i] != NULL_TAG && SEL_find_and_remove_from_list(list, tags[i]))
      any = true;
  return any;
}

bool SEL_find_head_of_list(SEL_list_s *list, SEL_selected_object_s **cursor) {
  if (list == nullptr) {
    if (kvui::checking())
      raise(SEL_ERR_HEAD_NULL, "NULL selection data sent to SEL_find_head_of_list");
    return false;
  }
  if (list->num_objs == 0) {
    lower_top(list, 0);
    return false;
  }
  if (list->objs == nullptr)
    raise(SEL_ERR_HEAD_CORRUPT, "Corrupt selection list found in SEL_find_head_of_list");
  if (SEL_selected_object_s *head = SEL__record_at(list, 0)) {
    if (cursor != nullptr)
      *cursor = head;
    return true;
  }
  if (list->next_slot == 0)
    list->num_objs = 0;
  return false;
}

bool SEL_find_next_in_list(SEL_list_s *list, SEL_selected_object_s **cursor) {
  if (list == nullptr) {
    if (kvui::checking())
      raise(SEL_ERR_NEXT_NULL, "NULL selection list sent to SEL_find_next_in_list");
    return false;
  }
  if (cursor == nullptr)
    return false;
  if (*cursor == nullptr) {
    const bool found = SEL_find_head_of_list(list, cursor);
    if (!found)
      *cursor = nullptr;
    return found;
  }
  if (kvui::checking() && (list->objs == nullptr || list->next_slot == 0 || list->num_objs == 0))
    raise(SEL_ERR_NEXT_EMPTY, "Unexpected empty selection object list in SEL_find_next_in_list");
  const bool above_top = list->objs != nullptr && *cursor >= list->objs + list->next_slot &&
                         *cursor < list->objs + list->numalloc;
  if (above_top && (*cursor)->eid == NULL_TAG) {
    // The walk removed the last records, its own among them: nothing follows.
    *cursor = nullptr;
    return false;
  }
  const int slot = SEL__slot_of_object(list, *cursor);
  if (slot < 0)
    raise(SEL_ERR_NOT_IN_LIST, "Object %u supplied to list funct not in list", (*cursor)->eid);
  *cursor = live_from(list, slot + 1);
  return *cursor != nullptr;
}

bool SEL__find_next_after(SEL_list_s *list, SEL_selected_object_s **cursor) {
  if (list == nullptr || cursor == nullptr || list->objs == nullptr)
    return false;
  int from = 0;
  if (*cursor != nullptr) {
    const bool inside = *cursor >= list->objs && *cursor < list->objs + list->next_slot;
    int slot = inside && (*cursor)->eid != NULL_TAG ? static_cast<int>(*cursor - list->objs)
                                                    : find_slot(list, (*cursor)->eid, false);
    if (slot < 0) {
      *cursor = nullptr;
      return false;
    }
    from = slot + 1;
  }
  *cursor = live_from(list, from);
  return *cursor != nullptr;
}

SEL_selected_object_s *SEL__record_at(SEL_list_s *list, int n) {
  if (list == nullptr || list->objs == nullptr || n < 0 || n >= list->num_objs)
    return nullptr;
  if (index_of(list) != nullptr) {
    const int slot = indexed_slot(list, n);
    return slot >= 0 ? &list->objs[slot] : nullptr;
  }
  long steps = 0;
  for (int slot = 0; slot < list->next_slot; ++slot) {
    ++steps;
    if (list->objs[slot].eid != NULL_TAG && n-- == 0) {
      count_steps(steps);
      return &list->objs[slot];
    }
  }
  count_steps(steps);
  return nullptr;
}

SEL__list_walk_s::SEL__list_walk_s(SEL_list_s *list) : list_(list) {
  if (list_ == nullptr)
    return;
  ++list_->reserved[OPEN_WALKS];
  emptied_ = list_->reserved[EMPTIED];
}

SEL__list_walk_s::~SEL__list_walk_s() {
  // The list may have been set back to nothing under the walk.
  if (list_ != nullptr && list_->reserved[OPEN_WALKS] > 0)
    --list_->reserved[OPEN_WALKS];
}

SEL_selected_object_s *SEL__list_walk_s::next() {
  if (list_ == nullptr)
    return nullptr;
  if (list_->reserved[EMPTIED] != emptied_) {
    emptied_ = list_->reserved[EMPTIED];
    slot_ = 0;
  }
  SEL_selected_object_s *record = live_from(list_, slot_);
  slot_ = record != nullptr ? static_cast<int>(record - list_->objs) + 1 : std::max(slot_, list_->next_slot);
  return record;
}

bool SEL_find_tail_of_list(SEL_list_s *list, SEL_selected_object_s **cursor) {
  if (list == nullptr) {
    if (kvui::checking())
      raise(SEL_ERR_TAIL_NULL, "NULL selection list sent to SEL_find_tail_of_list");
    return false;
  }
  if (list->num_objs == 0)
    return false;
  if (list->objs == nullptr || list->next_slot == 0)
    raise(SEL_ERR_TAIL_CORRUPT, "Corrupt selection list %p found in SEL_find_tail_of_list",
          static_cast<void *>(list));
  int top = list->next_slot;
  while (top > 0 && list->objs[top - 1].eid == NULL_TAG)
    --top;
  lower_top(list, top);
  if (top == 0) {
    list->num_objs = 0;
    return false;
  }
  if (cursor != nullptr)
    *cursor = &list->objs[top - 1];
  return true;
}

bool SEL_find_in_list(SEL_list_s *list, tag_t tag, SEL_selected_object_s **cursor) {
  if (list == nullptr) {
    if (kvui::checking())
      raise(SEL_ERR_FIND_NULL, "NULL selection list sent to SEL_find_in_list");
    return false;
  }
  const int slot = find_slot(list, tag, true);
  if (slot < 0)
    return false;
  if (cursor != nullptr)
    *cursor = &list->objs[slot];
  return true;
}

int SEL_ask_tags_in_list(SEL_list_s *list, tag_t **tags) {
  if (tags != nullptr)
    *tags = nullptr;
  if (list == nullptr || list->num_objs <= 0 || list->objs == nullptr)
    return 0;
  auto *out = static_cast<tag_t *>(SM_alloc(sizeof(tag_t) * static_cast<std::size_t>(list->num_objs)));
  int n = 0;
  for (int i = 0; i < list->next_slot && n < list->num_objs; ++i)
    if (list->objs[i].eid != NULL_TAG)
      out[n++] = list->objs[i].eid;
  if (tags != nullptr)
    *tags = out;
  else
    SM_free(out);
  return n;
}

long SEL__ask_list_steps_for_tests() { return g_steps.load(std::memory_order_relaxed); }
