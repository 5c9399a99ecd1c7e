// Building a component's begin item gives it its header and its own
// callback data, naming the item that follows it.
#include <kvui/component.h>
#include "desc_support.h"
#include <kvui/dlg_run.h>

namespace {

using DescComponentBuildTest = DescTest;

TEST_F(DescComponentBuildTest, ABeginItemIsBuiltWithItsOwnHandle) {
  const int dialog = open(3);
  build(dialog, KVUI_BEGIN_COMPONENT);
  build(dialog, KVUI_LABEL, "Inner");
  build(dialog, KVUI_END_COMPONENT);
  KVUI_descriptor_s *begin = item(dialog, 0);
  DLG_cb_data_s *own = DESC_ask_component_cb_data(begin);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->type, DLG_DIALOG_DATA);
  EXPECT_EQ(own->index, dialog);
  EXPECT_EQ(DLG_ask_cb_data_descriptor(own), item(dialog, 1));
  EXPECT_FALSE(DESC_ask_component_iti(begin));
  const DESC_component_parms_s *parms = DESC_ask_component_parms(begin);
  EXPECT_EQ(parms->n_mt_items, 0);
  EXPECT_EQ(parms->mt_items, nullptr);
}

} // namespace
