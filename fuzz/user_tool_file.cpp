// The user-tool reader over arbitrary bytes. An input is one user-tool
// file, loaded as tool 1 with every box answered. The reader must answer,
// never crash or hang: either a tool whose every component has complete
// elements (its counts within what it allocated) or "Insufficient data",
// with the number then free again; freeing the tool frees its number.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "commonkit/stub.h"
#include "kvui/usrt/usrt_internal.h"
#include "session_reset.h"
#include "session_runs.h"

namespace {

// A fresh session now and then, so that nothing one input left behind
// unseen builds up.
constexpr int INPUTS_PER_SESSION = 1000;

const std::string &input_path() {
  static const std::string path = (fuzz::scratch_dir() / "input.utd").string();
  return path;
}

void check(bool holds) {
  if (!holds)
    __builtin_trap();
}

// The user answers every box with OK.
int answer_ok(const char *, const char *const *, int, bool, const MT_BUTTONS_t *) { return -2; }

void start_session() {
  kvui_test_reset_session();
  STUB_register_mtErrorDialog_fp(answer_ok);
}

void check_component(const USRT__tool_s *tool, const USRT__component_s &component, int index) {
  check(component.tool == tool);
  check(component.kind == USRT__ICONS || component.kind == USRT__BUTTONS || component.kind == USRT__LIST);
  check(component.kind != USRT__LIST || tool->list_component == index);
  check(component.element_count >= 1 && component.element_count <= component.capacity);
  for (int e = 0; e < component.element_count; ++e) {
    check(component.element_labels[e] != nullptr && component.element_actions[e] != nullptr);
    check(component.element_kinds[e] >= USRT__ACTION_MACRO && component.element_kinds[e] <= USRT__ACTION_NONE);
    check(component.kind == USRT__ICONS || component.element_bitmaps[e] == nullptr);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::quiet_session();
  static int inputs = 0;
  if (inputs++ % INPUTS_PER_SESSION == 0)
    start_session();
  std::ofstream(input_path(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));

  bool syntax_error = false;
  const int code = USRT_replace_tool(1, input_path().c_str(), false, &syntax_error);
  check(code == 0 || code == USRT_ERR_INSUFFICIENT_DATA || code == USRT_ERR_SYNTAX);
  const USRT__tool_s *tool = USRT_ask_tool_record(1);
  if (code != 0) {
    check(tool == nullptr && !USRT_is_tool_loaded(1));
  } else {
    check(tool != nullptr);
    check(tool->component_count >= 1 && tool->component_count <= tool->components_allocated);
    check(tool->list_component >= -1 && tool->list_component < tool->component_count);
    check(!tool->toolbar_style || tool->toolbar_option);
    for (int c = 0; c < tool->component_count; ++c)
      check_component(tool, tool->components[c], c);
    USRT__unregister_tool(1);
    check(!USRT_is_tool_loaded(1) && USRT_ask_tool_record(1) == nullptr);
  }
  fuzz::end_input();
  return 0;
}
