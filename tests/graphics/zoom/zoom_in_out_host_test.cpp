// Zoom In/Out as a user works it in the host: the View menu's toggle, drags
// that zoom about their press point, Unzoom taking them back, and a drag
// that selects again once the toggle is cleared.
#include <gtest/gtest.h>

#include <string>

#include "../../host/host_runs.h"

namespace {

TEST(ZoomInOutHost, DragsZoomAboutTheirPressPointUntilTheToggleIsCleared) {
  const host_run_s run = run_host(example("zoom-in-out.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  // Up by half the view's height about its centre: six times the scale.
  // Then down by an eighth about (200, 200): 6 / (1 + k (e^0.125 - 1)),
  // k = 5 / (e^0.5 - 1), and the model point (450, 366.667) under the press
  // stays there, so the centre moves to 450 + 300 / s, 366.667 + 200 / s.
  const char *lines[] = {"prompt: Press and drag to define zoom scale vector",
                         "host: view 1 scale 6 centre 500 400 0",
                         "host: view 1 scale 2.96115 centre 551.312 434.208 0",
                         "host: command unzoom\nhost: view 1 scale 6 centre 500 400 0",
                         "host: command unzoom\nhost: view 1 scale 1 centre 500 400 0",
                         "status: Zoom In/Out cancelled...",
                         "host: selected (3):"};
  std::size_t at = 0;
  for (const char *line : lines) {
    const std::size_t found = run.output.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << run.output;
    at = found;
  }
}

} // namespace
