// Wireframe erasures left by overlay drawing (see winlayer/graphics/cgp_erasures.h).
#include "winlayer/graphics/cgp_erasures.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <set>
#include <unordered_set>

#include "winlayer/graphics/ogp.h"

namespace {

// An erasure's key: equal keys for equal lines of one window (0 and -0
// alike, as the comparison of their coordinates has them).
struct erasure_key_s {
  int window;
  double at[4];
  bool operator==(const erasure_key_s &other) const {
    return window == other.window && std::equal(at, at + 4, other.at);
  }
};

struct erasure_hash_s {
  std::size_t operator()(const erasure_key_s &key) const {
    std::size_t hash = std::hash<int>{}(key.window);
    for (double value : key.at)
      hash = hash * 1000003 ^ std::hash<std::uint64_t>{}(std::bit_cast<std::uint64_t>(value == 0 ? 0.0 : value));
    return hash;
  }
};

erasure_key_s key_of(const CGP_erasure_s &e) { return {e.window, {e.from[0], e.from[1], e.to[0], e.to[1]}}; }

struct state_s {
  std::vector<CGP_erasure_s> pending; // in the order erased
  std::unordered_set<erasure_key_s, erasure_hash_s> known;
  std::set<int> shaded;
  int repaired = 0;
  int runs = 0;
};

state_s &st() {
  static state_s the_state;
  return the_state;
}

// Which pipeline this is; the display that drives it says so once, as it
// loads, and a session reset leaves it.
bool &kept_for_repair() {
  static bool kept = false;
  return kept;
}

bool wireframe(int window) { return st().shaded.count(window) == 0; }

void note(const CGP_erasure_s &erased) {
  if (st().known.insert(key_of(erased)).second)
    st().pending.push_back(erased);
}

// Drops the pending erasures of a window.
void settle(int window) {
  state_s &s = st();
  std::erase_if(s.pending, [&s, window](const CGP_erasure_s &e) {
    if (e.window != window)
      return false;
    s.known.erase(key_of(e));
    return true;
  });
}

} // namespace

void CGP__keep_erasures_for_repair(bool kept) { kept_for_repair() = kept; }

void CGP__set_window_shaded(int window, bool shaded) {
  if (shaded)
    st().shaded.insert(window);
  else
    st().shaded.erase(window);
}

void CGP__note_overlay_drawn(int window, const std::vector<OGP_line_s> &lines, bool shown) {
  // Showing the overlay again first redraws the picture it left erased,
  // unless that is the application's repair to do.
  if (shown && !kept_for_repair())
    settle(window);
  // Each overlay line crosses the picture: what it covered is erased once,
  // however often the line is shown and taken off again before a repair.
  for (const OGP_line_s &line : lines)
    note(CGP_erasure_s{window, {line.from[0], line.from[1]}, {line.to[0], line.to[1]}});
}

int CGP_ask_erasures(bool all_views) {
  for (const CGP_erasure_s &e : st().pending)
    if (all_views || wireframe(e.window))
      return 1;
  return 0;
}

void CGP_repair_erasures(bool all_views) {
  state_s &s = st();
  ++s.runs;
  std::vector<CGP_erasure_s> kept;
  for (const CGP_erasure_s &e : s.pending) {
    if (all_views || wireframe(e.window)) {
      ++s.repaired;
      s.known.erase(key_of(e));
    } else {
      kept.push_back(e);
    }
  }
  s.pending.swap(kept);
}

std::vector<CGP_erasure_s> CGP_ask_pending_erasures() { return st().pending; }
int CGP_ask_repaired_count() { return st().repaired; }
int CGP_ask_repair_runs() { return st().runs; }
void CGP__reset_erasures_for_tests() { st() = state_s{}; }
