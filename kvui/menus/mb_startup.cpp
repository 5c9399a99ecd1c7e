// The menus of a session: the start-up directories' libraries first (their
// entries register the buttons, actions and states that menu files name),
// then the base menu files, then the start-up menu files as edits of them,
// and the native menus last. Every step writes a tagged line to the system
// log, which the menubar reports read back.
#include <cstdio>
#include <string>
#include <vector>

#include "basesvc/files/cfi.h"
#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "commonkit/kvopen.h"
#include "kvui/base/release.h"
#include "kvui/menus/configuration/menubar_edits_internal.h"
#include "kvui/menus/menus_internal.h"
#include <kvui/mb.h>
#include <kvui/mb_edits.h>
#include <kvui/ui_states.h>

using namespace kvui::menus;

namespace {

// The entry name that KVOPEN_load_library is given for every start-up library, whatever its
// extension.
constexpr const char *STARTUP_ENTRY = "qjsta";
// This is matched in every start-up directory. Matching files are read only as edits, by
// read_startup_menu_files, and never as base menu files.
constexpr const char *MENU_FILE_PATTERN = "*.men";
// This is read only after the main menubar has loaded, and only when display debug is on.
constexpr const char *DEBUG_MENU_FILE = "kv_debug.men";

// One base menu file: the environment variable that may name it, the default name looked up
// through MB_find_default_file, the menubar id it is read as, and the id passed to
// read_base_menu_file as based_on.
struct base_file_s {
  const char *variable;
  const char *default_name;
  int id;
  int based_on;
};

// The order is relied on by index in MB_startup: [0] is kept as the main menubar, [1] and [2] go
// to make_startup_native_menus, and [2]'s top-level buttons are hidden. Reordering these entries
// would hand the wrong menubars on. Each entry's based_on id is read earlier in this order.
constexpr base_file_s BASE_FILES[] = {
    {"KVII_MAIN_MENU_FILE", "kv_main.men", MB_MAIN_MENUBAR, MB_OTHER_MENUBAR},
    {"KVII_VIEW_POPUP_MENU_FILE", "kv_view_popup.men", MB_VIEW_POPUP, MB_OTHER_MENUBAR},
    {"KVII_APPL_POPUP_MENU_FILE", "kv_application_popup.men", MB_APPLICATION_POPUP,
     MB_MAIN_MENUBAR},
};
// The earlier release also reads the post-processing pop-up, once the
// applications' pop-up is hidden; it has no registration name, so it takes
// the name its file gives.
constexpr base_file_s POST_POPUP_FILE = {"KVII_QNDR_POPUP_MENU_FILE", "kv_quandor_post_popup.men",
                                         MB_OTHER_MENUBAR, MB_OTHER_MENUBAR};

// The start-up directories; a relative one would run whatever the current
// directory holds, so it is passed over.
std::vector<std::string> startup_directories() {
  // The lambda captures nothing, so this vector reaches it through the data pointer.
  std::vector<std::string> directories;
  KVOPEN_process_sub_directory(
      KVOPEN_STARTUP_SUB_DIRECTORY,
      [](const char *directory, void *data) {
        // An empty string also fails this test and is passed over. The line carries the
        // MB_LIBRARY_LOAD_FAILED tag, so the usage report lists it among the failed libraries.
        if (directory[0] != '/') {
          ERROR_lprintf("MB_LIBRARY_LOAD_FAILED Start-up directory %s passed over: it is not an "
                        "absolute path\n",
                        directory);
          return;
        }
        // Directories are kept in the order the walker gives them; libraries and then menu files
        // are loaded directory by directory in this same order.
        static_cast<std::vector<std::string> *>(data)->emplace_back(directory);
      },
      &directories);
  return directories;
}

// Merges the directory and a glob such as "*.men" into one pattern, then collects each file the
// walker reports for it. When nothing matches, the result is empty.
std::vector<std::string> files_matching(const std::string &directory, const std::string &name) {
  std::vector<std::string> files;
  const std::string pattern = KVOPEN_merge_sub_directory(directory.c_str(), name.c_str());
  KVOPEN_walk_directory(
      pattern.c_str(),
      [](const char *file, void *data) { static_cast<std::vector<std::string> *>(data)->emplace_back(file); },
      &files);
  return files;
}

void load_startup_libraries(const std::vector<std::string> &directories) {
  const char *const *extensions = nullptr;
  // The module gives the count and fills extensions. Each extension, such as ".so", becomes the
  // glob "*.so" below.
  const int count = KVOPEN_get_loadable_module_extensions(&extensions);
  for (const std::string &directory : directories)
    for (int i = 0; i < count; ++i)
      for (const std::string &file : files_matching(directory, std::string("*") + extensions[i]))
        if (!KVOPEN_load_library(file.c_str(), STARTUP_ENTRY))
          ERROR_lprintf("MB_LIBRARY_LOAD_FAILED Load failed for library: %s\n", file.c_str());
}

// This never returns, which lets its callers go straight on to load_default after the call.
[[noreturn]] void not_found(const base_file_s &file) {
  ERROR_lprintf("Fatal Error.\n%s menu file not found in KVII_DEFAULT_MENU_DIR.\n", file.default_name);
  ERROR_raise(MB_ERROR_DEFAULT_MENU_FILE);
}

// The message goes to stdout and is flushed before the raise, so it is out even if the raise
// leaves this frame. The path is also logged under MB_MENU_FILE_LOAD_FAILED for the usage report.
[[noreturn]] void default_broken(const base_file_s &file, const std::string &path, int result) {
  const std::string message = "Fatal Error.\nCould not load default menu file, " +
                              std::string(file.default_name) +
                              ", from KVII_DEFAULT_MENU_DIR.\n Error: " + MB__error_text(result);
  std::printf("%s\n", message.c_str());
  std::fflush(stdout);
  ERROR_lprintf("MB_MENU_FILE_LOAD_FAILED Menu file load failed for: %s\n", path.c_str());
  ERROR_lprintf("%s\n", message.c_str());
  ERROR_raise(MB_ERROR_DEFAULT_MENU_FILE);
}

// A failure here is fatal: the default file is the last fallback, unlike a file named by the
// variable.
MB_menubar_data_s *load_default(const base_file_s &file, const std::string &path) {
  MB_menubar_data_s *menubar = nullptr;
  const int result = read_base_menu_file(path.c_str(), file.id, file.based_on, &menubar);
  if (result != 0)
    default_broken(file, path, result);
  ERROR_lprintf("MB_LOADED_MENU_FILE Successfully loaded menu file: %s\n", path.c_str());
  return menubar;
}

// Errors in the debug file are printed only: they are not tagged in the log and not raised. The
// edit data is freed whatever the result.
void read_debug_menu_file() {
  MB_menubar_edit_s edit{};
  MB_init_menubar_edit_data(&edit);
  const int result = MB_ask_menu_file_edits(0, false, DEBUG_MENU_FILE, &edit, false);
  if (result != 0) {
    std::printf("*************** %s ***************\n", "Menu File Error");
    std::printf("%s\n", MB__error_text(result).c_str());
    std::printf("Error Loading Menu File: %s\n", DEBUG_MENU_FILE);
    std::printf("****************************************\n");
    std::fflush(stdout);
  }
  MB_free_menubar_edit_data(&edit);
}

// The file named by the variable is tried first, and on failure the default; an unset or empty
// variable goes straight to the default. The default is looked up only when it is needed, so a
// good named file needs no default present. A default that cannot be found or read raises.
MB_menubar_data_s *MB__load_base_menu_file(const base_file_s &file) {
  MB_menubar_data_s *menubar = nullptr;
  std::string default_path;
  const char *named = ENV_translate_variable(file.variable);
  if (named != nullptr && named[0] != '\0') {
    const int result = read_base_menu_file(named, file.id, file.based_on, &menubar);
    if (result == 0) {
      ERROR_lprintf("MB_LOADED_MENU_FILE Using %s setting, successfully loaded menu file: %s\n",
                    file.variable, named);
    } else {
      if (!MB_find_default_file(nullptr, file.default_name, CFI_MENU_FILE_TYPE, &default_path))
        not_found(file);
      // When the variable names the default file itself, a retry would only read the same file
      // again, so the first failure is fatal at once.
      if (default_path == named)
        default_broken(file, default_path, result);
      ERROR_lprintf("MB_MENU_FILE_LOAD_FAILED Menu file load failed for: %s\n", named);
      ERROR_lprintf("Error loading menu file, %s, specified by environment variable %s.\n"
                    "Attempting to load default file, %s, from KVII_DEFAULT_MENU_DIR.\n",
                    named, file.variable, file.default_name);
      menubar = load_default(file, default_path);
    }
  } else {
    ERROR_lprintf("Required menu file was not specified by the %s environment variable.\n"
                  "Attempting to load default file %s from KVII_DEFAULT_MENU_DIR.\n",
                  file.variable, file.default_name);
    if (!MB_find_default_file(nullptr, file.default_name, CFI_MENU_FILE_TYPE, &default_path))
      not_found(file);
    menubar = load_default(file, default_path);
  }
  // This runs whichever of the two paths loaded the main menubar.
  if (file.id == MB_MAIN_MENUBAR && KVUI_is_display_debug())
    read_debug_menu_file();
  return menubar;
}

// Each start-up menu file is read as edits with a fresh edit record, which is freed after the
// read. A failing file is logged with its error text and skipped, and the rest are still read.
void read_startup_menu_files(const std::vector<std::string> &directories) {
  for (const std::string &directory : directories)
    for (const std::string &path : files_matching(directory, MENU_FILE_PATTERN)) {
      MB_menubar_edit_s edit{};
      MB_init_menubar_edit_data(&edit);
      const int result = read_edit_file(path.c_str(), 0, &edit);
      if (result != 0)
        ERROR_lprintf("MB_MENU_FILE_LOAD_FAILED Startup menu file load failed for: %s\n    %s\n",
                      path.c_str(), MB__error_text(result).c_str());
      else
        ERROR_lprintf("MB_LOADED_MENU_FILE Loaded startup menu file: %s\n", path.c_str());
      MB_free_menubar_edit_data(&edit);
    }
}

// Collects the first-level button instances by following next from first. A menubar with no
// buttons gives an empty list.
std::vector<MB_button_instance_s *> top_level(MB_menubar_data_s *menubar) {
  std::vector<MB_button_instance_s *> instances;
  for (MB_button_instance_s *instance = menubar->first; instance != nullptr; instance = instance->next)
    instances.push_back(instance);
  return instances;
}

} // namespace

