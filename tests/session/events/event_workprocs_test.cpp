// Work procedures: idle-call notices, passes, deferred freeing and errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "basesvc/errors/error.h"
#include "event_recording_tables.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Workprocs = EventBridgeTest;

// Slot "EVTProcs 2" is called only when the list goes from empty to one procedure. "EVTProcs 3" is
// called only when the last procedure leaves it; removals that leave others behind call nothing.
TEST_F(Workprocs, IdleCallsStartWithTheFirstAndStopWithTheLastFree) {
  Client a{"a"}, b{"b"};
  EVT_registered_workproc_s *wa = nullptr, *wb = nullptr;
  EXPECT_THAT(calls_during([&] { wa = EVT_add_workproc(workproc_cb, &a); }), ElementsAre(SlotCall{"EVTProcs 2"}));
  EXPECT_THAT(calls_during([&] { wb = EVT_add_workproc(workproc_cb, &b); }), IsEmpty());
  EXPECT_THAT(calls_during([&] { EVT_remove_workproc(wa); }), IsEmpty());
  EXPECT_THAT(calls_during([&] { EVT_remove_workproc(wb); }), ElementsAre(SlotCall{"EVTProcs 3"}));
  EXPECT_THAT(calls_during([&] { EVT_remove_workproc(wb); }), IsEmpty()) << "not in the list any more";
}

// Client's second field is the procedure's result. done returns true, runs once, and is freed by
// the next pass. A pass answers false while any procedure is still listed.
TEST_F(Workprocs, FinishedProcedureRunsOnceAndIsFreedAtTheNextPass) {
  Client busy{"busy"}, done{"done", true};
  EVT_add_workproc(workproc_cb, &busy);
  auto *wd = EVT_add_workproc(workproc_cb, &done);

  EXPECT_FALSE(EVT__dispatch_workproc_cbs());
  EXPECT_THAT(trace, ElementsAre("done", "busy")) << "newest first";
  trace.clear();
  EXPECT_FALSE(EVT__dispatch_workproc_cbs());
  EXPECT_THAT(trace, ElementsAre("busy"));
  EXPECT_THAT(calls_during([&] { EVT_remove_workproc(wd); }), IsEmpty()) << "freed by the second pass";

  busy.result = true;
  // busy finishes in this pass but is still listed, so the pass answers false.
  EXPECT_FALSE(EVT__dispatch_workproc_cbs()) << "still counted until freed";
  // This pass frees busy without running it, empties the list, answers true and calls slot 3.
  EXPECT_THAT(calls_during([&] { EXPECT_TRUE(EVT__dispatch_workproc_cbs()); }),
              ElementsAre(SlotCall{"EVTProcs 3"}));
  EXPECT_THAT(trace, ElementsAre("busy", "busy"));
}

// A procedure that removes itself and an older one during a pass stops both. older is never run,
// and the records stay listed until the following pass frees them.
TEST_F(Workprocs, ProcedureRemovedDuringAPassIsNotCalledAgain) {
  EVT_registered_workproc_s *self = nullptr, *older = nullptr;
  Client old_one{"older"};
  Client remover{"self", false, 0, [&] {
                   EVT_remove_workproc(self);
                   EVT_remove_workproc(older);
                 }};
  older = EVT_add_workproc(workproc_cb, &old_one);
  self = EVT_add_workproc(workproc_cb, &remover);

  // Returning false does not keep a procedure that removed itself.
  EXPECT_THAT(calls_during([&] { EXPECT_FALSE(EVT__dispatch_workproc_cbs()); }), IsEmpty());
  // Only now are the removed records freed; the list empties, so the pass answers true and calls
  // slot 3.
  EXPECT_THAT(calls_during([&] { EXPECT_TRUE(EVT__dispatch_workproc_cbs()); }),
              ElementsAre(SlotCall{"EVTProcs 3"}));
  EXPECT_THAT(trace, ElementsAre("self"));
}

// A pass started from inside a running procedure answers false at once. The outer pass still goes
// on to run inner.
TEST_F(Workprocs, NestedPassIsRefused) {
  Client inner{"inner"};
  std::vector<bool> nested;
  Client outer{"outer", false, 0, [&] { nested.push_back(EVT__dispatch_workproc_cbs()); }};
  EVT_add_workproc(workproc_cb, &inner);
  EVT_add_workproc(workproc_cb, &outer);
  EVT__dispatch_workproc_cbs();
  EXPECT_THAT(nested, ElementsAre(false));
  EXPECT_THAT(trace, ElementsAre("outer", "inner"));
}

// The raising procedure's error leaves the pass with slot 3 called and then slot 2 called again.
// calm stays listed, and the raiser is dropped.
TEST_F(Workprocs, ErrorRestartsIdleCallsAndTheRaiserIsFreedLater) {
  Client calm{"calm"};
  Client raiser{"raiser", false, 0, [] { ERROR_raise(777); }};
  EVT_add_workproc(workproc_cb, &calm);
  EVT_add_workproc(workproc_cb, &raiser);
  recorder.calls.clear();
  EXPECT_THROW(EVT__dispatch_workproc_cbs(), ERROR_exception_s);
  EXPECT_THAT(recorder.slots(), ElementsAre("EVTProcs 3", "EVTProcs 2"));

  // The pass is over (not refused as nested) and the raiser is gone.
  trace.clear();
  // Answers false because calm is still listed, and calm runs, so this pass is not being refused
  // as nested.
  EXPECT_FALSE(EVT__dispatch_workproc_cbs());
  EXPECT_THAT(trace, ElementsAre("calm"));
}

} // namespace
