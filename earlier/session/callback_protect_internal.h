// What the callback guards keep, for the guards' tests.
#pragma once

namespace kvui::earlier {
// Whether the last armed guard fired.
bool callback_guard_fired();
} // namespace kvui::earlier
