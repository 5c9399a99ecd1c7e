// The orders and answers that the session's indexed lists must keep at any
// size: time-outs fire in arming order and vanish wherever they stand,
// event callbacks take the lowest free slot, cached dialogs are found by id
// as the newest cached, a header pointer gives its index, and a free tile
// record is reused lowest first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dlg_support.h"
#include "headless/headless.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include <kvui/evt.h>
#include <kvui/mb.h>
#include <kvui/sm_ui.h>
#include <kvui/tile.h>

namespace {

std::vector<int> g_fired;

unsigned note_once(void *data) {
  g_fired.push_back(*static_cast<int *>(data));
  return 0;
}

bool note_event(void *data) {
  g_fired.push_back(*static_cast<int *>(data));
  return false;
}

class HotPathContracts : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    g_fired.clear();
  }
};

TEST_F(HotPathContracts, TimeoutsFireInArmingOrderWhicheverAreRemoved) {
  constexpr int N = 300;
  std::vector<int> data(N);
  std::vector<EVT_registered_timeout_s *> ids(N);
  for (int i = 0; i < N; ++i) {
    data[i] = i;
    ids[i] = EVT_add_timeout(note_once, &data[i], 10);
  }
  // Take out the oldest, the newest and every third in between.
  std::vector<int> expected;
  for (int i = 0; i < N; ++i) {
    if (i == 0 || i == N - 1 || i % 3 == 1)
      EVT_remove_timeout(ids[i]);
    else
      expected.push_back(i);
  }
  EVT_remove_timeout(ids[0]); // already gone: ignored
  HL_queue_wait(10);
  HL_run_pending();
  EXPECT_EQ(g_fired, expected);
  EXPECT_EQ(HL_armed_timeouts(), 0u);
}

TEST_F(HotPathContracts, EventCallbacksTakeTheLowestFreeSlotAndDispatchInSlotOrder) {
  constexpr int N = 40;
  std::vector<int> data(N + 3);
  for (int i = 0; i < N + 3; ++i)
    data[i] = i;
  EVT_attribute_t attr;
  for (int i = 0; i < N; ++i) {
    EVT_init_attributes(note_event, &data[i], EVT_WITHIN_WHILE_LOOP, &attr);
    EVT_add_event_cb(&attr);
  }
  EVT_remove_event_cb(note_event, &data[30]);
  EVT_remove_event_cb(note_event, &data[7]);
  EVT_remove_event_cb(note_event, &data[N - 1]);
  // New ones fill slots 7, 30 and 39, in that order.
  for (int i = N; i < N + 3; ++i) {
    EVT_init_attributes(note_event, &data[i], EVT_WITHIN_WHILE_LOOP, &attr);
    EVT_add_event_cb(&attr);
  }
  EVT__dispatch_event_cbs(EVT_WITHIN_WHILE_LOOP, false);
  std::vector<int> expected;
  for (int i = 0; i < N; ++i)
    expected.push_back(i == 7 ? N : i == 30 ? N + 1 : i == N - 1 ? N + 2 : i);
  EXPECT_EQ(g_fired, expected);

  // Removal by proc alone takes the lowest slot first.
  g_fired.clear();
  EVT_remove_if_event_cb(note_event);
  EVT__dispatch_event_cbs(EVT_WITHIN_WHILE_LOOP, false);
  ASSERT_FALSE(g_fired.empty());
  EXPECT_EQ(g_fired.front(), 1);
}

TEST_F(HotPathContracts, CachedDialogsAreFoundByIdAsTheNewestCached) {
  DLG_set_max_num_temp_list_elems(500);
  std::vector<int> dialogs;
  for (unsigned id = 1; id <= 200; ++id)
    dialogs.push_back(DLG__take_header_for_id(id, true, 0, 0));
  // A second dialog under id 5, cached after the first.
  const int second = DLG__take_header_for_id(5, false, 0, 0);
  DLG__ask_header(second)->can_cache = 1;
  for (int dialog : dialogs)
    DLG__deactivate_to_cache(dialog);
  DLG__deactivate_to_cache(second);

  EXPECT_EQ(DLG_ask_cached_dialog(5), DLG__ask_header(second));
  EXPECT_EQ(DLG_ask_cached_dialog(150), DLG__ask_header(dialogs[149]));
  EXPECT_TRUE(DLG_is_dialog_cached(200));
  EXPECT_EQ(DLG_ask_cached_dialog(201), nullptr);
  // Taking id 5 takes the newest; the older one is found next.
  EXPECT_EQ(DLG__remove_cached_list_elem(5), DLG__ask_header_elem(second));
  EXPECT_EQ(DLG_ask_cached_dialog(5), DLG__ask_header(dialogs[4]));
  EXPECT_EQ(list_count(DLG_TEMPORARY_CACHE_LIST), 200);
}

