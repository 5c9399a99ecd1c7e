// What a client sets on its context: the gesture mask with the persistent
// context's rule, option bits, compression queue, cursor and the other
// settings.
#include "git_context_fixture.h"

namespace {

// One row per mask change: whether the persistent context is unrestricted, the change applied and
// the mask expected afterwards.
struct mask_case_s {
  const char *what;
  bool unrestricted;
  void (*change)(KVUI_selection_s *);
  std::uint32_t expected;
};

TEST_F(GitContextTest, ThePersistentContextKeepsTheGlobalSelectionsBits) {
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  ASSERT_NE(persistent, nullptr);
  // Restricted, setting 0x1 reads back as 0x5, because the 0x4 set from the global-selection mask
  // is kept; removing 0x4 does nothing, and adding 0x400 | 0x10 adds only 0x10. Unrestricted, the
  // mask is taken and changed as given.
  const mask_case_s cases[] = {
      {"set 0x1", false, [](KVUI_selection_s *c) { GIT_set_gesture_mask(c, 0x1); }, 0x5},
      {"remove 0x4", false,
       [](KVUI_selection_s *c) {
         GIT_set_gesture_mask(c, 0x1);
         GIT_remove_gesture_bits(c, 0x4);
       },
       0x5},
      {"add 0x400 (owned)", false,
       [](KVUI_selection_s *c) {
         GIT_set_gesture_mask(c, 0x1);
         GIT_add_gesture_bits(c, 0x400 | 0x10);
       },
       0x15},
      {"unrestricted set 0x1", true, [](KVUI_selection_s *c) { GIT_set_gesture_mask(c, 0x1); }, 0x1},
      {"unrestricted remove 0x4", true,
       [](KVUI_selection_s *c) {
         GIT_set_gesture_mask(c, 0x5);
         GIT_remove_gesture_bits(c, 0x4);
       },
       0x1},
  };
  for (const mask_case_s &k : cases) {
    SCOPED_TRACE(k.what);
    GIT_set_unrestricted_mask(persistent, false);
    GIT_set_gesture_mask(persistent, 0);
    GIT_set_gs_gesture_mask(persistent, GIT_GCB_SINGLE_SELECTION);
    // The row's flag is applied only after the reset, so every row starts from the same restricted
    // state.
    GIT_set_unrestricted_mask(persistent, k.unrestricted);
    k.change(persistent);
    EXPECT_EQ(GIT_ask_gesture_mask(persistent), k.expected);
  }
  // Leaves the persistent context restricted for the tests that follow.
  GIT_set_unrestricted_mask(persistent, false);
}

TEST_F(GitContextTest, AnotherContextTakesAnyMask) {
  GIT_set_gs_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION);
  GIT_set_gesture_mask(&own_, 0x1);
  EXPECT_EQ(GIT_ask_gesture_mask(&own_), 0x1u) << "only the persistent context keeps its owner's bits";
  GIT_add_gesture_bits(&own_, 0x400);
  GIT_remove_gesture_bits(&own_, 0x1);
  EXPECT_EQ(GIT_ask_gesture_mask(&own_), 0x400u);
}

TEST_F(GitContextTest, TheGlobalSelectionsSetterReplacesOnlyItsOwnBits) {
  GIT_set_gesture_mask(&own_, 0x10000 | 0x4 | 0x1);
  GIT_set_gs_gesture_mask(&own_, 0x400);
  // The 0x4 goes with the new global-selection bits while 0x10000 and 0x1 stay, and the new 0x400
  // is added.
  EXPECT_EQ(GIT_ask_gesture_mask(&own_), 0x10000u | 0x1u | 0x400u);
  EXPECT_EQ(own_.gs_gesture_mask, 0x400u);
}

TEST_F(GitContextTest, OptionSettersOwnOneBitEach) {
  struct option_s {
    void (*set)(KVUI_selection_s *, bool);
    std::uint32_t bit;
    bool set_when; // the value that sets the bit
  };
  // Three options set their bit on true; the four whose bits are named NO_ set it on false.
  const option_s options[] = {
      {GIT_set_object_confirmation, GIT_OPT_NO_CONFIRMATION, false},
      {GIT_set_snap_object_selection, GIT_OPT_SNAP_OBJECT_SELECTION, true},
      {GIT_set_drag_path_selection, GIT_OPT_NO_DRAG_PATH_SELECTION, false},
      {GIT_set_psc_selection, GIT_OPT_NO_PSC_SELECTION, false},
      {GIT_set_wcs_selection, GIT_OPT_NO_WCS_SELECTION, false},
      {GIT_set_gs_dbclick_selected, GIT_OPT_GS_DBCLICK_SELECTED, true},
      {GIT_allow_occluded_snaps, GIT_OPT_OCCLUDED_SNAPS, true},
  };
  for (const option_s &o : options) {
    SCOPED_TRACE(o.bit);
    // Taking the mask before each option checks that the setter touches only its own bit.
    const std::uint32_t before = own_.sel_options;
    o.set(&own_, o.set_when);
    EXPECT_EQ(own_.sel_options, before | o.bit);
    o.set(&own_, !o.set_when);
    EXPECT_EQ(own_.sel_options, before & ~o.bit);
    o.set(nullptr, o.set_when); // nothing to set
  }
  // PSC selection reads as on until its bit is set.
  EXPECT_TRUE(GIT_ask_psc_selection(&own_));
  GIT_set_psc_selection(&own_, false);
  EXPECT_FALSE(GIT_ask_psc_selection(&own_));
  EXPECT_FALSE(GIT_ask_psc_selection(nullptr));
  GIT_set_gs_dbclick_selected(&own_, true);
  EXPECT_TRUE(GIT_ask_gs_dbclick_selected(&own_));
}

