// Initialising descriptors and their option records, and the descriptor's
// own copies of option labels and pixmap names.
#include <array>
#include <cstring>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/session/descriptors/desc_internal.h"

using namespace kvui::desc;

namespace {

// The starting settings of a spin item (integer or real) and of a scale; DESC__init_desc_options
// copies them whole into an options record it is fully initialising.
constexpr UICOM_spin_options_t DEFAULT_SPIN{0.0, 100.0, 1.0, 0, 0, 0};
constexpr UICOM_scale_options_t DEFAULT_SCALE{0.0, 1.0, nullptr, nullptr, 1, 0, 0, 0, 1, 1};

// Integer and real items share the spin member of the options union, so every test of which member
// is live puts them together.
bool is_spin_type(int type) { return type == KVUI_REAL || type == KVUI_INTEGER; }

// Frees a persistent array of `count` texts and the texts.
void free_text_array(char **texts, int count) {
  // A null array means nothing to free; `count` must not exceed the entries the array was built
  // with, since each of the first `count` entries goes to SM_free before the array itself does.
  if (texts == nullptr)
    return;
  for (int i = 0; i < count; ++i)
    SM_free(texts[i]);
  SM_free(texts);
}

// A persistent array of `count` persistent copies (nulls kept); null when
// memory runs out, with what was built freed.
char **copy_text_array(const char *const *texts, int count, bool note_missing) {
  // Zero-filled, so an entry whose source text is null stays null in the copy and free_text_array
  // can still walk all `count` entries.
  auto **copies = static_cast<char **>(SM_calloc_persistent(static_cast<std::size_t>(count),
                                                            sizeof(char *)));
  if (copies == nullptr) {
    ERROR_internal("no memory for option texts");
    return nullptr;
  }
  for (int i = 0; i < count; ++i) {
    if (texts[i] == nullptr) {
      // DESC__copy_desc_other_options passes true for labels and false for pixmaps, so only a
      // missing label is reported, with its index.
      if (note_missing)
        ERROR_note(MSG_LABEL_NOT_SPECIFIED, i);
      continue;
    }
    copies[i] = SM_string_copy(texts[i]);
    if (copies[i] == nullptr) {
      ERROR_internal("no memory for option texts");
      // Entries 0 to i-1 are copies or nulls, and entry i is null. Example: count 3, texts[1]
      // null, copy of texts[2] fails, so free_text_array(copies, 2) frees the first copy, the null
      // entry and the array.
      free_text_array(copies, i);
      return nullptr;
    }
  }
  return copies;
}

} // namespace

