// What the report files share: the parts of the control identifier.
#pragma once

namespace kvui::reports {

inline constexpr const char *CONTROL_ID_VERSION = "1.0";
struct control_id_s {
  double hours; // Metric1 / 6
  int metric2;
};
control_id_s control_id();

} // namespace kvui::reports
