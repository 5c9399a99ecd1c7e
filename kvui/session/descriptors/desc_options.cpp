// Options of single items while a dialog is built: option labels and pixmap
// names, scale, spin and button-layout options.
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/session/descriptors/desc_internal.h"

using namespace kvui::desc;

namespace {

// These types copy their option labels into the descriptor even in a non-persistent dialog. Every
// other type borrows the caller's array unless its dialog is persistent.
bool always_copies_labels(int type) {
  return type == KVUI_OPTION_MENU || type == KVUI_COMBO_BOX || type == KVUI_SELECTION_STEPS ||
         type == KVUI_OPTION_TOGGLE;
}

// This follows the same rule as for labels, but combo boxes are absent here, so a non-persistent
// combo box borrows the caller's pixmap array.
bool always_copies_pixmaps(int type) {
  return type == KVUI_OPTION_MENU || type == KVUI_SELECTION_STEPS || type == KVUI_OPTION_TOGGLE;
}

// Items whose options are kept in the `other` variant.
bool takes_other_options(int type) {
  // Scale, button layout, real, integer and tab control keep their options in their own variants.
  // The label and pixmap setters turn these five types away.
  return type != KVUI_SCALE && type != KVUI_BUTTON_LAYOUT && type != KVUI_REAL &&
         type != KVUI_INTEGER && type != KVUI_BEGIN_TAB_CONTROL;
}

// A dialog without a header counts as not persistent; the short-circuit means DLG_is_persistent is
// never asked about it.
bool is_persistent_item(const KVUI_descriptor_s *desc) {
  return header_of(desc->dialog) != nullptr && DLG_is_persistent(desc->dialog);
}

// Persistent dialogs outlive the application's variable, so their items
// keep a copy of the choice.
void store_choice(KVUI_descriptor_s *desc, int *choice) {
  // Any choice copy the item owned is freed before the new pointer replaces it. Ownership is then
  // cleared, so a null choice, or an item of a non-persistent dialog, leaves the descriptor
  // borrowing the caller's int.
  KVUI_other_options_s &other = desc->options.other;
  if (owns(desc, DESC_OWNS_CHOICE))
    SM_free(other.choice);
  other.choice = choice;
  set_owned(desc, DESC_OWNS_CHOICE, false);
  if (choice == nullptr || !is_persistent_item(desc))
    return;
  // For example, if the caller's int holds 2, the copy gets 2 and the item reads only the copy
  // from then on. Later writes to the caller's variable are then not seen by this item.
  auto *copy = static_cast<int *>(SM_alloc_persistent(sizeof(int)));
  // If the allocation fails, the descriptor keeps the caller's pointer, unowned.
  if (copy == nullptr) {
    ERROR_internal("no memory for the choice of an option item");
    return;
  }
  *copy = *choice;
  other.choice = copy;
  set_owned(desc, DESC_OWNS_CHOICE, true);
}

// An option menu or option toggle whose variable holds a choice without an
// option starts at the first option.
void correct_choice(KVUI_descriptor_s *desc, int count) {
  // Only option menus and option toggles are checked. Note that the value checked is the item's
  // variable in desc->data, not the choice argument.
  const char *message = desc->type == KVUI_OPTION_MENU     ? MSG_OPTION_MENU_CHOICE
                        : desc->type == KVUI_OPTION_TOGGLE ? MSG_OPTION_TOGGLE_CHOICE
                                                           : nullptr;
  if (message == nullptr || desc->data == nullptr)
    return;
  int *choice = static_cast<int *>(desc->data);
  // Valid choices are 0 to count-1. With a count of 3, a choice of 3 or -1 is noted and reset to
  // 0. With a count of 0, every choice is out of range and becomes 0.
  if (*choice >= 0 && *choice < count)
    return;
  note_checking(message, DESC_ask_cb_item_index(desc), *choice);
  *choice = 0;
}

// header is set only when the item exists and its dialog is a reused cached one. The report
// helpers use it as their on switch.
struct cached_item_s {
  KVUI_descriptor_s *desc = nullptr;
  const KVUI_dialog_header_s *header = nullptr; // set for a reused cached dialog
};

cached_item_s item_of(int dialog, int item) {
  cached_item_s found;
  found.desc = dialog_item(dialog, item);
  const KVUI_dialog_header_s *header = header_of(dialog);
  if (found.desc != nullptr && is_cached_reuse(header))
    found.header = header;
  return found;
}

// This reports only for reused cached dialogs, and only when the value really changes. The
// dialog's own id and the item number go into the note.
void report_int_change(const cached_item_s &item, const char *message, int dialog, int old_value,
                       int new_value, int item_number) {
  if (item.header != nullptr && old_value != new_value)
    note_checking(message, dialog, item.header->dialog_id, old_value, new_value, item_number);
}

void report_bool_change(const cached_item_s &item, const char *message, int dialog, bool old_value,
                        bool new_value, int item_number) {
  if (item.header != nullptr && old_value != new_value)
    note_checking(message, dialog, item.header->dialog_id, bool_text(old_value),
                  bool_text(new_value), item_number);
}

// A reused cached item that keeps its options in the `other` variant: a
// changed number of options is reported. False for any other item.
bool report_option_count(const cached_item_s &found, int dialog, int count, int item) {
  // A true result gates the callers' further checks on hotness and pixmaps, which therefore also
  // apply only to reused cached items.
  if (found.header == nullptr || !takes_other_options(found.desc->type))
    return false;
  report_int_change(found, MSG_CACHED_NUM_OPTIONS, dialog, found.desc->options.other.numOptions,
                    count, item);
  return true;
}

// Persistent copies of `count` texts; a missing one is noted and stays null.
char **copy_texts(const char *const *texts, int count) {
  // A null array or a count of zero or less gives null with no allocation.
  if (texts == nullptr || count <= 0)
    return nullptr;
  // The array is zero-filled, so any entry skipped below stays null.
  auto **copies =
      static_cast<char **>(SM_calloc_persistent(static_cast<std::size_t>(count), sizeof(char *)));
  if (copies == nullptr) {
    ERROR_internal("no memory for option labels");
    return nullptr;
  }
  for (int i = 0; i < count; ++i) {
    if (texts[i] == nullptr)
      ERROR_note(MSG_LABEL_NOT_SPECIFIED, i);
    else
      copies[i] = SM_string_copy(texts[i]);
  }
  return copies;
}

} // namespace

