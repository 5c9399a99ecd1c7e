// Totals along the attachment chains of a form layout, each control's
// total taken from the control it is attached to. In a stacked form every
// control's chain runs through all the controls above it, so summing each
// chain afresh costs one step per pair of controls; here it costs one step
// per control.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <kvui/uitools.h>

namespace kvui::uitools {

// `Total` is a value with += ; a chain is a run of nodes (controls, or
// places in the layout) ending at `end`; `index(x)` is x's place (-1 for a
// node outside the layout), `next(x)` the node x is attached to, `step(x)`
// what x adds to the total of a chain running through it. A chain that comes back on itself (attachments are application
// input) has no finite total: `beyond` answers false for every control
// that reaches such a ring, and the caller walks those chains the bounded
// way.
template <class Total, class Node, class Index, class Next, class Step> class chain_totals_t {
public:
  chain_totals_t(std::size_t count, Node end, Index index, Next next, Step step)
      : known_(count), end_(end), index_(index), next_(next), step_(step) {}

  // The total of the chain beyond `control`, itself not counted. A control
  // that is not one of the layout's has no place to keep its total in: its
  // chains are walked the bounded way too.
  bool beyond(Node control, Total *out) {
    // Most chains are met from their far end first: the control's own
    // total, or its successor's, is known already.
    if (entry_s *e = entry(control); e != nullptr && e->state != state_e::open) {
      if (e->state == state_e::done) {
        *out = e->total;
        return true;
      }
      if (e->state == state_e::unknown) {
        const Node x = next_(control);
        entry_s *n = x == end_ ? nullptr : entry(x);
        if (x == end_ || (n != nullptr && n->state == state_e::done)) {
          Total total{};
          if (n != nullptr) {
            total = step_(x);
            total += n->total;
          }
          e->total = total;
          e->state = state_e::done;
          *out = total;
          return true;
        }
      }
    }
    path_.clear();
    Node x = control;
    Total total{};
    for (;;) {
      entry_s *e = entry(x);
      if (e == nullptr)
        return close_ring();
      if (e->state != state_e::unknown) {
        // Open means met again on this very path.
        if (e->state != state_e::done)
          return close_ring();
        total = e->total;
        break;
      }
      e->state = state_e::open;
      path_.push_back({x, e});
      x = next_(x);
      if (x == end_)
        break;
    }
    // Back along the path: each control's total is its successor's step
    // plus the successor's total.
    for (std::size_t i = path_.size(); i-- > 0;) {
      Node after = i + 1 < path_.size() ? path_[i + 1].control : x;
      if (after != end_) {
        Total with = step_(after);
        with += total;
        total = with;
      }
      path_[i].entry->total = total;
      path_[i].entry->state = state_e::done;
    }
    *out = path_.empty() ? total : path_.front().entry->total;
    return true;
  }

private:
  enum class state_e : unsigned char { unknown, open, done, ring };
  struct entry_s {
    state_e state = state_e::unknown;
    Total total{};
  };
  struct step_s {
    Node control;
    entry_s *entry;
  };

  entry_s *entry(Node control) {
    const int place = index_(control);
    return place < 0 ? nullptr : &known_[static_cast<std::size_t>(place)];
  }
  bool close_ring() {
    for (const step_s &p : path_)
      p.entry->state = state_e::ring;
    return false;
  }

  std::vector<entry_s> known_;
  std::vector<step_s> path_;
  Node end_;
  Index index_;
  Next next_;
  Step step_;
};

// Chains of places: -1 ends a chain, any other negative place is a control
// outside the layout.
template <class Total, class Next, class Step>
auto place_chain_totals(std::size_t count, Next next, Step step) {
  const auto index = [](std::int32_t place) { return place < 0 ? -1 : place; };
  return chain_totals_t<Total, std::int32_t, decltype(index), Next, Step>(count, -1, index, next,
                                                                          step);
}

// The totals beyond every place at once, for a layout whose chains all run
// to earlier places (attachments name earlier items, stacking names the
// previous control): one pass from the first place, each total its
// successor's step plus the successor's own total. `next(p)` is -1 at the
// end of a chain; answers false, leaving `beyond` unfinished, as soon as a
// place leads to itself, to a later place or out of the layout.
template <class Total, class Next, class Step>
bool earlier_chain_totals(std::size_t count, Next next, Step step, Total *beyond) {
  for (std::size_t p = 0; p < count; ++p) {
    const std::int32_t x = next(p);
    if (x == -1) {
      beyond[p] = Total{};
      continue;
    }
    if (x < 0 || static_cast<std::size_t>(x) >= p)
      return false;
    Total total = step(static_cast<std::size_t>(x));
    total += beyond[x];
    beyond[p] = total;
  }
  return true;
}

} // namespace kvui::uitools
