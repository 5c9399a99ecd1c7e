// The example user tools as a person works them: the User Tools menu loads
// the demo tool, whose icons, buttons and list row run a Quiln program,
// press a menubar button, play a macro and open another tool; Auto
// Dismiss, the show, hide and reload buttons, a moved dialog; and the next
// session finds the tools' places and shown marks again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host_runs.h"
#include "temp_dir.h"

namespace {

std::string file_text(const std::filesystem::path &file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(HostUserTools, TheDemoToolRunsEachKindAndTheNextSessionFindsItsPlace) {
  const temp_dir scratch;
  const std::string registry = "KVUI_REGISTRY=" + (scratch.path() / "registry.reg").string();
  const host_run_s first = run_host(example("usertools.kvs"), registry);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_TRUE(in_order(first.output, {"host: chooses User Tools > Demo Tools", "=== Demo Tools ===\n  Shapes\n"
                                      "    - Hello [hello.bmp]\n    - Save [close_part.bmp]\n",
                                      "host: Quiln program hello runs", "host: the part is saved",
                                      "host: hello from the shell", "host: Quiln program hello runs",
                                      "host: chooses Tools > Show User Tool", "Auto Dismiss = on",
                                      "host: the dialog on top is moved to 300, 200", "=== Other Tools ===",
                                      "  (OK)  (Apply)  [Cancel]", "host: chooses Tools > Reload User Tool",
                                      "=== Demo Tools ===", "host: chooses Tools > Hide User Tool"}));
  const std::string stored = file_text(scratch.path() / "registry.reg");
  EXPECT_TRUE(in_order(stored, {"User Tools\\\\User Tool1\"]", "\"File\"=string:\"demo.utd\"",
                                "\"Position\"=string:\"0,+300+200\"", "\"Title\"=string:\"Demo Tools\"",
                                "User Tools\\\\User Tool2\"]", "\"File\"=string:\"other.utd\"",
                                "\"Position\"=string:\"0,+420+260\"", "\"Title\"=string:\"Other Tools\""}))
      << stored;

  const host_run_s again = run_host(example("usertools-again.kvs"), registry);
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_TRUE(in_order(again.output, {"=== Demo Tools ===", "=== User Tools ===\n  Demo Tools = on\n  Load\n"}));
  // Shown at the place it was left; the other tool's entry comes back as it was.
  const std::string restored = file_text(scratch.path() / "registry.reg");
  EXPECT_TRUE(in_order(restored, {"\"Position\"=string:\"1,+300+200\"", "\"Title\"=string:\"Demo Tools\"",
                                  "\"Position\"=string:\"0,+420+260\"", "\"Title\"=string:\"Other Tools\""}))
      << restored;
}

} // namespace
