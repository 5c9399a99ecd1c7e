// The words of the interaction engine as traces, macro comments and the
// debug dialog show them: event types, actions, user and selection
// gestures, mask bits and modifier classes, and the key mapping.
#include <kvui/git_vocabulary.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Pairs a code with the text a lookup is expected to return for it.
struct number_text_s {
  int value;
  const char *text;
};

TEST(GestureVocabulary, EventTypesAndActionsHaveTheirNamesAndUnknownsSaySo) {
  // Codes 7 and -3 fall in the gaps of the event-type table and both give the same unknown text.
  const number_text_s events[] = {{1, "MB_DOWN"},        {2, "MB_UP"},   {3, "MOTION"},
                                  {4, "EXIT_GW"},        {5, "ACCEL_KEY"}, {6, "DYN_DEVICE"},
                                  {7, "Unknown pgtype"}, {8, "DBCLICK"}, {-3, "Unknown pgtype"}};
  for (const number_text_s &e : events)
    EXPECT_STREQ(GIT_ask_evt_type_str(e.value), e.text) << e.value;
  // 16 and 100 sit between known action codes and report "Unknown Action".
  const number_text_s actions[] = {{-1, "void"},        {0, "none"},          {2, "mb_down_cz"},
                                   {10, "bogus_drag"},  {15, "mb1x_cor"},     {20, "popup"},
                                   {60, "wheel"},       {99, "prog"},         {104, "confirm_pt_pb"},
                                   {120, "popup_pb"},   {16, "Unknown Action"}, {100, "Unknown Action"}};
  for (const number_text_s &a : actions)
    EXPECT_STREQ(GIT_ask_action_str(a.value), a.text) << a.value;
}

TEST(GestureVocabulary, UserGesturesNameTheirGroupAndAnUnknownOneIsFlagged) {
  const number_text_s known[] = {{0, "U_None"},         {107, "U_dbclick"},     {108, "U_dbclick_cncld"},
                                 {111, "U_complete_chn"}, {208, "U_DRAG_PATH"}, {301, "U_PSC_desel"},
                                 {401, "U_popup"},      {505, "U_up_one_level"}};
  // GIT_ask_user_gesture_str returns false for a known code and true for an unknown one. The text
  // is read afterwards from GIT_ask_user_gesture_text, so that call must follow the lookup it
  // belongs to.
  for (const number_text_s &u : known) {
    EXPECT_FALSE(GIT_ask_user_gesture_str(u.value)) << u.value;
    EXPECT_STREQ(GIT_ask_user_gesture_text(), u.text) << u.value;
  }
  // 402 and 112 lie just past the known codes 401 and 111.
  for (const int unknown : {402, 112, 999, -1}) {
    EXPECT_TRUE(GIT_ask_user_gesture_str(unknown)) << unknown;
    EXPECT_STREQ(GIT_ask_user_gesture_text(), "Unknown UGest!") << unknown;
  }
}

TEST(GestureVocabulary, SelectionGesturesAreWrittenWithinTheCallersBuffer) {
  const number_text_s gestures[] = {{-1, "UNSPECIFIED"},      {4, "POSITION_RECT"},   {11, "Unknown Gesture!!!"},
                                    {21, "END_DRAG"},         {27, "Unknown Gesture!!!"}, {28, "DESELECT_ALL"},
                                    {34, "DBCLICK_CANCELED"}, {35, "Unknown Gesture!!!"}};
  for (const number_text_s &g : gestures) {
    char text[64];
    GIT_ask_gesture_str(g.value, text, sizeof text);
    EXPECT_STREQ(text, g.text) << g.value;
  }
  // Six bytes hold five characters plus the terminator, so "DBCLICK_CANCELED" becomes "DBCLI".
  char small[6];
  GIT_ask_gesture_str(34, small, sizeof small);
  EXPECT_STREQ(small, "DBCLI") << "a short buffer gets the text cut, ended";
}

TEST(GestureVocabulary, MaskTextAbbreviatesEachSetBitInItsOwnOrder) {
  const struct {
    std::uint32_t mask;
    const char *text;
  } cases[] = {{GIT_GCB_SINGLE_POSITION | GIT_GCB_DBCLICK | GIT_GCB_PRE_DESELECT_NOTIFY,
                "[ SNGLE_POS PRE_DESL_NOTIFY DBCLICK ]"},
               {0x405, "[ SNGLE_POS SNGLE_SEL PSEL_NOTIFY ]"},
               {0x4000, "[ ]"},        // names no bit
               {0xffffffffu, "[ ]"}}; // negative as a mask
  for (const auto &c : cases) {
    char text[128] = "";
    GIT_ask_gesture_mask_str(c.mask, text, sizeof text);
    EXPECT_STREQ(text, c.text) << std::hex << c.mask;
  }
  // An eight-byte buffer with every low bit set must still end with a terminator inside the
  // buffer.
  char tight[8] = "";
  GIT_ask_gesture_mask_str(0x7fffffff, tight, sizeof tight);
  EXPECT_LT(std::string(tight).size(), sizeof tight) << "never past the buffer";
}

TEST(GestureVocabulary, KeyCodesMapToModifierClasses) {
  // Classes are single-bit values; 3 is not one of them and prints as GIT_GMOD_NONE.
  const number_text_s classes[] = {{0, "GIT_GMOD_NONE"}, {1, "GIT_GMOD_C=CTRL"}, {4, "GIT_GMOD_A=[CTRL-]ALT"},
                                   {16, "GIT_GMOD_CA=CTRL-ALT"}, {64, "GIT_GMOD_CSA=CTRL-SHIFT-ALT"},
                                   {3, "GIT_GMOD_NONE"}};
  for (const number_text_s &c : classes)
    EXPECT_STREQ(GIT_ask_gmod_class_str(c.value), c.text) << c.value;
  // Key codes 1 to 7 map to class values, with both 4 and 5 giving 4; codes 0 and 8 map to 0.
  const int mapped[][2] = {{1, 1}, {2, 2}, {3, 8}, {4, 4}, {5, 4}, {6, 32}, {7, 64}, {0, 0}, {8, 0}};
  for (const auto &m : mapped)
    EXPECT_EQ(GIT_ask_gmod_class(m[0]), m[1]) << "key code " << m[0];
}

} // namespace
