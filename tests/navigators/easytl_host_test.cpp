// The host's navigators as a person runs them: two navigators on the
// grouped frame in the one navigator window, one a tree of its groups and
// one a flat list, worked by the script lines and exported from the
// background menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "../host/host_runs.h"

TEST(EasyTreeListHost, NavigatorsShowTheModelsGroupsAndTheirChecksBlank) {
  const host_run_s run = run_host(example("navigator.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {
                                       "host: navigator Parts opens with the columns Name 150, Type 80, Layer 40",
                                       "host: navigator Everything opens with the columns Name 150, Type 80, Layer 40",
                                       // One window: the navigator opened last is in view.
                                       "navigator Everything shown\n  Everything in view\n  Parts behind\n",
                                       "Name | Type | Layer\n[x] fixings | group | 1\n[x] top_bar | line | 1\n",
                                       "navigator Parts shown\n  Everything behind\n  Parts in view\n",
                                       "Name | Type | Layer\n[-] [x] fixings | group | 1\n  [x] top_bar | line | 1\n"
                                       "  [x] left_bar | line | 1\n[-] [x] left_side | group | 1\n"
                                       "  [x] bottom_bar | line | 1\n",
                                       "[+] [x] fixings | group | 1\n[-] [x] left_side",
                                       "host: navigator Parts blanks top_bar",
                                       "  [ ] top_bar | line | 1\n",
                                       "host: navigator Parts shows top_bar",
                                       "host: navigator Parts names bottom_bar \"base_bar\"",
                                       "  [x] left_bar | line | 1 <selected>\n",
                                       "host: spreadsheet \"Parts\"",
                                       "host:   [3,0]     top_bar",
                                       "host:   [6,0]     base_bar",
                                       "host: browser opens ",
                                       // Hiding the one in view brings back the one before it.
                                       "navigator Everything shown\n  Everything in view\n  Parts hidden\n",
                                       "Name | Type | Layer\n[x] fixings | group | 1\n",
                                       "navigator Everything hidden\n  Parts hidden\n",
                                       "navigator Parts shown\n  Parts in view\n",
                                   }));
  EXPECT_EQ(run.output.find("nothing to act on"), std::string::npos) << run.output;
  // The window goes with the last navigator.
  EXPECT_EQ(run.output.substr(run.output.rfind("  Parts in view\n")), "  Parts in view\nkvui-host: session ended\n");
}

// A navigator behind another in the window is out of the person's reach
// until it is shown.
TEST(EasyTreeListHost, ANavigatorBehindAnotherCannotBeWorked) {
  std::string script = (std::filesystem::temp_directory_path() / "kvui-easytl-behind-XXXXXX").string();
  const int fd = mkstemp(script.data());
  ASSERT_GE(fd, 0);
  const std::string lines = "model " + example("grouped-model.kvm") +
                            "\nnavigator open Parts\nnavigator open Everything listbox\ntree Parts show\n"
                            "tree Parts uncheck fixings\nnavigator show Parts\ntree Parts uncheck fixings\nquit\n";
  ASSERT_EQ(write(fd, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  close(fd);
  const host_run_s run = run_host(script);
  std::remove(script.c_str());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"the navigator is not in view", "the navigator is not in view",
                                    "host: navigator Parts blanks fixings"}));
  EXPECT_EQ(run.output.find("host: navigator Parts blanks"), run.output.rfind("host: navigator Parts blanks"));
}

// A navigator closed with a widened column opens with it in the next
// session of the same user.
TEST(EasyTreeListHost, ANavigatorOpensWithTheWidthsItWasClosedWith) {
  std::string folder = (std::filesystem::temp_directory_path() / "kvui-easytl-host-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string registry = "KVUI_REGISTRY=" + std::string(folder) + "/registry";
  const host_run_s first = run_host(example("navigator.kvs"), registry);
  ASSERT_EQ(first.status, 0) << first.output;
  const host_run_s again = run_host(example("navigator-again.kvs"), registry);
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_TRUE(in_order(again.output, {"host: navigator Parts opens with the columns Name 150, Type 120, Layer 40"}));
  std::remove((folder + "/registry").c_str());
  rmdir(folder.c_str());
}
