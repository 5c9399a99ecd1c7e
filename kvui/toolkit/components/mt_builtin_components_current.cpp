// The component types the toolkit brings with it, registered at start-up.
#include <kvui/mt_file.h>
#include "kvui/toolkit/components/mt_component_internal.h"
#include "kvui/toolkit/file_boxes/file_boxes_internal.h"

namespace kvui::mtc {

void register_preview_component();

// The order fixes their type values: MT_PREVIEW, then MT_FILENAME.
void register_builtin_component_types() {
  register_preview_component();
  MT__register_filename_component();
}

} // namespace kvui::mtc