TEST_F(GitContextTest, TheCompressionQueueHasALowerBoundAndADefault) {
  // Pairs of given and kept sizes: -1 gives the default 12, values from 0 to 2 are raised or held
  // at 2, and 30 is kept.
  const int sizes[][2] = {{-1, 12}, {0, 2}, {1, 2}, {2, 2}, {30, 30}};
  for (const auto &[given, kept] : sizes) {
    GIT_set_compression_qsize(&own_, given);
    EXPECT_EQ(own_.compression_qsize, kept) << given;
  }
}

TEST_F(GitContextTest, SettingsReadBackAndNullContextsAreHarmless) {
  GIT_set_pos_gmods(&own_, GIT_GMOD_C | GIT_GMOD_S);
  GIT_set_sel_gmods(&own_, GIT_GMOD_A);
  GIT_set_drag_gmods(&own_, GIT_GMOD_CSA);
  EXPECT_EQ(GIT_ask_pos_gmods(&own_), GIT_GMOD_C | GIT_GMOD_S);
  EXPECT_EQ(GIT_ask_sel_gmods(&own_), GIT_GMOD_A);
  EXPECT_EQ(GIT_ask_drag_gmods(&own_), GIT_GMOD_CSA);
  GIT_set_recording_mask(&own_, 0x3);
  GIT_add_recording_bits(&own_, 0x10);
  GIT_remove_recording_bits(&own_, 0x1);
  // 0x3 with 0x10 added is 0x13; removing 0x1 leaves 0x12.
  EXPECT_EQ(GIT_ask_recording_mask(&own_), 0x12);
  GIT_do_rub_always(&own_, true);
  EXPECT_EQ(own_.rub_flags, GIT_RUB_ALWAYS);
  GIT_set_dyn_popup_mode(&own_, GIT_DYNPOP_ANYWHERE);
  EXPECT_EQ(GIT_ask_dyn_popup_mode(&own_), GIT_DYNPOP_ANYWHERE);
  EXPECT_STREQ(GIT_ask_context_name(&own_), "test client");
  EXPECT_EQ(GIT_ask_device_id(&own_), own_.device);

  // Setters ignore a null context; queries answer 0 or null for it.
  GIT_set_gesture_mask(nullptr, 1);
  GIT_set_compression_qsize(nullptr, 5);
  GIT_set_cursor(nullptr, 3);
  EXPECT_EQ(GIT_ask_gesture_mask(nullptr), 0u);
  EXPECT_EQ(GIT_ask_context_name(nullptr), nullptr);
}

TEST_F(GitContextTest, TheTopCategoryOfANullContextIsTheCurrentWindowsContexts) {
  DSS_DVC__set_current_device(WINDOW);
  // A null context stands for the current window's context, which is own_.
  GIT_set_top_fp_cat(nullptr, 3);
  EXPECT_EQ(own_.top_fp_cat, 3);
  EXPECT_EQ(GIT_ask_top_fp_cat(nullptr), 3);
  EXPECT_EQ(GIT_set_current_top_fp_cat(4), &own_);
  EXPECT_EQ(own_.top_fp_cat, 4);
  // Window 7 has no context, so the query answers -1 and the setter returns null.
  DSS_DVC__set_current_device(7); // a window without a context
  EXPECT_EQ(GIT_ask_top_fp_cat(nullptr), -1);
  EXPECT_EQ(GIT_set_current_top_fp_cat(5), nullptr);
}

TEST_F(GitContextTest, AnOutOfRangeCursorIsReportedInCheckingRuns) {
  // Checking level 1 makes the out-of-range cursor value 40 show up as the logged condition; level
  // 0 is restored at the end for later tests.
  ERROR_set_checking_level(1);
  GIT_set_cursor(&own_, 40);
  EXPECT_TRUE(logged("csr_type >= GIT_CSR_default && csr_type < GIT_CSR_max_cursor_value"));
  GIT_set_cursor(&own_, 5);
  EXPECT_EQ(own_.cursor, 5);
  GIT_set_dyn_popup_mode(&own_, 9);
  // Mode 9 is accepted if either message was logged.
  EXPECT_TRUE(logged("Unknown mode !!!!!!!!!!!!") || logged("mode == GIT_DYNPOP_DISABLED"));
  ERROR_set_checking_level(0);
}

} // namespace
