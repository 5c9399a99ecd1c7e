// The earlier release's repair of wireframe erasures, which it registers
// (earlier/view): the engine schedules (check true) or postpones (check
// false) a repair as events come and as an event loop ends. Called only in
// that release.
#pragma once

namespace kvui::git {

struct earlier_hooks_s {
  void (*repair_wireframe_erasures)(bool check) = nullptr;
};
inline constinit earlier_hooks_s earlier_hooks{};

} // namespace kvui::git
