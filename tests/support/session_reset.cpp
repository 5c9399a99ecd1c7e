// Every subsystem's session state back to how a process starts: the
// stand-ins' own resets, then every module registered with the library's
// session-state registry.
#include "session_reset.h"

#include "basesvc/session/session_reset.h"
#include "bootstate/state_mgr.h"
#include "commonkit/stub.h"
#include "datakeep/undo.h"
#include "featmodel/feat.h"
#include "obscura/hidden_line.h"
#include "pickgeom/udo_filters.h"
#include "quiln/quiln.h"
#include "journal/jam.h"
#include "headless/headless.h"
#include "headless/headless_layui.h"
#include "headless/earlier/headless_toolbars_earlier.h"
#include "headless/earlier/headless_mb_tables_earlier.h"
#include "kvui/base/session_state.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/part_display.h"
#include "rendersvc/stub.h"
#include "sitedefaults/cd.h"
#include "modeltools/color.h"
#include "modelview/display_kinds.h"
#include "sampler/curves.h"
#include "meshobj/elem_coll.h"
#if defined(KVUI_EARLIER_RELEASE)
#include "modelcore/objects.h"
#endif

namespace {
// The library these tests link reads "LAYUI" in its release's slot order.
#if defined(KVUI_EARLIER_RELEASE)
constexpr bool kvui_earlier_library = true;
#else
// Feeds the three windowing entries of the module list below, so the headless layer's layout,
// toolbar and menubar tables all take one release's order together; only a build that defines
// KVUI_EARLIER_RELEASE passes true.
constexpr bool kvui_earlier_library = false;
#endif
} // namespace

// Builds the list anew on each call, each entry a name, the function that resets it and an empty
// third member; the list's order is the order the resets run, and the earlier-release build adds
// one last entry for the earlier part library's objects.
std::vector<kvui::kept_session::module_s> kvui_test_platform_modules() {
  // The three windowing entries are lambdas because their setters need the release flag as an
  // argument, while every other entry names a reset function that takes none.
  return {
      {"base services", BASESVC_reset_session, {}},
      {"common kit", COMMONKIT_reset_session, {}},
      {"rendering services", RENDERSVC_reset_session, {}},
      {"site defaults", SITEDEFAULTS_reset_session, {}},
      {"undo data", DATAKEEP_reset_session, {}},
      {"feature model", FEATMODEL_reset_session, {}},
      {"quilting", QUILN_reset_session, {}},
      {"journaling", JAM__reset_for_tests, {}},
      {"hidden lines", OBSCURA_reset_session, {}},
      {"windowing layout order", [] { HL_set_layui_earlier_order(kvui_earlier_library); }, {}},
      {"windowing toolbar tables", [] { HL_set_toolbars_earlier_order(kvui_earlier_library); }, {}},
      {"windowing menubar table", [] { HL_set_menubar_earlier_order(kvui_earlier_library); }, {}},
      {"boot state", BOOTSTATE_reset_session, {}},
      {"model tools", MODELTOOLS_reset_session, {}},
      {"model views", MODELVIEW_reset_session, {}},
      {"curve sampler", SAMPLER_reset_session, {}},
      {"element collections", SFEM__reset_for_tests, {}},
      {"headless windowing layer", HL_reset, {}},
      {"model", MODEL__reset_for_tests, {}},
      {"part display", PART_DISPLAY__reset_for_tests, {}},
      {"user-defined object filters", PICKGEOM_reset_session, {}},
#if defined(KVUI_EARLIER_RELEASE)
      {"earlier part library objects", MODELCORE__reset_objects, {}},
#endif
  };
}

// SessionTest::SetUp calls this at the start of every case, so each case begins from process-start
// state whatever the one before it changed.
void kvui_test_reset_session() {
  // The list is made once, on the first call, and kept for the life of the process; its lambdas
  // capture nothing, so the kept copy reads the same constexpr flag on every later call.
  static const auto platform = kvui_test_platform_modules();
  for (const auto &module : platform)
    module.reset();
  // The library's own registered modules go last, after every platform module above has already
  // run its reset.
  kvui::reset_session();
}
