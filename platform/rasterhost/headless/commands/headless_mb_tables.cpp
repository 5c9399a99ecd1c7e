// The headless "MBMenuBar" table.
#include <sys/stat.h>
#include <unistd.h>


#include "headless/headless_mb_tables.h"
#include "winlayer/mb_tables.h"
#include "winlayer/uip.h"

namespace {

struct state_s {
  std::vector<std::string> resource_files;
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

MB_menubar_table_s g_menubar{load_resource_file};

} // namespace

std::vector<std::string> HL_loaded_resource_files() { return g.resource_files; }
void HL_install_menubar_tables() {
  UIP_register_interface(MB_MENUBAR_TABLE, &g_menubar);
}

void HL_reset_menubar_tables() {
  g = state_s{};
  HL_install_menubar_tables();
}