namespace kvui::desc {

namespace {
// What DESC_init_descriptor makes of a zeroed descriptor, for every type (the
// null type first): a fresh descriptor is a copy of one of them.
struct templates_s {
  // One slot per type from the null type to the last, each stored at index type + 1.
  std::array<KVUI_descriptor_s, KVUI_LAST_DESCRIPTOR_TYPE + 2> by_type;
  templates_s() {
    for (int type = KVUI_NULL_DESCRIPTOR; type <= KVUI_LAST_DESCRIPTOR_TYPE; ++type) {
      KVUI_descriptor_s &desc = by_type[static_cast<std::size_t>(type + 1)];
      // Zeroed first because DESC_init_descriptor keeps the tree_parent it finds, so that field is
      // null in every template.
      std::memset(static_cast<void *>(&desc), 0, sizeof desc);
      DESC_init_descriptor(&desc, static_cast<KVUI_DESCRIPTOR_TYPE>(type));
    }
  }
};
} // namespace

const KVUI_descriptor_s *made_templates() {
  // Built on the first call and kept; later calls answer the same array.
  static const templates_s templates;
  return templates.by_type.data();
}

void init_fresh_descriptors(KVUI_descriptor_s *descs, int count) {
  if (count <= 0)
    return;
  // The first from the template, then what is done is copied on after it in
  // runs of up to kRun descriptors: a run is a few kilobytes, which the
  // vector copy moves faster than one descriptor at a time.
  constexpr int kRun = 8;
  // Only the null type's template is used; init_if_fresh later gives a descriptor its real type.
  std::memcpy(static_cast<void *>(descs), &fresh_template(KVUI_NULL_DESCRIPTOR), sizeof *descs);
  // Worked case, count 20: descriptor 0 comes from the template, then runs of 1, 2, 4 and 8 are
  // copied from the front (done 2, 4, 8, 16), and the last run is cut to the 4 left. A run never
  // exceeds done, so source and destination never overlap.
  for (int done = 1; done < count;) {
    int next = done < kRun ? done : kRun;
    if (next > count - done)
      next = count - done;
    std::memcpy(static_cast<void *>(descs + done), descs,
                static_cast<std::size_t>(next) * sizeof *descs);
    done += next;
  }
}

bool matches_fresh_null(const KVUI_descriptor_s *desc) {
  // Compares every byte, padding included; fresh descriptors are byte copies of the template, so
  // any field set since then makes the answer false.
  return std::memcmp(desc, &fresh_template(KVUI_NULL_DESCRIPTOR), sizeof *desc) == 0;
}

void resize_owned_pixmaps(KVUI_descriptor_s *desc, int count) {
  KVUI_other_options_s &other = desc->options.other;
  // Nothing is done for an array the application lent, an absent array, or one already of `count`
  // entries. numOptions is not changed here, so the caller sets it.
  if (!owns(desc, DESC_OWNS_PIXMAPS) || other.pixmaps == nullptr || count == other.numOptions)
    return;
  // A negative numOptions counts as zero. Example: shrinking 5 entries to 3 frees entries 3 and 4
  // before the realloc; growing 5 to 7 leaves entries 5 and 6 null after it.
  const int old_count = other.numOptions > 0 ? other.numOptions : 0;
  for (int i = count; i < old_count; ++i) {
    SM_free(other.pixmaps[i]);
    other.pixmaps[i] = nullptr;
  }
  // A count of zero or less drops the whole array and the ownership bit instead of reallocating to
  // nothing.
  if (count <= 0) {
    SM_free(other.pixmaps);
    other.pixmaps = nullptr;
    set_owned(desc, DESC_OWNS_PIXMAPS, false);
    return;
  }
  auto **resized = static_cast<char **>(
      SM_realloc_persistent(other.pixmaps, sizeof(char *) * static_cast<std::size_t>(count)));
  if (resized == nullptr) {
    ERROR_internal("no memory for option pixmaps");
    // After a failed realloc the old array is still valid; entries past count were freed above, so
    // only the first min(old_count, count) are left to free.
    free_text_array(other.pixmaps, old_count < count ? old_count : count);
    other.pixmaps = nullptr;
    set_owned(desc, DESC_OWNS_PIXMAPS, false);
    return;
  }
  for (int i = old_count; i < count; ++i)
    resized[i] = nullptr;
  other.pixmaps = resized;
}

void release_owned_blocks(KVUI_descriptor_s *desc) {
  // Run for every item of every dialog that ends: most own nothing, so
  // only what is held is freed; every pointer is cleared all the same.
  if (desc->callbacks != nullptr)
    SM_free(desc->callbacks);
  desc->callbacks = nullptr;
  desc->num_callbacks = 0;
  if (desc->aux_block != nullptr)
    SM_free(desc->aux_block);
  desc->aux_block = nullptr;
  // Name and pixmap may be lent by the application, so they are freed only when their ownership
  // bit is set; the pointers are cleared either way.
  if (owns(desc, DESC_OWNS_NAME))
    SM_free(desc->name);
  desc->name = nullptr;
  if (owns(desc, DESC_OWNS_PIXMAP))
    SM_free(desc->pixmap);
  desc->pixmap = nullptr;
  set_owned(desc, DESC_OWNS_NAME | DESC_OWNS_PIXMAP, false);
  // Runs last; release_option_blocks clears the four option ownership bits itself.
  release_option_blocks(desc);
}

void release_option_blocks(KVUI_descriptor_s *desc) {
  // The options record is a union: the type decides which member is live, so only that member's
  // pointers are read and freed.
  switch (desc->type) {
  case KVUI_REAL:
  case KVUI_INTEGER:
    // The spin record holds no pointers.
    break;
  case KVUI_SCALE:
    if (owns(desc, DESC_OWNS_LABELS)) {
      SM_free(desc->options.scale.min_label);
      SM_free(desc->options.scale.max_label);
    }
    desc->options.scale.min_label = desc->options.scale.max_label = nullptr;
    break;
  case KVUI_BUTTON_LAYOUT: {
    UICOM_button_layout_options_t &layout = desc->options.button_layout;
    if (owns(desc, DESC_OWNS_LABELS))
      free_text_array(layout.labels, layout.num_options);
    if (owns(desc, DESC_OWNS_TEXT))
      SM_free(layout.text);
    layout.labels = nullptr;
    layout.text = nullptr;
    break;
  }
  case KVUI_BEGIN_TAB_CONTROL: {
    KVUI_tab_control_options_s &tabs = desc->options.tab_control;
    // The tab page arrays have no ownership bit and are freed whenever present; the whole record,
    // page count included, is then reset.
    SM_free(tabs.page_desc_indices);
    SM_free(tabs.page_mt_indices);
    tabs = {0, nullptr, nullptr};
    break;
  }
  default:
    // DESC__free_desc_other_options frees each owned array of numOptions entries and clears its
    // bit; the choice block is handled here because that function does not touch it.
    if (owns(desc, DESC_OWNS_LABELS | DESC_OWNS_PIXMAPS))
      DESC__free_desc_other_options(desc, true, true);
    desc->options.other.labels = nullptr;
    desc->options.other.pixmaps = nullptr;
    if (owns(desc, DESC_OWNS_CHOICE))
      SM_free(desc->options.other.choice);
    desc->options.other.choice = nullptr;
    break;
  }
  // All four option bits are cleared whatever the type, so a stale bit cannot make a later release
  // free a lent pointer.
  set_owned(desc, DESC_OWNS_LABELS | DESC_OWNS_PIXMAPS | DESC_OWNS_CHOICE | DESC_OWNS_TEXT,
            false);
}

} // namespace kvui::desc

