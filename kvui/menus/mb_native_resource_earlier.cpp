// The earlier release has no command model: its main menubar reaches the
// screen through the windowing layer's menubar table. Start-up writes the
// menubar as it stands into a resource file, hands the file to the layer,
// and removes it once the layer has read it.
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "basesvc/files/cfi.h"
#include "basesvc/errors/error.h"
#include "basesvc/files/file_replace.h"
#include "kvui/menus/menus_internal.h"
#include "winlayer/menus/mb_tables.h"
#include <kvui/mb.h>

using namespace kvui::menus;

namespace {

constexpr const char *DIRECTORY_PATTERN = "kvui-menubar-XXXXXX";
constexpr const char *RESOURCE_FILE_NAME = "main_menubar.txt";

// What the user sees at start-up: the current application's instances that
// are neither hidden nor invisible.
bool offered(const MB_button_instance_s *instance) {
  const MB_button_attributes_s *attributes = instance->attributes;
  if (attributes == nullptr || instance->removed || instance->suppressed || !instance->shown ||
      attributes->hidden || attributes->invisible)
    return false;
  return instance->application == 0 || instance->application == current_application();
}

// A text on one line: control characters would end the statement.
std::string one_line(std::string text) {
  for (char &c : text)
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7f')
      c = ' ';
  return text;
}

std::string label_of(const MB_button_instance_s *instance) {
  if (!instance->mnemonic_label.empty())
    return one_line(instance->mnemonic_label);
  if (!instance->label.empty())
    return one_line(instance->label);
  const char *name = instance->attributes->action_name;
  return one_line(name != nullptr ? name : "");
}

std::string statement(const char *keyword, const MB_button_instance_s *instance) {
  return std::string(keyword) + " " + std::to_string(instance->attributes->button_id) + " " +
         label_of(instance) + "\n";
}

// The statements of a chain: no leading, trailing or doubled separators,
// and no menu that shows nothing.
std::string chain(const MB_button_instance_s *first, int depth) {
  std::string out;
  bool separator_due = false;
  for (const MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next) {
    if (!offered(instance))
      continue;
    std::string entry;
    switch (instance->attributes->type) {
    case MB_TYPE_SEPARATOR:
      separator_due = !out.empty();
      continue;
    case MB_TYPE_CASCADE: {
      if (depth + 1 >= MB_RESOURCE_MAX_DEPTH)
        continue;
      const std::string menu = chain(instance->first_child, depth + 1);
      if (menu.empty())
        continue;
      entry = statement(MB_RESOURCE_CASCADE, instance) + menu + MB_RESOURCE_END + "\n";
      break;
    }
    case MB_TYPE_TOGGLE:
      entry = statement(MB_RESOURCE_TOGGLE, instance);
      break;
    default:
      entry = statement(MB_RESOURCE_BUTTON, instance);
      break;
    }
    if (separator_due)
      out += std::string(MB_RESOURCE_SEPARATOR) + "\n";
    separator_due = false;
    out += entry;
  }
  return out;
}

// Writes the text into a directory of the session's own and hands it over:
// the layer's answer, or -1 when the file could not be written.
int hand_over(const std::string &text, std::string *message) {
  const char *temporary = CFI_ask_temporary_directory();
  if (temporary == nullptr) {
    *message = "there is no temporary directory";
    return -1;
  }
  std::string directory = std::string(temporary) + "/" + DIRECTORY_PATTERN;
  if (::mkdtemp(directory.data()) == nullptr) {
    *message = "a directory could not be made in " + std::string(temporary);
    return -1;
  }
  const std::string path = directory + "/" + RESOURCE_FILE_NAME;
  int result = -1;
  if (CFI_replace_file(path.c_str(), text, message, CFI_file_access_t::private_to_owner) == 0) {
    result = MB_load_resource_file(path.c_str());
    ::unlink(path.c_str());
  }
  ::rmdir(directory.c_str());
  return result;
}

} // namespace

void kvui::menus::make_startup_native_menus(MB_menubar_data_s *main, MB_menubar_data_s *,
                                            MB_menubar_data_s *) {
  if (main == nullptr)
    return;
  const std::string text = std::string(MB_RESOURCE_MENUBAR) + " " + one_line(main->title) + "\n" +
                           chain(main->first, 0);
  std::string message;
  const int result = hand_over(text, &message);
  if (result < 0)
    ERROR_lprintf("The main menubar could not be shown: %s\n", message.c_str());
  else if (result != MB_RESULT_OK)
    ERROR_lprintf("The main menubar could not be shown: the windowing layer refused its resource "
                  "file (%d)\n",
                  result);
}
