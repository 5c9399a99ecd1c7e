// Registry workspace files ("*.rws") shipped with the applications and the
// placement texts of the layout registry: both are outside input read at
// every start-up. A workspace file is parsed as the registry loads it; a
// placement is parsed into its record and, when accepted, written back in
// its own format, which must parse again to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/registry/reg_workspace.h"
#include "kvui/toolkit/window_layout/layui_internal.h"

namespace {

template <typename Record, typename Parse, typename Format>
void round_trip(const std::string &text, Parse parse, Format format) {
  Record record{};
  parse(text.c_str(), &record);
  if (record.valid == 0)
    return;
  const std::string written = format(&record);
  Record again{};
  parse(written.c_str(), &again);
  if (again.valid != 1 || format(&again) != written)
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const bool quiet = (ERROR_capture_log(true), true);
  (void)quiet;
  if (size == 0)
    return 0;
  const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
  namespace l = kvui::layui;
  switch (data[0] % 4) {
  case 0: {
    std::string error;
    if (!REG__parse_workspace_text(text, &error) && error.rfind("line ", 0) != 0 &&
        error.rfind("the file is larger", 0) != 0)
      std::abort(); // every refusal names its line
    break;
  }
  case 1:
    round_trip<LAYUI_window_geometry_t>(text, l::parse_window, l::format_window);
    break;
  case 2:
    round_trip<LAYUI_dialog_geometry_t>(text, l::parse_dialog, l::format_dialog);
    break;
  default:
    round_trip<LAYUI_dialogbar_geometry_t>(text, l::parse_dialogbar, l::format_dialogbar);
    break;
  }
  ERROR_take_captured_log();
  return 0;
}
