// The masters of equal-size groups. Each member names the next one by item
// index; a chain ends at its last member and a ring at its lowest. A layout
// asks every member of a group for its master, and a walk to the end from
// each would cost one step per pair of members: while an
// `equal_masters_scope` stands, every end found is remembered (and the
// items of each dialog are indexed once), so asking the whole group costs
// one step per member.
#pragma once

#include <unordered_map>
#include <vector>

#include <kvui/desc.h>

namespace kvui::uitools {

// The ends of the group walks along one kind of link (widths or heights).
class equal_ends_t {
public:
  equal_ends_t(bool height, bool indexed) : height_(height), indexed_(indexed) {}

  // The member `desc` names, or null.
  const KVUI_descriptor_s *next(const KVUI_descriptor_s *desc);
  // Where the walk from `start` ends: the member naming no other, or the
  // lowest member of the ring the walk runs into. Never null.
  const KVUI_descriptor_s *end_from(const KVUI_descriptor_s *start);

private:
  // `end` is null while the walk that met the member is under way; `place`
  // is the member's place along that walk.
  struct entry_s {
    const KVUI_descriptor_s *end;
    std::size_t place;
  };
  const KVUI_descriptor_s *by_index(int dialog, int index);

  bool height_;
  bool indexed_;
  std::unordered_map<const KVUI_descriptor_s *, entry_s> known_;
  std::unordered_map<int, std::unordered_map<int, const KVUI_descriptor_s *>> items_;
  std::vector<entry_s *> path_;
  std::vector<const KVUI_descriptor_s *> members_;
};

class equal_masters_scope {
public:
  equal_masters_scope();
  ~equal_masters_scope();
  equal_masters_scope(const equal_masters_scope &) = delete;
  equal_masters_scope &operator=(const equal_masters_scope &) = delete;

  // The innermost scope standing, or null.
  static equal_masters_scope *active();
  equal_ends_t &ends(bool height) { return height ? height_ : width_; }

private:
  equal_ends_t width_{false, true};
  equal_ends_t height_{true, true};
  equal_masters_scope *outer_;
};

// The index of the member `desc` (never null) names, -1 for none.
inline int equal_link(const KVUI_descriptor_s *desc, bool height) {
  if (!height)
    return desc->equal_width_index;
  const int index = desc->equal_height_index;
  if (index == -1 && desc->type == KVUI_BEGIN_GROUP &&
      desc->resize_policy == DESC_EQUAL_HEIGHT_GROUP_POLICY)
    return DESC_ask_master_group_index(desc);
  return index;
}

// The master of the group `desc` belongs to, or null when it names no
// other member.
const KVUI_descriptor_s *equal_group_master(const KVUI_descriptor_s *desc, bool height);

} // namespace kvui::uitools
