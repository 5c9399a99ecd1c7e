// Dialog bars as an application and a user meet them: a bar built from
// items and named by the dialogs that use it, the user typing into it beside
// the running dialog, and the bar's life bound to the dialogs that use it.
#include <functional>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "headless/headless.h"
#include "headless/headless_bars.h"
#include "headless/headless_dialogs.h"
#include "kvui/session/bars/dbar_internal.h"
#include "mt_items.h"
#include "session_fixture.h"
#include "sitedefaults/cd.h"
#include <kvui/dbar.h>
#include <kvui/desc.h>
#include <kvui/desc_steps.h>
#include <kvui/dlg.h>
#include <kvui/dlg_run.h>
#include <kvui/mt_runtime.h>
#include <kvui/mt_support.h>

namespace {

struct Seen {
  std::vector<std::string> events;
  double length = 0.0;
  int modified_item = -1;
  std::vector<int> tracking_reasons;
};
Seen g_seen;

int on_focus_out(DLG_cb_data_s *, void *, void *) {
  g_seen.events.push_back("focus out");
  return 0;
}
int on_activate(DLG_cb_data_s *, void *, void *) {
  g_seen.events.push_back("activate " + std::to_string(g_seen.length));
  return 0;
}
int on_modify(DLG_cb_data_s *, void *, void *item) {
  g_seen.modified_item = *static_cast<int *>(item);
  g_seen.events.push_back("modified");
  return 0;
}
int on_tracking(DLG_cb_data_s *, void *, void *record) {
  g_seen.tracking_reasons.push_back(static_cast<DBAR_tracking_data_s *>(record)->reason);
  return 0;
}

class DialogBarTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    g_seen = Seen{};
    DLG_manager_init(10, 20, 400, 600);
    DLG_set_current_to_top();
  }

  // A bar "Length" (real) and "mm" (label) with the application's callbacks.
  DLG_cb_data_s *make_bar() {
    items_ = {mt_item(MT_REAL, "Length", &g_seen.length), mt_item(MT_LABEL, "mm"),
              mt_item(MT_DIALOG_BAR_VALUE_CHANGED), mt_item(MT_DIALOG_BAR_TRACKING)};
    mtVaAddExtendedAttributes(1, &items_[0], MT_KEY_CALLBACKS, KVUI_FOCUS_OUT_REASON, on_focus_out,
                              nullptr, KVUI_ACTIVATE_REASON, on_activate, nullptr, 0, 0, 0);
    items_[2].proc1 = on_modify;
    items_[3].proc1 = on_tracking;
    UICOM_attributes_s attr;
    MT_init_dialog_bar_attributes(&attr);
    return MT_create_dialog_bar(&attr, static_cast<int>(items_.size()), items_.data());
  }

  // Runs a dialog that names the bar; `user` is what the user does meanwhile.
  int run_dialog_with(DLG_cb_data_s *bar, unsigned id, const std::function<void()> &user) {
    int count = 1;
    std::vector<MT_item_s> items = {mt_item(MT_INTEGER, "Count", &count)};
    MT_attributes_s attributes;
    MT_init_attributes(&attributes, id);
    attributes.dialog_bar = bar;
    HL_queue_call(user, "the user works the bar");
    HL_queue_press(HL_NAV_OK);
    return mtDialogExtended("Count", "Pattern", 1, items.data(), &attributes);
  }

  std::vector<MT_item_s> items_;
};

