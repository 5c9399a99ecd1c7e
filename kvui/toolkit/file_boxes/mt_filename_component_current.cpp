// The "MT_FILENAME" component: a file name shown in a text field with a
// "Browse..." button that opens a bitmap file box.
#include <cstring>

#include <kvui/component.h>
#include <kvui/desc.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include <kvui/mt_init.h>
#include <kvui/mt_runtime.h>
#include "basesvc/files/cfi.h"
#include "basesvc/memory/sm.h"
#include "kvui/toolkit/file_boxes/file_boxes_internal.h"

namespace {

// The text the component holds: at most this many characters.
constexpr std::size_t TEXT_LENGTH = 133;
constexpr int ITEM_COUNT = 3;
// The text field among the component's own items: its value is the
// component's.
constexpr int TEXT_ITEM = 1;
constexpr const char *BROWSE = "Browse...";
constexpr const char *BITMAP_TITLE = "Open Bitmap File";
constexpr const char *BITMAP_CUE = "Choose Bitmap File to open";
// The bitmap box's file types and their patterns.
constexpr int BMP_TYPE = CFI_BITMAP_FILE_TYPE;
constexpr int JPG_TYPE = CFI_JPEG_FILE_TYPE;

struct filename_s {
  MT_component_s base;
  void *value;
  char text[TEXT_LENGTH + 1];
};

filename_s *of(MT_component_s *component) { return reinterpret_cast<filename_s *>(component); }

void copy_text(filename_s *f, const char *text) {
  std::strncpy(f->text, text != nullptr ? text : "", TEXT_LENGTH);
  f->text[TEXT_LENGTH] = '\0';
}

MT_component_s *create(void *data) {
  auto *f = static_cast<filename_s *>(SM_calloc_persistent(1, sizeof(filename_s)));
  f->value = data;
  return &f->base;
}

void destroy(MT_component_s *component) { SM_free(component); }

// The item's data, when given, is the starting text.
void init(MT_component_s *component, MT_item_s *item) {
  if (item != nullptr && item->data != nullptr)
    copy_text(of(component), static_cast<const char *>(item->data));
}

// The component's own items take plain texts.
void dialog_attrs(MT_component_s *, MT_attributes_s *copy) {
  if (copy != nullptr)
    copy->iti = false;
}

int item_count(MT_component_s *) { return ITEM_COUNT; }

int browse(DLG_cb_data_s *dialog_data, void *client_data, void *) {
  filename_s *f = static_cast<filename_s *>(client_data);
  char chosen[MT_FILE_NAME_SIZE] = "";
  MT_file_dialog_s dialog;
  MT_init_file_data(&dialog);
  dialog.title = BITMAP_TITLE;
  dialog.cue = BITMAP_CUE;
  dialog.file_name = chosen;
  dialog.num_types = 2;
  dialog.types[0] = BMP_TYPE;
  dialog.types[1] = JPG_TYPE;
  std::strcpy(dialog.patterns[0], "*.bmp");
  std::strcpy(dialog.patterns[1], "*.jpg");
  if (MT_create_file_dialog(&dialog) != MT_RESPONSE_OK)
    return 0;
  MT_update_dialog_data(dialog_data);
  copy_text(f, chosen);
  mtUpdateItemValues(dialog_data);
  return 0;
}

void items(MT_component_s *component, MT_item_s *list) {
  filename_s *f = of(component);
  list[0].type = MT_ACTION_BUTTON;
  list[0].label = DESC_translate_string(BROWSE);
  const KVUI_cb_list_s activate[] = {{KVUI_ACTIVATE_REASON, browse, f, 0, 1},
                                     {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  MT_set_item_callbacks(&list[0], activate);
  list[TEXT_ITEM].type = MT_STRING;
  list[TEXT_ITEM].data = f->text;
  list[TEXT_ITEM].is_hot = MT_COLD;
  list[2].type = MT_DIALOG_POST_CONSTRUCTOR;
  list[2].proc1 = [](DLG_cb_data_s *, void *, void *) { return 0; }; // nothing to do after building
}

void nothing(MT_component_s *) {}

int base_item(MT_component_s *) { return TEXT_ITEM; }

// A new text (a file name) is kept and shown in the field.
void set_value(MT_component_s *component, const void *value) {
  filename_s *f = of(component);
  copy_text(f, static_cast<const char *>(value));
  if (DLG_cb_data_s *dialog = MT_ask_component_dialog_data(component))
    mtSetItemValue(dialog, TEXT_ITEM, f->text);
}

const MT_component_function_t METHODS[] = {
    {MT_COMP_CREATE, MT_comp_fn(&create)},
    {MT_COMP_DESTROY, MT_comp_fn(&destroy)},
    {MT_COMP_INIT_COMP, MT_comp_fn(&init)},
    {MT_COMP_ASK_DIALOG_ATTRS, MT_comp_fn(&dialog_attrs)},
    {MT_COMP_ASK_N_ITEMS, MT_comp_fn(&item_count)},
    {MT_COMP_ASK_ITEMS, MT_comp_fn(&items)},
    {MT_COMP_RESET_VALUE, MT_comp_fn(&nothing)},
    {MT_COMP_SET_VALUE, MT_comp_fn(&set_value)},
    {MT_COMP_ASK_BASE_ITEM, MT_comp_fn(&base_item)},
    {MT_COMP_END_OF_METHODS, nullptr}};

} // namespace

void MT__register_filename_component() {
  MT_register_component(MT_FILENAME_GUID, MT_FILENAME_NAME, MT_NULL_ITEM, METHODS, nullptr);
}

const char *MT__ask_filename_component_text(MT_component_s *component) {
  return component != nullptr ? of(component)->text : nullptr;
}
