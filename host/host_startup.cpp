#include "host_startup.h"

#include <kvui/dlg_stack.h>
#include <kvui/dss_view.h>
#include <kvui/dss_lod.h>
#include <kvui/dss_xcb.h>
#include <kvui/evt.h>
#include "host_commands.h"
#include "host_services.h"
#include <kvui/dialog_runner.h>
#include <kvui/kvui_reg.h>
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include <kvui/mb.h>
#include <kvui/mt.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_states.h>
#include "basesvc/session/clock.h"
#include "headless/headless.h"
#include "winlayer/graphics/cgpx.h"

void host_start_ui(bool interactive) {
  HL_install();
  // The session's timers read the session's clock, on which drawing takes time.
  CLOCK__set_sources_for_tests(CGPX_ask_clock_seconds, nullptr);
  KVUI_REG_register(&host_services());
  host_start_exports();
  STUB_register_kvui();
  if (interactive)
    STUB_register_kvui_non_batch();
  MT_init_module();
  host_start_user_tools();
  UI_MACRO_register_buttons();
  MACRO_initialize();
  host_start_counter();
  MACRO_write_header_to_syslog();
  host_start_tree_lists();
  DSS_XCB_init_interactive();
  DSS_REFRSH_init_interactive();
  DSS_VIEW_init_interactive();
  DSS_LOD_init_interactive();
  // The main menubar's states are kept by the session's state manager.
  smUImanage(MB_ask_main_menubar());
  DLG_manager_init(HOST_DIALOG_AREA_X, HOST_DIALOG_AREA_Y, HOST_DIALOG_AREA_WIDTH,
                   HOST_DIALOG_AREA_HEIGHT);
  host_show_screen();
}

// The command level: the top-level loop waits for the user's next command.
// A rewind to the top ends here, so it is finished each time the loop returns.
void host_command_level(int) {
  int response = 0;
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  KVUI_rewind_finish(KVUI_REWIND_COMPLETE);
}
