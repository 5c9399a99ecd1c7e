// The file-box example run by the host: a person picks an example script
// in a file box, reads it in the listing window and saves the listing.
#include <gtest/gtest.h>

#include "host_runs.h"
#include "temp_dir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(HostFilesTest, FileBoxExampleListsTheChosenFileAndSavesTheListing) {
  // The listing is read after the run, so the host's scratch folder lies
  // in a folder of the test's own.
  const temp_dir scratch;
  const auto registry = scratch.path() / "kvui-host-files.reg";
  const auto [status, output] = run_host(std::string("--examples ") + KVUI_EXAMPLES_DIR + " " + example("file-box.kvs"),
                                          "KVUI_REGISTRY=" + registry.string() + " TMPDIR=" + scratch.path().string());
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("host: file chosen: first-session.kvs"), std::string::npos) << output;
  EXPECT_NE(output.find("listing: echo The session has started."), std::string::npos) << output;
  EXPECT_NE(output.find("listing: found \"closes\" in line 2"), std::string::npos) << output;
  const std::size_t saved = output.find("host: saved listing.txt (");
  ASSERT_NE(saved, std::string::npos) << output;
  const std::string folder = output.substr(output.find(" in ", saved) + 4,
                                           output.find('\n', saved) - output.find(" in ", saved) - 4);
  std::ifstream listing(std::filesystem::path(folder) / "listing.txt");
  std::stringstream text;
  text << listing.rdbuf();
  EXPECT_EQ(text.str().rfind("# A first session", 0), 0u) << text.str();
  EXPECT_EQ(std::filesystem::path(folder).parent_path(), scratch.path());

  // The layout went back to the registry when the session ended.
  std::ifstream stored(registry);
  std::stringstream values;
  values << stored.rdbuf();
  EXPECT_NE(values.str().find("\"Save Layout\"=int:1"), std::string::npos) << values.str();
}

} // namespace
