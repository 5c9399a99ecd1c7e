// The dialog builder's side of components: making the component of an item,
// asking it for its own items and handing them to its begin descriptor.
#include "basesvc/memory/sm.h"
#include <kvui/component.h>
#include "kvui/base/reports.h"
#include "kvui/toolkit/components/mt_component_internal.h"
#include <kvui/mt.h>

namespace kvui::mtc {

namespace {
constexpr const char *MSG_NO_COMPONENT = "MT component item has no component";
} // namespace

// Entries never attached to a descriptor lose their item arrays; their component is destroyed only
// if the builder made it (toolkit-owned) and no descriptor is linked to it, so a component handed
// in as MT_COMPONENT item data is left to its owner.
void table_s::release_untaken() {
  for (entry_s &entry : entries_) {
    if (entry.taken)
      continue;
    SM_free(entry.items);
    // A component the builder made for an item that was never built.
    if (entry.component != nullptr && entry.component->internal == nullptr &&
        (entry.component->flags & MT_COMP_FLAG_TOOLKIT_OWNED) != 0)
      MT_destroy_component(entry.component);
  }
}

// Entries are matched by item address, not by content.
entry_s *table_s::find(const MT_item_s *item) {
  for (entry_s &entry : entries_)
    if (entry.item == item)
      return &entry;
  return nullptr;
}

// An MT_COMPONENT item carries its component in the item data; any other type is created from the
// registry, marked toolkit-owned and given the item through its init method.
entry_s *table_s::enter(MT_item_s &item) {
  MT_component_s *component = nullptr;
  if (item.type == MT_COMPONENT) {
    component = static_cast<MT_component_s *>(item.data);
    if (component == nullptr) {
      kvui::report(std::source_location::current(), "%s", MSG_NO_COMPONENT);
      return nullptr;
    }
  } else {
    component = MT_create_component(item.type, item.data);
    if (component == nullptr)
      return nullptr;
    component->flags |= MT_COMP_FLAG_TOOLKIT_OWNED;
    if (auto init = method<MT_comp_init_fn_t>(component, MT_COMP_INIT_COMP))
      trap_named(name_of(component), "init_comp", [&] { init(component, &item); });
  }
  entry_s entry;
  entry.item = &item;
  entry.component = component;
  auto count = method<MT_comp_count_fn_t>(component, MT_COMP_ASK_N_ITEMS);
  auto fill = method<MT_comp_items_fn_t>(component, MT_COMP_ASK_ITEMS);
  ERROR_check(count != nullptr, "COMP_METHOD(component, ask_n_items) != NULL");
  ERROR_check(fill != nullptr, "COMP_METHOD(component, ask_items) != NULL");
  int n = 0;
  // A count call that traps counts as zero items, as does a negative count; a failed allocation
  // also leaves the entry with no items.
  if (count != nullptr && !trap_named(name_of(component), "ask_n_items", [&] { n = count(component); }))
    n = 0;
  if (n < 0)
    n = 0;
  if (n > 0) {
    entry.items = static_cast<MT_item_s *>(SM_calloc_persistent(n, sizeof(MT_item_s)));
    if (entry.items == nullptr)
      n = 0;
    // The items are initialized before the fill method runs, so it only has to set what it needs.
    for (int i = 0; i < n; ++i)
      MT_initialize_item(&entry.items[i]);
    if (fill != nullptr && n > 0)
      trap_named(name_of(component), "ask_items", [&] { fill(component, entry.items); });
  }
  entry.n_items = n;
  entries_.push_back(entry);
  return &entries_.back();
}

void ask_dialog_attrs(MT_component_s *component, MT_attributes_s *copy) {
  if (auto fn = method<MT_comp_dialog_attrs_fn_t>(component, MT_COMP_ASK_DIALOG_ATTRS))
    trap_named(name_of(component), "ask_dialog_attrs", [&] { fn(component, copy); });
}

// Building the begin descriptor gave it its header and callback data.
void attach(entry_s &entry, KVUI_descriptor_s *comp_desc) {
  DESC_link_component(comp_desc);
  DESC_set_component_mt_items(comp_desc, entry.n_items, entry.items);
  entry.taken = true;
}

void set_callbacks(KVUI_descriptor_s *comp_desc, const std::vector<KVUI_cb_list_s> &callbacks) {
  DESC_set_component_cb_list(comp_desc, static_cast<int>(callbacks.size()), callbacks.data());
}

void set_parent(KVUI_descriptor_s *desc, KVUI_descriptor_s *comp_desc) {
  DESC_set_parent_component(desc, comp_desc);
}

} // namespace kvui::mtc
