// Stands for the unprehighlight registration of graphics interaction until
// it is built: the callback sits in the context's sixth spare
// graphics-interaction slot (after snap toggle, stop motion, exit, double
// click and selection cue).
#include <kvui/git.h>

namespace {
constexpr int UNPREHIGHLIGHT_SLOT = 5;
} // namespace

void GIT_register_unprehighlight_cb(KVUI_selection_s *context, GIT_unprehighlight_cb_t cb) {
  if (context != nullptr)
    context->git_cbs.others[UNPREHIGHLIGHT_SLOT] = reinterpret_cast<void *>(cb);
}

GIT_unprehighlight_cb_t GIT_ask_unprehighlight_cb(const KVUI_selection_s *context) {
  return context != nullptr ? reinterpret_cast<GIT_unprehighlight_cb_t>(context->git_cbs.others[UNPREHIGHLIGHT_SLOT])
                            : nullptr;
}