TEST_F(DialogBarTest, TheUserTypesIntoTheBarBesideTheRunningDialog) {
  DLG_cb_data_s *bar = make_bar();
  ASSERT_NE(bar, nullptr);
  std::vector<HL_bar_item_s> shown, hidden;
  run_dialog_with(bar, 4101, [&] {
    EXPECT_EQ(HL_active_bar(), bar->index);
    // Leaving a field the user did not change tells the application nothing.
    HL_bar_leave("Length");
    EXPECT_TRUE(g_seen.events.empty());
    HL_bar_type("Length", "12.5");
    HL_bar_leave("Length");
    HL_bar_enter("Length");
    shown = HL_bar_items();
    // The application hides the label: the row closes up.
    const std::uint8_t visible[2] = {1, 0};
    MT_show_dialog_bar_items(bar, 2, visible);
    hidden = HL_bar_items();
    EXPECT_FALSE(HL_bar_leave("mm")); // a hidden item takes nothing from the user
  });
  const std::vector<std::string> expected{"modified", "focus out", "activate 12.500000"};
  EXPECT_EQ(g_seen.events, expected);
  EXPECT_EQ(g_seen.modified_item, 0);
  EXPECT_EQ(g_seen.tracking_reasons, std::vector<int>{DBAR_TRACKING_DIALOG_SHOWN});
  // The bar's items in one row: 10 from the left edge, 2 between them,
  // each filling the bar from 5 below its top.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].rect.Left(), 10);
  EXPECT_EQ(shown[0].rect.Top(), 5);
  EXPECT_EQ(shown[1].rect.Left(), shown[0].rect.Right() + 2);
  ASSERT_EQ(hidden.size(), 2u);
  EXPECT_FALSE(hidden[1].visible);
  EXPECT_EQ(hidden[0].rect, shown[0].rect);
  // The top dialog stays (stranded) when it ends, and its bar with it.
  EXPECT_TRUE(DBAR_is_valid_dialog_bar_data(DLG_NULL_DIALOG, bar));
}

TEST_F(DialogBarTest, ABarNamedByTwoDialogsLivesUntilTheLastHasGone) {
  UICOM_attributes_s attr;
  DBAR_init_attributes(&attr);
  int index = -1;
  DLG_cb_data_s *bar = nullptr;
  ASSERT_TRUE(DBAR_create(&attr, 2, &index, &bar));
  const DBAR__header_s *h = DBAR_ask_header(index);
  struct step_s {
    void (*op)(int, DLG_cb_data_s *);
    int dialog;
    int referenced;
    int bound_to;
  };
  // The first binds, a second shares, re-attaching the bound dialog changes
  // nothing; the bound dialog may go first without freeing what the other
  // still shows.
  const step_s steps[] = {{DBAR_attach_dialog, 3, 1, 3},  {DBAR_attach_dialog, 5, 2, 3},
                          {DBAR_attach_dialog, 3, 2, 3},  {DBAR_detach_dialog, 3, 1, -1}};
  for (const step_s &step : steps) {
    step.op(step.dialog, bar);
    EXPECT_EQ(h->referenced, step.referenced);
    EXPECT_EQ(h->dialog, step.bound_to);
    EXPECT_EQ(h->status, DBAR__HEADER_BOUND);
  }
  DBAR_detach_dialog(5, bar);
  EXPECT_EQ(h->status, DBAR__HEADER_FREE);
  EXPECT_EQ(h->bar_data, nullptr);
  EXPECT_FALSE(DBAR_is_valid_dialog_bar_data(5, nullptr));
  // A freed header is taken again by the next bar.
  int again = -1;
  ASSERT_TRUE(DBAR_create(&attr, 1, &again, &bar));
  EXPECT_EQ(again, index);
}

TEST_F(DialogBarTest, BadCreationAndAccessAnswerNeutrally) {
  UICOM_attributes_s unset{0};
  int index = 7;
  DLG_cb_data_s *bar = nullptr;
  EXPECT_FALSE(DBAR_create(&unset, 2, &index, &bar));
  EXPECT_EQ(index, -1);
  UICOM_attributes_s attr;
  DBAR_init_attributes(&attr);
  EXPECT_FALSE(DBAR_create(&attr, 0, &index, &bar));
  EXPECT_EQ(DBAR_ask_header(42), nullptr);
  EXPECT_EQ(DBAR_ask_item_descriptor(-1, 0), nullptr);
  ASSERT_TRUE(DBAR_create(&attr, 2, &index, &bar));
  EXPECT_EQ(DBAR_ask_item_descriptor(index, 2), nullptr);
  const std::uint8_t one[1] = {0};
  DBAR_show_items(bar, 1, one); // wrong count: nothing changes
  EXPECT_EQ(DBAR_ask_item_descriptor(index, 0)->vis, 1);
}