void DESC__add_names_to_descriptor(KVUI_descriptor_s *desc, const char *const *labels, int *choice,
                                   int count, bool hot) {
  if (!ERROR_check(desc != nullptr, "desc"))
    return;
  // Scale and button layout report an error here. Real, integer and tab control items are turned
  // away silently by takes_other_options.
  if (!ERROR_check(desc->type != KVUI_SCALE && desc->type != KVUI_BUTTON_LAYOUT,
                   "desc->type != KVUI_SCALE && desc->type != KVUI_BUTTON_LAYOUT") ||
      !takes_other_options(desc->type))
    return;
  if (count < 0)
    count = 0;
  // The correction runs before store_choice. Where choice points at the item's variable, a
  // persistent copy therefore takes the corrected value.
  correct_choice(desc, count);
  store_choice(desc, choice);
  resize_owned_pixmaps(desc, count);
  // Copied labels belong to the descriptor. On the other path, any labels the item owned are freed
  // first and the caller's array is borrowed; that array must then outlive the dialog.
  if (always_copies_labels(desc->type) || is_persistent_item(desc)) {
    DESC__copy_desc_other_options(desc, count, labels, nullptr, true, false);
  } else {
    DESC__free_desc_other_options(desc, true, false);
    desc->options.other.labels = const_cast<char **>(labels);
  }
  desc->options.other.numOptions = count;
  desc->hot = hot ? 1 : 0;
}

