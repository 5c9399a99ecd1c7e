// The "Button Action" dialog: the kind and the text of an item's user
// command, set by the user while customizing. It shows the command as it
// stands, whatever made it, and changes only what the user changed. The
// item is held by handle: an item or list that goes while the dialog is
// open is never written through.
#include <kvui/amx_profiles.h>
#include <kvui/amx_usrcmd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "basesvc/files/cfi.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/dialogs/amx_dialog_fields.h"
#include "kvui/base/session_state.h"
#include "kvui/customize/user_commands/amx_user_commands_internal.h"
#include <kvui/desc.h>
#include <kvui/kvui_reg.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt_runtime.h>
#include "kvui/customize/profiles/amx_profiles_internal.h"

using kvui::amx::item;

namespace {

constexpr const char *TITLE = "Button Action";
constexpr const char *HELP_TOPIC = "gwy_tb_edit_action";
constexpr const char *TYPE_LABEL = "Type";
constexpr const char *PROMPT = "Enter an Action or Use Browse";
constexpr const char *BROWSE = "Browse...";
constexpr const char *FILE_TITLE = "Open Action File";
constexpr const char *FILE_CUE = "Choose Action File to open";

// The file dialog's filters after the six kinds', which match no kind.
struct extra_filter_s {
  const char *pattern;
  int file_type;
};
constexpr std::array<extra_filter_s, 2> EXTRA_FILTERS{{{"*.class", CFI_CLASS_FILE_TYPE}, {"*.jar", CFI_ARCHIVE_FILE_TYPE}}};

// Where an item stood when the dialog opened: it is used only while that
// list still stands and still holds it.
struct item_handle_s {
  const void *list = nullptr;
  kvui::amx::item_ref_t item;
  std::string action; // the name of the command it showed
};

struct dialog_s {
  void *handle = nullptr;
  item_handle_s item;
  std::array<MT_item_s, 6> items{};
  std::array<const char *, AMX_USRCMD_KIND_COUNT> labels{};
  MT_options_s options{};
  int option = 0;       // the option menu's value
  int shown_option = 0; // the option shown when the dialog was filled
  std::array<char, AMX_USRCMD_TEXT_MAX + 1> text{};
  std::string shown_text;
};

struct state_s {
  dialog_s *open = nullptr;
};
state_s s;
const kvui::session_registration reg{"button action dialog", [] {
                                       delete s.open;
                                       s = state_s{};
                                     }};

item_handle_s handle_of(AMX__action_item_s *item) {
  return {item->parent, kvui::amx::remember_item(item),
          item->action != nullptr && item->action->name != nullptr ? item->action->name : ""};
}

// The live item of the handle, or null when its list or the item went or
// it shows another command now. The item is checked before it is read.
AMX__action_item_s *resolve(const item_handle_s &handle) {
  AMX__action_item_s *live = kvui::amx::recall_item(handle.item);
  if (live == nullptr)
    return nullptr;
  const AMX__action_manager_s *manager = AMX__get_action_manager();
  if (manager == nullptr)
    return nullptr;
  const auto list = std::find(manager->lists.begin(), manager->lists.end(), handle.list);
  if (list == manager->lists.end())
    return nullptr;
  const auto item = std::find((*list)->items.begin(), (*list)->items.end(), live);
  if (item == (*list)->items.end())
    return nullptr;
  AMX__action_s *action = (*item)->action;
  if (action == nullptr || action->name == nullptr || handle.action != action->name)
    return nullptr;
  return *item;
}

AMX__usrcmd_params_s *params_of(AMX__action_s *action) {
  if (action == nullptr || action->type != AMX_ACTION_USRCMD)
    return nullptr;
  return static_cast<AMX__usrcmd_params_s *>(action->params);
}

// The fields show the command as it stands; the dialog is built from them.
void fill(dialog_s &d, AMX__action_item_s *item) {
  const AMX__usrcmd_params_s *params = params_of(item->action);
  d.text.fill('\0');
  d.option = 0;
  if (params != nullptr) {
    if (params->command != nullptr)
      std::strncpy(d.text.data(), params->command, AMX_USRCMD_TEXT_MAX);
    if (params->kind >= 0 && params->kind < AMX_USRCMD_KIND_COUNT)
      d.option = params->kind;
  }
  d.shown_option = d.option;
  d.shown_text = d.text.data();
}

void close(dialog_s *d) {
  if (d == nullptr)
    return;
  if (s.open == d)
    s.open = nullptr;
  MT_unmanage_persistent_dialog(d->handle);
  MT_delete_persistent_dialog(d->handle);
  AMX__set_customize_subdialog_open(false);
  KVUI_REG_reset_help_context();
  delete d;
}

void set_command(AMX__action_s *action, AMX__usrcmd_params_s *params, const char *text) {
  if (action->origin == AMX_ORIGIN_CUSTOM) {
    AMX__set_usrcmd_command(action, text);
    params->changed |= AMX_USRCMD_CHANGED_COMMAND;
    action->changed |= AMX_ACTION_CHANGED_PARAMS;
  } else {
    AMX__set_repository_usrcmd_command(action, text, AMX_ORIGIN_CUSTOM);
  }
}

void set_kind(AMX__action_s *action, AMX__usrcmd_params_s *params, int kind) {
  if (action->origin == AMX_ORIGIN_CUSTOM) {
    AMX__set_usrcmd_kind(action, kind);
    params->changed |= AMX_USRCMD_CHANGED_KIND;
    action->changed |= AMX_ACTION_CHANGED_PARAMS;
  } else {
    AMX__set_repository_usrcmd_kind(action, kind, AMX_ORIGIN_CUSTOM);
  }
}

// What the user changed goes to the command; an unchanged field changes
// nothing, and an emptied text leaves the command as it was.
void apply(dialog_s &d) {
  MT_update_dialog_data(d.handle);
  AMX__action_item_s *item = resolve(d.item);
  if (item == nullptr)
    return;
  AMX__action_s *action = item->action;
  AMX__usrcmd_params_s *params = params_of(action);
  if (params == nullptr)
    return;
  const char *text = d.text.data();
  const bool text_changed = *text != '\0' && d.shown_text != text &&
                            (params->command == nullptr || std::strcmp(params->command, text) != 0);
  if (text_changed)
    set_command(action, params, text);
  if (d.option != d.shown_option && d.option >= AMX_USRCMD_KIND_NONE && d.option < AMX_USRCMD_KIND_COUNT)
    set_kind(action, params, d.option);
}

int on_ok(DLG_cb_data_s *, void *client, void *) {
  auto *d = static_cast<dialog_s *>(client);
  apply(*d);
  close(d);
  return 1;
}

int on_cancel(DLG_cb_data_s *, void *client, void *) {
  close(static_cast<dialog_s *>(client));
  return 1;
}

int on_browse(DLG_cb_data_s *, void *client, void *) {
  auto &d = *static_cast<dialog_s *>(client);
  MT_update_dialog_data(d.handle);
  MT_file_dialog_s box;
  MT_init_file_data(&box);
  box.title = FILE_TITLE;
  box.cue = FILE_CUE;
  int n = 0;
  for (int kind = 0; kind < AMX_USRCMD_KIND_COUNT; ++kind, ++n) {
    const auto *k = kvui::amx::user_command_kind(kind);
    box.types[n] = k->file_type;
    std::snprintf(box.patterns[n], MT_FILE_PATTERN_SIZE, "%s", k->filter);
  }
  for (const extra_filter_s &extra : EXTRA_FILTERS) {
    box.types[n] = extra.file_type;
    std::snprintf(box.patterns[n], MT_FILE_PATTERN_SIZE, "%s", extra.pattern);
    ++n;
  }
  box.num_types = n;
  box.current_type = d.option >= 0 && d.option < AMX_USRCMD_KIND_COUNT ? d.option : 0;
  if (kvui::amx::browse_into_field(box, d.text))
    mtUpdateItemValues(d.handle);
  return 0;
}

void build_items(dialog_s &d) {
  for (int kind = 0; kind < AMX_USRCMD_KIND_COUNT; ++kind)
    d.labels[static_cast<std::size_t>(kind)] = kvui::amx::user_command_kind(kind)->label;
  MT_init_options_def(&d.options);
  d.options.num_options = AMX_USRCMD_KIND_COUNT;
  d.options.labels = d.labels.data();
  d.items[0] = item(MT_OPTION_MENU, TYPE_LABEL, &d.option);
  d.items[0].options = &d.options;
  d.items[1] = item(MT_LABEL, PROMPT);
  d.items[2] = item(MT_ACTION_BUTTON, BROWSE);
  const KVUI_cb_list_s browse[] = {{KVUI_ACTIVATE_REASON, on_browse, &d, 1, 1},
                                   {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  MT_set_item_callbacks(&d.items[2], browse);
  d.items[3] = kvui::amx::text_field(d.text.data(), AMX_USRCMD_TEXT_MAX);
  d.items[4] = item(MT_OK);
  MT_add_ok_proc(&d.items[4], on_ok, &d);
  d.items[5] = item(MT_CANCEL);
  MT_add_cancel_proc(&d.items[5], on_cancel, &d);
}

} // namespace

void AMX__edit_user_command(AMX__action_item_s *item) {
  if (item == nullptr || !AMX__is_action_item(item))
    return;
  if (s.open != nullptr)
    close(s.open); // one at a time: the newer request wins
  KVUI_REG_set_help_context(HELP_TOPIC);
  auto *d = new dialog_s;
  d->item = handle_of(item);
  build_items(*d);
  fill(*d, item);
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  d->handle = MT_create_persistent_dialog(nullptr, TITLE, static_cast<int>(d->items.size()),
                                          d->items.data(), &attributes, false);
  if (d->handle == nullptr) {
    KVUI_REG_reset_help_context();
    delete d;
    return;
  }
  s.open = d;
  AMX__set_customize_subdialog_open(true);
  MT_manage_persistent_dialog(d->handle);
}
