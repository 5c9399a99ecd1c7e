// The host's side of a tree list's exports: the browser that opens a page,
// and the end of the session that lets the export remove its directory.
#include <string>

#include "basesvc/session/callback.h"
#include "basesvc/session/sys.h"
#include "headless/headless.h"
#include "host_services.h"
#include "host_release.h"
#include <kvui/kvtl_export.h>

namespace {

constexpr const char *TERMINATE_REASON = "KVII: terminate";

// No browser in this host: it says what it would open.
[[maybe_unused]] int open_in_browser(const char *path) {
  HL_print(std::string("host: browser opens ") + (path != nullptr ? path : ""));
  return 1;
}

// The libraries that keep files for the session clear them up.
void terminate_session() { CALLBACK_call_list(CALLBACK_add_reason(TERMINATE_REASON), nullptr); }

} // namespace

void host_start_exports() {
#if KVUI_CURRENT_API()
  EASYTL_NAV_register_browser_fn(open_in_browser);
#endif
  static const bool registered = [] {
    SYS_register_termination_fn(terminate_session);
    return true;
  }();
  (void)registered;
}