void DESC__add_pixmaps_to_descriptor(KVUI_descriptor_s *desc, const char *const *pixmaps,
                                     int *choice, int count, bool hot) {
  if (!ERROR_check(desc != nullptr, "desc") || !takes_other_options(desc->type))
    return;
  if (count < 0)
    count = 0;
  KVUI_other_options_s &other = desc->options.other;
  store_choice(desc, choice);
  // Any labels are freed before pixmap names are set, so an item holds either labels or pixmaps
  // but not both.
  DESC__free_desc_other_options(desc, true, false);
  desc->hot = hot ? 1 : 0;
  // The checks run in order, so pixmaps[0] is read only when the array is non-null and the count
  // is non-zero.
  const bool no_first_pixmap = pixmaps == nullptr || count == 0 || pixmaps[0] == nullptr ||
                               pixmaps[0][0] == '\0';
  if (desc->type == KVUI_PULL_DOWN && no_first_pixmap) {
    DESC__free_desc_other_options(desc, false, true);
    // A pull-down with a name and no first pixmap is left with no options, so its label is shown.
    if (desc->name != nullptr && desc->name[0] != '\0') {
      // A labelled pull-down shows its label instead.
      other.numOptions = 0;
      other.use_pixmaps = 0;
      return;
    }
    // An unlabelled pull-down gets the default pixmap in slot 0 and the caller's names after it.
    // With a count of 3, this gives {default, pixmaps[1], pixmaps[2]}. With a count of 0, it still
    // gets one slot, so numOptions becomes 1.
    std::vector<const char *> shown(static_cast<std::size_t>(count > 0 ? count : 1), nullptr);
    shown[0] = DESC_PULL_DOWN_DEFAULT_PIXMAP;
    // pixmaps may be null on this path, and in that case the later slots stay null.
    for (int i = 1; i < count; ++i)
      shown[static_cast<std::size_t>(i)] = pixmaps ? pixmaps[i] : nullptr;
    DESC__copy_desc_other_options(desc, static_cast<int>(shown.size()), nullptr, shown.data(),
                                  false, true);
    other.numOptions = static_cast<int>(shown.size());
    other.use_pixmaps = 1;
    return;
  }
  if (always_copies_pixmaps(desc->type) || is_persistent_item(desc)) {
    DESC__copy_desc_other_options(desc, count, nullptr, pixmaps, false, true);
  } else {
    DESC__free_desc_other_options(desc, false, true);
    other.pixmaps = const_cast<char **>(pixmaps);
  }
  other.numOptions = count;
  other.use_pixmaps = 1;
}

void DESC_add_names_to_descriptor(int dialog, int item, const char *const *labels, int *choice,
                                  int count, bool hot) {
  const cached_item_s found = item_of(dialog, item);
  if (found.desc == nullptr)
    return;
  if (report_option_count(found, dialog, count, item)) {
    // hotness is compared only for reused cached items that hold other options, and the item type
    // is included in the note.
    if ((found.desc->hot != 0) != hot)
      note_checking(MSG_CACHED_HOT_LABELS, dialog, found.header->dialog_id,
                    bool_text(found.desc->hot != 0), bool_text(hot), item, found.desc->type);
  }
  DESC__add_names_to_descriptor(found.desc, labels, choice, count, hot);
}

void DESC_add_pixmaps_to_descriptor(int dialog, int item, const char *const *pixmaps, int *choice,
                                    int count, bool hot) {
  const cached_item_s found = item_of(dialog, item);
  if (found.desc == nullptr)
    return;
  if (report_option_count(found, dialog, count, item)) {
    report_bool_change(found, MSG_CACHED_HOT_PIXMAPS, dialog, found.desc->hot != 0, hot, item);
    // This notes that a reused item which had been showing labels is now given pixmaps.
    if (found.desc->options.other.use_pixmaps == 0)
      note_checking(MSG_CACHED_USE_PIXMAPS, dialog, found.header->dialog_id, item);
  }
  DESC__add_pixmaps_to_descriptor(found.desc, pixmaps, choice, count, hot);
}

