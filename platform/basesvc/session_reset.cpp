#include "basesvc/session_reset.h"

#include "basesvc/callback.h"
#include "basesvc/clock.h"
#include "basesvc/debug.h"
#include "basesvc/debug_registry.h"
#include "basesvc/error.h"
#include "basesvc/fm.h"
#include "basesvc/nat.h"
#include "basesvc/recfile.h"
#include "basesvc/reg_workspace.h"
#include "basesvc/sys.h"
#include "basesvc/sys_ui.h"
#include "basesvc/session_extras.h"
#include "basesvc/wf.h"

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