void DESC__init_desc_options(KVUI_options_u *options, KVUI_DESCRIPTOR_TYPE type,
                             DESC__init_what_t init_what) {
  // Neither mode frees anything, so owned copies must be released first, as
  // DESC_init_descriptors_app_ptrs does. The app-pointer mode clears only the pointers of the
  // member the type selects and keeps values such as spin limits.
  if (!ERROR_check(options != nullptr, "options"))
    return;
  const bool all = init_what == DESC__init_all_fields;
  if (!ERROR_check(all || init_what == DESC__init_app_ptr_fields,
                   "init_what == DESC__init_all_fields || init_what == DESC__init_app_ptr_fields"))
    return;
  if (all)
    std::memset(static_cast<void *>(options), 0, sizeof *options);
  if (is_spin_type(type)) {
    if (all)
      options->spin = DEFAULT_SPIN;
  } else if (type == KVUI_SCALE) {
    if (all)
      options->scale = DEFAULT_SCALE;
    // DEFAULT_SCALE already has null labels; this line is for the app-pointer mode, where the
    // record is not refilled.
    options->scale.min_label = options->scale.max_label = nullptr;
  } else if (type == KVUI_BUTTON_LAYOUT) {
    options->button_layout.labels = nullptr;
    options->button_layout.text = nullptr;
  } else if (type == KVUI_BEGIN_TAB_CONTROL) {
    options->tab_control = {0, nullptr, nullptr};
  } else {
    options->other.labels = nullptr;
    options->other.pixmaps = nullptr;
    options->other.choice = nullptr;
  }
}

void DESC__copy_desc_other_options(KVUI_descriptor_s *desc, int count, const char *const *labels,
                                   const char *const *pixmaps, bool copy_labels,
                                   bool copy_pixmaps) {
  if (!ERROR_check(desc != nullptr, "desc != NULL"))
    return;
  KVUI_other_options_s &other = desc->options.other;
  if (copy_labels) {
    DESC__free_desc_other_options(desc, true, false);
    // Earlier own copies are freed first. A null array, a count of zero or less, or a failed copy
    // leaves the field null and the bit clear, so ownership is set only when a copy exists.
    other.labels = labels && count > 0 ? copy_text_array(labels, count, true) : nullptr;
    set_owned(desc, DESC_OWNS_LABELS, other.labels != nullptr);
  }
  if (copy_pixmaps) {
    DESC__free_desc_other_options(desc, false, true);
    other.pixmaps = pixmaps && count > 0 ? copy_text_array(pixmaps, count, false) : nullptr;
    set_owned(desc, DESC_OWNS_PIXMAPS, other.pixmaps != nullptr);
  }
}

