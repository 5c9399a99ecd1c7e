// Walking equal-size groups to their masters, each member once per scope.
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/session/uitools/equal_groups.h"

#include <algorithm>
#include <functional>

#include <kvui/dlg.h>

namespace kvui::uitools {

namespace {
// Set only while a scope stands, so nothing of it outlives a layout pass.
equal_masters_scope *g_innermost = nullptr;
} // namespace

equal_masters_scope::equal_masters_scope() : outer_(g_innermost) { g_innermost = this; }
equal_masters_scope::~equal_masters_scope() { g_innermost = outer_; }
equal_masters_scope *equal_masters_scope::active() { return g_innermost; }

const KVUI_descriptor_s *equal_ends_t::by_index(int dialog, int index) {
  const KVUI_dialog_header_s *header =
      indexed_ && dialog >= 0 && dialog < DLG_ask_num_headers() ? DLG__ask_header(dialog) : nullptr;
  if (header == nullptr || header->descriptors == nullptr)
    return DESC_ask_descriptor_from_index(dialog, index);
  if (index < 0)
    return nullptr;
  auto [items, fresh] = items_.try_emplace(dialog);
  if (fresh) {
    // The first descriptor holding an index answers for it.
    items->second.reserve(static_cast<std::size_t>(std::max<int>(header->nextAvailable, 0)));
    for (int i = 0; i < header->nextAvailable; ++i)
      items->second.try_emplace(header->descriptors[i].mt_index, &header->descriptors[i]);
  }
  const auto found = items->second.find(index);
  return found != items->second.end() ? found->second : nullptr;
}

const KVUI_descriptor_s *equal_ends_t::next(const KVUI_descriptor_s *desc) {
  const int index = equal_link(desc, height_);
  return index == -1 ? nullptr : by_index(desc->dialog, index);
}

// The indices are application input: a ring reached from a member outside
// it ends the walk at the ring's lowest member instead of circling for
// ever.
const KVUI_descriptor_s *equal_ends_t::end_from(const KVUI_descriptor_s *start) {
  path_.clear();
  members_.clear();
  const KVUI_descriptor_s *x = start;
  const KVUI_descriptor_s *end = nullptr;
  for (;;) {
    auto [it, fresh] = known_.try_emplace(x, entry_s{nullptr, members_.size()});
    if (!fresh) {
      end = it->second.end != nullptr
                ? it->second.end
                : *std::min_element(members_.begin() + static_cast<std::ptrdiff_t>(it->second.place),
                                    members_.end(), std::less<>{});
      break;
    }
    path_.push_back(&it->second);
    members_.push_back(x);
    const KVUI_descriptor_s *after = next(x);
    if (after == nullptr) {
      end = x;
      break;
    }
    x = after;
  }
  for (entry_s *e : path_)
    e->end = end;
  return end;
}

namespace {
const KVUI_descriptor_s *master_along(equal_ends_t &ends, const KVUI_descriptor_s *desc) {
  const KVUI_descriptor_s *first = ends.next(desc);
  return first != nullptr ? ends.end_from(first) : nullptr;
}
} // namespace

const KVUI_descriptor_s *equal_group_master(const KVUI_descriptor_s *desc, bool height) {
  if (desc == nullptr || equal_link(desc, height) == -1)
    return nullptr;
  if (equal_masters_scope *scope = equal_masters_scope::active())
    return master_along(scope->ends(height), desc);
  // Alone, a walk looks items up one by one rather than index the dialog.
  equal_ends_t alone(height, false);
  return master_along(alone, desc);
}

} // namespace kvui::uitools
