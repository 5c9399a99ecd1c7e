// Runs the host program on the bundled examples, as a person would.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct HostRun {
  int status;
  std::string output;
};

HostRun run_host(const std::string &arguments) {
  std::string command = std::string(KVUI_HOST_PROGRAM) + " " + arguments + " 2>&1";
  FILE *pipe = popen(command.c_str(), "r");
  HostRun run{-1, {}};
  if (!pipe)
    return run;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe))
    run.output += buffer.data();
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string example(const char *name) {
  return std::string(KVUI_EXAMPLES_DIR) + "/" + name;
}

} // namespace

TEST(HostExamples, FirstSessionRunsToTheEnd) {
  HostRun run = run_host(example("first-session.kvs"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("system log is"), std::string::npos);
  EXPECT_NE(run.output.find("The session has started."), std::string::npos);
  EXPECT_NE(run.output.find("session ended"), std::string::npos);
}

TEST(HostExamples, EveryExampleScriptEndsCleanly) {
  for (const auto &entry : std::filesystem::directory_iterator(KVUI_EXAMPLES_DIR)) {
    if (entry.path().extension() != ".kvs")
      continue;
    HostRun run = run_host(entry.path().string());
    EXPECT_EQ(run.status, 0) << entry.path() << "\n" << run.output;
  }
}

TEST(HostExamples, ScriptThatNeverQuitsStopsWithAClearError) {
  auto path = std::filesystem::temp_directory_path() / "kvui-host-no-quit.kvs";
  FILE *f = fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("echo waiting\n", f);
  fclose(f);
  HostRun run = run_host(path.string());
  std::filesystem::remove(path);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("the session stopped"), std::string::npos) << run.output;
}

TEST(HostExamples, BadScriptIsRejectedBeforeTheSessionRuns) {
  auto path = std::filesystem::temp_directory_path() / "kvui-host-bad.kvs";
  FILE *f = fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("wait soon\n", f);
  fclose(f);
  HostRun run = run_host(path.string());
  std::filesystem::remove(path);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("line 1"), std::string::npos) << run.output;
}
