// The step data of selection-steps items: options, private step records and
// their selection lists, the item's step callbacks and the step names.
#include <cstdarg>
#include <cstdio>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/session/descriptors/steps/desc_steps_internal.h"
#include "kvui/base/reports.h"
#include "kvui/base/window_tables.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "seli/model/sel_internal.h"

namespace kvui::steps {

// Prints only while checking is on and the token's debug flag is set. The full line goes to
// stdout, while the note gets a copy with trailing newlines removed, so a line ending in two
// newlines is noted without either.
void trace(const char *token, const char *format, ...) {
  if (!checking() || !RDEBUG_ask_flag(token, RDEBUG_FLAG_ON))
    return;
  std::va_list args;
  va_start(args, format);
  const std::string line = vformat(format, args);
  va_end(args);
  std::fputs(line.c_str(), stdout);
  std::string logged = line;
  while (!logged.empty() && logged.back() == '\n')
    logged.pop_back();
  ERROR_note("%s", logged.c_str());
}

namespace {
// Returned by reference so that window_table receives the cache slot itself and forget_table can
// clear it, making the next table() look the table up again.
DESC_steps_table_s *&cached_table() {
  static DESC_steps_table_s *cached = nullptr;
  return cached;
}
} // namespace

DESC_steps_table_s *table() { return window_table(cached_table(), DESC_STEPS_TABLE); }
void forget_table() { cached_table() = nullptr; }

// Null for a null descriptor, for any type other than selection steps, or for an item without
// parms; even past these checks the step data may be null.
UICOM_sel_step_data_s *data_of(const KVUI_descriptor_s *desc) {
  if (desc == nullptr || desc->type != KVUI_SELECTION_STEPS || desc->parms == nullptr)
    return nullptr;
  return static_cast<DESC_steps_parms_s *>(desc->parms)->step_data;
}

// The first selection-steps item in array order; a later one in the same dialog is never found
// here.
KVUI_descriptor_s *steps_item_of(KVUI_dialog_header_s *header) {
  if (header == nullptr || header->descriptors == nullptr)
    return nullptr;
  for (int i = 0; i < header->nextAvailable; ++i)
    if (header->descriptors[i].type == KVUI_SELECTION_STEPS)
      return &header->descriptors[i];
  return nullptr;
}

DLG_cb_data_s *cb_data_of(const KVUI_descriptor_s *desc) {
  return desc == nullptr ? nullptr : DLG_ask_cb_data(desc->dialog);
}

namespace {
// Each step owns both of its lists.
void free_private_definitions(UICOM_sel_step_data_s *data, int count) {
  // The count is an argument because DESC_set_selection_steps_options overwrites n_steps before
  // freeing and must free as many records as were made. selected_objects is freed with false here,
  // while DESC__steps_clean_lists passes true.
  if (data->private_definitions == nullptr)
    return;
  for (int i = 0; i < count; ++i) {
    SEL_free_list(&data->private_definitions[i].selected_objects, false);
    SEL__free_list_items(&data->private_definitions[i].selection_list);
  }
  SM_free(data->private_definitions);
  data->private_definitions = nullptr;
}
} // namespace

// Frees as many records as n_steps gives now; null step data is ignored.
void release_private_definitions(UICOM_sel_step_data_s *data) {
  if (data != nullptr)
    free_private_definitions(data, data->n_steps);
}

} // namespace kvui::steps

using namespace kvui::steps;

namespace {

// The private record of a step, or null for a step outside the item's.
UICOM_private_step_definition_s *private_of(KVUI_descriptor_s *desc, int step) {
  // Bounds the step against n_steps, so step -1 or a step past the last gives null; each accessor
  // below relies on this for its do-nothing case.
  UICOM_sel_step_data_s *data = data_of(desc);
  if (data == nullptr || data->private_definitions == nullptr || step < 0 || step >= data->n_steps)
    return nullptr;
  return &data->private_definitions[step];
}

} // namespace

