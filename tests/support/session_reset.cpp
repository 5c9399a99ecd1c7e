// Every subsystem's session state back to how a process starts.
#include "session_reset.h"

#include "basesvc/callback.h"
#include "basesvc/clock.h"
#include "basesvc/debug.h"
#include "basesvc/debug_registry.h"
#include "basesvc/error.h"
#include "basesvc/reg.h"
#include "basesvc/sm.h"
#include "basesvc/sys_ui.h"
#include <kvui/amx.h>
#include <kvui/app.h>
#include "headless/headless.h"
#include "headless/headless_tiles.h"
#include "winlayer/cgpx.h"
#include "commonkit/stub.h"
#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/evt.h>
#include <kvui/kvtl.h>
#include <kvui/kvui_reg.h>
#include <kvui/macro.h>
#include <kvui/mb.h>
#include <kvui/mt.h>
#include "rendersvc/cgp_temp_data.h"
#include "rendersvc/dss.h"
#include "rendersvc/stub.h"
#include <kvui/sel.h>
#include <kvui/sm_ui.h>
#include <kvui/tile.h>
#include <kvui/tnl.h>
#include <kvui/ui_states.h>
#include <kvui/uicom.h>

void kvui_test_reset_session() {
  ERROR__reset_for_tests();
  DEBUG__reset_for_tests();
  CLOCK__set_sources_for_tests(nullptr, nullptr);
  EVT__reset_for_tests();
  DESC__reset_for_tests();
  DESC_OPS__reset_for_tests();
  DLG__reset_for_tests();
  DLG_STACK__reset_for_tests();
  DLG_RUN__reset_for_tests();
  MB__reset_for_tests();
  MB__reset_button_objects_for_tests();
  SM_UI__reset_for_tests();
  SEL__reset_scope_for_tests();
  UI_STATES__reset_for_tests();
  GLOBAL_LOOP__reset_for_tests();
  REWIND__reset_for_tests();
  KVTL__reset_for_tests();
  HL_reset();
  TILE__reset_for_tests();
  UICOM__reset_for_tests();
  KVUI_REG__reset_for_tests();
  MT__reset_status_and_progress_for_tests();
  MT__reset_items_for_tests();
#if !defined(KVUI_EARLIER_RELEASE)
  MT__reset_components_for_tests();
#endif
  MT__reset_boxes_for_tests();
  MACRO__reset_box_hooks_for_tests();
  MACRO__reset_dialog_hooks_for_tests();
  MACRO__set_value_record_suppressed_for_tests(0);
  AMX__reset_status_bar_for_tests();
  SEL__reset_rectangle_method_for_tests();
  STUB__reset_commonkit_for_tests();
  STUB__reset_rendersvc_for_tests();
  DSS__reset_for_tests();
  CGP__reset_for_tests();
  MACRO__set_playback_for_tests(false);
  MT_INIT__reset_for_tests();
  SEL__reset_stack_for_tests();
  AMX__reset_profile_reads_for_tests();
  CGPX__reset_for_tests();
  CALLBACK__reset_for_tests();
  DEBUG__reset_registry_for_tests();
  SYS__reset_ui_for_tests();
  APP__reset_for_tests();
  TNL__reset_for_tests();
  DESC_STEPS__reset_for_tests();
  // Dialogs live in these areas from the toolkit's start-up on.
  UICOM_create_areas();
}
