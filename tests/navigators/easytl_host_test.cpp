// The host's navigators as a person runs them: two navigator windows on
// the grouped frame, one a tree of its groups and one a flat list, worked
// by the script lines and exported from the background menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../host/host_runs.h"

TEST(EasyTreeListHost, NavigatorsShowTheModelsGroupsAndTheirChecksBlank) {
  const host_run_s run = run_host(example("navigator.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {
                                       "host: navigator Parts opens with the columns Name 150, Type 80, Layer 40",
                                       "navigator Parts shown\nnavigator Everything shown\n",
                                       "Name | Type | Layer\n[-] [x] fixings | group | 1\n  [x] top_bar | line | 1\n"
                                       "  [x] left_bar | line | 1\n[-] [x] left_side | group | 1\n"
                                       "  [x] bottom_bar | line | 1\n",
                                       "[+] [x] fixings | group | 1\n[-] [x] left_side",
                                       "host: navigator Parts blanks top_bar",
                                       "  [ ] top_bar | line | 1\n",
                                       "host: navigator Parts shows top_bar",
                                       "host: navigator Parts names bottom_bar \"base_bar\"",
                                       "  [x] left_bar | line | 1 <selected>\n",
                                       "Name | Type | Layer\n[x] fixings | group | 1\n[x] top_bar | line | 1\n",
                                       "host: spreadsheet \"Parts\"",
                                       "host:   [3,0]     top_bar",
                                       "host:   [6,0]     base_bar",
                                       "host: browser opens ",
                                       "navigator Parts shown\nnavigator Everything hidden\n",
                                   }));
  EXPECT_EQ(run.output.find("nothing to act on"), std::string::npos) << run.output;
}
