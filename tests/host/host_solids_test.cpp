// The solids example as a person runs it: a face picked through the kernel.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <string>

namespace {

TEST(HostSolids, TheExampleSelectsTheFaceUnderThePointerAndThenABody) {
  const auto [status, output] = run_host(example("solids.kvs"));
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(in_order(output, {"host: model solids.kvm loaded with 38 objects",
                                "host: select-face answered 5 with face 11 block_top",
                                "host: selected (1): 40 plate", "session ended"}));
}

} // namespace
