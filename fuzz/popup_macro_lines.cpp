// Pop-up choices of a macro file played back against a small pop-up list,
// and radial pop-ups built from fuzzed spots and answered at fuzzed
// positions. The macro file is outside input: no line may crash the player
// or change the list, and every radial pop-up leaves its spot table empty.
//
// The first byte chooses: even, the rest is macro lines after a sound
// header; odd, the rest drives radial pop-ups (a byte of spot per entry,
// then positions).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "basesvc/memory/sm.h"
#include "headless/headless.h"
#include "headless/headless_popups.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "macro_header.h"
#include "session_reset.h"
#include "session_runs.h"
#include <kvui/dyn_pop.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>

namespace fs = std::filesystem;

namespace {

constexpr int POPUP_ENTRIES = 4;
constexpr int RADIAL_CENTRE = 300;

const std::string &popup_macro_path() {
  static const std::string &path = *[] {
    std::error_code error;
    const fs::path folder = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path file = folder / ("kvui-fuzz-popup-" + std::to_string(::getpid()) + ".macro");
    std::atexit([] { std::remove(popup_macro_path().c_str()); });
    return new std::string(file.string());
  }();
  return path;
}

void heard(int, void *, DYN_POP_call_data_s *) {}

// A toggle, a button, an unavailable button and a button in a cascade.
DYN_POP_manager_list_s *small_list() {
  DYN_POP_manager_list_s *list = nullptr;
  DYN_POP_init_list(&list);
  const DYN_POP_item_type_t types[POPUP_ENTRIES] = {DYN_POP_TOGGLE, DYN_POP_BUTTON, DYN_POP_BUTTON, DYN_POP_CASCADE};
  DYN_POP_item_s *cascade = nullptr;
  for (int i = 0; i < POPUP_ENTRIES; ++i) {
    DYN_POP_item_s *item = nullptr;
    DYN_POP_init_item(&item);
    item->type = types[i];
    item->kind = DYN_POP_KIND_CLIENT;
    item->id = i + 1;
    item->flags = i == 2 ? DYN_POP_FLAG_INSENSITIVE : 0;
    item->label = SM_string_copy("entry");
    item->callback = heard;
    DYN_POP_add_item(item, -1, list);
    cascade = item;
  }
  DYN_POP_item_s *deep = nullptr;
  DYN_POP_init_item(&deep);
  deep->kind = DYN_POP_KIND_CLIENT;
  deep->id = 9;
  deep->callback = heard;
  DYN_POP_add_cascade_subitem(deep, -1, cascade);
  return list;
}

int linked(const DYN_POP_manager_list_s *list) {
  int count = 0;
  for (const DYN_POP_item_s *item = list->first; item != nullptr; item = item->next)
    ++count;
  return count;
}

void play_lines(DYN_POP_manager_list_s *list, const std::uint8_t *data, std::size_t size) {
  std::FILE *out = std::fopen(popup_macro_path().c_str(), "wb");
  if (out == nullptr)
    return;
  const std::string header = macro_header();
  std::fwrite(header.data(), 1, header.size(), out);
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  if (!MACRO__start_playback(popup_macro_path().c_str()))
    return;
  std::string line;
  while (MACRO_isPlayback() && MACRO__peek_line(&line, nullptr) != 0) {
    const bool choice = line.find("DYN_POP_TOGGLE") != std::string::npos || line.find("DYN_POP_BUTTON") != std::string::npos;
    if (choice)
      MACRO_pb_dyn_pop_pulldown(list);
    if (!choice || MACRO__peek_line(&line, nullptr) != 0)
      MACRO__read_line(&line);
  }
  MACRO_abort_playback();
}

void drive_radial(DYN_POP_manager_list_s *list, const std::uint8_t *data, std::size_t size) {
  std::size_t at = 0;
  for (DYN_POP_item_s *item = list->first; item != nullptr && at < size; item = item->next)
    item->radial_spot = static_cast<std::int8_t>(data[at++]);
  if (at < size)
    DYN_POP_set_radial_popup_state(data[at++] & DYN_POP_RADIAL_STATE_OWN_SPOTS);
  void *handle = DYN_POP_build_radial_popup(nullptr, RADIAL_CENTRE, RADIAL_CENTRE, list, true);
  if (handle == nullptr)
    __builtin_trap();
  DYN_POP_display_radial_popup(handle);
  int x = RADIAL_CENTRE, y = RADIAL_CENTRE;
  while (at + 1 < size) {
    x = RADIAL_CENTRE + static_cast<std::int8_t>(data[at]) * 2;
    y = RADIAL_CENTRE + static_cast<std::int8_t>(data[at + 1]) * 2;
    at += 2;
    const int spot = DYN_POP_set_radial_popup_button(handle, x, y, false);
    if (spot < DYN_POP_RADIAL_EMPTY || spot > DYN_POP_RADIAL_NONE)
      __builtin_trap();
  }
  const int spot = DYN_POP_dismiss_radial_popup(handle, x, y, (size & 1) != 0);
  if (spot < DYN_POP_RADIAL_EMPTY || spot > DYN_POP_RADIAL_NONE || HL_ask_radial_popup().built ||
      DYN_POP_query_radial_popup_state() != 0)
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::quiet_session();
  static const bool started = [] {
    kvui_test_reset_session();
    HL_set_output([](const std::string &) {});
    return true;
  }();
  (void)started;
  if (size == 0)
    return 0;
  DYN_POP_manager_list_s *list = small_list();
  if ((data[0] & 1) == 0)
    play_lines(list, data + 1, size - 1);
  else
    drive_radial(list, data + 1, size - 1);
  // Playing a choice changes at most an entry's state, never the list.
  if (list->count != POPUP_ENTRIES || linked(list) != POPUP_ENTRIES)
    __builtin_trap();
  DYN_POP_free_list(list);
  fuzz::end_input();
  return 0;
}
