// Totals along the attachment chains of a form layout, each control's
// total taken from the control it is attached to. In a stacked form every
// control's chain runs through all the controls above it, so summing each
// chain afresh costs one step per pair of controls; here it costs one step
// per control.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include <kvui/uitools.h>

namespace kvui::uitools {

// `Total` is a value with += ; `next(x)` gives the control x is attached to
// (or null), `step(x)` what x adds to the total of a chain running through
// it. A chain that comes back on itself (attachments are application
// input) has no finite total: `beyond` answers false for every control
// that reaches such a ring, and the caller walks those chains the bounded
// way.
template <class Total, class Next, class Step> class chain_totals_t {
public:
  chain_totals_t(Next next, Step step) : next_(next), step_(step) {}

  // The total of the chain beyond `control`, itself not counted.
  bool beyond(Tarvex::UITools::DESCControl *control, Total *out) {
    using Tarvex::UITools::DESCControl;
    std::vector<DESCControl *> path;
    DESCControl *x = control;
    Total total{};
    for (;;) {
      const auto it = known_.find(x);
      if (it != known_.end()) {
        // Open means met again on this very path.
        if (it->second.state != state_e::done)
          return close_ring(path);
        total = it->second.total;
        break;
      }
      known_[x].state = state_e::open;
      path.push_back(x);
      x = next_(x);
      if (x == nullptr)
        break;
    }
    // Back along the path: each control's total is its successor's step
    // plus the successor's total.
    for (std::size_t i = path.size(); i-- > 0;) {
      DESCControl *after = i + 1 < path.size() ? path[i + 1] : x;
      if (after != nullptr) {
        Total with = step_(after);
        with += total;
        total = with;
      }
      entry_s &e = known_[path[i]];
      e.total = total;
      e.state = state_e::done;
    }
    *out = known_[control].total;
    return true;
  }

private:
  enum class state_e { open, done, ring };
  struct entry_s {
    state_e state = state_e::open;
    Total total{};
  };

  bool close_ring(const std::vector<Tarvex::UITools::DESCControl *> &path) {
    for (Tarvex::UITools::DESCControl *p : path)
      known_[p].state = state_e::ring;
    return false;
  }

  Next next_;
  Step step_;
  std::unordered_map<Tarvex::UITools::DESCControl *, entry_s> known_;
};

template <class Total, class Next, class Step>
chain_totals_t<Total, Next, Step> chain_totals(Next next, Step step) {
  return chain_totals_t<Total, Next, Step>(next, step);
}

} // namespace kvui::uitools
