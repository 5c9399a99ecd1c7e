// Update-UI callbacks: which ones a pass runs, and removal during a pass.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <utility>

#include "basesvc/errors/error.h"
#include "event_recording_tables.h"
#include <kvui/macro.h>
#include "macro_files.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Fixture of its own for these tests, with nothing added to EventBridgeTest.
class UpdateUi : public EventBridgeTest {};

// A pass runs callbacks newest first. From the cases, a true second argument lets a callback run
// during macro playback (plain is dropped there), and a true third argument makes it skip any pass
// while the modal level is above 0 (modal_shy is dropped there).
TEST_F(UpdateUi, PassRunsNewestFirstAndHonoursPlaybackAndModalSkips) {
  Client plain{"plain"}, in_playback{"in_playback"}, modal_shy{"modal_shy"};
  add_update_ui(plain);
  add_update_ui(in_playback, true);
  add_update_ui(modal_shy, true, true);

  struct Case {
    bool playback;
    int modal_level;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {false, 0, {"modal_shy", "in_playback", "plain"}},
      {true, 0, {"modal_shy", "in_playback"}},
      {false, 1, {"in_playback", "plain"}},
      {true, 2, {"in_playback"}},
  };
  for (const Case &c : cases) {
    // Playing a RESET macro is how a case enters playback; each case makes its own macro_files.
    macro_files macros;
    if (c.playback) {
      ASSERT_TRUE(macros.play("RESET\n"));
    }
    // The modal level is set straight on the recorder, so no dialog has to be opened.
    recorder.modal_level = c.modal_level;
    trace.clear();
    EVT_dispatch_update_ui_callback();
    EXPECT_EQ(trace, c.expected) << "playback " << c.playback << ", modal level " << c.modal_level;
  }
}

// A callback removed during a pass is not reached later in that pass. A callback added during a
// pass first runs on the next pass, where it comes first as the newest.
TEST_F(UpdateUi, RemovedDuringAPassIsSkippedAndAddedDuringAPassWaits) {
  Client later{"later"}, added{"added"};
  EVT_registered_update_ui_s *victim_id = nullptr;
  Client victim{"victim"};
  bool once = true;
  Client first{"first", false, 0, [&] {
                 // std::exchange returns true only on the first call and leaves once false, so the
                 // removal and the add happen once.
                 if (std::exchange(once, false)) {
                   EVT_remove_update_ui(victim_id);
                   add_update_ui(added);
                 }
               }};
  add_update_ui(later);
  victim_id = add_update_ui(victim);
  // first is added last so that it runs first and acts before victim and later are reached.
  add_update_ui(first);

  EVT_dispatch_update_ui_callback();
  EXPECT_THAT(trace, ElementsAre("first", "later"));
  trace.clear();
  EVT_dispatch_update_ui_callback();
  EXPECT_THAT(trace, ElementsAre("added", "first", "later"));
}

TEST_F(UpdateUi, DisabledPassDoesNothing) {
  Client c{"c"};
  add_update_ui(c);
  // While update UI is disabled a pass runs nothing, and enabling it again restores the normal
  // pass.
  EVT_disable_update_ui();
  EXPECT_FALSE(EVT_is_update_ui_enabled());
  EVT_dispatch_update_ui_callback();
  EXPECT_THAT(trace, IsEmpty());
  EVT_enable_update_ui();
  EXPECT_TRUE(EVT_is_update_ui_enabled());
  EVT_dispatch_update_ui_callback();
  EXPECT_THAT(trace, ElementsAre("c"));
}

// An error stops the pass: quiet, being older, is never reached. The raiser had removed itself
// first, so the next pass finds only quiet.
TEST_F(UpdateUi, ErrorStopsThePassAndLeavesTheListSound) {
  EVT_registered_update_ui_s *raiser_id = nullptr;
  Client quiet{"quiet"};
  Client raiser{"raiser", false, 0, [&] {
                  EVT_remove_update_ui(raiser_id);
                  ERROR_raise(31);
                }};
  add_update_ui(quiet);
  raiser_id = add_update_ui(raiser);
  EXPECT_THROW(EVT_dispatch_update_ui_callback(), ERROR_exception_s);
  EXPECT_THAT(trace, ElementsAre("raiser"));

  trace.clear();
  EVT_dispatch_update_ui_callback();
  EXPECT_THAT(trace, ElementsAre("quiet"));
}

} // namespace
