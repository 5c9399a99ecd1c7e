// The snap record as the engine and a command hold it: made, chained,
// filled, asked and freed, and the cue texts of the snap kinds.
#include <gtest/gtest.h>

#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/text/nat.h"
#include "basesvc/memory/sm.h"
#include "kvui/graphics/snap/infer_pt_internal.h"
#include "live_heap.h"
#include "session_fixture.h"
#include <kvui/git_context.h>
#include <kvui/infer_pt.h>

namespace {

// Adds nothing to SessionTest, so each test here runs with that fixture's session set-up and
// tear-down.
class InferPtDataTest : public SessionTest {};

TEST_F(InferPtDataTest, AFreshRecordHasNoSnapAndLeavesEveryAnswerUntouched) {
  // A fresh record uses -1 for the cursor tip and the marker type, has no snap, an empty second
  // object, no cue and no chain.
  INFER_PT_data_s *data = INFER_PT_create_data();
  EXPECT_EQ(data->cursor_tip, -1);
  EXPECT_EQ(data->marker_type, -1);
  EXPECT_EQ(data->snap_type, INFER_PT_no_snap);
  EXPECT_EQ(data->object2.eid, NULL_TAG);
  EXPECT_EQ(data->cue, nullptr);
  EXPECT_EQ(data->next, nullptr);
  // Each output starts at a value no answer would write (7, 8, 9, 5), so an ask that writes
  // anything on a record without a snap shows up here.
  double vdc[3] = {7, 7, 7}, point[3] = {8, 8, 8}, values[2] = {9, 9};
  std::int32_t number = 5;
  EXPECT_FALSE(INFER_PT_ask_rectified_pos(data, vdc, point));
  EXPECT_FALSE(INFER_PT_ask_anim_xformed_pos(data, point));
  EXPECT_FALSE(INFER_PT_ask_snap_data(data, &number, values));
  EXPECT_EQ(vdc[0], 7);
  EXPECT_EQ(point[2], 8);
  EXPECT_EQ(values[1], 9);
  EXPECT_EQ(number, 5);

  // Once snapped, the same questions answer what was stored.
  const double at_vdc[3] = {1, 2, 0}, at[3] = {10, 20, 30}, parameters[2] = {0.25, 0.75};
  // With the curve kind set and values stored, the asks return true and copy out: vdc[1] is 2,
  // point[2] is 30, number is 3 and values[1] is 0.75.
  INFER_PT_set_snap_type(data, INFER_PT_snap_curve);
  INFER_PT_set_rectified_pos(data, at_vdc, at);
  INFER_PT_set_snap_data(data, 3, parameters);
  EXPECT_TRUE(INFER_PT_ask_rectified_pos(data, vdc, point));
  EXPECT_EQ(vdc[1], 2);
  EXPECT_EQ(point[2], 30);
  EXPECT_TRUE(INFER_PT_ask_snap_data(data, &number, values));
  EXPECT_EQ(number, 3);
  EXPECT_EQ(values[1], 0.75);
  INFER_PT_free_data(data);
}

// INFER_PT_free_data on the head must release every record reached through next and each record's
// cue; this is checked by comparing live heap bytes before and after.
TEST_F(InferPtDataTest, TheHeadOwnsItsChainAndEveryCueWhichGoWithIt) {
  // The allocator makes its table of live blocks at the first block after a
  // session reset and keeps it: made here first, it is not what is counted.
  INFER_PT_free_data(INFER_PT_create_data());
  // Taken only after the warm-up create and free, so the allocator's table is already in the
  // baseline.
  const std::size_t before = live_heap_bytes();
  INFER_PT_data_s *head = INFER_PT_create_data();
  INFER_PT_set_cue(head, SM_string_copy("head"));
  head->snap_type = INFER_PT_snap_end;
  // Each copy goes at the end of the chain, not straight after the head: the second call links
  // third behind second.
  INFER_PT_data_s *second = INFER_PT__append_copy(head);
  INFER_PT_data_s *third = INFER_PT__append_copy(head);
  ASSERT_EQ(head->next, second);
  ASSERT_EQ(second->next, third);
  EXPECT_EQ(second->cue, nullptr) << "a copy owns no cue of its own yet";
  EXPECT_EQ(third->snap_type, INFER_PT_snap_end) << "every other field is copied";
  // A cue on a record that is not the head, so freeing the chain must free cues beyond the head
  // too.
  INFER_PT_set_cue(third, SM_string_copy("third"));
  // A second cue frees the first; the same text again is kept.
  INFER_PT_set_cue(head, SM_string_copy("head again"));
  // Setting the cue pointer the record already owns must not free it; if it did, the ask below
  // would read freed text.
  char *kept = head->cue;
  INFER_PT_set_cue(head, kept);
  EXPECT_STREQ(INFER_PT_ask_cue(head), "head again");
  // At this point two cues are live, "head again" and "third"; the first "head" cue was freed by
  // the second set.
  INFER_PT_free_data(head);
  // A null record is accepted and does nothing.
  INFER_PT_free_data(nullptr);
  EXPECT_EQ(live_heap_bytes(), before) << "three records and two cues, each freed once";
}

TEST_F(InferPtDataTest, ObjectsCopyInOnlyWhenGivenAndAnEmptySecondStaysEmpty) {
  INFER_PT_data_s *data = INFER_PT_create_data();
  SEL_selected_object_s first{};
  first.eid = 41;
  first.type = 3;
  first.view = 2;
  // Only pointers that are not null are copied in, so a null second leaves object2 as it was.
  INFER_PT_set_snap_objects(data, &first, nullptr);
  SEL_selected_object_s out1{}, out2{};
  // Seeded with 99 so the test can show that the ask overwrites out2 with an empty object when
  // there is no second.
  out2.eid = 99;
  INFER_PT_ask_snap_objects(data, &out1, &out2);
  EXPECT_EQ(out1.eid, 41u);
  EXPECT_EQ(out1.view, 2);
  EXPECT_EQ(out2.eid, NULL_TAG) << "no second object: an empty one, no trace-line shape";
  SEL_selected_object_s second{};
  second.eid = 42;
  // A null first leaves object1 as 41 and sets only the second.
  INFER_PT_set_snap_objects(data, nullptr, &second);
  EXPECT_EQ(data->object1.eid, 41u) << "the first is left alone";
  EXPECT_EQ(data->object2.eid, 42u);
  INFER_PT_free_data(data);
}

TEST_F(InferPtDataTest, AMarkerWithoutPositionKeepsThePreviousPosition) {
  INFER_PT_data_s *data = INFER_PT_create_data();
  const double at[3] = {1, 2, 3}, elsewhere[3] = {9, 9, 9};
  // Stores kind 59 together with the position {1, 2, 3}.
  INFER_PT_set_marker_data(data, 59, at);
  // The no-position kind replaces the kind but not the stored position. The ask later writes no
  // position, so out keeps its -1.
  INFER_PT_set_marker_data(data, INFER_PT_MARKER_NO_POSITION, elsewhere);
  std::int32_t kind = 0;
  double out[3] = {-1, -1, -1};
  INFER_PT_ask_marker_data(data, &kind, out);
  EXPECT_EQ(kind, INFER_PT_MARKER_NO_POSITION);
  EXPECT_EQ(out[0], -1) << "no position to hand out";
  EXPECT_EQ(data->marker_pos[2], 3) << "the earlier position stays";
  INFER_PT_free_data(data);
}

// Kinds -1, 0, 9 and 15 have neither a cue nor a tip: they give "" and 0.
TEST_F(InferPtDataTest, CueTextsComeInTheUsersLanguageAndKindsWithoutOneGiveTheEmptyText) {
  const struct {
    int type;
    const char *cue;
    int tip;
  } cases[] = {
      {-1, "", 0},
      {0, "", 0},
      {1, "Start Point", GIT_TIP_END_POINT},
      {2, "End Point", GIT_TIP_END_POINT},
      {3, "Midpoint", GIT_TIP_MID_POINT},
      {4, "Knot Point", GIT_TIP_CONTROL_POINT},
      {5, "Existing Point", GIT_TIP_EXISTING_POINT},
      {6, "Arc Center", GIT_TIP_ARC_CENTER},
      {7, "Quadrant", GIT_TIP_QUADRANT_POINT},
      {8, "Intersection", GIT_TIP_INTERSECTION_POINT},
      {9, "", 0},
      {10, "Point On Curve", GIT_TIP_POINT_ON_CURVE},
      {11, "Point On Surface", GIT_TIP_POINT_ON_SURFACE},
      {12, "Origin", GIT_TIP_CONTROL_POINT},
      {13, "Control Point", GIT_TIP_CONTROL_POINT},
      {14, "Tangent Point", GIT_TIP_TANGENT_POINT},
      {15, "", 0},
  };
  for (const auto &c : cases) {
    EXPECT_STREQ(INFER_PT_ask_cue_for_type(c.type), c.cue) << c.type;
    EXPECT_EQ(GIT_TIP_ask_snap_tip(static_cast<INFER_PT_snap_type_t>(c.type)), c.tip) << c.type;
  }
  // Registered after kind 6 was already asked above, yet the next ask returns the translation, so
  // the cue text is not kept untranslated from the earlier lookup.
  NAT_set_translation("Arc Center", "Bogenmittelpunkt");
  EXPECT_STREQ(INFER_PT_ask_cue_for_type(INFER_PT_snap_center), "Bogenmittelpunkt");
}

TEST_F(InferPtDataTest, ASnapTypeOutsideTheKindsIsReportedInACheckingRun) {
  // Set before the call so the range check on the snap type runs and logs the failed condition.
  ERROR_set_checking_level(1);
  INFER_PT_data_s *data = INFER_PT_create_data();
  // INFER_PT_max_snap_type itself lies outside the allowed range, which ends below it.
  INFER_PT_set_snap_type(data, static_cast<INFER_PT_snap_type_t>(INFER_PT_max_snap_type));
  EXPECT_TRUE(logged("snap_type >= INFER_PT_snap_user_defined && snap_type < INFER_PT_max_snap_type"));
  INFER_PT_free_data(data);
}

} // namespace
