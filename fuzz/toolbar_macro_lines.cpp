// Toolbar lines of a macro file played back against combo boxes and option
// menus: the file is outside input, so no line may crash the players, and
// a line a player refuses ends the playback with its synchronisation
// error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "headless/headless.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "macro_header.h"
#include "session_reset.h"
#include "session_runs.h"
#include <kvui/macro.h>
#include <kvui/mt_toolbar.h>
#include <kvui/tbr.h>
#include "kvui/menus/toolbars/tbr_internal.h"

namespace fs = std::filesystem;

namespace {

// The path lives on the heap: a static path would be destroyed before the
// handler that removes the file runs, and the file would stay.
const std::string &macro_path() {
  static const std::string &path = *[] {
    // Memory-backed where the system has it: each input is written once.
    std::error_code error;
    const fs::path folder = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path file = folder / ("kvui-fuzz-tbr-" + std::to_string(::getpid()) + ".macro");
    std::atexit([] { std::remove(macro_path().c_str()); });
    return new std::string(file.string());
  }();
  return path;
}

void heard_box(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *) {}
void heard_menu(TBR_optionmenu_s *, void *, UICOM_toolbar_optionmenu_cb_data_t *) {}

void combobox(const char *id, bool editable, bool international) {
  UICOM_toolbar_combobox_attributes_t attributes;
  MT_init_toolbar_combobox_attributes(&attributes, id);
  attributes.label = id;
  attributes.editable = editable;
  attributes.international = international;
  MT_init_toolbar_combobox(&attributes);
  UICOM_toolbar_combobox_data_t data;
  MT_init_toolbar_combobox_data(&data);
  data.init_cb = data.value_cb = data.list_cb = data.edit_cb = data.update_cb = heard_box;
  MT_register_toolbar_combobox(id, &data);
  TBR__find_combobox_by_name(id);
}

void optionmenu(const char *id, int style) {
  UICOM_toolbar_optionmenu_attributes_t attributes;
  MT_init_toolbar_optionmenu_attributes(&attributes, id);
  attributes.label = id;
  MT_init_toolbar_optionmenu(&attributes, style);
  UICOM_toolbar_optionmenu_data_t data;
  MT_init_toolbar_optionmenu_data(&data);
  data.init_cb = data.value_cb = data.list_cb = data.update_cb = heard_menu;
  MT_register_toolbar_optionmenu(id, &data);
  TBR__find_optionmenu_by_name(id);
}

} // namespace

namespace {
// The text begins (after blanks) with the word as a whole word; *rest then
// points past it and its blanks.
bool whole_word(const char *text, const char *word, const char **rest) {
  // Tabs part words as blanks do.
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (blank(*text))
    ++text;
  const std::size_t length = std::strlen(word);
  if (std::strncmp(text, word, length) != 0 || (!blank(text[length]) && text[length] != '\0'))
    return false;
  text += length;
  while (blank(*text))
    ++text;
  *rest = text;
  return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::quiet_session();
  // One session for the run: the players change only the controls' values.
  static const bool controls = [] {
    kvui_test_reset_session();
    HL_set_output([](const std::string &) {});
    combobox("LAYER", true, false);
    combobox("COLOUR", false, false);
    combobox("NAME", true, true);
    optionmenu("STYLE", TBR_OPTIONMENU_PALETTE_STYLE);
    optionmenu("LIST", TBR_OPTIONMENU_LIST_STYLE);
    return true;
  }();
  (void)controls;
  std::FILE *out = std::fopen(macro_path().c_str(), "wb");
  if (out == nullptr)
    return 0;
  // The lines follow a sound header: the header's own faults are another
  // target's (macro_file).
  const std::string header = macro_header();
  std::fwrite(header.data(), 1, header.size(), out);
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  if (!MACRO__start_playback(macro_path().c_str()))
    return 0;
  std::string line;
  while (MACRO_isPlayback() && MACRO__read_line(&line)) {
    const char *arguments = nullptr;
    if (!MACRO_is_keyword_line(line.c_str(), "TBR", &arguments) || arguments == nullptr)
      continue;
    // Lines of the two controls, with a name, go to their players through
    // the store's table; a refused one ends the playback with its error.
    // (Words parted by blanks only: readers differ on rarer white space.)
    const char *rest = nullptr;
    const bool control_line = std::strpbrk(arguments, "\r\n\v\f") == nullptr &&
                              (whole_word(arguments, "COMBO", &rest) ||
                               whole_word(arguments, "OPTIONMENU", &rest)) &&
                              rest != nullptr && *rest != '\0';
    const bool played = TBR_playback_macro_line(nullptr, arguments);
    if (control_line && !played && MACRO_isPlayback())
      __builtin_trap();
  }
  MACRO_abort_playback();
  return 0;
}
