// Dynamic pop-up item lists.
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include <kvui/dyn_pop.h>

void DYN_POP_free_nodes(DYN_POP_item_s *node) {
  if (!ERROR_check(node != nullptr, "node != NULL"))
    return;
  // Sub-menus may nest deeply; an explicit stack keeps that off the call
  // stack. A node is freed after everything below and after it.
  std::vector<DYN_POP_item_s *> pending{node};
  std::vector<DYN_POP_item_s *> order;
  while (!pending.empty()) {
    DYN_POP_item_s *item = pending.back();
    pending.pop_back();
    order.push_back(item);
    if (item->next != nullptr)
      pending.push_back(item->next);
    if (item->children != nullptr)
      pending.push_back(item->children);
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    SM_free((*it)->label);
    SM_free(*it);
  }
}
