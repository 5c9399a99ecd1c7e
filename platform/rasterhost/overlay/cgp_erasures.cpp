// Wireframe erasures left by overlay drawing (see winlayer/graphics/cgp_erasures.h).
#include "winlayer/graphics/cgp_erasures.h"

#include <map>
#include <set>
#include <tuple>

#include "winlayer/graphics/ogp.h"

namespace {

struct state_s {
  std::vector<CGP_erasure_s> pending;
  std::set<int> shaded;
  int repaired = 0;
  int runs = 0;
};

state_s &st() {
  static state_s the_state;
  return the_state;
}

bool wireframe(int window) { return st().shaded.count(window) == 0; }

bool same(const CGP_erasure_s &a, const CGP_erasure_s &b) {
  return a.window == b.window && std::tie(a.from[0], a.from[1], a.to[0], a.to[1]) ==
                                     std::tie(b.from[0], b.from[1], b.to[0], b.to[1]);
}

} // namespace

void CGP__set_window_shaded(int window, bool shaded) {
  if (shaded)
    st().shaded.insert(window);
  else
    st().shaded.erase(window);
}

void CGP__note_overlay_drawn(int window) {
  // Each overlay line crosses the picture: what it covered is erased once,
  // however often the line is shown and taken off again before a repair.
  for (const OGP_line_s &line : OGP_ask_lines(window)) {
    const CGP_erasure_s erased{window, {line.from[0], line.from[1]}, {line.to[0], line.to[1]}};
    bool known = false;
    for (const CGP_erasure_s &e : st().pending)
      known = known || same(e, erased);
    if (!known)
      st().pending.push_back(erased);
  }
}

int CGP_ask_erasures(bool all_views) {
  for (const CGP_erasure_s &e : st().pending)
    if (all_views || wireframe(e.window))
      return 1;
  return 0;
}

void CGP_repair_erasures(bool all_views) {
  ++st().runs;
  std::vector<CGP_erasure_s> kept;
  for (const CGP_erasure_s &e : st().pending) {
    if (all_views || wireframe(e.window))
      ++st().repaired;
    else
      kept.push_back(e);
  }
  st().pending.swap(kept);
}

std::vector<CGP_erasure_s> CGP_ask_pending_erasures() { return st().pending; }
int CGP_ask_repaired_count() { return st().repaired; }
int CGP_ask_repair_runs() { return st().runs; }
void CGP__reset_erasures_for_tests() { st() = state_s{}; }
