// The bridge's singly linked record lists (time-outs, work procedures,
// update-UI callbacks). Each record is allocated with its predecessor
// pointer behind it, so unlinking costs the same wherever the record
// stands, and a set of the records answers whether a handle is ours without
// touching it. A few freed records and set nodes are kept for the next
// records, so that a list whose records come and go allocates nothing. The
// records and their `next` links stay what callers and the windowing layer
// see; new records still go in front.
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "basesvc/memory/sm.h"

namespace kvui::evt {

template <typename Record> class record_list {
  struct node_s {
    Record record; // first, so that a record's address is its node's
    Record *prev;
  };
  static_assert(std::is_standard_layout_v<node_s> && std::is_trivially_copyable_v<Record>);

  static node_s *node(Record *record) { return reinterpret_cast<node_s *>(record); }

public:
  Record *head() const { return head_; }
  std::size_t size() const { return members_.size(); }

  bool contains(const Record *record) const { return members_.contains(record); }

  // A new record holding `value`, put in front; the list's free() frees it.
  Record *make_front(const Record &value) {
    node_s *made = nullptr;
    if (!spare_records_.empty()) {
      made = spare_records_.back();
      spare_records_.pop_back();
    } else {
      made = static_cast<node_s *>(SM_alloc_persistent(sizeof(node_s)));
      if (made == nullptr)
        return nullptr;
    }
    ::new (made) node_s{value, nullptr};
    Record *record = &made->record;
    record->next = head_;
    if (head_ != nullptr)
      node(head_)->prev = record;
    head_ = record;
    if (spare_members_.empty()) {
      members_.insert(record);
    } else {
      spare_members_.back().value() = record;
      members_.insert(std::move(spare_members_.back()));
      spare_members_.pop_back();
    }
    return record;
  }

  // False when the record is not on the list.
  bool unlink(Record *record) {
    auto member = members_.extract(record);
    if (member.empty())
      return false;
    if (spare_members_.size() < SPARES)
      spare_members_.push_back(std::move(member));
    Record *const before = node(record)->prev;
    Record *const after = record->next;
    if (before != nullptr)
      before->next = after;
    else
      head_ = after;
    if (after != nullptr)
      node(after)->prev = before;
    return true;
  }

  // Frees a record made by this list once it is unlinked.
  void free(Record *record) {
    if (spare_records_.size() < SPARES)
      spare_records_.push_back(node(record));
    else
      SM_free(node(record));
  }

  // Frees every record on the list and the spares.
  void free_all() {
    for (Record *record = head_; record != nullptr;) {
      Record *const next = record->next;
      SM_free(node(record));
      record = next;
    }
    for (node_s *spare : spare_records_)
      SM_free(spare);
    spare_records_.clear();
    spare_members_.clear();
    head_ = nullptr;
    members_.clear();
  }

private:
  using members_t = std::unordered_set<const Record *>;
  static constexpr std::size_t SPARES = 64;

  Record *head_ = nullptr;
  members_t members_;
  std::vector<node_s *> spare_records_;
  std::vector<typename members_t::node_type> spare_members_;
};

} // namespace kvui::evt
