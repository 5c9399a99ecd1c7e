// Two steps the earlier release adds to the selection model: a pushed
// scope that an error takes back to its entry, and the step of blank and
// unblank that turns components shown as facets into their facets.
#include <exception>
#include <vector>

#include "earlier/selection/sel_earlier_hooks.h"
#include "earlier/selection/sel_earlier_internal.h"
#include "kvui/base/test_hooks.h"
#include "modelcore/objects.h"
#include "seli/model/sel_internal.h"

using namespace kvui::earlier_selection;

int SEL__push_scope_with_restore(int scope, SEL_filter_fn_t post_filter, void *data) {
  const int entry = SEL_ask_scope_stack_depth();
  SEL_push_default_sel_scope(scope, post_filter, data);
  return entry;
}

void SEL__restore_scope_on_error(int entry) {
  // Each pop sets again what its entry saved; the last one, this entry's.
  while (SEL_ask_scope_stack_depth() > entry)
    SEL_pop_default_scope();
}

SEL_scope_restore_s::SEL_scope_restore_s(int scope, SEL_filter_fn_t post_filter, void *data)
    : entry_(SEL__push_scope_with_restore(scope, post_filter, data)), errors_(std::uncaught_exceptions()) {}

SEL_scope_restore_s::~SEL_scope_restore_s() { kvui::earlier_selection::pop_held_scope(entry_, errors_); }

int kvui::earlier_selection::scope_depth() { return SEL_ask_scope_stack_depth(); }

void kvui::earlier_selection::pop_held_scope(int entry, int errors) {
  if (std::uncaught_exceptions() > errors)
    SEL__restore_scope_on_error(entry);
  else if (SEL_ask_scope_stack_depth() > entry)
    SEL_pop_default_scope();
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