void DESC__free_desc_other_options(KVUI_descriptor_s *desc, bool free_labels_too,
                                   bool free_pixmaps) {
  if (!ERROR_check(desc != nullptr, "desc != NULL"))
    return;
  KVUI_other_options_s &other = desc->options.other;
  // Only the descriptor's own copies are freed; an array the application
  // lent is only forgotten.
  if (free_labels_too) {
    // The count used is numOptions, so an owned array must hold that many entries;
    // resize_owned_pixmaps keeps the pixmap copy in step.
    if (owns(desc, DESC_OWNS_LABELS))
      free_text_array(other.labels, other.numOptions);
    other.labels = nullptr;
    set_owned(desc, DESC_OWNS_LABELS, false);
  }
  if (free_pixmaps) {
    if (owns(desc, DESC_OWNS_PIXMAPS))
      free_text_array(other.pixmaps, other.numOptions);
    other.pixmaps = nullptr;
    set_owned(desc, DESC_OWNS_PIXMAPS, false);
  }
}

void DESC_init_descriptor(KVUI_descriptor_s *desc, KVUI_DESCRIPTOR_TYPE type) {
  if (!ERROR_check(desc != nullptr, "desc"))
    return;
  // Every field but the tree list's native parent, which stays as it was.
  void *tree_parent = desc->tree_parent;
  // Nothing held is freed before the memset, so the descriptor must own nothing: a zeroed one, a
  // released one, or a copy of a template.
  std::memset(static_cast<void *>(desc), 0, sizeof *desc);
  desc->tree_parent = tree_parent;
  desc->type = type;
  desc->dialog = DLG_NULL_DIALOG;
  desc->dbar_index = -1;
  desc->mt_index = -1;
  desc->peer_index = -1;
  desc->equal_height_index = -1;
  desc->equal_width_index = -1;
  desc->page_index = -1;
  DESC__init_desc_options(&desc->options, type, DESC__init_all_fields);
  desc->increment_value = DESC_UNSET_INCREMENT;
  desc->device = -1;
  desc->span = -1;
  desc->border_thickness = UICOM_BORDER_ON;
  desc->attachments = {0, 0, KVUI_ATTACH_NONE, KVUI_ATTACH_NONE, KVUI_ATTACH_NONE,
                       KVUI_ATTACH_NONE, 0, 0, 0, 0};
  desc->use_default_attachments = 1;
  desc->vis = 1;
  desc->sens = 1;
  desc->auto_trans = 1;
  // Separators are horizontal and every other type vertical. This is why init_if_fresh copies the
  // orientation, along with the type and options, from the typed template.
  desc->orientation = type == KVUI_SEPARATOR ? UICOM_horizontal : UICOM_vertical;
  desc->margin = -1;
  desc->max_string_len = -1;
  desc->tab_control_index = -1;
  desc->tab_value = -1;
  desc->pull_down_flag = 1;
  desc->layout_values[0][0] = -1;
  desc->layout_values[1][0] = -1;
}

void DESC_init_descriptors_app_ptrs(KVUI_descriptor_s *descs, int n) {
  // A null array is accepted only when n is zero or less.
  if (!ERROR_check(descs != nullptr || n <= 0, "descs"))
    return;
  for (int i = 0; i < n; ++i) {
    KVUI_descriptor_s *desc = &descs[i];
    desc->extra_text = nullptr;
    // Frees a name the descriptor copied, leaving a null, unowned name.
    store_name(desc, nullptr, false);
    desc->data = nullptr;
    desc->list_load_proc = nullptr;
    desc->list_load_data = nullptr;
    desc->list_proc2 = nullptr;
    desc->list_data2 = nullptr;
    // The option pointers are about to be cleared: copies the descriptor
    // made are freed first, so that refilling a cached dialog leaks nothing.
    release_option_blocks(desc);
    // App-pointer mode keeps the item's settings for the cached dialog's next fill and clears only
    // its pointers.
    DESC__init_desc_options(&desc->options, desc->type, DESC__init_app_ptr_fields);
  }
}
