// What the headless macro services tell the rest of the layer.
#pragma once

namespace hl::macro {

// Whether a playback runs that hides its dialogs: false until the services
// are started, and while the library has registered no playback query with
// the graphics device.
bool playback_hides_dialogs();

} // namespace hl::macro
