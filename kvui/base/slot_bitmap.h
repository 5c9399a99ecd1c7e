// A set of slot numbers that answers "the lowest one" without walking the
// slots: one bit per slot, and one summary bit per word that has any bit
// set. Tables that reuse their lowest free record keep their free slots
// here, so that finding one costs the same with ten records or thirty
// thousand.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvui {

class slot_bitmap {
public:
  static constexpr std::size_t none = static_cast<std::size_t>(-1);

  void set(std::size_t slot) {
    const std::size_t w = slot / 64;
    if (w >= words_.size()) {
      words_.resize(w + 1, 0);
      summary_.resize(w / 64 + 1, 0);
    }
    words_[w] |= bit(slot);
    summary_[w / 64] |= bit(w);
  }

  void reset(std::size_t slot) {
    const std::size_t w = slot / 64;
    if (w >= words_.size())
      return;
    words_[w] &= ~bit(slot);
    if (words_[w] == 0)
      summary_[w / 64] &= ~bit(w);
  }

  bool test(std::size_t slot) const {
    const std::size_t w = slot / 64;
    return w < words_.size() && (words_[w] & bit(slot)) != 0;
  }

  // The lowest slot in the set, or `none`.
  std::size_t first() const {
    for (std::size_t s = 0; s < summary_.size(); ++s) {
      if (summary_[s] == 0)
        continue;
      const std::size_t w = s * 64 + static_cast<std::size_t>(std::countr_zero(summary_[s]));
      return w * 64 + static_cast<std::size_t>(std::countr_zero(words_[w]));
    }
    return none;
  }

  bool empty() const { return first() == none; }

  void clear() {
    words_.clear();
    summary_.clear();
  }

private:
  static std::uint64_t bit(std::size_t n) { return std::uint64_t{1} << (n % 64); }

  std::vector<std::uint64_t> words_;
  std::vector<std::uint64_t> summary_;
};

} // namespace kvui
