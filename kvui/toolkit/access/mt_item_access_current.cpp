// What only the current release's item access has: the toolkit types a
// component item answers for itself.
#include "kvui/toolkit/access/mt_item_access_internal.h"
#include <kvui/component.h>

int kvui::mtrt::component_own_mt_type(const KVUI_descriptor_s *desc) {
  return DESC_ask_component_mt_type(const_cast<KVUI_descriptor_s *>(desc));
}

int kvui::mtrt::component_own_base_mt_type(const KVUI_descriptor_s *desc) {
  return DESC_ask_component_base_mt_type(desc);
}