TEST_F(HotPathContracts, AHeaderPointerGivesItsIndexAndAForeignPointerNone) {
  std::vector<int> dialogs;
  for (int i = 0; i < 103; ++i)
    dialogs.push_back(open_plain());
  for (int dialog : dialogs)
    EXPECT_EQ(DLG_ask_header_dialog(DLG__ask_header(dialog)), dialog);
  KVUI_dialog_header_s stranger{};
  EXPECT_EQ(DLG_ask_header_dialog(&stranger), DLG_NULL_DIALOG);
  EXPECT_EQ(DLG_ask_header_dialog(nullptr), DLG_NULL_DIALOG);
  // Active-list membership follows every move.
  DLG__deactivate_to_free(dialogs[50]);
  EXPECT_EQ(DLG__unlink_from_active(dialogs[50]), nullptr);
  EXPECT_EQ(DLG__unlink_from_active(dialogs[51]), DLG__ask_header_elem(dialogs[51]));
}

TEST_F(HotPathContracts, FreeTileRecordsAreReusedLowestFirst) {
  TILE_flags_t request;
  request.tile = TILE_top;
  std::vector<TILE_dialog_index_t> held;
  for (int i = 0; i < 30; ++i)
    held.push_back(TILE_create_dialog(nullptr, &request));
  for (int i = 0; i < 30; ++i)
    EXPECT_EQ(held[i], i);
  TILE_free_dialog(held[21], true);
  TILE_free_dialog(held[9], true);
  EXPECT_EQ(TILE_create_dialog(nullptr, &request), 9);
  EXPECT_EQ(TILE_create_dialog(nullptr, &request), 21);
  EXPECT_EQ(TILE_create_dialog(nullptr, &request), 30) << "the rest of the last chunk";
  EXPECT_EQ(TILE_create_dialog(nullptr, &request), 31);
  EXPECT_EQ(TILE_create_dialog(nullptr, &request), 32) << "then a new chunk";
}

class ManyButtons : public SessionTest {
protected:
  // Standard buttons 1 to `count`, each requiring `states` and shown.
  static void register_buttons(int count, const int *states) {
    for (int id = 1; id <= count; ++id) {
      MB_standard_buttons_t record{};
      record.button_id = id;
      record.type = 'b';
      record.name = "MANY";
      record.required_states = states;
      MB_register_standard_buttons(&record, 1);
      MB_configure_buttons(0, &id, 1, nullptr);
    }
  }
};

long updates_during(void (*change)()) {
  const long before = SM_UI__button_updates_for_tests();
  change();
  return SM_UI__button_updates_for_tests() - before;
}

TEST_F(ManyButtons, AToggleUpdatesEachListedButtonOnceWhateverWasUnregistered) {
  constexpr int N = 300;
  static const int no_part[] = {KVSTATE_NO_PART, 0};
  MB_menubar_data_s *bar = MB_ask_main_menubar();
  register_buttons(N, no_part);
  smUImanage(bar);
  for (int id = 2; id <= N; id += 2)
    STATE_unregister_button(bar, id, no_part);
  EXPECT_EQ(updates_during([] { smUIenterState(MB_ask_main_menubar(), KVSTATE_NO_PART); }), N / 2);
  bool value = false;
  MB_ask_sensitivity(bar, 2, &value);
  EXPECT_TRUE(value) << "an unregistered button no longer follows the state";
  MB_ask_sensitivity(bar, 1, &value);
  EXPECT_FALSE(value);

  // Registered again, then all taken out and registered once more: each is
  // listed once.
  smUImanage(bar);
  for (int id = 1; id <= N; ++id)
    STATE_unregister_button(bar, id, no_part);
  smUImanage(bar);
  smUImanage(bar);
  EXPECT_EQ(updates_during([] { smUIexitState(MB_ask_main_menubar(), KVSTATE_NO_PART); }), N);
  MB_ask_sensitivity(bar, 2, &value);
  EXPECT_TRUE(value);
}

// The caller's expression may no longer be the one the button was
// registered with: the button still leaves every list, so no state writes
// its sensitivity or its state word again until it is registered afresh.
TEST_F(ManyButtons, AnUnregisteredButtonLeavesEveryListWhateverExpressionIsGiven) {
  static const int no_part[] = {KVSTATE_NO_PART, 0};
  static const int other[] = {KVSTATE_RECORDING, 0};
  MB_menubar_data_s *bar = MB_ask_main_menubar();
  register_buttons(2, no_part);
  smUImanage(bar);
  for (const int *expression : {other, static_cast<const int *>(nullptr)}) {
    STATE_unregister_button(bar, 2, expression);
    EXPECT_EQ(updates_during([] { smUIenterState(MB_ask_main_menubar(), KVSTATE_NO_PART); }), 1);
    EXPECT_EQ(updates_during([] { smUIexitState(MB_ask_main_menubar(), KVSTATE_NO_PART); }), 1);
    smUImanage(bar); // registers button 2 again
    EXPECT_EQ(updates_during([] { smUIenterState(MB_ask_main_menubar(), KVSTATE_NO_PART); }), 2);
    smUIexitState(bar, KVSTATE_NO_PART);
  }
}

} // namespace
