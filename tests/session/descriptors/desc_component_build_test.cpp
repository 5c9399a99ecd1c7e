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

int on_sensitivity(DLG_cb_data_s *, void *, void *) { return 0; }

// A dialog's items are walked for component callbacks once a component has
// been given a list, and whenever its array came from elsewhere.
TEST_F(DescComponentBuildTest, ComponentCallbacksAreFoundOnceAComponentHasAList) {
  const int dialog = open(3);
  build(dialog, KVUI_BEGIN_COMPONENT);
  build(dialog, KVUI_LABEL, "Inner");
  build(dialog, KVUI_END_COMPONENT);
  auto finds = [dialog] {
    KVUI_descriptor_s *cursor = nullptr;
    DLG_cb_data_s *cb_data = nullptr;
    KVUI_cb_fn_t callback = nullptr;
    void *client_data = nullptr;
    return DESC_iterate_component_dialog_cb(dialog, KVUI_SENSITIVITY_REASON, &cursor, &cb_data,
                                            &callback, &client_data) &&
           callback == on_sensitivity && cursor == item(dialog, 0);
  };
  EXPECT_FALSE(finds());

  const KVUI_cb_list_s list[] = {
      {KVUI_SENSITIVITY_REASON, on_sensitivity, nullptr, 0, 1},
      {KVUI_NULL_REASON, nullptr, nullptr, 0, 0},
  };
  DESC_set_component_cb_list(item(dialog, 0), 2, list);
  EXPECT_TRUE(finds());

  // Out of its pool, then in one registered from outside.
  KVUI_dialog_header_s *h = header(dialog);
  DESC_null_descriptor_pool(h);
  EXPECT_TRUE(finds());
  h->desc_control_pos = static_cast<std::int16_t>(DESC_add_desc_pool(h->descriptors, 3));
  EXPECT_TRUE(finds());
}

} // namespace