TEST_F(DialogBarTest, SiteDefaultsGiveDecimalPlacesAndTracking) {
  struct case_s {
    const char *tracking; // null: not defined
    bool expected_tracking;
    const char *places;
    int expected_places;
  };
  const case_s cases[] = {{nullptr, true, nullptr, 2}, {"0", false, "4", 4},
                          {"1", true, "0", 0},         {"2", false, "-3", 2},
                          {"yes", true, "many", 2}};
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.tracking != nullptr ? c.tracking : "(none)");
    kvui_test_reset_session();
    if (c.tracking != nullptr)
      CD_set_default("KV_dialogBarTracking", c.tracking);
    if (c.places != nullptr)
      CD_set_default("KV_dialogBarDecimalPlaces", c.places);
    EXPECT_EQ(DBAR_ask_tracking_state(), c.expected_tracking);
    EXPECT_EQ(DBAR_ask_dbar_text_dp(), c.expected_places);
  }
}

TEST_F(DialogBarTest, AnIllegalItemIsReportedAndTheBarHoldsTheOthers) {
  ERROR_set_checking_level(1);
  int count = 3;
  int on = 0;
  std::vector<MT_item_s> items = {mt_item(MT_INTEGER, "N", &count),
                                  mt_item(MT_TOGGLE_BUTTON, "On", &on), mt_item(MT_LABEL, "mm")};
  UICOM_attributes_s attr;
  MT_init_dialog_bar_attributes(&attr);
  DLG_cb_data_s *bar = MT_create_dialog_bar(&attr, 3, items.data());
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(logged("Illegal items in the dialog bar.")) << log();
  EXPECT_TRUE(logged("Invalid item type (7) sent to dialog bar ")) << log();
  EXPECT_EQ(DBAR_ask_header_num_descs(bar->index), 2);
  // The items keep the numbers they have in the application's array.
  EXPECT_EQ(MT_ask_item_type(bar, 0), MT_INTEGER);
  EXPECT_EQ(MT_ask_item_type(bar, 1), MT_NULL_ITEM);
  EXPECT_EQ(MT_ask_item_type(bar, 2), MT_LABEL);
  // Nothing a bar can show: no bar.
  EXPECT_EQ(MT_create_dialog_bar(&attr, 1, &items[1]), nullptr);
}

// A value the program sets on a bar item is the program's: it shows in the
// bar and the user's pending edit of that item is no longer verified, so
// leaving the field tells the application nothing.
TEST_F(DialogBarTest, AProgramsValueOnTheBarIsNotTakenForTheUsers) {
  DLG_cb_data_s *bar = make_bar();
  ASSERT_NE(bar, nullptr);
  std::string shown;
  KVUI_value_cb_s asked{};
  run_dialog_with(bar, 4102, [&] {
    HL_bar_type("Length", "12.5");
    const double set = 40.0;
    mtSetItemValue(bar, 0, &set);
    HL_bar_leave("Length");
    shown = HL_bar_items().at(0).value;
    asked.reason = KVUI_VALUE_CHANGED_REASON;
    mtAskItemValue(bar, 0, &asked);
  });
  EXPECT_EQ(g_seen.events, std::vector<std::string>{"modified"});
  EXPECT_DOUBLE_EQ(g_seen.length, 40.0);
  EXPECT_DOUBLE_EQ(asked.real_value, 40.0);
  EXPECT_EQ(shown.rfind("40", 0), 0u) << shown;
}

