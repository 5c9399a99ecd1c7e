// Stored toolbar layouts of the earlier release. Arbitrary Position,
// Default position, Float position, Show, Hide and ON values under a
// remembered toolbar's key are read and applied to the toolbar when it is
// loaded: never a crash; the toolbar keeps its items, whose hidden marks
// and toggles are all that may change; and a position that was read is
// written back in a form that reads as the same numbers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "basesvc/registry/reg.h"
#include "earlier/toolbars/tbr_earlier_internal.h"
#include "session_reset.h"
#include "session_runs.h"
#include <kvui/mt_init.h>
#include <kvui/tbr.h>
#include <kvui/tbr_layout.h>
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

constexpr int INPUTS_PER_SESSION = 500;
constexpr const char *KEY =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Corvane Velk\\@@@\\Layout\\Toolbars\\Toolbar1\\";
constexpr const char *VALUES[] = {"Position", "Default position", "Float position", "Show", "Hide", "ON"};
constexpr char FIELD_SEPARATOR = '\n';
constexpr std::uint32_t APPLIED_ITEM_BITS = TBR__ITEM_HIDDEN_SHOWN_BIT;

const std::string &toolbar_path() {
  static const std::string path = [] {
    const std::filesystem::path file = fuzz::scratch_dir() / "layout.tbr";
    std::ofstream(file) << "TITLE Layout\nVERSION 170\n"
                           "BUTTON Print\nBUTTON PrintAll\nSEPARATOR\nBUTTON Preview\nON preview\n"
                           "BUTTON Grid\nHIDE\n";
    return file.string();
  }();
  return path;
}

struct item_state_s {
  std::uint32_t flags;
  int type;
};

std::vector<item_state_s> items_of(const TBR__toolbar_s *toolbar) {
  std::vector<item_state_s> out;
  for (const TBR__item_s *item = toolbar->first_item; item != nullptr; item = item->next)
    out.push_back({item->flags & ~APPLIED_ITEM_BITS, item->type});
  return out;
}

// The items as the file gives them, no layout stored.
std::vector<item_state_s> g_file_items;

void start_session() {
  kvui_test_reset_session();
  TBR_init_module();
  TBR__toolbar_s *plain = TBR__load_toolbar_from_path(toolbar_path().c_str(), true, TBR__LOAD_MANUAL);
  if (plain == nullptr)
    __builtin_trap();
  g_file_items = items_of(plain);
  TBR__unload_toolbar(plain);
}

bool same(const std::vector<item_state_s> &a, const std::vector<item_state_s> &b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].flags != b[i].flags || a[i].type != b[i].type)
      return false;
  return true;
}

void check_position_round_trip(const TBR_layout_entry_s *entry) {
  const std::string text = kvui::earlier_toolbars::position_text(entry);
  int numbers[kvui::earlier_toolbars::POSITION_NUMBERS] = {};
  if (kvui::earlier_toolbars::read_numbers(text, kvui::earlier_toolbars::POSITION_PATTERN, numbers,
                                           kvui::earlier_toolbars::POSITION_NUMBERS) !=
      kvui::earlier_toolbars::POSITION_NUMBERS)
    __builtin_trap();
  if (numbers[1] != entry->docking_position || numbers[2] != entry->float_x || numbers[3] != entry->float_y ||
      numbers[4] != entry->dock_x || numbers[5] != entry->dock_y || numbers[6] != entry->row ||
      numbers[7] != entry->column)
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::quiet_session();
  static int inputs = 0;
  if (inputs++ % INPUTS_PER_SESSION == 0)
    start_session();
  TBR__layout_free_application(TBR_LAYOUT_DEFAULT_APPLICATION);
  REG_delete_value(KEY, nullptr);
  REG_store_string(KEY, "Title", "Layout");
  REG_store_string(KEY, "File", "layout.tbr");
  std::string_view input(reinterpret_cast<const char *>(data), size);
  for (const char *value : VALUES) {
    const std::size_t end = input.find(FIELD_SEPARATOR);
    const std::string field(input.substr(0, end));
    if (field.find('\0') == std::string::npos)
      REG_store_string(KEY, value, field.c_str());
    if (end == std::string_view::npos)
      break;
    input.remove_prefix(end + 1);
  }
  TBR__layout_read_registry();

  TBR__toolbar_s *reference = TBR__load_toolbar_from_path(toolbar_path().c_str(), true, TBR__LOAD_MANUAL);
  if (reference == nullptr)
    __builtin_trap();
  TBR_application_layouts_s *application = TBR__layout_application(TBR_LAYOUT_DEFAULT_APPLICATION);
  const TBR_layout_entry_s *entry = TBR__layout_find(application, "Layout", "layout.tbr");
  if (entry == nullptr)
    __builtin_trap(); // Title and File were stored
  if (entry->set)
    check_position_round_trip(entry);
  if (!same(items_of(reference), g_file_items))
    __builtin_trap();
  TBR__unload_toolbar(reference);
  fuzz::end_input();
  return 0;
}