void DESC_set_scale_options(int dialog, int item, const UICOM_scale_options_t *options) {
  const cached_item_s found = item_of(dialog, item);
  if (found.desc == nullptr || !ERROR_check(options != nullptr, "options"))
    return;
  KVUI_descriptor_s *desc = found.desc;
  if (!ERROR_check(desc->type == KVUI_SCALE, "desc->type == KVUI_SCALE"))
    return;
  const UICOM_scale_options_t &old = desc->options.scale;
  // Every old scale option is compared with its new value before the whole record is replaced.
  report_bool_change(found, MSG_CACHED_SCALE_HORIZONTAL, dialog, old.is_horizontal != 0,
                     options->is_horizontal != 0, item);
  report_bool_change(found, MSG_CACHED_SCALE_REAL, dialog, old.is_real != 0, options->is_real != 0,
                     item);
  report_int_change(found, MSG_CACHED_SCALE_DECIMALS, dialog, old.decimals, options->decimals, item);
  report_int_change(found, MSG_CACHED_SCALE_HEIGHT, dialog, old.height, options->height, item);
  report_int_change(found, MSG_CACHED_SCALE_SHOW_LIMITS, dialog, old.show_limits,
                    options->show_limits, item);
  report_int_change(found, MSG_CACHED_SCALE_SHOW_VALUE, dialog, old.show_value,
                    options->show_value, item);
  // The descriptor keeps its own label copies: the record it is given may
  // go before the dialog does.
  release_option_blocks(desc);
  // The record is copied whole, then its label pointers are replaced by the descriptor's own
  // copies, which the ownership flag then marks.
  desc->options.scale = *options;
  desc->options.scale.min_label = SM_string_copy(options->min_label);
  desc->options.scale.max_label = SM_string_copy(options->max_label);
  set_owned(desc, DESC_OWNS_LABELS, true);
}

void DESC_set_spin_options(int dialog, int item, const UICOM_spin_options_t *options) {
  const cached_item_s found = item_of(dialog, item);
  if (found.desc == nullptr || !ERROR_check(options != nullptr, "options"))
    return;
  KVUI_descriptor_s *desc = found.desc;
  if (!ERROR_check(desc->type == KVUI_INTEGER || desc->type == KVUI_REAL,
                   "desc->type == KVUI_INTEGER || desc->type == KVUI_REAL"))
    return;
  // The caller's record is copied so that the rounding below never changes it. For example, an
  // increment of 0.5 on an integer item becomes 1.0 only for a reused cached dialog at a checking
  // level above 0; otherwise 0.5 is stored.
  UICOM_spin_options_t given = *options;
  if (desc->type == KVUI_REAL)
    report_int_change(found, MSG_CACHED_SCALE_DECIMALS, dialog, desc->options.spin.decimals,
                      given.decimals, item);
  // Integer items step by whole numbers; the rounding is applied to cached
  // dialogs of checking runs only.
  if (found.header != nullptr && desc->type == KVUI_INTEGER && ERROR_ask_checking_level() > 0 &&
      given.increment > 0.0 && given.increment < 1.0)
    given.increment = 1.0;
  desc->options.spin = given;
}

void DESC_set_button_layout_options(int dialog, int item,
                                    const UICOM_button_layout_options_t *options) {
  const cached_item_s found = item_of(dialog, item);
  if (found.desc == nullptr || !ERROR_check(options != nullptr, "options"))
    return;
  KVUI_descriptor_s *desc = found.desc;
  if (!ERROR_check(desc->type == KVUI_BUTTON_LAYOUT, "desc->type == KVUI_BUTTON_LAYOUT"))
    return;
  const UICOM_button_layout_options_t &old = desc->options.button_layout;
  report_int_change(found, MSG_CACHED_BL_NUM_OPTIONS, dialog, old.num_options,
                    options->num_options, item);
  report_int_change(found, MSG_CACHED_BL_LAYOUT_TYPE, dialog, old.layout_type,
                    options->layout_type, item);
  report_int_change(found, MSG_CACHED_BL_NUM_COLUMNS, dialog, old.num_columns,
                    options->num_columns, item);
  release_option_blocks(desc);
  desc->options.button_layout = *options;
  // Items of non-persistent dialogs keep the caller's text and label pointers as they are.
  if (!is_persistent_item(desc))
    return;
  UICOM_button_layout_options_t &layout = desc->options.button_layout;
  layout.text = SM_string_copy(options->text);
  // The text counts as owned only when a copy was actually made.
  set_owned(desc, DESC_OWNS_TEXT, layout.text != nullptr);
  layout.labels = copy_texts(options->labels, options->num_options);
  set_owned(desc, DESC_OWNS_LABELS, layout.labels != nullptr);
  // When no label copy exists, num_options is kept only if the caller gave no labels. With a null
  // labels array and a count of 4, it stays 4. With labels given but a count of 0, or with a
  // failed copy, it becomes 0.
  if (layout.labels == nullptr)
    layout.num_options = options->labels == nullptr ? options->num_options : 0;
}
