// The headless "MBMenuBar" and "TBRDialog" tables: the resource files the
// menubar handed over, the application whose toolbars are shown, whether
// toolbars are suspended, and the placement values of navigators, which a
// test or the host sets as the user's moves would.
#pragma once
#include <array>
#include <string>
#include <vector>

// Loading a resource file: a readable regular file is taken (0), anything
// else is refused with 1.
inline constexpr int HL_RESOURCE_FILE_REFUSED = 1;
std::vector<std::string> HL_loaded_resource_files();
std::string HL_toolbar_application();
bool HL_toolbars_suspended();
void HL_set_navigator_state(void *navigator, const std::array<short, 10> &values);

void HL_install_menubar_tables();
void HL_reset_menubar_tables();
