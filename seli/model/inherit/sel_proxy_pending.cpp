// Stands for the selection proxies until they are built: no object has a
// proxy that could stand for it, so a refused object stays refused.
#include <kvui/sel_inherit.h>

int SEL_proxy_inherit(SEL_selected_object_s *, KVUI_selection_s *, int, SEL_list_s *) {
  return 0;
}
