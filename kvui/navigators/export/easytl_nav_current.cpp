// The exports a tree list's menu offers: the page opened in the host's
// browser and the host's spreadsheet.
#include <kvui/kvtl_export.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "basesvc/registry/env.h"
#include "commonkit/stub.h"
#include "kvui/base/guards.h"
#include "kvui/navigators/export/export_internal.h"
#include "rendersvc/stub.h"
#include <kvui/mt_boxes.h>

namespace kvui::tree_export {
namespace {

// The catalogue's code of the user's abort.
constexpr int ABORT_CODE = 66;
constexpr const char *ABORT_FALLBACK = "Operation aborted by user";
constexpr const char *GREY_VARIABLE = "KVII_PARTNAV_GRAY_HIDDEN_FEATURES";

namespace text {
constexpr const char *STARTING = "Starting browser";
constexpr const char *BROWSER_TITLE = "Browser";
constexpr const char *NOT_STARTED = "Unable to start browser.";
constexpr const char *EXPORTED_FILE = "Exported file is ";
} // namespace text

} // namespace

// Collects borrowed pointers into the strings of `lines`, which stay valid because `lines`
// outlives the dialog call. A registered error dialog function is used when there is one.
// Otherwise the toolkit's message dialog is shown with default attributes.
void show_error_box(const char *title, const std::vector<std::string> &lines) {
  std::vector<const char *> texts;
  for (const std::string &line : lines)
    texts.push_back(line.c_str());
  if (const STUB_mtErrorDialog_fn_t registered = STUB_ask_mtErrorDialog_fp()) {
    registered(title, texts.data(), static_cast<int>(texts.size()), true, nullptr);
    return;
  }
  MT_message_attr_s attr;
  MT_init_message_attr(&attr);
  MT_create_message_dialog(title, texts.data(), static_cast<int>(texts.size()), true, ERROR_MB, nullptr, &attr);
}

// Does nothing when no immediate status function is registered.
void show_status_now(const char *text) {
  if (const STUB_mtStatusAreaImmediate_fn_t show = STUB_ask_mtStatusAreaImmediate_fp())
    show(text);
}

// Falls back to `ABORT_FALLBACK` when the catalogue has no text for `ABORT_CODE`.
std::string abort_text() {
  const char *text = ERROR_decode(ABORT_CODE);
  return text != nullptr ? text : ABORT_FALLBACK;
}

// The answer is cached in `state().grey_hidden`, where -1 means unread. Only the exact values "0"
// or "NO" turn greying off. Unset, "no" or "1" all give 1. The cache returns to -1 when the
// session state is forgotten.
bool grey_hidden_items() {
  int &grey = state().grey_hidden;
  if (grey < 0) {
    const char *value = ENV_translate_variable(GREY_VARIABLE);
    grey = value != nullptr && (std::strcmp(value, "0") == 0 || std::strcmp(value, "NO") == 0) ? 0 : 1;
  }
  return grey == 1;
}

void output_html(const tree_view &tree, const char *title) {
  const bool was_working = MT_is_working_indicator_on();
  MT_set_working_indicator(true);
  // The guard restores the earlier indicator on every way out, including the early return and an
  // exception.
  const kvui::on_exit restore([was_working] { MT_set_working_indicator(was_working); });
  char *path = nullptr;
  compose_html(tree, title, &path);
  // A page that could not be written has been reported; there is nothing
  // to open.
  if (path == nullptr)
    return;
  show_status_now(text::STARTING);
  // With no registered browser, the check reports it and `started` becomes 0. The user then gets
  // the box naming the written file.
  ERROR_check(state().browser != nullptr, "pBrowserFunc != NULL");
  const int started = state().browser != nullptr ? state().browser(path) : 0;
  // Only a result of exactly 1 counts as started.
  if (started != 1)
    show_error_box(text::BROWSER_TITLE, {text::NOT_STARTED, std::string(text::EXPORTED_FILE) + path});
  // The path came from `SM_string_copy` in `compose_html` and is freed whether or not the browser
  // started.
  SM_free(path);
}

} // namespace kvui::tree_export

using namespace kvui::tree_export;

// Stored in the module state, so it is cleared again when that state is forgotten.
void EASYTL_NAV_register_browser_fn(EASYTL_NAV_browser_fn_t fn) { state().browser = fn; }

// The view returned by `engine_view` is a temporary that lives until the call ends.
void EASYTL_NAV_output_html(TL_tree_list_s *tree, const char *title) { output_html(*engine_view(tree), title); }

// `path` may be null. Otherwise it is set to null first, and then to a string the caller frees
// with `SM_free` once a page is written.
void EASYTL_NAV_compose_html(TL_tree_list_s *tree, const char *title, char **path) {
  compose_html(*engine_view(tree), title, path);
}

void EASYTL_NAV_output_spreadsheet(TL_tree_list_s *tree, const char *title) {
  output_spreadsheet(*engine_view(tree), title);
}
