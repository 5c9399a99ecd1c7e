// Every subsystem's session state back to how a process starts: the
// stand-ins' own resets, then every module registered with the library's
// session-state registry.
#include "session_reset.h"

#include "basesvc/session_reset.h"
#include "commonkit/stub.h"
#include "headless/headless.h"
#include "kvui/base/session_state.h"
#include "modeldoc/model.h"
#include "rendersvc/stub.h"
#include "sitedefaults/cd.h"
#include "modeltools/color.h"

void kvui_test_reset_session() {
  BASESVC_reset_session();
  COMMONKIT_reset_session();
  RENDERSVC_reset_session();
  SITEDEFAULTS_reset_session();
  MODELTOOLS_reset_session();
  HL_reset();
  MODEL__reset_for_tests();
  kvui::reset_session();
}
