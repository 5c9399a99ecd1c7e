#pragma once
// A session with the dialog manager started and the top tile current, in
// which a test builds a dialog as the toolkit does, gives its items
// callback lists that note every call, and shows the items' widgets. The
// user's actions are queued and run as the user's events.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/macro.h>
#include "session_fixture.h"
#include <kvui/tile.h>
#include "winlayer/graphics/uip.h"
#include "headless/headless.h"
#include "headless/headless_desc.h"

class ItemTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    DLG_manager_init(10, 20, 400, 600);
    DLG_set_current_to_top();
  }

  struct item_s {
    KVUI_DESCRIPTOR_TYPE type;
    const char *label = nullptr;
    void *data = nullptr;
    std::vector<const char *> options = {};
  };

  // Allocates a dialog and builds its items (still under construction, so
  // that callback lists can be given). Option labels stay the test's, as an
  // application's do, for the whole test.
  int build(const std::vector<item_s> &items,
            KVUI_DIALOG_CLASS dialog_class = KVUI_DIALOG_CLASS_TOOLKIT) {
    KVUI_dialog_attributes_s *attributes = nullptr;
    const int dialog = DLG_allocate_dialog(DLG_NULL_DIALOG_ID, false, dialog_class,
                                           "Select a face", "test", static_cast<int>(items.size()),
                                           0, false, &attributes);
    if (dialog == DLG_NULL_DIALOG)
      return dialog;
    attributes->title = "Extrude";
    for (std::size_t i = 0; i < items.size(); ++i) {
      DESC_build_simple_descriptor(items[i].type, nullptr, items[i].label, items[i].data, dialog,
                                   static_cast<int>(i));
      if (items[i].options.empty())
        continue;
      const auto &labels = option_labels_.emplace_back(items[i].options);
      DESC_add_names_to_descriptor(dialog, static_cast<int>(i), labels.data(), nullptr,
                                   static_cast<int>(labels.size()), false);
    }
    return dialog;
  }

  // The layer makes the items' widgets, as showing the dialog does.
  static void show(int dialog) {
    DESC_create_dialog_descriptors(dialog, TILE_NULL_DIALOG_INDEX, false, false);
  }

  static KVUI_descriptor_s *item(int dialog, int n) { return DLG_ask_descriptor(dialog, n); }
  static HL_desc_widget_s *widget(int dialog, int n) {
    return HL_desc_find_widget(item(dialog, n)->widget);
  }

  // One call of an item callback as the application saw it.
  struct call_s {
    int reason = 0;
    int dialog = DLG_NULL_DIALOG;
    const KVUI_descriptor_s *descriptor = nullptr;
    int item_index = -1;
    int integer = 0;
    double real = 0.0;
    std::string text;
    int event1 = 0;
    int event2 = 0;
  };
  std::vector<call_s> calls;

  // What a callback does besides noting its call (may raise an error).
  std::function<void(KVUI_value_cb_s *)> during;

  // Gives item n of the dialog a list with an entry for each reason; the
  // first `launching` reason (if any) opens a dialog.
  void on(int dialog, int n, const std::vector<int> &reasons, int launching = KVUI_NULL_REASON) {
    std::vector<KVUI_cb_list_s> list;
    for (int reason : reasons)
      list.push_back({reason, &ItemTest::note_call, this, 0, 1});
    list.push_back({KVUI_NULL_REASON, nullptr, nullptr, 0, 0});
    const int launch[2] = {launching, KVUI_NULL_REASON};
    DESC_add_desc_cbs(DLG_ask_cb_data(dialog), n, list.data(), launch);
  }

  // Item n gets a list with one entry for `reason` calling `callback`.
  static void on_call(int dialog, int n, int reason, KVUI_cb_fn_t callback, void *client = nullptr) {
    KVUI_cb_list_s list[] = {{reason, callback, client, 0, 1},
                             {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
    DESC_add_desc_cbs(DLG_ask_cb_data(dialog), n, list, nullptr);
  }

  std::vector<int> reasons() const {
    std::vector<int> out;
    for (const call_s &call : calls)
      out.push_back(call.reason);
    return out;
  }

  // Runs the queued user actions; answers the code of an error they raise
  // (0 when none).
  static int run_user() {
    try {
      HL_run_pending();
    } catch (const ERROR_exception_s &error) {
      return error.code();
    }
    return 0;
  }

  // Runs `fn` as the user's next action.
  static void then_call(std::function<void()> fn) { HL_queue_call(std::move(fn), "test step"); }

  static void checking(int level) { ERROR_set_checking_level(level); }

private:
  std::deque<std::vector<const char *>> option_labels_;

  static int note_call(DLG_cb_data_s *cb_data, void *client_data, void *call_data) {
    auto *self = static_cast<ItemTest *>(client_data);
    auto *record = static_cast<KVUI_value_cb_s *>(call_data);
    call_s call;
    call.reason = record->reason;
    call.dialog = cb_data ? cb_data->index : DLG_NULL_DIALOG;
    call.descriptor = cb_data ? cb_data->descriptor : nullptr;
    call.item_index = record->item_index;
    call.integer = record->integer_value;
    call.real = record->real_value;
    call.text = record->string_value;
    call.event1 = record->event_value1;
    call.event2 = record->event_value2;
    self->calls.push_back(call);
    if (self->during)
      self->during(record);
    return 0;
  }
};
