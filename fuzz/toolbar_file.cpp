// The toolbar-file reader over arbitrary bytes, as a new manual toolbar and
// as the reload of a loaded one: it must answer, never crash or hang; a
// file it accepts, written back, reads into an equal definition; a file it
// refuses changes no loaded toolbar.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "basesvc/text_file.h"

#include "session_reset.h"
#include "session_runs.h"
#include "toolbar_definitions.h"
#include <kvui/mt_init.h>
#include <kvui/tbr.h>

namespace {

constexpr const char *BASE = "TITLE Base\nVERSION 170\nDOCK TOP\nBUTTON BASE_OPEN\nLABEL Open\n"
                             "BEGIN_DROPDOWN BASE_MORE\nBUTTON BASE_INNER\nEND_DROPDOWN\n";

const std::filesystem::path &work_dir() {
  static const std::filesystem::path dir = [] {
    std::filesystem::path made = fuzz::scratch_dir() / "toolbars";
    std::filesystem::create_directories(made);
    return made;
  }();
  return dir;
}

std::string write(const char *name, const std::string &text) {
  const std::filesystem::path path = work_dir() / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  return path.string();
}

// Every loaded toolbar, as text.
std::string snapshot() {
  std::string out;
  const TBR__loaded_tools_s *list = TBR__ask_manager_list();
  for (int i = 0; i < list->num_loaded; ++i) {
    out += text_or(list->tool_list[i]->file_name) + "\n";
    for (const std::string &line : described(list->tool_list[i]))
      out += line + "\n";
  }
  return out;
}

TBR__toolbar_s *g_base = nullptr;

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
  g_base = TBR__load_toolbar_from_path(write("base.tbr", BASE).c_str(), true, TBR__LOAD_MANUAL);
  if (g_base == nullptr)
    __builtin_trap();
}

void add_line(const char *line, void *data) { *static_cast<std::string *>(data) += std::string(line) + "\n"; }

// The reader takes no separator before the first item; an accepted file
// can still start with one once the controls nobody registered are left
// out, and such a definition is not written back readably.
bool starts_with_separator(const TBR__toolbar_s *toolbar) {
  return toolbar->first_item != nullptr && toolbar->first_item->type == TBR__SEPARATOR_ITEM;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::quiet_session();
  static int inputs = 0;
  if (g_base == nullptr || ++inputs % 1000 == 0)
    start_session();
  const std::string text(reinterpret_cast<const char *>(data), size);

  const std::string before = snapshot();
  TBR__toolbar_s *toolbar = TBR__load_toolbar_from_path(write("input.tbr", text).c_str(), true, TBR__LOAD_MANUAL);
  if (toolbar == nullptr) {
    if (snapshot() != before)
      __builtin_trap(); // a refused file changed the list
  } else {
    std::string listing;
    TBR__format_toolbar_definition(toolbar, add_line, &listing);
    TBR__toolbar_s *again =
        TBR__load_toolbar_from_path(write("written.tbr", listing).c_str(), true, TBR__LOAD_MANUAL);
    if (again == nullptr ? !starts_with_separator(toolbar) && !has_long_line(listing)
                         : described(again) != described(toolbar))
      __builtin_trap(); // the written definition did not read back equal
    TBR__unload_toolbar(again);
    TBR__unload_toolbar(toolbar);
    if (snapshot() != before)
      __builtin_trap(); // unloading left something behind
  }

  // The base toolbar's file changed under it: a refused reload keeps it.
  const std::string base_before = snapshot();
  write("base.tbr", text);
  if (!TBR__reload_toolbar(g_base) && snapshot() != base_before)
    __builtin_trap();
  write("base.tbr", BASE);
  if (!TBR__reload_toolbar(g_base))
    __builtin_trap();
  return 0;
}
