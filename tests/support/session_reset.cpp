// Every subsystem's session state back to how a process starts: the
// stand-ins' own resets, then every module registered with the library's
// session-state registry.
#include "session_reset.h"

#include "basesvc/session_reset.h"
#include "bootstate/state_mgr.h"
#include "commonkit/stub.h"
#include "datakeep/undo.h"
#include "featmodel/feat.h"
#include "obscura/hidden_line.h"
#include "quiln/quiln.h"
#include "headless/headless.h"
#include "headless/headless_layui.h"
#include "kvui/base/session_state.h"
#include "modeldoc/model.h"
#include "modeldoc/part_display.h"
#include "rendersvc/stub.h"
#include "sitedefaults/cd.h"
#include "modeltools/color.h"
#include "modelview/display_kinds.h"
#include "sampler/curves.h"
#include "meshobj/elem_coll.h"

namespace {
// The library these tests link reads "LAYUI" in its release's slot order.
#if defined(KVUI_EARLIER_RELEASE)
constexpr bool kvui_earlier_library = true;
#else
constexpr bool kvui_earlier_library = false;
#endif
} // namespace

void kvui_test_reset_session() {
  BASESVC_reset_session();
  COMMONKIT_reset_session();
  RENDERSVC_reset_session();
  SITEDEFAULTS_reset_session();
  DATAKEEP_reset_session();
  FEATMODEL_reset_session();
  QUILN_reset_session();
  OBSCURA_reset_session();
  HL_set_layui_earlier_order(kvui_earlier_library);
  BOOTSTATE_reset_session();
  MODELTOOLS_reset_session();
  MODELVIEW_reset_session();
  SAMPLER_reset_session();
  SFEM__reset_for_tests();
  HL_reset();
  MODEL__reset_for_tests();
  PART_DISPLAY__reset_for_tests();
  kvui::reset_session();
}
