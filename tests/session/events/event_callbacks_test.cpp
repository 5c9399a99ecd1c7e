// Event-loop callbacks: the windowing layer's notices, slot use, dispatch
// and the reports of faulty registrations and removals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <utility>

#include "basesvc/errors/error.h"
#include "event_recording_tables.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using EventCallbacks = EventBridgeTest;

TEST_F(EventCallbacks, NoticesOnlyOnFirstAndLastOfEachLoopType) {
  Client a{"a"}, b{"b"}, c{"c"}, d{"d"};
  struct Step {
    std::function<void()> action;
    std::vector<SlotCall> expected;
  };
  const std::vector<Step> steps = {
      {[&] { add_event_cb(a, EVT_PRIOR_WHILE_LOOP); }, {{"EVTLoop 0", nullptr, 1}}},
      {[&] { add_event_cb(b, EVT_PRIOR_WHILE_LOOP); }, {}},
      {[&] { add_event_cb(c, EVT_WITHIN_WHILE_LOOP); }, {{"EVTLoop 1", nullptr, 1}}},
      {[&] { add_event_cb(d, EVT_BEFORE_DISPATCH); }, {}},
      {[&] { EVT_remove_event_cb(event_cb, &a); }, {}},
      {[&] { EVT_remove_event_cb(event_cb, &b); }, {{"EVTLoop 0", nullptr, 0}}},
      {[&] { EVT_remove_event_cb(event_cb, &d); }, {}},
      {[&] { EVT_remove_event_cb(event_cb, &c); }, {{"EVTLoop 1", nullptr, 0}}},
      {[&] { add_event_cb(a, EVT_WITHIN_WHILE_LOOP); }, {{"EVTLoop 1", nullptr, 1}}},
  };
  // calls_during clears the recorder before each action, so every step is compared only against
  // the slot calls that its own action made. The step index in the message names the step that
  // failed.
  for (std::size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(calls_during(steps[i].action), steps[i].expected) << "step " << i;
}

// A within-loop dispatch calls only within-loop callbacks, in slot order, and stops at the first
// one that answers true. That answer becomes the dispatch result.
TEST_F(EventCallbacks, DispatchRunsOnlyTheRequestedTypeInSlotOrderUntilTrue) {
  Client prior{"prior"}, w1{"w1"}, w2{"w2", true}, w3{"w3"};
  add_event_cb(prior, EVT_PRIOR_WHILE_LOOP);
  add_event_cb(w1, EVT_WITHIN_WHILE_LOOP);
  add_event_cb(w2, EVT_WITHIN_WHILE_LOOP);
  add_event_cb(w3, EVT_WITHIN_WHILE_LOOP);

  // w3 is never called because w2 answered true, and the dispatch returns true.
  EXPECT_TRUE(EVT__dispatch_event_cbs(EVT_WITHIN_WHILE_LOOP, false));
  EXPECT_THAT(trace, ElementsAre("w1", "w2"));

  trace.clear();
  // The only prior-loop callback answers false, so the dispatch returns false after calling every
  // callback of that type.
  EXPECT_FALSE(EVT__dispatch_event_cbs(EVT_PRIOR_WHILE_LOOP, false));
  EXPECT_THAT(trace, ElementsAre("prior"));
}

TEST_F(EventCallbacks, RemovedSlotIsReusedByTheNextRegistration) {
  Client a{"a"}, b{"b"}, c{"c"}, d{"d"};
  add_event_cb(a, EVT_BEFORE_DISPATCH);
  add_event_cb(b, EVT_BEFORE_DISPATCH);
  // a is removed from slot 0, which frees that slot, so d takes slot 0 rather than going after c.
  // The dispatch order is therefore d, b, c and not registration order.
  add_event_cb(c, EVT_BEFORE_DISPATCH); // grows the list past its first two slots
  EVT_remove_event_cb(event_cb, &a);
  add_event_cb(d, EVT_BEFORE_DISPATCH);

  EVT__dispatch_event_cbs(EVT_BEFORE_DISPATCH, false);
  EXPECT_THAT(trace, ElementsAre("d", "b", "c"));
}

// A callback registered while a dispatch is running is called in that same pass only if it lands
// in a slot above the one currently running.
TEST_F(EventCallbacks, CallbackAddedDuringDispatchRunsOnlyAboveTheCurrentSlot) {
  // Full list of two: the added one lands in a new slot after the running one.
  Client added{"added"};
  bool add_once = true;
  // std::exchange returns the old flag and clears it, so first registers added only on its first
  // call, not on every dispatch.
  Client first{"first", false, 0, [&] {
                 if (std::exchange(add_once, false))
                   add_event_cb(added, EVT_WITHIN_WHILE_LOOP);
               }};
  Client second{"second"};
  add_event_cb(first, EVT_WITHIN_WHILE_LOOP);
  add_event_cb(second, EVT_WITHIN_WHILE_LOOP);
  EVT__dispatch_event_cbs(EVT_WITHIN_WHILE_LOOP, false);
  // added went into a new slot after second, so the running pass still reached it.
  EXPECT_THAT(trace, ElementsAre("first", "second", "added"));

  // A slot freed below the running one is taken, so the new one waits.
  EVT_remove_event_cb(event_cb, &added);
  Client late{"late"};
  bool once = true;
  // On its first call only, remover frees first's slot 0 and registers late, which takes that
  // freed slot below the running one.
  Client remover{"remover", false, 0, [&] {
                   if (!std::exchange(once, false))
                     return;
                   EVT_remove_event_cb(event_cb, &first);
                   add_event_cb(late, EVT_WITHIN_WHILE_LOOP);
                 }};
  // Removing added freed slot 2, so remover goes there.
  add_event_cb(remover, EVT_WITHIN_WHILE_LOOP); // slot 2
  trace.clear();
  EVT__dispatch_event_cbs(EVT_WITHIN_WHILE_LOOP, false);
  // first ran before remover removed it, and late is not reached in this pass because slot 0 is
  // already behind the loop.
  EXPECT_THAT(trace, ElementsAre("first", "second", "remover"));
  trace.clear();
  EVT__dispatch_event_cbs(EVT_WITHIN_WHILE_LOOP, false);
  // On the next pass late runs from slot 0, ahead of second in slot 1.
  EXPECT_THAT(trace, ElementsAre("late", "second", "remover"));
}

TEST_F(EventCallbacks, CallbackRemovedDuringDispatchIsSkipped) {
  Client victim{"victim"};
  // killer sits in slot 0 and victim in slot 1, so victim is removed before the loop reaches it.
  // It is not called, and with killer answering false the dispatch returns false.
  Client killer{"killer", false, 0, [&] { EVT_remove_event_cb(event_cb, &victim); }};
  add_event_cb(killer, EVT_PRIOR_WHILE_LOOP);
  add_event_cb(victim, EVT_PRIOR_WHILE_LOOP);
  EXPECT_FALSE(EVT__dispatch_event_cbs(EVT_PRIOR_WHILE_LOOP, false));
  EXPECT_THAT(trace, ElementsAre("killer"));
}

// Only within-loop callbacks with dispatch_in_macro_event set are called. prior is flagged too but
// has the wrong loop type.
TEST_F(EventCallbacks, MacroEventDispatchRunsOnlyFlaggedWithinLoopCallbacks) {
  Client plain{"plain"}, flagged{"flagged"}, prior{"prior"};
  add_event_cb(plain, EVT_WITHIN_WHILE_LOOP);
  add_event_cb(flagged, EVT_WITHIN_WHILE_LOOP, event_cb, true);
  add_event_cb(prior, EVT_PRIOR_WHILE_LOOP, event_cb, true);

  EXPECT_FALSE(EVT_dispatch_event_within_macro_event());
  EXPECT_THAT(trace, ElementsAre("flagged"));
  // The callback reads result through its Client reference at call time, so changing it here
  // changes what the next dispatch returns.
  flagged.result = true;
  EXPECT_TRUE(EVT_dispatch_event_within_macro_event());
}

TEST_F(EventCallbacks, SameProcWithSameDataIsAnInternalErrorButStillRegistered) {
  Client a{"a"}, b{"b"};
  add_event_cb(a, EVT_WITHIN_WHILE_LOOP);
  add_event_cb(b, EVT_WITHIN_WHILE_LOOP);
  // Registering the same proc twice with different data is not reported.
  EXPECT_FALSE(logged("duplicate registration"));

  add_event_cb(a, EVT_WITHIN_WHILE_LOOP);
  EXPECT_TRUE(logged("duplicate registration - the same proc can only be registered with different data"));
  EVT__dispatch_event_cbs(EVT_WITHIN_WHILE_LOOP, false);
  // The repeat landed in its own slot after b, so a runs twice.
  EXPECT_THAT(trace, ElementsAre("a", "b", "a"));
}

// A proc and data registered three times (the second time into a slot
// freed below the first repeat): each removal by proc and data takes the
// lowest slot still holding them, seen by the loop type each was given.
TEST_F(EventCallbacks, RepeatedRegistrationsGoLowestSlotFirst) {
  Client a{"a"}, b{"b"};
  add_event_cb(a, EVT_WITHIN_WHILE_LOOP);  // slot 0
  add_event_cb(b, EVT_WITHIN_WHILE_LOOP);  // slot 1
  add_event_cb(a, EVT_BEFORE_DISPATCH);    // slot 2
  // This frees slot 1, which the next registration of a takes.
  EVT_remove_event_cb(event_cb, &b);
  add_event_cb(a, EVT_PRIOR_WHILE_LOOP);   // slot 1 again
  struct step_s {
    bool within, prior, before; // whether `a` still runs in each loop type
  };
  // The first removal takes slot 0 (within), the second slot 1 (prior) and the third slot 2
  // (before).
  const step_s after_removal[] = {{false, true, true}, {false, false, true}, {false, false, false}};
  for (const step_s &step : after_removal) {
    EVT_remove_event_cb(event_cb, &a);
    for (auto [type, expected] : {std::pair{EVT_WITHIN_WHILE_LOOP, step.within},
                                  std::pair{EVT_PRIOR_WHILE_LOOP, step.prior},
                                  std::pair{EVT_BEFORE_DISPATCH, step.before}}) {
      trace.clear();
      // b is added and removed around each dispatch, because dispatching an empty list is asserted
      // in checking runs.
      add_event_cb(b, type); // so that the list is never empty
      EVT__dispatch_event_cbs(type, false);
      EVT_remove_event_cb(event_cb, &b);
      EXPECT_EQ(std::count(trace.begin(), trace.end(), "a"), expected ? 1 : 0) << type;
    }
  }
}

TEST_F(EventCallbacks, RemovalReportsInCheckingRuns) {
  Client a{"a"}, b{"b"};
  add_event_cb(a, EVT_BEFORE_DISPATCH);
  add_event_cb(b, EVT_BEFORE_DISPATCH);

  // At the default checking level, removals that match no registration are ignored without a
  // report.
  EVT_remove_event_cb(other_event_cb, &a);
  EVT_remove_event_cb(other_event_cb);
  EXPECT_FALSE(logged("Event callback")) << "reports belong to checking runs";

  ERROR_set_checking_level(1);
  // A remove_if for a proc with no registration is not reported even in checking runs.
  EVT_remove_if_event_cb(other_event_cb);
  EXPECT_FALSE(logged("Event callback"));
  // a is registered only under event_cb, so asking to remove it under other_event_cb is reported.
  EVT_remove_event_cb(other_event_cb, &a);
  EXPECT_TRUE(logged("Event callback to be removed is not registered.\n"));

  // Removing by proc alone while two registrations share that proc is reported. The call still
  // removes the lowest slot, which holds a.
  EVT_remove_event_cb(event_cb); // the lowest slot: a
  EXPECT_TRUE(logged("Event callback was removed by function and two instances were registered, "
                     "remove by data instead.\n"));
  EVT__dispatch_event_cbs(EVT_BEFORE_DISPATCH, false);
  EXPECT_THAT(trace, ElementsAre("b"));
}

TEST_F(EventCallbacks, FaultyRegistrationsAreRefusedWithoutCorruptingTheCounts) {
  ERROR_set_checking_level(1);
  EVT_attribute_t attr;
  // A null proc is asserted when the attributes are initialised.
  EVT_init_attributes(nullptr, nullptr, EVT_PRIOR_WHILE_LOOP, &attr);
  EXPECT_TRUE(logged("proc != NULL"));
  // Adding those attributes produces no slot call, so no loop type was turned on.
  EXPECT_THAT(calls_during([&] { EVT_add_event_cb(&attr); }), IsEmpty());

  Client a{"a"};
  // 7 is used as a loop type value outside the three used elsewhere.
  EVT_init_attributes(event_cb, &a, static_cast<EVT_callback_type_t>(7), &attr);
  EVT_add_event_cb(&attr);
  EVT_add_event_cb(nullptr);
  EXPECT_TRUE(logged("attr != NULL"));

  // The list is still sound: one registration gives one notice and runs.
  EXPECT_THAT(calls_during([&] { add_event_cb(a, EVT_PRIOR_WHILE_LOOP); }),
              ElementsAre(SlotCall{"EVTLoop 0", nullptr, 1}));
  // The registration made above is the only one that runs.
  EVT__dispatch_event_cbs(EVT_PRIOR_WHILE_LOOP, false);
  EXPECT_THAT(trace, ElementsAre("a"));
}

TEST_F(EventCallbacks, DispatchOfAnEmptyListIsAssertedInCheckingRuns) {
  ERROR_set_checking_level(1);
  // The empty dispatch still returns false.
  EXPECT_FALSE(EVT__dispatch_event_cbs(EVT_BEFORE_DISPATCH, false));
  EXPECT_TRUE(logged("event_list.used > 0"));
}

} // namespace
