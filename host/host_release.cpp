/*
 * Sets up the windowing layer for the earlier release and prints the answer for lines that release
 * cannot serve.
 */
#include "host_release.h"

#include "headless/headless.h"
#include "headless/headless_layui.h"
#include "headless/earlier/headless_toolbars_earlier.h"
#include "headless/earlier/headless_mb_tables_earlier.h"
#include <kvui/tbr_layout.h>

// Only a build for the earlier API changes anything here, switching the layout, toolbar and
// menubar tables to their earlier order and registering the toolbar toggles.
void host_install_release_components() {
#if KVUI_EARLIER_API()
  HL_set_layui_earlier_order(true);
  HL_set_toolbars_earlier_order(true);
  HL_set_menubar_earlier_order(true);
  TBR_register_toolbar_toggles();
#endif
}

void host_say_not_in_release(const std::string &line) {
  // The line "foo" prints "host: foo: not in the earlier release".
  HL_print("host: " + line + ": " + HOST_NOT_IN_EARLIER);
}
