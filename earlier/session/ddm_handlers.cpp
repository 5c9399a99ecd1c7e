// The earlier release's drop-handler records: one per URL registration,
// appended to the target's list, where the drag's enter step finds it by
// its URL type.
#include <kvui/ddm.h>

#include "kvui/session/drag_drop/ddm_internal.h"

namespace kvui::ddm {
namespace {

// Erases each callback's own signature into any_fn_t, so client and graphics records fit the one
// handler_s layout whatever their callback types.
template <typename Fn> any_fn_t any(Fn fn) { return reinterpret_cast<any_fn_t>(fn); }

// Appends one URL record to the target's handler list, after those registered before it. A null
// url_type is stored as an empty string. Returns the drop callback it was given.
template <typename Accept, typename Cb>
Cb add_record(target_t target, const char *url_type, Accept accept, Cb over, DDM_url_leave_cb_t leave, Cb drop,
              void *client_data) {
  handlers(target).push_back(handler_s{DDM_URL_HANDLER, 0, url_type != nullptr ? url_type : "", any(accept),
                                       any(over), any(leave), any(drop), client_data});
  return drop;
}

} // namespace
} // namespace kvui::ddm

// Client-window records take one callback type for accept, over and drop alike.
DDM_CW_url_cb_t DDM_CW_add_url_drop_handler(const char *url_type, DDM_CW_url_cb_t accept, DDM_CW_url_cb_t over,
                                            DDM_url_leave_cb_t leave, DDM_CW_url_cb_t drop, void *client_data) {
  return kvui::ddm::add_record(kvui::ddm::target_t::client, url_type, accept, over, leave, drop, client_data);
}

// Graphics-window records differ from client ones only in having their own accept type.
DDM_GW_url_cb_t DDM_GW_add_url_drop_handler(const char *url_type, DDM_GW_url_accept_cb_t accept,
                                            DDM_GW_url_cb_t over, DDM_url_leave_cb_t leave, DDM_GW_url_cb_t drop,
                                            void *client_data) {
  return kvui::ddm::add_record(kvui::ddm::target_t::graphics, url_type, accept, over, leave, drop, client_data);
}

namespace {
// Runs during static initialisation and publishes both registration functions through
// earlier_hooks; the bool exists only to make the lambda run.
const bool registered = [] {
  kvui::ddm::earlier_hooks = {
      .add_client_url_handler = DDM_CW_add_url_drop_handler,
      .add_graphics_url_handler = DDM_GW_add_url_drop_handler,
  };
  return true;
}();
} // namespace
