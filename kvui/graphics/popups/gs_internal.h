// What the object pop-up's registry, tracking and build share.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <kvui/gs.h>

namespace gs {

// One registration of an operation; an operation is a chain of them (its
// re-uses), the head first.
struct record_s {
  int button_id = 0;
  GS_button_registration_s *registration = nullptr; // owned
  bool has_name = false;
  std::string op_name; // the label used instead of the menubar's
  int index = 0;       // the operation's number and its bit in every set
  bool available = false;
  record_s *next = nullptr;
};

struct registry_s {
  std::vector<record_s *> operations;                           // chain heads, by index
  std::unordered_map<int, int> by_button;                       // button id (never 0) -> index
  std::unordered_map<std::int32_t, std::vector<record_s *>> classes; // class id -> records in order
  std::uint64_t generation = 0;                                 // changes with every registry change
};
registry_s &registry();

// One bit per operation.
using set_t = std::vector<std::uint32_t>;
inline std::size_t words_for(std::size_t operations) { return (operations + 31) / 32; }
inline bool has_bit(const set_t &set, int index) {
  const auto word = static_cast<std::size_t>(index) / 32;
  return word < set.size() && ((set[word] >> (index % 32)) & 1u) != 0;
}

// Whether objects are tracked (the registry then refuses changes).
bool tracking();
// Whether a tag is looked at: an object behind it that is no display-only
// object of another client.
bool considered(tag_t object);
// The tracked objects when there are at most `most` (else none), and the
// set valid for all of them.
std::vector<tag_t> tracked_objects(std::size_t most);
const set_t &combined_set();
// A build over a list of its own tracks that list's objects: the live state
// is put aside for the time (the calls pair, innermost first).
void put_tracking_aside();
void restore_tracking();

// Names used in the family's log lines.
const char *name_of(const record_s *record);
bool may_be_default(int type);
// A note under the family's debug token, in checking runs only.
void debug_note(const char *format, ...) __attribute__((format(printf, 1, 2)));

} // namespace gs