void DESC_set_selection_steps_options(int dialog, KVUI_descriptor_s *item,
                                      UICOM_step_definition_s *definitions, int count,
                                      void *client_data) {
  UICOM_sel_step_data_s *data = data_of(item);
  if (data == nullptr)
    return;
  trace(DESC_STEPS_DEBUG, "DESC_set_selection_steps_options\n");
  // Saved before n_steps is overwritten, since the old private records must be freed by the old
  // count.
  const int previous_count = data->n_steps;
  data->definitions = definitions;
  data->n_steps = count;
  data->multi_filter = 0;
  data->options_client_data = client_data;
  // For a dialog whose header was cached, the private records are left as they are and only the
  // shared fields above change.
  if (!DLG_header_was_cached(dialog)) {
    free_private_definitions(data, previous_count);
    if (count > 0) {
      // A failed allocation leaves the records null, and the loop's condition then skips their
      // initialization.
      data->private_definitions = static_cast<UICOM_private_step_definition_s *>(
          SM_calloc_persistent(static_cast<std::size_t>(count), sizeof(UICOM_private_step_definition_s)));
      for (int i = 0; data->private_definitions != nullptr && i < count; ++i) {
        SEL_initialize_selection_list(&data->private_definitions[i].selection_list);
        SEL_initialize_selection_list(&data->private_definitions[i].selected_objects);
      }
    }
  }
  // multi_filter becomes 1 when any definition has more than one filter, and stays 0 for none or
  // for a null definitions array.
  for (int i = 0; definitions != nullptr && i < count; ++i)
    if (definitions[i].num_filters > 1)
      data->multi_filter = 1;
}

// Unlike data_of, this reports each missing piece.
UICOM_sel_step_data_s *DESC_steps_get_data(KVUI_descriptor_s *desc) {
  if (!ERROR_check(desc != nullptr, "desc != NULL") ||
      !ERROR_check(desc->parms != nullptr, "PARMS(desc) != NULL"))
    return nullptr;
  UICOM_sel_step_data_s *data = data_of(desc);
  ERROR_check(data != nullptr, "PARMS(desc)->step_data != NULL");
  return data;
}

KVUI_descriptor_s *DESC_steps_get_desc(DLG_cb_data_s *cb_data, int item) {
  if (cb_data == nullptr)
    return nullptr;
  KVUI_descriptor_s *desc = DESC_ask_dialog_descriptor(cb_data, item);
  if (desc == nullptr ||
      !ERROR_check(desc->type == KVUI_SELECTION_STEPS, "descriptor->type == KVUI_SELECTION_STEPS"))
    return nullptr;
  return desc;
}

// Only dialog data qualifies. A steps index of -1 means the dialog has no steps item; otherwise
// the first steps item in its header is returned.
KVUI_descriptor_s *DESC_steps_get_desc_from_data(DLG_cb_data_s *cb_data) {
  if (cb_data == nullptr || cb_data->type != DLG_DIALOG_DATA)
    return nullptr;
  if (DLG_ask_steps_mt_index(cb_data->index) == -1)
    return nullptr;
  return steps_item_of(DLG_ask_header(cb_data->index));
}

int DESC_steps_ask_index(DLG_cb_data_s *cb_data) {
  if (cb_data == nullptr || cb_data->type != DLG_DIALOG_DATA)
    return -1;
  return DLG_ask_steps_mt_index(cb_data->index);
}

// Returns every step to an empty state without freeing the record array: active_step becomes -1,
// each step's lists are freed and reinitialized so they can be filled again, and sel_object and
// word are zeroed.
void DESC__steps_clean_lists(KVUI_descriptor_s *desc) {
  UICOM_sel_step_data_s *data = data_of(desc);
  if (data == nullptr)
    return;
  trace(DESC_STEPS_DEBUG, "DESC__steps_clean_lists\n");
  data->active_step = -1;
  for (int i = 0; data->private_definitions != nullptr && i < data->n_steps; ++i) {
    UICOM_private_step_definition_s &step = data->private_definitions[i];
    SEL_free_list(&step.selected_objects, true);
    SEL__free_list_items(&step.selection_list);
    SEL_initialize_selection_list(&step.selection_list);
    SEL_initialize_selection_list(&step.selected_objects);
    step.sel_object = 0;
    step.word = 0;
  }
}

// Does nothing for a dialog with no steps item.
void DESC_clean_selection_steps_options(int dialog) {
  if (DLG_ask_steps_mt_index(dialog) == -1)
    return;
  KVUI_dialog_header_s *header = DLG__ask_header(dialog);
  DESC__steps_clean_lists(steps_item_of(header));
}

// Takes the cached dialog by its id instead of the live header.
void DESC_steps_delete_selection_lists(unsigned dialog_id) {
  DESC__steps_clean_lists(steps_item_of(DLG_ask_cached_dialog(dialog_id)));
}

