// While a chain of curves is built, the objects of its view are filed once
// by where their boxes lie, so that each step of the walk reads only the
// objects near the chain's free end instead of walking the pick map's
// cells (which, for many small objects, hold thousands each).
#pragma once
#include <kvui/sel.h>

#include <memory>

namespace chain_index {

struct index_s;

// Files the view's objects for the chains built while it lives; the steps
// of those chains in that view read the index.
class scope {
public:
  explicit scope(int view);
  ~scope();
  scope(const scope &) = delete;
  scope &operator=(const scope &) = delete;

private:
  std::unique_ptr<index_s> index_;
  index_s *previous_;
};

} // namespace chain_index
