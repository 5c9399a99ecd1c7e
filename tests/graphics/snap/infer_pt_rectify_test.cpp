// Rectification as the engine calls it on a candidate: what it leaves
// behind in the part, the navigator and the display, whatever it finds.
#include <gtest/gtest.h>

#include <string>

#include "modeldoc/model/model.h"
#include "modeldoc/model/part_update.h"
#include "modeldoc/display/view_placement.h"
#include "session_fixture.h"
#include <kvui/infer_pt.h>
#include <kvui/infer_pt_pick.h>

namespace {

// Object 10 is the candidate line. Object 11 is only logged for deletion, to show that
// rectification deletes logged temporaries.
constexpr tag_t INFER_PT_RECTIFY_LINE = 10, SCRATCH = 11;

class InferPtRectifyTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    std::string error;
    ASSERT_EQ(MODEL_load_text("part 1\nview 1 0 0 1000 800 work\n"
                              "object 10 type=3 box=1:100,100,300,110\n"
                              "object 11 type=3 box=1:500,500,510,510\n",
                              &error),
              0)
        << error;
    // The part is found through the line, and its transient flag is the one each case sets and
    // then checks.
    part_ = PART_ask_part_of_object(INFER_PT_RECTIFY_LINE);
  }
  // The candidate sits in view 1, with the cursor at (150,105) inside the line's box, and uses the
  // mask the toolbar test expects as the default toggles.
  INFER_PT_data_s *candidate() {
    INFER_PT_data_s *data = INFER_PT_create_data();
    SEL_selected_object_s object{};
    object.eid = INFER_PT_RECTIFY_LINE;
    object.view = 1;
    INFER_PT_set_snap_objects(data, &object, nullptr);
    const double cursor[3] = {150, 105, 0};
    INFER_PT_set_vdc_pos(data, cursor, DISPLAY_ask_tag_of_vseq(1));
    INFER_PT_set_methods_mask(data, 0x40E0);
    return data;
  }
  MODEL_tag_t part_ = 0;
};

// Each case starts from a different part and navigator state and checks that a failed rectify puts
// every one of them back.
TEST_F(InferPtRectifyTest, ThePartNavigatorAndDisplayAreLeftAsTheyWereAndTemporariesGo) {
  const struct {
    const char *what;
    bool transient, frozen;
  } cases[] = {{"a quiet part", false, false}, {"a part already in transient modification", true, false},
               {"a frozen navigator", false, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    PART_set_transient_mod(part_, c.transient);
    if (c.frozen)
      PN_freeze_update();
    else
      PN_unfreeze_update();
    ACOM_ask_record()->current_view = 7;
    INFER_PT_data_s *data = candidate();
    // Logged before the call; afterwards no entries remain logged, and the delete at the end
    // returns false because the object is already gone.
    UPDATE_log_entity_to_delete(SCRATCH);
    INFER_PT_data_s *given = data;
    // Takes the record's address, but on failure the pointer is left as it was given.
    EXPECT_FALSE(INFER_PT_rectify_pos(&data)) << "no snap kind rectifies onto a line";
    EXPECT_EQ(data, given);
    EXPECT_EQ(INFER_PT_ask_snap_type(data), INFER_PT_no_snap);
    EXPECT_EQ(PART_ask_transient_mod(part_), c.transient);
    EXPECT_EQ(PN_is_update_frozen(), c.frozen);
    EXPECT_EQ(ACOM_ask_record()->current_view, 7) << "the display's view is restored";
    EXPECT_EQ(UPDATE_ask_logged_count(), 0);
    INFER_PT_free_data(data);
  }
  EXPECT_EQ(MODEL_delete_object(SCRATCH), false) << "the logged temporary object was deleted";
}

TEST_F(InferPtRectifyTest, ACallWithoutACandidateIsRefused) {
  INFER_PT_data_s *none = nullptr;
  // A null record and a null pointer to it are both refused without a crash.
  EXPECT_FALSE(INFER_PT_rectify_pos(&none));
  EXPECT_FALSE(INFER_PT_rectify_pos(nullptr));
}

} // namespace
