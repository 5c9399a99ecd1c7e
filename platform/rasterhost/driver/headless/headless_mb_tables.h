// The headless "MBMenuBar" table: the resource files the menubar handed
// over.
#pragma once
#include <array>
#include <string>
#include <vector>

// Loading a resource file: a readable regular file is taken (0), anything
// else is refused with 1.
inline constexpr int HL_RESOURCE_FILE_REFUSED = 1;
std::vector<std::string> HL_loaded_resource_files();

void HL_install_menubar_tables();
void HL_reset_menubar_tables();
