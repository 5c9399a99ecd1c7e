/*
 * Puts the base services back in their starting state between tests by calling each module's reset
 * in a fixed order. Error and debug state go first, then the clock sources, callbacks, debug
 * registry, user interface hooks and termination functions, then the extras and registry
 * workspaces, and last the FM, RECF, WF and NAT state.
 */
#include "basesvc/session/session_reset.h"

#include "basesvc/session/callback.h"
#include "basesvc/session/clock.h"
#include "basesvc/errors/debug.h"
#include "basesvc/errors/debug_registry.h"
#include "basesvc/errors/error.h"
#include "basesvc/files/fm.h"
#include "basesvc/text/nat.h"
#include "basesvc/files/recfile.h"
#include "basesvc/registry/reg_workspace.h"
#include "basesvc/session/sys.h"
#include "basesvc/session/sys_ui.h"
#include "basesvc/session/session_extras.h"
#include "basesvc/files/wf.h"

void BASESVC_reset_session() {
  ERROR__reset_for_tests();
  DEBUG__reset_for_tests();
  CLOCK__set_sources_for_tests(nullptr, nullptr);
  CALLBACK__reset_for_tests();
  DEBUG__reset_registry_for_tests();
  SYS__reset_ui_for_tests();
  SYS__reset_termination_for_tests();
  BASESVC_reset_extras();
  REG__reset_workspaces();
  FM__reset_for_tests();
  RECF__reset_for_tests();
  WF__reset_for_tests();
  NAT__reset_for_tests();
}
