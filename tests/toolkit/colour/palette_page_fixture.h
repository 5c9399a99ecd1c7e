// The colour palette page as the display library shows it: the page's
// items, its creation and exit around the user's operations, and the
// user's hands on its fields, buttons, quick palette and boxes.
#pragma once
#include <kvui/uico.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "headless/headless_boxes.h"
#include "headless/headless_colour.h"
#include "headless/headless_files.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "kvui/toolkit/colour/colour_internal.h"
#include "kvui/toolkit/colour/uico_page_internal.h"
#include "modeldoc/display/part_display.h"
#include "modeltools/color.h"
#include "rendersvc/visopt.h"
#include "temp_dir.h"
#include "tests/toolkit/mt_item_access_fixture.h"
#include <kvui/desc.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include <kvui/mt_runtime.h>
#include <kvui/mt_support.h>


class PalettePageTest : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    MT__set_ui_up(true); // boxes show as boxes, not on the terminal
    // The preferences run as a command does, beneath the top dialog.
    DLG_set_current_to_top();
    DLG_continue_from_top();
  }

  // What the user does while the page is up, queued in order: a step with
  // the page's handle, an answer to a box, a file chosen in a file box.
  using op_t = std::function<void()>;
  op_t call(std::function<void(DLG_cb_data_s *)> step) {
    return [this, step] { HL_queue_call([this, step] { step(dialog_handle()); }, "palette page step"); };
  }
  static op_t answer(const std::string &button) {
    return [button] { HL_queue_answer(button); };
  }
  static op_t choose_file(const std::filesystem::path &file) {
    return [file] {
      HL_queue_type_name(file.string());
      HL_queue_accept();
    };
  }
  static op_t dismiss_file_box() {
    return [] { HL_queue_dismiss(); };
  }

  // Builds the page (the display library's definition: the items the
  // callbacks address by number), creates it as the display library does,
  // queues the user's operations, then OK.
  void run_page(const std::vector<op_t> &ops, VISPREF__data_ui_t *record = nullptr) {
    record_ = record != nullptr ? record : &own_record_;
    std::vector<MT_item_s> items;
    for (int i = 0; i <= UICO_PAGE_NAME; ++i)
      items.push_back(mt_item(MT_LABEL, ""));
    items[UICO_PAGE_CUBE_AREA] = mt_item(MT_DRAWING_AREA);
    items[UICO_PAGE_QUICK_AREA] = mt_item(MT_DRAWING_AREA);
    items[UICO_PAGE_BUTTONS] = mt_item(MT_BUTTON_LAYOUT, nullptr, &button_);
    items[UICO_PAGE_BUTTONS].options = &layout_;
    items[UICO_PAGE_QUICK_EDIT] = mt_item(MT_TOGGLE_BUTTON, "Edit Quick Palette", &quick_edit_);
    items[UICO_PAGE_OVERRIDE] = mt_item(MT_TOGGLE_BUTTON, "Override", &override_);
    items[UICO_PAGE_NUMBER] = mt_item(MT_INTEGER, "Number", &number_);
    items[UICO_PAGE_NAME] = mt_item(MT_STRING, "Color Name", name_);
    // The edit group launches the edit as the display library does, from a
    // dialog-launching reason: the group answers whether the page's loop
    // ends for the edit, then the edit runs above the page.
    items.push_back(mt_item(MT_BUTTON_LAYOUT, nullptr, &edit_button_));
    items[EDIT_GROUP].options = &edit_layout_;
    mtVaAddExtendedAttributes(1, &items[EDIT_GROUP], MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON,
                              edit_pressed, this, KVUI_NULL_REASON, MT_KEY_LAUNCH_REASONS,
                              KVUI_ACTIVATE_REASON, KVUI_NULL_REASON, MT_KEY_END, 0);
    call([this](DLG_cb_data_s *h) {
      UICO_create_cb(h, record_);
      UICO_post_constructor_cb(h, record_);
    })();
    for (const op_t &op : ops)
      op();
    call([this](DLG_cb_data_s *h) { UICO_exit_cb(h, record_); })();
    // The display library's dialog launches the page's own dialogs.
    MT_attributes_s attributes;
    MT_init_attributes(&attributes, 0);
    attributes.can_launch_dialog = true;
    run(items, {}, HL_NAV_OK, &attributes);
  }

  static int edit_pressed(DLG_cb_data_s *h, void *fixture, void *) {
    auto *self = static_cast<PalettePageTest *>(fixture);
    KVUI_value_cb_s value{};
    mtAskItemValue(h, EDIT_GROUP, &value);
    if (UICO_edit_color_blo_activate(h, self->record_, value.integer_value))
      self->edit_response_ = UICO_show_edit_color(h, self->record_);
    return 0;
  }

  void type_number(DLG_cb_data_s *h, int number) {
    mtSetItemValue(h, UICO_PAGE_NUMBER, &number);
    UICO_color_id_activate_cb(h, record_);
  }
  void type_name(DLG_cb_data_s *h, const char *name) {
    mtSetItemValue(h, UICO_PAGE_NAME, name);
    UICO_color_label_activate_cb(h, record_);
  }
  void press(DLG_cb_data_s *h, int button) { UICO_blo_4grp_act_cb(h, record_, button); }

  static bool button_sensitive(DLG_cb_data_s *h, int button) {
    return MT_ask_sens_within_item(h, UICO_PAGE_BUTTONS, button);
  }

  // Device point of the middle of a cell of an area.
  static std::pair<int, int> middle(const kvui::colour::cell_s &cell, kvui::colour::area_t area) {
    const double x = (cell.bounds.left + cell.bounds.right) / 2, y = (cell.bounds.bottom + cell.bounds.top) / 2;
    return {static_cast<int>(x), kvui::colour::area_size(area).height - 1 - static_cast<int>(y)};
  }
  void click_square(DLG_cb_data_s *h, int square) {
    const auto [x, y] = middle(kvui::colour::quick_squares()[square], kvui::colour::QUICK_AREA);
    UICO_quick_palette_act_cb(h, record_, x, y);
  }

  static std::vector<HL_box_state_s> boxes_titled(const std::string &title) {
    std::vector<HL_box_state_s> found;
    for (const HL_box_state_s &b : HL_ask_shown_boxes())
      if (b.title == title)
        found.push_back(b);
    return found;
  }

  static COLOR_clr_data_t session_palette() {
    COLOR_clr_data_t p;
    COLOR_copy_palette(&p);
    return p;
  }

  static constexpr int EDIT_GROUP = UICO_PAGE_NAME + 1;
  char *edit_labels_[2] = {const_cast<char *>("Edit Selected Color"), const_cast<char *>("Edit Background")};
  int edit_button_ = 0, edit_response_ = 0;
  UICOM_button_layout_options_t edit_layout_{2, edit_labels_, nullptr, 0, 0};
  VISPREF__data_ui_t own_record_{nullptr};
  VISPREF__data_ui_t *record_ = &own_record_;
  int button_ = 0, quick_edit_ = 0, override_ = 0, number_ = 0;
  char name_[KVUI_VALUE_STRING_LEN + 1] = "";
  UICOM_button_layout_options_t layout_{UICO_PAGE_LIST + 1, nullptr, nullptr, 0, 0};
  temp_dir dir_;
};
