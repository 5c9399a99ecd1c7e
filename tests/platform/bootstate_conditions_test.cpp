// State objects as their users meet them: an object is unavailable while
// any condition of its list holds (-2 negates the next state, -1 joins two
// conditions into one), it is told its availability when it is added and
// then exactly when that changes, and a missing handle does nothing.
#include <gtest/gtest.h>

#include <vector>

#include "bootstate/state_mgr.h"

namespace {

constexpr int A = 1, B = 2, C = 3;
const char *const NAMES[] = {"", "A", "B", "C"};

struct thing_s {
  std::vector<int> conditions;
  std::vector<int> told; // each availability the object was told
};

void *conditions_of(void *object, void *) { return static_cast<thing_s *>(object)->conditions.data(); }
void tell(STATE_MGR_obj_s *, void *object, int available, void *) {
  static_cast<thing_s *>(object)->told.push_back(available);
}

STATE_MGR_obj_s *make(std::vector<thing_s *> things) {
  std::vector<void *> objects(things.begin(), things.end());
  return STATE_MGR_create("things", static_cast<int>(objects.size()), objects.data(), 4, NAMES, nullptr,
                          conditions_of, tell, nullptr);
}

TEST(BootstateConditions, AnObjectIsUnavailableWhileAnyConditionHolds) {
  const struct {
    std::vector<int> conditions;
    std::vector<int> on;
    bool available;
  } cases[] = {
      {{0}, {A, B, C}, true},
      {{A, 0}, {}, true},
      {{A, 0}, {A}, false},
      {{A, B, 0}, {B}, false},
      {{STATE_MGR_NOT, A, 0}, {}, false},
      {{STATE_MGR_NOT, A, 0}, {A}, true},
      {{A, STATE_MGR_AND, B, 0}, {A}, true},
      {{A, STATE_MGR_AND, B, 0}, {A, B}, false},
      {{A, STATE_MGR_AND, STATE_MGR_NOT, B, C, 0}, {A, B}, true},
      {{A, STATE_MGR_AND, STATE_MGR_NOT, B, C, 0}, {A}, false},
      {{A, STATE_MGR_AND, STATE_MGR_NOT, B, C, 0}, {A, B, C}, false},
      // The up-one-level button's shape: 5 and not 25 is one condition.
      {{C, STATE_MGR_AND, STATE_MGR_NOT, B, STATE_MGR_NOT, A, 0}, {C, B, A}, true},
      {{C, STATE_MGR_AND, STATE_MGR_NOT, B, STATE_MGR_NOT, A, 0}, {C, A}, false},
  };
  for (const auto &c : cases) {
    thing_s thing{c.conditions, {}};
    STATE_MGR_obj_s *states = make({&thing});
    for (int state : c.on)
      STATE_MGR_enter_state(states, state);
    EXPECT_EQ(STATE_MGR_is_object_available(states, &thing), c.available)
        << "case " << &c - cases;
    ASSERT_FALSE(thing.told.empty());
    EXPECT_EQ(thing.told.back(), c.available ? 1 : 0) << "case " << &c - cases;
    STATE_MGR_delete(states);
  }
}

TEST(BootstateConditions, AnObjectIsToldOnlyWhenItsAvailabilityChanges) {
  thing_s either{{A, B, 0}, {}};
  thing_s other{{C, 0}, {}};
  STATE_MGR_obj_s *states = make({&either, &other});
  EXPECT_EQ(either.told, std::vector<int>{1}) << "told once when made";
  STATE_MGR_enter_state(states, A);
  STATE_MGR_enter_state(states, B); // still unavailable: not told again
  STATE_MGR_enter_state(states, B); // on already
  STATE_MGR_exit_state(states, A);
  EXPECT_EQ(either.told, (std::vector<int>{1, 0}));
  STATE_MGR_exit_state(states, B);
  EXPECT_EQ(either.told, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(other.told, std::vector<int>{1}) << "a state its list does not name changes nothing";
  EXPECT_EQ(STATE_MGR__ask_change_calls(states), 5);
  STATE_MGR_delete(states);
}

TEST(BootstateConditions, AMissingHandleDoesNothing) {
  thing_s thing{{A, 0}, {}};
  EXPECT_FALSE(STATE_MGR_enter_state(nullptr, A));
  EXPECT_FALSE(STATE_MGR_exit_state(nullptr, A));
  EXPECT_FALSE(STATE_MGR_is_state_on(nullptr, A));
  EXPECT_FALSE(STATE_MGR_add_object(nullptr, &thing, nullptr));
  EXPECT_EQ(STATE_MGR_ask_state_count(nullptr), 0);
  EXPECT_STREQ(STATE_MGR_ask_name(nullptr), "");
  STATE_MGR_obj_s *states = make({&thing});
  STATE_MGR_delete(states);
  EXPECT_FALSE(STATE_MGR_enter_state(states, A)) << "a deleted object is no object";
  EXPECT_EQ(thing.told, std::vector<int>{1});
}

} // namespace
