// The toolbar-file reader over arbitrary bytes. An input is a few toolbar
// files (parted by form feeds), loaded one after the other as manual
// toolbars and kept loaded until the input ends; then the file of the
// first one loaded takes the last one's text and is reloaded. The reader must answer, never
// crash or hang; a file it accepts, written back, reads into an equal
// definition; a file it refuses changes no loaded toolbar; a reload either
// gives the toolbar the new file's contents or unloads it and nothing else.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "basesvc/files/text_file.h"

#include "session_reset.h"
#include "session_runs.h"
#include "toolbar_definitions.h"
#include <kvui/mt_init.h>
#include <kvui/tbr.h>
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

// Files of one input, and what parts them.
constexpr std::size_t MAX_FILES = 4;
constexpr char FILE_BREAK = '\f';
// A fresh session now and then, so that nothing one input left behind
// unseen builds up.
constexpr int INPUTS_PER_SESSION = 1000;

const std::filesystem::path &work_dir() {
  static const std::filesystem::path dir = [] {
    std::filesystem::path made = fuzz::scratch_dir() / "toolbars";
    std::filesystem::create_directories(made);
    return made;
  }();
  return dir;
}

void write_path(const std::filesystem::path &path, std::string_view text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string write(const std::string &name, std::string_view text) {
  const std::filesystem::path path = work_dir() / name;
  write_path(path, text);
  return path.string();
}

void add_toolbar(std::string *out, const TBR__toolbar_s *toolbar) {
  *out += text_or(toolbar->file_name) + "\n";
  for (const std::string &line : described(toolbar))
    *out += line + "\n";
}

// Every loaded toolbar but `left_out` and its dropdowns' bars, as text.
std::string snapshot(const TBR__toolbar_s *left_out = nullptr) {
  std::string out;
  const TBR__loaded_tools_s *list = TBR__ask_manager_list();
  for (int i = 0; i < list->num_loaded; ++i) {
    const TBR__toolbar_s *toolbar = list->tool_list[i];
    if (left_out == nullptr || (toolbar != left_out && toolbar->owner_toolbar != left_out))
      add_toolbar(&out, toolbar);
  }
  return out;
}

// Names in a toolbar file are expanded from the environment; the session
// keeps only its own variables, whose values name no further variable, so
// that a written definition expands the same when read again.
void keep_own_environment() {
  std::vector<std::string> others;
  for (char **entry = environ; *entry != nullptr; ++entry)
    if (std::string_view(*entry).rfind("KVUI_", 0) != 0)
      others.emplace_back(std::string_view(*entry).substr(0, std::string_view(*entry).find('=')));
  for (const std::string &name : others)
    unsetenv(name.c_str());
}

// A written line the reader would refuse: only a name grown long by the
// environment makes one.
bool has_long_line(const std::string &listing) {
  std::size_t start = 0;
  for (std::size_t end; (end = listing.find('\n', start)) != std::string::npos; start = end + 1)
    if (end - start > CFI_MENU_LINE_MAX)
      return true;
  return false;
}

void start_session() {
  keep_own_environment();
  kvui_test_reset_session();
  TBR_init_module();
}

void add_line(const char *line, void *data) { *static_cast<std::string *>(data) += std::string(line) + "\n"; }

// The reader takes no separator before the first item; an accepted file
// can still start with one once the controls nobody registered are left
// out, and such a definition is not written back readably.
bool starts_with_separator(const TBR__toolbar_s *toolbar) {
  return toolbar->first_item != nullptr && toolbar->first_item->type == TBR__SEPARATOR_ITEM;
}

std::vector<std::string_view> files_of(std::string_view input) {
  std::vector<std::string_view> files;
  while (files.size() + 1 < MAX_FILES) {
    const std::size_t end = input.find(FILE_BREAK);
    if (end == std::string_view::npos)
      break;
    files.push_back(input.substr(0, end));
    input.remove_prefix(end + 1);
  }
  files.push_back(input);
  return files;
}

// The loaded toolbars, in order.
std::vector<const TBR__toolbar_s *> listed() {
  const TBR__loaded_tools_s *list = TBR__ask_manager_list();
  return {list->tool_list, list->tool_list + list->num_loaded};
}

// An accepted definition, written back, reads into an equal one.
void check_written_back(TBR__toolbar_s *toolbar) {
  std::string listing;
  TBR__format_toolbar_definition(toolbar, add_line, &listing);
  const std::vector<const TBR__toolbar_s *> before = listed();
  TBR__toolbar_s *again = TBR__load_toolbar_from_path(write("written.tbr", listing).c_str(), true, TBR__LOAD_MANUAL);
  if (again == nullptr ? !starts_with_separator(toolbar) && !has_long_line(listing)
                       : described(again) != described(toolbar))
    __builtin_trap(); // the written definition did not read back equal
  TBR__unload_toolbar(again);
  if (listed() != before)
    __builtin_trap(); // unloading left something behind
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::quiet_session();
  static int inputs = 0;
  if (inputs++ % INPUTS_PER_SESSION == 0)
    start_session();
  const std::string_view input(reinterpret_cast<const char *>(data), size);
  const std::vector<std::string_view> files = files_of(input);

  std::vector<TBR__toolbar_s *> loaded;
  TBR__toolbar_s *last = nullptr;
  std::string before = snapshot();
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string path = write("input" + std::to_string(i) + ".tbr", files[i]);
    last = TBR__load_toolbar_from_path(path.c_str(), true, TBR__LOAD_MANUAL);
    if (last == nullptr) {
      if (snapshot() != before)
        __builtin_trap(); // a refused file changed the list
      continue;
    }
    check_written_back(last);
    loaded.push_back(last);
    if (i + 1 < files.size())
      before = snapshot();
  }

  // The first toolbar's file changed under it.
  if (files.size() > 1 && !loaded.empty()) {
    TBR__toolbar_s *target = loaded.front();
    const std::string others = snapshot(target);
    write_path(target->file_name, files.back());
    if (TBR__reload_toolbar(target)) {
      if (last != nullptr && last != target && described(target) != described(last))
        __builtin_trap(); // the reload read the file otherwise than a load
    } else {
      if (TBR__is_loaded_toolbar(target) || snapshot() != others)
        __builtin_trap(); // a failed reload kept the toolbar or changed another
      loaded.erase(loaded.begin());
    }
  }

  for (TBR__toolbar_s *toolbar : loaded)
    TBR__unload_toolbar(toolbar);
  if (TBR__ask_manager_list()->num_loaded != 0)
    __builtin_trap(); // unloading left something behind
  fuzz::end_input();
  return 0;
}
