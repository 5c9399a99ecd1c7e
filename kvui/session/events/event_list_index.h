// The bridge's singly linked record lists (time-outs, work procedures,
// update-UI callbacks) with each record's predecessor kept beside it, so
// that asking whether a handle is ours and unlinking it cost the same
// wherever the record stands. The records and their `next` links stay what
// callers and the windowing layer see; new records still go in front.
#pragma once
#include <unordered_map>

namespace kvui::evt {

template <typename Record> class record_list {
public:
  Record *head() const { return head_; }
  std::size_t size() const { return prev_.size(); }

  bool contains(const Record *record) const { return prev_.contains(record); }

  void push_front(Record *record) {
    record->next = head_;
    if (head_ != nullptr)
      prev_[head_] = record;
    prev_.insert_or_assign(record, nullptr);
    head_ = record;
  }

  // False when the record is not on the list.
  bool unlink(Record *record) {
    const auto found = prev_.find(record);
    if (found == prev_.end())
      return false;
    Record *const before = found->second;
    Record *const after = record->next;
    prev_.erase(found);
    if (before != nullptr)
      before->next = after;
    else
      head_ = after;
    if (after != nullptr)
      prev_[after] = before;
    return true;
  }

  // Forgets every record without touching them; the owner frees them.
  void clear() {
    head_ = nullptr;
    prev_.clear();
  }

private:
  Record *head_ = nullptr;
  std::unordered_map<const Record *, Record *> prev_;
};

} // namespace kvui::evt
