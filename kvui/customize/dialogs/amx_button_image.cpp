// The "Button Image" dialog: the user types the image name of an item or
// browses for an image file. The item is held by handle, so that OK after
// the item went changes nothing.
#include <kvui/amx_item_edit.h>

#include <array>
#include <cstring>

#include "kvui/customize/dialogs/amx_dialog_fields.h"
#include "kvui/base/session_state.h"
#include "kvui/customize/dialogs/amx_item_edit_internal.h"
#include <kvui/desc.h>
#include <kvui/kvui_reg.h>
#include <kvui/mt.h>
#include <kvui/mt_file.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt_runtime.h>
#include "kvui/customize/actions/amx_actions_internal.h"

using kvui::amx::item;

namespace {

// The window title; the other strings below are the prompt, the browse button's label and the file
// box's title, cue and single filter.
constexpr const char *TITLE = "Button Image";
constexpr const char *HELP_TOPIC = "gwy_tb_edit_item_image";
constexpr const char *PROMPT = "Enter an Image Name or Use Browse";
constexpr const char *BROWSE = "Browse...";
constexpr const char *FILE_TITLE = "Open Image File";
constexpr const char *FILE_CUE = "Choose Image File to open";
constexpr const char *FILE_FILTER = "*.bmp";
// Passed to text_field as the width of the image-name field.
constexpr int FIELD_WIDTH = 40;
// Set as the dialog's nav_button_style when the dialog is made.
constexpr int NAVIGATION_STYLE = 3;

// Each item's index in dialog_s::items, written in this order by build_items; ITEM_COUNT is the
// count passed to MT_create_persistent_dialog, so a new item goes before it.
enum item_e : int { LABEL = 0, BROWSE_BUTTON, TEXT, CONSTRUCTED, DESTRUCTED, OK, CANCEL, ITEM_COUNT };

// One open dialog, allocated by AMX__edit_item_image and freed only by close or the session reset.
struct dialog_s {
  void *handle = nullptr;
  // The toolkit's dialog data, recorded by on_constructed once the dialog stands.
  DLG_cb_data_s *live = nullptr;
  kvui::amx::item_handle_s item;
  std::array<MT_item_s, ITEM_COUNT> items{};
  // Bound to the text field; set_text copies at most AMX_EDIT_IMAGE_MAX characters, so the last
  // byte stays '\0'.
  std::array<char, AMX_EDIT_IMAGE_MAX + 1> text{};
};

struct state_s {
  dialog_s *open = nullptr;
};
// At most one dialog is open at a time; the session reset deletes it and clears the pointer.
state_s s;
const kvui::session_registration reg{"button image dialog", [] {
                                       delete s.open;
                                       s = state_s{};
                                     }};

// The buffer is zeroed first so the copy ends in '\0' even when the text fills AMX_EDIT_IMAGE_MAX;
// a null text leaves the field empty.
void set_text(dialog_s &d, const char *text) {
  d.text.fill('\0');
  if (text != nullptr)
    std::strncpy(d.text.data(), text, AMX_EDIT_IMAGE_MAX);
}

// The toolkit dialog is unmanaged and deleted, the flags are reset, and only then is d freed;
// nothing may use d afterwards.
void close(dialog_s *d) {
  if (s.open == d)
    s.open = nullptr;
  MT_unmanage_persistent_dialog(d->handle);
  MT_delete_persistent_dialog(d->handle);
  AMX__set_customize_subdialog_open(false);
  KVUI_REG_reset_help_context();
  delete d;
}

// Keeps the toolkit's dialog data in the record that build_items bound to this item.
int on_constructed(DLG_cb_data_s *live, void *client, void *) {
  static_cast<dialog_s *>(client)->live = live;
  return 0;
}

int on_destructed(DLG_cb_data_s *, void *, void *) { return 0; }

// The field is read back into d->text before the check; an empty field changes nothing, and the
// item is looked up again here, so an item that went is not written through.
int on_ok(DLG_cb_data_s *, void *client, void *) {
  auto *d = static_cast<dialog_s *>(client);
  MT_unmanage_persistent_dialog(d->handle);
  MT_update_dialog_data(d->handle);
  if (d->text[0] != '\0')
    kvui::amx::give_image(kvui::amx::resolve(d->item), d->text.data());
  close(d);
  return 1;
}

// Cancel discards the field and just closes.
int on_cancel(DLG_cb_data_s *, void *client, void *) {
  close(static_cast<dialog_s *>(client));
  return 1;
}

// The typed text is pulled into d.text first so the browse box starts from it; the dialog is
// redrawn only when browse_into_field reports that it changed the field.
int on_browse(DLG_cb_data_s *, void *client, void *) {
  auto &d = *static_cast<dialog_s *>(client);
  MT_update_dialog_data(d.handle);
  MT_file_dialog_s box;
  MT_init_file_data(&box);
  box.title = FILE_TITLE;
  box.cue = FILE_CUE;
  std::snprintf(box.patterns[0], MT_FILE_PATTERN_SIZE, "%s", FILE_FILTER);
  box.num_types = 1;
  if (kvui::amx::browse_into_field(box, d.text))
    mtUpdateItemValues(d.handle);
  return 0;
}

void build_items(dialog_s &d) {
  d.items[LABEL] = item(MT_LABEL, PROMPT);
  d.items[BROWSE_BUTTON] = item(MT_ACTION_BUTTON, BROWSE);
  const KVUI_cb_list_s browse[] = {{KVUI_ACTIVATE_REASON, on_browse, &d, 1, 1},
                                   {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  MT_set_item_callbacks(&d.items[BROWSE_BUTTON], browse);
  d.items[TEXT] = kvui::amx::text_field(d.text.data(), AMX_EDIT_IMAGE_MAX, FIELD_WIDTH);
  d.items[CONSTRUCTED] = item(MT_DIALOG_POST_CONSTRUCTOR);
  d.items[CONSTRUCTED].proc1 = on_constructed;
  d.items[CONSTRUCTED].data1 = &d;
  d.items[DESTRUCTED] = item(MT_DIALOG_DESTRUCTOR);
  d.items[DESTRUCTED].proc1 = on_destructed;
  d.items[OK] = item(MT_OK);
  MT_add_ok_proc(&d.items[OK], on_ok, &d);
  d.items[CANCEL] = item(MT_CANCEL);
  MT_add_cancel_proc(&d.items[CANCEL], on_cancel, &d);
}

} // namespace

// An item that does not resolve opens nothing; a dialog already open is closed first.
void AMX__edit_item_image(AMX__action_item_s *item) {
  const kvui::amx::item_handle_s handle = kvui::amx::handle_of(item);
  AMX__action_item_s *live = kvui::amx::resolve(handle);
  if (live == nullptr)
    return;
  if (s.open != nullptr)
    close(s.open); // one at a time: the newer request wins
  KVUI_REG_set_help_context(HELP_TOPIC);
  auto *d = new dialog_s;
  d->item = handle;
  build_items(*d);
  // The field starts from the item's own image, else its action's image, else empty.
  const char *image = live->image != nullptr ? live->image : live->action != nullptr ? live->action->image : nullptr;
  set_text(*d, image);
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  attributes.nav_button_style = NAVIGATION_STYLE;
  attributes.relaxed = true;
  // The sub-dialog flag is raised before the dialog is made and lowered again if making it fails.
  AMX__set_customize_subdialog_open(true);
  d->handle = MT_create_persistent_dialog(nullptr, TITLE, ITEM_COUNT, d->items.data(), &attributes, false);
  if (d->handle == nullptr) {
    AMX__set_customize_subdialog_open(false);
    KVUI_REG_reset_help_context();
    delete d;
    return;
  }
  s.open = d;
  MT_manage_persistent_dialog(d->handle);
}
