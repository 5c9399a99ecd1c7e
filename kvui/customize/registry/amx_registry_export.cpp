// The user's toolbar layout exported as a registry workspace file: one
// application key per profile, one toolbar key per toolbar of its custom
// layout, as site workspace files hold them.
#include <kvui/amx_registry.h>

#include <cstring>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "basesvc/registry/reg_workspace.h"
#include "kvui/base/reports.h"
#include "kvui/customize/registry/amx_registry_internal.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_content_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"

namespace kvui::amx::registry {
namespace {

// The name of the scratch workspace that workspace_s creates and deletes around each export.
constexpr const char *WORKSPACE_NAME = "TMP_DEFAULT_WORKSPACE";
constexpr int WORKSPACE_FLAGS = 15;
// This is stored as the Title when the bar has no live action list or the list has no title.
constexpr const char *MISSING_TITLE = "<THE TITLE IS MISSING>";
constexpr const char *COUNT_VALUE = "i";
constexpr const char *NOT_WRITTEN = "TBR:: LAYOUT_REG the toolbar layout is not exported to %s: %s\n";

// The shown and the hidden items of the toolbar's live list, in list order.
void item_names(const AMX__action_list_s *list, std::string *shown, std::string *hidden) {
  // With no live list both outputs stay empty, so Show and Hide are written as NO_NAMES.
  if (list == nullptr)
    return;
  for (const AMX__action_item_s *item : list->items) {
    const std::string name = AMX__item_name(item);
    // Items with an empty name appear in neither list.
    if (name.empty())
      continue;
    std::string &names = item->visible ? *shown : *hidden;
    // The names are joined by commas with no spaces; e.g. shown A and C with hidden B give Show
    // "A,C" and Hide "B", the form read_visibility splits.
    names += (names.empty() ? "" : ",") + name;
  }
}

// The toolbar key of one bar layout.
bool write_toolbar(REG_workspace_s *ws, const char *path, const std::string &key,
                   const AMX__bar_layout_s &bar) {
  const AMX__bar_info_s &info = bar.info;
  const AMX__action_list_s *list = AMX__find_action_list(bar.name.c_str(), AMX_LIST_TOOLBAR);
  std::string shown, hidden;
  item_names(list, &shown, &hidden);
  // This is the eight-field form read_position parses. The last four fields are always
  // AMX_LAYOUT_UNSET, so the real row, column and offset travel in Default position, which the
  // reader applies afterwards.
  const std::string position =
      kvui::format("%d,%d,+%d+%d,%d+%d+%d+%d", info.visible ? 1 : 0, dock_code_of_position(info.position),
                   info.float_x, info.float_y, AMX_LAYOUT_UNSET, AMX_LAYOUT_UNSET, AMX_LAYOUT_UNSET,
                   AMX_LAYOUT_UNSET);
  const std::string default_position = kvui::format("%d,%d,%d", info.row, info.column, info.offset);
  // The second field is written as 0; the reader parses it but keeps only the width.
  const std::string float_position = kvui::format("%d,%d", info.width, 0);
  const char *k = key.c_str();
  // All seven stores are attempted even when one fails, left to right in the braced list; a
  // failure is reported only afterwards by the loop.
  const bool stored[] = {
      REG_workspace_store_string(ws, path, k, TITLE,
                                 list != nullptr && list->title != nullptr ? list->title : MISSING_TITLE) ==
          REG_OK,
      REG_workspace_store_string(ws, path, k, FILE_NAME, bar.name.c_str()) == REG_OK,
      REG_workspace_store_string(ws, path, k, POSITION, position.c_str()) == REG_OK,
      REG_workspace_store_string(ws, path, k, DEFAULT_POSITION, default_position.c_str()) == REG_OK,
      REG_workspace_store_string(ws, path, k, FLOAT_POSITION, float_position.c_str()) == REG_OK,
      REG_workspace_store_string(ws, path, k, SHOW, shown.empty() ? NO_NAMES : shown.c_str()) == REG_OK,
      REG_workspace_store_string(ws, path, k, HIDE, hidden.empty() ? NO_NAMES : hidden.c_str()) == REG_OK,
  };
  for (const bool ok : stored)
    if (!ok)
      return false;
  return true;
}

bool write_profile(REG_workspace_s *ws, const char *path, const AMX__profile_s &profile) {
  const std::string key = application_key(profile.name);
  // The key's old values are deleted first. A profile without a custom layout still gets its
  // application key, holding only the count value i of 0.
  REG_workspace_delete_values(ws, path, key.c_str());
  if (REG_workspace_store_int(ws, path, key.c_str(), COUNT_VALUE, 0) != REG_OK)
    return false;
  if (profile.custom_layout == nullptr)
    return true;
  int number = 0;
  // Only toolbars get keys, numbered from 0 in layout order with no gaps; e.g. toolbar, menubar,
  // toolbar gives Toolbar0 and Toolbar1.
  for (const auto &bar : profile.custom_layout->bars) {
    if (bar->type != AMX_LIST_TOOLBAR)
      continue;
    // The key is the application key plus Toolbars\ToolbarN\, the layout read_application lists
    // subkeys from.
    if (!write_toolbar(ws, path, kvui::format("%sToolbars\\Toolbar%d\\", key.c_str(), number++), *bar))
      return false;
  }
  return true;
}

// The temporary workspace goes however the export ends.
struct workspace_s {
  // ws is null when creation fails; the export checks it before any use.
  workspace_s() : ws(REG_create_workspace(WORKSPACE_NAME, WORKSPACE_FLAGS)) {}
  ~workspace_s() {
    if (ws != nullptr)
      REG_delete_workspace(ws);
  }
  workspace_s(const workspace_s &) = delete;
  workspace_s &operator=(const workspace_s &) = delete;
  REG_workspace_s *ws;
};

} // namespace
} // namespace kvui::amx::registry

using namespace kvui::amx::registry;

// A null application exports every profile. A name exports only the first profile that matches it
// exactly, and with no match an empty workspace is still written.
bool AMX__export_registry_workspace(const char *application, const char *path) {
  const AMX__action_manager_s *manager = AMX__get_action_manager();
  const workspace_s workspace;
  // The workspace is created before these checks, and its destructor deletes it on every path out.
  if (path == nullptr || manager == nullptr || workspace.ws == nullptr) {
    ERROR_lprintf(NOT_WRITTEN, path != nullptr ? path : "(no file)", "there is no workspace to write");
    return false;
  }
  for (const AMX__profile_s *profile : manager->profiles) {
    if (application != nullptr && profile->name != application)
      continue;
    if (!write_profile(workspace.ws, path, *profile)) {
      ERROR_lprintf(NOT_WRITTEN, path, "a value cannot be stored");
      return false;
    }
    if (application != nullptr)
      break; // only the first profile of the name
  }
  // Nothing reaches the file until every profile was stored; the result of this single write is
  // the export's answer.
  return REG_write_workspace(workspace.ws, path) == REG_OK;
}
