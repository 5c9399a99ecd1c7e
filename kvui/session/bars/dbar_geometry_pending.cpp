// Stands in for the dialog bar's placement until the dialog-bar manager keeps one: no bar, so the record stays invalid.
#include <kvui/dbar.h>
#include <kvui/layui.h>

void DBAR_ask_window_geometry(LAYUI_dialogbar_geometry_t *out) {
  if (out != nullptr)
    out->valid = 0;
}
