// The earlier release's accelerator report: every menubar's accelerators,
// each with the menu path a person follows to the button.
#include "earlier/menus/mb_reports_earlier.h"

#include <cstdio>
#include <string>
#include <vector>

#include "kvui/menus/menus_internal.h"
#include <kvui/listui.h>
#include <kvui/mb.h>

namespace {

// Every menubar, as the menubar reports visit them.
constexpr int EVERY_MENUBAR = 2;
// FIRST_LINE pads the path to 45 columns and the accelerator to 20, then adds the button name.
// FURTHER_LINE leaves the name off, and it is given an empty path, so later accelerators line up
// under the first.
constexpr const char *FIRST_LINE = "%-45s %-20s %s";
constexpr const char *FURTHER_LINE = "%-45s %-20s ";

std::string formatted(const char *format, const std::string &path, const std::string &accelerator,
                      const char *name) {
  // Measures with a null buffer first, then writes into a string one longer for the terminator and
  // trims the terminator off. A negative size (a format error) gives an empty line.
  const int size = std::snprintf(nullptr, 0, format, path.c_str(), accelerator.c_str(), name);
  if (size < 0)
    return {};
  std::string out(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, path.c_str(), accelerator.c_str(), name);
  out.resize(static_cast<std::size_t>(size));
  return out;
}

// "File-Export-Image": the labels from the top-level menu down.
std::string menu_path(const MB_button_instance_s *instance) {
  // Labels are gathered from the instance up through its parents, then joined in reverse. Image
  // under Export under File gives File-Export-Image-, and the trailing dash is then dropped.
  std::vector<const std::string *> labels;
  for (const MB_button_instance_s *level = instance; level != nullptr; level = level->parent)
    labels.push_back(&level->label);
  std::string path;
  for (auto it = labels.rbegin(); it != labels.rend(); ++it)
    path += **it + "-";
  if (!path.empty())
    path.pop_back();
  return path;
}

void write_listing(const std::string &line) { listUIfprintf(nullptr, "%s\n", line.c_str()); }

// Depth first: an instance's lines come before those of its children, then its next sibling's.
void report_chain(const MB_button_instance_s *first) {
  for (const MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next) {
    kvui::earlier::accelerator_report_lines(instance, write_listing);
    report_chain(instance->first_child);
  }
}

} // namespace

void kvui::earlier::accelerator_report_lines(const MB_button_instance_s *instance,
                                             void (*write)(const std::string &line)) {
  const MB_button_attributes_s *attributes = instance->attributes;
  if (attributes == nullptr || instance->label.empty())
    return;
  // first turns false only after a line is written, so skipped unused or keyless slots don't use
  // up the path and name.
  bool first = true;
  for (const MB_accelerator_s &accelerator : attributes->accelerators) {
    if (!accelerator.in_use || accelerator.key == nullptr || *accelerator.key == '\0')
      continue;
    const std::string text = kvui::menus::accelerator_text(accelerator.key, accelerator.modifiers);
    const char *name = attributes->action_name != nullptr ? attributes->action_name : "";
    write(first ? formatted(FIRST_LINE, menu_path(instance), text, name)
                : formatted(FURTHER_LINE, "", text, ""));
    first = false;
  }
}

void kvui::earlier::report_menubar_accelerators() {
  int cursor = 0;
  MB_menubar_data_s *menubar = nullptr;
  while (MB_ask_next_menubar(EVERY_MENUBAR, &cursor, &menubar))
    if (menubar != nullptr)
      report_chain(menubar->first);
}
