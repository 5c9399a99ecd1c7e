// A dialog built from an item array and shown by the headless windowing
// layer, with the handle its callbacks receive, so that tests change and read
// it at run time as an application's callbacks do.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include <kvui/mt.h>
#include "session_fixture.h"
#include "headless/headless.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_tiles.h"
#include "mt_items.h"

class RuntimeTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    DLG_manager_init(10, 20, 400, 600);
    handle_ = nullptr;
  }

  // Builds and runs a dialog of `items` (a post-constructor item that keeps
  // the dialog's handle is added at the end). Each action runs once the
  // dialog waits for the user, with the handle; the user then presses
  // `finish` (-1: nobody presses, an action ends the dialog). Answers the
  // response of the run.
  int run(std::vector<MT_item_s> items, std::vector<std::function<void(DLG_cb_data_s *)>> actions,
          int finish = HL_NAV_OK, MT_attributes_s *attributes = nullptr) {
    MT_item_s keeper;
    MT_initialize_item(&keeper);
    keeper.type = MT_DIALOG_POST_CONSTRUCTOR;
    keeper.proc1 = keep_handle;
    keeper.data1 = this;
    items.push_back(keeper);
    for (auto &action : actions)
      HL_queue_call([this, action] { action(dialog_handle()); }, "application callback");
    if (finish >= 0)
      HL_queue_press(finish);
    return mtDialogExtended("Cue", "Runtime", static_cast<int>(items.size()), items.data(),
                            attributes);
  }

  // What the user sees of toolkit item `item` of the dialog on top.
  static HL_desc_widget_s &widget(int item) {
    HL_desc_widget_s *w = HL_desc_find_widget(HL_desc_find_item("#" + std::to_string(item)));
    EXPECT_NE(w, nullptr) << "no widget for item #" << item;
    static HL_desc_widget_s none;
    return w != nullptr ? *w : none;
  }

  static HL_tile_dialog_state_s tile(DLG_cb_data_s *handle) {
    HL_tile_dialog_state_s state;
    EXPECT_TRUE(HL_ask_tile_dialog(DLG_ask_tile_dialog(handle->index), &state));
    return state;
  }

  // The handle the running dialog's callbacks receive: the one its
  // post-constructor callback kept, else its header's callback data (the
  // same record).
  DLG_cb_data_s *dialog_handle() {
    if (handle_ == nullptr)
      handle_ = DLG_ask_cb_data(HL_dialog_on_top());
    return handle_;
  }

  DLG_cb_data_s *handle_ = nullptr;

private:
  static int keep_handle(DLG_cb_data_s *handle, void *client, void *) {
    static_cast<RuntimeTest *>(client)->handle_ = handle;
    return 1;
  }
};
