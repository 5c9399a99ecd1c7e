// The earlier release's own stubs for the libraries below the user
// interface, which it registers (earlier/view): its view stubs and its own
// list blanking. Called only in that release.
#pragma once

namespace kvui::stubs {

struct earlier_hooks_s {
  void (*register_stubs)() = nullptr;
};
inline constinit earlier_hooks_s earlier_hooks{};

} // namespace kvui::stubs