// Libraries load before any menu file, because menu files name what the libraries register. This
// returns the main menubar.
MB_menubar_data_s *MB_startup() {
  MB_init_module();
  MB__init_shared_data();
  const std::vector<std::string> directories = startup_directories();
  load_startup_libraries(directories);
  // There is one slot per BASE_FILES entry, indexed the same way.
  MB_menubar_data_s *menubars[std::size(BASE_FILES)] = {};
  for (std::size_t i = 0; i < std::size(BASE_FILES); ++i)
    menubars[i] = MB__load_base_menu_file(BASE_FILES[i]);
  MB_menubar_data_s *main = menubars[0];
  // The application pop-up's top-level buttons are hidden as soon as it loads. When it has none,
  // the hide call is skipped.
  if (MB_menubar_data_s *popup = menubars[2]; popup != nullptr) {
    std::vector<MB_button_instance_s *> tops = top_level(popup);
    if (!tops.empty())
      MB__hide_button_instances(tops.data(), static_cast<int>(tops.size()));
  }
  // The post-processing pop-up's menubar is read but not kept here.
  if constexpr (kvui::earlier_release)
    MB__load_base_menu_file(POST_POPUP_FILE);
  // The main menubar is set before the start-up menu files are read as edits of the base menus.
  MB_set_main_menubar(main);
  read_startup_menu_files(directories);
  make_startup_native_menus(main, menubars[1], menubars[2]);
  return main;
}