// The windowing layer's bar manager takes the bar off the screen when asked
// to remove it and when it is reset.
TEST_F(DialogBarTest, TheBarManagerDropsTheBarOnRemovalAndReset) {
  struct case_s {
    const char *name;
    void (*drop)(DLG_cb_data_s *bar);
  };
  const case_s cases[] = {
      {"remove", [](DLG_cb_data_s *bar) { DBAR_remove_display(DBAR_ask_header(bar->index)); }},
      {"reset", [](DLG_cb_data_s *) { DBAR_reset(); }},
  };
  unsigned id = 4110;
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.name);
    DLG_cb_data_s *bar = make_bar();
    ASSERT_NE(bar, nullptr);
    int before = -1;
    int after = 0;
    std::size_t items_after = 1;
    run_dialog_with(bar, ++id, [&] {
      before = HL_active_bar();
      c.drop(bar);
      after = HL_active_bar();
      items_after = HL_bar_items().size();
    });
    EXPECT_EQ(before, bar->index);
    EXPECT_EQ(after, -1);
    EXPECT_EQ(items_after, 0u);
  }
}

// The bar's callback items come first in the application's array and take
// no descriptor: every way of naming a bar item by number reaches the item
// of that number in the array, never the one at that place in the bar.
TEST_F(DialogBarTest, EveryLookupNamesABarItemByItsNumberInTheArray) {
  ERROR_set_checking_level(1);
  double length = 0.0;
  int count = 0;
  char name[16] = "";
  std::vector<MT_item_s> items = {mt_item(MT_DIALOG_BAR_VALUE_CHANGED),
                                  mt_item(MT_DIALOG_BAR_TRACKING),
                                  mt_item(MT_REAL, "Length", &length),
                                  mt_item(MT_INTEGER, "Count", &count),
                                  mt_item(MT_STRING, "Name", name),
                                  mt_item(MT_LABEL, "mm")};
  items[0].proc1 = on_modify;
  items[1].proc1 = on_tracking;
  UICOM_attributes_s attr;
  MT_init_dialog_bar_attributes(&attr);
  DLG_cb_data_s *bar = MT_create_dialog_bar(&attr, static_cast<int>(items.size()), items.data());
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(DBAR_ask_header_num_descs(bar->index), 4);

  constexpr const char *NO_ITEM = "Descriptor is NULL.";
  constexpr const char *NOT_AREA = "This function is only used for drawing area.";
  constexpr const char *NOT_STEPS = "descriptor->type == KVUI_SELECTION_STEPS";
  const char *const labels[] = {nullptr, nullptr, "Length", "Count", "Name", "mm"};
  for (int n = 0; n < static_cast<int>(items.size()); ++n) {
    SCOPED_TRACE("item " + std::to_string(n));
    const bool exists = labels[n] != nullptr;
    KVUI_descriptor_s *desc = kvUI__resolveDescriptor(bar, n);
    ASSERT_EQ(desc != nullptr, exists);
    if (exists) {
      EXPECT_STREQ(DESC_ask_name(desc), labels[n]);
    }
    EXPECT_EQ(DESC_ask_dialog_descriptor(bar, n), desc);

    bool dynamic = true;
    EXPECT_EQ(DESC_ask_layout_from_data(bar, n, &dynamic), exists);

    // Neither a drawing area nor a steps item is on a bar: what each
    // refuses shows which item it reached.
    const int missing = logged_times(NO_ITEM);
    const int not_area = logged_times(NOT_AREA);
    EXPECT_EQ(MT_ask_widget_id(bar, n), nullptr);
    EXPECT_EQ(logged_times(NO_ITEM) - missing, exists ? 0 : 1);
    EXPECT_EQ(logged_times(NOT_AREA) - not_area, exists ? 1 : 0);

    const int not_steps = logged_times(NOT_STEPS);
    EXPECT_EQ(DESC_steps_get_desc(bar, n), nullptr);
    EXPECT_EQ(logged_times(NOT_STEPS) - not_steps, exists ? 1 : 0);
  }
}

} // namespace
