#pragma once
// A session with the dialog manager started and the top tile current, and a
// builder that makes dialogs as the toolkit does: it allocates a dialog,
// builds its items, hands over its callback list and creates it. The user's
// presses are queued beforehand (or from callbacks) and taken by the
// dialog's loop.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "basesvc/errors/error.h"
#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/evt.h>
#include <kvui/macro.h>
#include "session_fixture.h"
#include <kvui/tile.h>
#include "headless/headless.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"

// A callback as a test writes it: (callback data, call data) -> result.
using test_cb_t = std::function<int(DLG_cb_data_s *, void *)>;

inline int call_test_cb(DLG_cb_data_s *data, void *client_data, void *call_data) {
  return (*static_cast<test_cb_t *>(client_data))(data, call_data);
}

class RunTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    DLG_manager_init(10, 20, 400, 600);
    DLG_set_current_to_top();
  }

  // A callback the test keeps alive for the whole test.
  test_cb_t *keep(test_cb_t fn) {
    callbacks_.push_back(std::make_unique<test_cb_t>(std::move(fn)));
    return callbacks_.back().get();
  }

  // The callback that notes its reason in `events` and answers `result`.
  test_cb_t *noting(const std::string &name, int result = 1) {
    return keep([this, name, result](DLG_cb_data_s *data, void *call_data) {
      const auto *record = static_cast<const KVUI_value_cb_s *>(call_data);
      std::string line = name;
      if (data != nullptr)
        line += " d" + std::to_string(data->index);
      if (record != nullptr && record->reason == KVUI_DIALOG_END_REASON)
        line += " r" + std::to_string(record->integer_value);
      events.push_back(line);
      return result;
    });
  }

  struct item_s {
    KVUI_DESCRIPTOR_TYPE type;
    const char *label;
    void *data = nullptr;
  };

  struct spec_s {
    unsigned id = DLG_NULL_DIALOG_ID;
    bool can_cache = false;
    KVUI_DIALOG_CLASS dialog_class = KVUI_DIALOG_CLASS_TOOLKIT;
    const char *title = "Extrude";
    std::vector<item_s> items = {};
    std::vector<std::pair<int, test_cb_t *>> callbacks = {};
  };

  // Allocates and builds a dialog; it is ready to be created.
  int build(const spec_s &spec) {
    KVUI_dialog_attributes_s *attributes = nullptr;
    const int dialog =
        DLG_allocate_dialog(spec.id, spec.can_cache, spec.dialog_class, "Select a face", "test",
                            static_cast<int>(spec.items.size()), 0, false, &attributes);
    if (dialog == DLG_NULL_DIALOG)
      return dialog;
    attributes->title = spec.title;
    for (std::size_t i = 0; i < spec.items.size(); ++i)
      DESC_build_simple_descriptor(spec.items[i].type, nullptr, spec.items[i].label,
                                   spec.items[i].data, dialog, static_cast<int>(i));
    std::vector<KVUI_cb_list_s> list;
    for (const auto &[reason, fn] : spec.callbacks)
      list.push_back({reason, call_test_cb, fn, 0, 1});
    list.push_back({KVUI_NULL_REASON, nullptr, nullptr, 0, 0});
    DLG_add_dialog_cb_list(dialog, static_cast<int>(list.size()), list.data());
    return dialog;
  }

  struct response_s {
    int navigation = 0;
    int value = 0;
  };

  static response_s create(int dialog) {
    int response[DLG_RESPONSE_SIZE] = {0, 0};
    DLG_create_dialog(dialog, nullptr, response);
    return {response[0], response[1]};
  }

  // Runs `fn` as the user's next action (while the dialog on top waits).
  static void then(std::function<void()> fn) { HL_queue_call(std::move(fn), "test step"); }

  std::vector<std::string> events;

private:
  std::vector<std::unique_ptr<test_cb_t>> callbacks_;
};
