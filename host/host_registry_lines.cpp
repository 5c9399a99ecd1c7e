// "registry <key>": the values stored under a key of the per-user registry
// and its subkeys, as a person reads them in a registry editor. A key that
// does not start with the hive is taken below the release's own root key.
#include <cstdio>
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "basesvc/registry/reg.h"
#include "headless/headless.h"
#include "host_commands.h"
#include "host_release.h"

namespace {

constexpr const char *HIVE = "HKEY_";
#if KVUI_EARLIER_API()
constexpr const char *ROOT_KEY = "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Corvane Velk\\@@@\\";
#else
constexpr const char *ROOT_KEY = "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\";
#endif

void say(const std::string &line) { HL_print("host: " + line); }

std::string full_key(const std::string &key) {
  std::string full = key.rfind(HIVE, 0) == 0 ? key : ROOT_KEY + key;
  if (full.back() != '\\')
    full += '\\';
  return full;
}

// A value as the registry holds it: text, a whole number or a real one.
std::string value_text(const char *key, const char *name) {
  char *text = nullptr;
  if (REG_ask_string(key, name, nullptr, &text) == REG_OK && text != nullptr) {
    std::string quoted = "\"" + std::string(text) + "\"";
    SM_free(text);
    return quoted;
  }
  SM_free(text);
  int number = 0;
  if (REG_ask_int(key, name, 0, &number) == REG_OK)
    return std::to_string(number);
  double real = 0;
  if (REG_ask_double(key, name, 0, &real) == REG_OK) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", real);
    return buffer;
  }
  return "(unreadable)";
}

void print_key(const std::string &typed) {
  const std::string key = full_key(typed);
  const std::vector<std::string> values = REG_list_values(key.c_str());
  const std::vector<std::string> subkeys = REG_list_subkeys(key.c_str());
  say("registry " + typed + ":" + (values.empty() && subkeys.empty() ? " nothing stored" : ""));
  for (const std::string &name : values)
    say("  " + name + " = " + value_text(key.c_str(), name.c_str()));
  for (const std::string &name : subkeys)
    say("  " + name + "\\");
}

bool registry_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments.empty()) {
    *error = "registry needs a key";
    return false;
  }
  *action = HL_action_s{"registry " + arguments, [arguments] { print_key(arguments); }};
  return true;
}

} // namespace

void host_register_registry_commands() { HL_register_script_command("registry", registry_command); }
