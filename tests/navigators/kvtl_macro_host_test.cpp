// Tree-list macros in the host, with the whole session behind them: a
// wizard navigator's acts recorded as CUSTOM 25 lines and played back from
// the macro file, the recorded selection and menu command coming back.
#include <gtest/gtest.h>

#include <string>

#include "../host/host_runs.h"

namespace {

TEST(KvtlMacroHost, AWizardsTreeActsAreRecordedAndPlayedBack) {
  const host_run_s run = run_host(example("tree-macro.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string &out = run.output;
  std::size_t at = 0;
  for (const char *line : {"macro: CUSTOM HEADER 25 \"KVTL_macro\" 0\n",
                           "macro: CUSTOM 25 WIZT * TL_SELECT * (1 1) * 0 * 0 ! Pressure\n",
                           "macro: CUSTOM 25 WIZT * TL_SELECT * (1 4) * 0 * 1 ! Slider\n",
                           "macro: CUSTOM 25 WIZT * TL_EXPAND * (1) * 0 ! Bracket\n",
                           "macro: CUSTOM 25 WIZT * TL_EXPAND * (1) * 1 ! Bracket\n",
                           "macro: CUSTOM 25 WIZT * TL_MENU_COMMAND * (1 2) * 0 * 1 ! Bolt_force\n",
                           "  [x] Fixed_base <selected>\n", "status: Playback started",
                           "host: wizard shows information on Bolt_force", "status: Macro playback terminated",
                           "  [x] Pressure <selected>\n  [x] Bolt_force\n  [x] Fixed_base\n  [x] Slider <selected>\n"}) {
    const std::size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << line << "\n" << out;
    at = found + std::string(line).size();
  }
  EXPECT_EQ(out.find("Playback Error"), std::string::npos) << out;
}

} // namespace
