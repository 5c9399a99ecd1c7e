// A whole dialog session driven by an arbitrary user script: the user
// types, chooses, clicks, ticks, answers boxes and presses navigation
// buttons in any order, against a dialog with every common item kind, one
// of whose buttons opens a second dialog and another a question box.
// Nothing the user does may crash the library.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include <kvui/dlg.h>
#include <kvui/mt.h>
#include "session_reset.h"
#include "headless/headless.h"
#include "mt_items.h"
#include "session_runs.h"

namespace {

struct Values {
  int count = 3;
  double length = 2.5;
  char name[MT_PROMPT_MAX_STRING_LEN] = "part";
  int flag = 0;
  int material = 0;
  int row = -1;
  int depth = 1;
};
Values g_values;

const char *const kMaterials[] = {"Steel", "Aluminium", "Plastic"};

int open_inner(DLG_cb_data_s *, void *, void *) {
  MT_item_s depth = mt_item(MT_INTEGER, "Depth", &g_values.depth);
  mtDialogExtended("Depth", "Depth", 1, &depth, nullptr);
  return 1;
}

int ask_question(DLG_cb_data_s *, void *, void *) {
  const char *lines[] = {"Delete the part?"};
  mtMessage(3, lines, 1);
  return 1;
}

void run_dialog() {
  MT_options_s materials;
  MT_init_options_def(&materials);
  materials.num_options = 3;
  materials.labels = kMaterials;
  std::vector<MT_item_s> items = {
      mt_item(MT_INTEGER, "Count", &g_values.count),
      mt_item(MT_REAL, "Length", &g_values.length),
      mt_item(MT_STRING, "Name", g_values.name),
      mt_item(MT_TOGGLE_BUTTON, "Flag", &g_values.flag),
      mt_item(MT_OPTION_MENU, "Material", &g_values.material),
      mt_item(MT_LIST_SINGLE_SELECT, "Rows", &g_values.row),
      mt_item(MT_ACTION_BUTTON, "More"),
      mt_item(MT_ACTION_BUTTON, "Delete"),
  };
  items[4].options = &materials;
  items[5].options = &materials;
  mtVaAddExtendedAttributes(1, &items[6], MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON, open_inner,
                            nullptr, 0, 0, 0);
  mtVaAddExtendedAttributes(1, &items[7], MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON, ask_question,
                            nullptr, 0, 0, 0);
  mtDialogExtended("Part", "Part", static_cast<int>(items.size()), items.data(), nullptr);
}

// What a dialog session can change, beside every module without a digest:
// the toolkit's start reads the profile files and the applications and
// toolbars they name; the dialogs consult the graphics window's options
// and reports and the selection user interface.
std::vector<std::string> touched() {
  return {"toolbar module",      "profile files",           "graphics list reports", "graphics cursor choice",
          "custom applications", "dialog-visibility toggle", "selection ui"};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  kvui::kept_session &session = fuzz::kept_session(touched());
  fuzz::quiet_session();
  const fuzz::put_back_at_end put_back{session};
  HL_set_output([](const std::string &) {}); // the transcript is not looked at
  // The quit ends the session with an error here, not the process.
  HL_set_quit_ends_session(false);
  MT_init_module();
  DLG_manager_init(0, 0, 1280, 1024);
  g_values = Values{};
  std::string error;
  if (!HL_load_script_text(std::string(reinterpret_cast<const char *>(data), size), &error))
    return 0;
  // An action on an item that is not there, or of another kind, fails that
  // action only: the dialog is run again for the rest of the script.
  fuzz::run_session(run_dialog);
  return 0;
}
