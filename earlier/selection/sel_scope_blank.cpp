// Two steps the earlier release adds to the selection model: a pushed
// scope that an error takes back to its entry, and the step of blank and
// unblank that turns components shown as facets into their facets.
#include <vector>

#include "basesvc/errors/escape_handlers.h"
#include "earlier/selection/sel_earlier_hooks.h"
#include "earlier/selection/sel_earlier_internal.h"
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"
#include "modelcore/objects.h"

namespace kvui::earlier_selection {
namespace {

struct entry_s {
  int depth;  // the stack's depth before the push
  int token;  // the escape handler's
};
struct state_s {
  std::vector<entry_s> entries;
};
state_s s;
const kvui::session_registration reg{"earlier selection scopes", [] { s = state_s{}; }};

void unwind_to(int depth) {
  while (SEL_ask_scope_stack_depth() > depth)
    SEL_pop_default_scope();
}

} // namespace
} // namespace kvui::earlier_selection

using namespace kvui::earlier_selection;

void SEL__push_scope_with_restore(int scope, SEL_filter_fn_t post_filter, void *data) {
  const int depth = SEL_ask_scope_stack_depth();
  SEL_push_default_sel_scope(scope, post_filter, data);
  s.entries.push_back({depth, 0});
  s.entries.back().token = ERROR_set_escape_handler(
      SEL__restore_scope_on_error, reinterpret_cast<void *>(static_cast<std::intptr_t>(depth)));
}

void SEL__pop_scope_with_restore() {
  if (s.entries.empty()) {
    SEL_pop_default_scope();
    return;
  }
  const entry_s entry = s.entries.back();
  s.entries.pop_back();
  ERROR_cancel_handler(entry.token);
  unwind_to(entry.depth);
}

void SEL__restore_scope_on_error(const ERROR_exception_s &, void *entry) {
  const int depth = static_cast<int>(reinterpret_cast<std::intptr_t>(entry));
  // The entries pushed after this one go with it.
  while (!s.entries.empty() && s.entries.back().depth >= depth)
    s.entries.pop_back();
  unwind_to(depth);
}

void SEL__preprocess_blank_unblank(SEL_list_s *list) {
  if (list == nullptr || list->objs == nullptr)
    return;
  try {
    std::vector<tag_t> components;
    for (int i = 0; i < list->next_slot; ++i) {
      const SEL_selected_object_s &r = list->objs[i];
      if (r.eid != NULL_TAG && r.type == TYPE_COMPONENT && r.subtype == SUBTYPE_FACETED_COMPONENT)
        components.push_back(r.eid);
    }
    for (tag_t component : components)
      for (MODEL_tag_t facet : DMV_facet_ask_component_facets(component)) {
        tag_t member = facet;
        add_object_member(&member, TYPE_DRAFTING, SUBTYPE_COMPONENT_FACET, list);
      }
  } catch (...) {
    const KVUI_selection_s *current = SEL_ask_current_selection_context();
    SEL__free_list(list, true, current != nullptr && list == &current->selected_list);
    throw;
  }
}

void kvui::earlier_selection::add_component_facets(SEL_list_s *list) { SEL__preprocess_blank_unblank(list); }
