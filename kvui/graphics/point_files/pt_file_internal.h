#pragma once

namespace kvui::point_files {
// The name of the last point file chosen ("" for none).
const char *last_file_name();
} // namespace kvui::point_files
