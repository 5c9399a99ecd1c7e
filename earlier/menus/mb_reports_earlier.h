// The earlier release's own menubar reports (only the earlier release's
// library defines them).
#pragma once
#include <string>

struct MB_button_instance_s;

namespace kvui::earlier {
// Lists every accelerator of every menubar on the listing window: one line
// per accelerator, "<menu path> <accelerator> <button name>", the path and
// name on a button's first line only.
void report_menubar_accelerators();
// The lines the report writes for one instance (none without a label).
void accelerator_report_lines(const MB_button_instance_s *instance, void (*write)(const std::string &line));
} // namespace kvui::earlier
