// The item-values example: a dialog given its values from a macro's item
// blocks, a list's entries marked by its POSITION lines, and a recording
// that no longer fits the dialog reported beside the live dialog in the
// listing window.
#include <gtest/gtest.h>

#include "host_runs.h"

namespace {

TEST(HostMacroValues, BlocksGiveTheDialogItsValuesAndAMismatchIsReported) {
  host_run_s run = run_host(example("macros/macro-values.kvs"),
                            "KVUI_CHECKING_LEVEL=1 KVII_DEFAULT_MENU_DIR=" + example("menus"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output,
                       {"  Length = 25.400", "  Count = 3", "  Name = bracket", "host: Length = 12.750",
                        "host: Count = 9", "host: Name = plate", "status: Block settings saved.",
                        "The block's settings came from the macro.", "=== Block Finishes ===",
                        "host: finishes: Anodised Brushed", "The block's finishes came from the macro's list lines.",
                        "A dialog item recorded in the macro is causing a playback problem.",
                        "listing: Macro File: ", "listing: The number of recordable items in the dialog differs",
                        "listing: 05 ITEMS                    06 ITEMS",
                        "listing: -not present in dialog-     Mt Item # 05  Sens: ON Type: REAL",
                        "status: Block settings unchanged."}))
      << run.output;
}

} // namespace
