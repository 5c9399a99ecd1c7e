// The headless "MBMenuBar" and "TBRDialog" tables.
#include <sys/stat.h>
#include <unistd.h>

#include <unordered_map>

#include "headless/headless_mb_tables.h"
#include "winlayer/mb_tables.h"
#include "winlayer/uip.h"

namespace {

struct state_s {
  std::vector<std::string> resource_files;
  std::string toolbar_application;
  bool suspended = false;
  std::unordered_map<void *, std::array<short, TBR_NAVIGATOR_STATE_COUNT>> navigators;
};
state_s g;

int load_resource_file(const char *file) {
  struct stat info {};
  if (file == nullptr || ::stat(file, &info) != 0 || !S_ISREG(info.st_mode) ||
      ::access(file, R_OK) != 0)
    return HL_RESOURCE_FILE_REFUSED;
  g.resource_files.emplace_back(file);
  return 0;
}

void show_application_toolbars(const char *application) {
  g.toolbar_application = application != nullptr ? application : "";
}

void ask_navigator_state(void *navigator, short *s0, short *s1, short *s2, short *s3, short *s4,
                         short *s5, short *s6, short *s7, short *s8, short *s9) {
  std::array<short, TBR_NAVIGATOR_STATE_COUNT> values{};
  if (const auto found = g.navigators.find(navigator); found != g.navigators.end())
    values = found->second;
  short *const out[] = {s0, s1, s2, s3, s4, s5, s6, s7, s8, s9};
  for (int i = 0; i < TBR_NAVIGATOR_STATE_COUNT; ++i)
    if (out[i] != nullptr)
      *out[i] = values[static_cast<std::size_t>(i)];
}

void suspend_toolbars(int suspend) { g.suspended = suspend != 0; }

MB_menubar_table_s g_menubar{load_resource_file};
TBR_dialog_table_s g_dialog{show_application_toolbars, ask_navigator_state, suspend_toolbars};

} // namespace

std::vector<std::string> HL_loaded_resource_files() { return g.resource_files; }
std::string HL_toolbar_application() { return g.toolbar_application; }
bool HL_toolbars_suspended() { return g.suspended; }
void HL_set_navigator_state(void *navigator, const std::array<short, 10> &values) {
  g.navigators[navigator] = values;
}

void HL_install_menubar_tables() {
  UIP_register_interface(MB_MENUBAR_TABLE, &g_menubar);
  UIP_register_interface(TBR_DIALOG_TABLE, &g_dialog);
}

void HL_reset_menubar_tables() {
  g = state_s{};
  HL_install_menubar_tables();
}
