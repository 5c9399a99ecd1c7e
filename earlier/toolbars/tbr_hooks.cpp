// The toolbar lists and layouts registered with the toolbar store and the
// layout registry, which reach them only through these hooks.
#include "earlier/toolbars/tbr_controls_earlier.h"
#include "earlier/toolbars/tbr_layout_internal.h"
#include "kvui/menus/toolbars/tbr_earlier_hooks.h"
#include "kvui/toolkit/window_layout/layui_internal.h"
#include <kvui/mt_toolbar.h>
#include <kvui/tbr_layout.h>

namespace {

void toolbar_ending(TBR__toolbar_s *toolbar) {
  TBR__layout_capture_toolbar(toolbar, false);
  TBR__layout_detach_toolbar(toolbar);
  TBR__list_forget_toolbar(toolbar);
}

// The toolbars as they stand now are the application's layout.
void write_toolbar_layouts() {
  const char *top = TBR__ask_top_appID();
  MT_write_appstate(top != nullptr ? top : TBR_LAYOUT_DEFAULT_APPLICATION);
  TBR__layout_write_registry();
}

const bool registered = [] {
  kvui::toolbars::earlier_hooks = {
      .store_started = TBR__register_startup_callback,
      .toolbar_entered = TBR__list_toolbar_entered,
      .toolbar_leaving = TBR__list_toolbar_leaving,
      .toolbar_ending = toolbar_ending,
      .native_show = TBR__native_show,
      .native_is_shown = TBR__native_is_shown,
      .set_available = TBR__list_toolbar_available,
      .set_shown = TBR__list_set_toolbar_vis,
      .combobox_set_items = kvui::earlier_toolbars::combobox_set_items,
      .combobox_select = kvui::earlier_toolbars::combobox_select,
      .optionmenu_set_items = kvui::earlier_toolbars::optionmenu_set_items,
      .optionmenu_select = kvui::earlier_toolbars::optionmenu_select,
  };
  kvui::layui::earlier_hooks = {
      .read_toolbar_layouts = TBR__layout_read_registry,
      .write_toolbar_layouts = write_toolbar_layouts,
  };
  return true;
}();

} // namespace
