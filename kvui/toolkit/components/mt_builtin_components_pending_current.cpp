// Stands in for the file-name component until it is built: its type is registered, but an item of it is refused.
#include "basesvc/error.h"
#include <kvui/component.h>
#include "kvui/toolkit/components/mt_component_internal.h"
#include <kvui/mt.h>

namespace kvui::mtc {
namespace {

constexpr const char *MSG_NOT_AVAILABLE = "The built-in component types cannot be created yet\n";

MT_component_s *create_unavailable(void *) {
  ERROR_lprintf("%s", MSG_NOT_AVAILABLE);
  return nullptr;
}
void destroy_nothing(MT_component_s *) {}
int no_items(MT_component_s *) { return 0; }
void fill_nothing(MT_component_s *, MT_item_s *) {}

void register_unavailable(const char *guid, const char *name) {
  const MT_component_function_t methods[] = {
      {MT_COMP_CREATE, MT_comp_fn(&create_unavailable)},
      {MT_COMP_DESTROY, MT_comp_fn(&destroy_nothing)},
      {MT_COMP_ASK_N_ITEMS, MT_comp_fn(&no_items)},
      {MT_COMP_ASK_ITEMS, MT_comp_fn(&fill_nothing)},
      {MT_COMP_END_OF_METHODS, nullptr}};
  MT_register_component(guid, name, MT_NULL_ITEM, methods, nullptr);
}

} // namespace

void register_preview_component();

// The order fixes their type values: MT_PREVIEW, then MT_FILENAME.
void register_builtin_component_types() {
  register_preview_component();
  register_unavailable(MT_FILENAME_GUID, MT_FILENAME_NAME);
}

} // namespace kvui::mtc