// Walks the callback list up to its KVUI_NULL_REASON end and skips disabled entries. For a reason
// that appears twice, the last enabled entry wins. Entries with other reasons are ignored.
void DESC__steps_process_callbacks(KVUI_descriptor_s *desc) {
  UICOM_sel_step_data_s *data = data_of(desc);
  if (data == nullptr || desc->callbacks == nullptr)
    return;
  for (const KVUI_cb_list_s *entry = desc->callbacks; entry->reason != KVUI_NULL_REASON; ++entry) {
    if (!entry->enabled)
      continue;
    if (entry->reason == KVUI_STEP_OBJECT_FILTER_REASON) {
      data->object_filter_cb = entry->callback;
      data->object_filter_data = entry->client_data;
    } else if (entry->reason == KVUI_STEP_SELECTION_REASON) {
      data->selection_cb = entry->callback;
      data->selection_data = entry->client_data;
    }
  }
}

void DESC_steps_set_number_of_filter(KVUI_descriptor_s *desc, int step, int filter) {
  if (desc == nullptr ||
      !ERROR_check(desc->type == KVUI_SELECTION_STEPS, "descriptor->type == KVUI_SELECTION_STEPS"))
    return;
  UICOM_sel_step_data_s *data = data_of(desc);
  // Step -1 returns quietly, before the range checks below would report it.
  if (data == nullptr || step == -1)
    return;
  // Out-of-range numbers are refused in every run: they would read and
  // write outside the labels and the definitions.
  if (!ERROR_check(filter >= 0 && filter < desc->options.other.numOptions,
                   "filternumber < descriptor->options.other.numOptions") ||
      !ERROR_check(step >= 0 && step < data->n_steps, "step < step_data->n_steps") ||
      data->definitions == nullptr || desc->options.other.labels == nullptr)
    return;
  // The label pointer itself is stored, not a copy, so filter_name lives only as long as the
  // labels.
  data->definitions[step].filter_name = desc->options.other.labels[filter];
}

// On success, *names is a fresh persistent array of n_steps string copies that the caller owns,
// and the count is returned. With no step names or a failed allocation, *names stays null and 0 is
// returned.
int DESC__get_step_names(KVUI_descriptor_s *desc, char ***names) {
  if (names == nullptr)
    return 0;
  *names = nullptr;
  UICOM_sel_step_data_s *data = data_of(desc);
  if (data == nullptr || data->definitions == nullptr || data->n_steps <= 0)
    return 0;
  *names = static_cast<char **>(
      SM_calloc_persistent(static_cast<std::size_t>(data->n_steps), sizeof(char *)));
  for (int i = 0; *names != nullptr && i < data->n_steps; ++i)
    (*names)[i] = SM_string_copy(data->definitions[i].name);
  return *names == nullptr ? 0 : data->n_steps;
}

// Hands out the record array itself, or null when the item has no step data.
void DESC_steps_get_private_step_def(KVUI_descriptor_s *desc,
                                     UICOM_private_step_definition_s **defs) {
  if (defs == nullptr)
    return;
  UICOM_sel_step_data_s *data = data_of(desc);
  *defs = data == nullptr ? nullptr : data->private_definitions;
}

void DESC_steps_get_private_step_rec(KVUI_descriptor_s *desc, int step,
                                     UICOM_private_step_definition_s **def) {
  if (def != nullptr)
    *def = private_of(desc, step);
}

void DESC_steps_set_sel_object(KVUI_descriptor_s *desc, int step, std::uint32_t tag) {
  if (UICOM_private_step_definition_s *def = private_of(desc, step))
    def->sel_object = tag;
}

// Gives 0 for a step without a record, the same result as a step whose tag is 0.
std::uint32_t DESC_steps_ask_sel_object(KVUI_descriptor_s *desc, int step) {
  const UICOM_private_step_definition_s *def = private_of(desc, step);
  return def == nullptr ? 0 : def->sel_object;
}

// Gives -1 when cb_data leads to no steps item; otherwise n_steps, which may be 0.
int DESC_steps_ask_num_steps(DLG_cb_data_s *cb_data) {
  const UICOM_sel_step_data_s *data = data_of(DESC_steps_get_desc_from_data(cb_data));
  return data == nullptr ? -1 : data->n_steps;
}
