// The cursor-tip table as clients and the windowing layer read it: the
// start-up entries and categories, the lookup by bitmap name that adds an
// unknown name as a stealth tip, and the accessors outside the table.
#include <gtest/gtest.h>

#include <string>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/git_internal.h"
#include "session_fixture.h"
#include <kvui/git_context.h>

namespace {

// Each test starts from the start-up table of 25 tips, because SetUp runs GIT_TIP_init after the
// session fixture's own set-up.
class GitTipsTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    GIT_TIP_init();
  }
};

TEST_F(GitTipsTest, TheStartUpTableNamesEachTipByItsBitmapAndCategory) {
  // Six sample entries, each checked in both directions: the bitmap name leads to the index, and
  // the index leads back to its category, bitmap, symbol and description.
  const struct {
    int index;
    int category;
    const char *bitmap, *symbol, *description;
  } rows[] = {
      {GIT_TIP_END_POINT, 2, "point_infer_end", "GIT_TIP_END_POINT", "End point of a curve or edge."},
      {GIT_TIP_TANGENT_POINT, 2, "point_infer_tangent", "GIT_TIP_TANGENT_POINT", "Tangent point."},
      {GIT_TIP_ROTATE, 1, "rotate", "GIT_TIP_ROTATE", "Rotate."},
      {GIT_TIP_TRANSLATE_UPLEFT_LOWRIGHT, 1, "arrows_upperleft_lowerright", "GIT_TIP_TRANSLATE_UPLEFT_LOWRIGHT",
       "Xlate/Resize up-left/low-rt."},
      {GIT_TIP_ORTHO_VECTOR_TRIAD, 3, "handle_object", "GIT_TIP_ORTHO_VECTOR_TRIAD", "Manipulate 3-Vector-Triad."},
      {GIT_TIP_ALIGN_TEXT, 3, "align_text_horizontal", "GIT_TIP_ALIGN_TEXT", "Align Text."},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.bitmap);
    EXPECT_EQ(GIT_TIP_ask_index(row.bitmap), row.index);
    EXPECT_EQ(GIT_TIP_ask_category(row.index), row.category);
    EXPECT_STREQ(GIT_TIP_ask_bmp_name(row.index), row.bitmap);
    EXPECT_STREQ(GIT_TIP_ask_symbol(row.index), row.symbol);
    EXPECT_STREQ(GIT_TIP_ask_description(row.index), row.description);
  }
  // The start-up entries use indices 1 to 25, so 25 is also the count of real tips.
  EXPECT_EQ(GIT_TIP_ask_last_index(), 25);
  // The round trip also proves that no two start-up entries share a bitmap name. With a duplicate,
  // the later entry's name would lead to the earlier index.
  for (int i = 1; i <= GIT_TIP_ask_last_index(); ++i)
    EXPECT_EQ(GIT_TIP_ask_index(GIT_TIP_ask_bmp_name(i)), i) << "every name finds its own entry";
  EXPECT_EQ(GIT_TIP_ask_last_index(), 25) << "looking them up added none";

  // Categories are numbered 1 to 4. names[0] is only a placeholder, so that names[c] lines up with
  // category c.
  EXPECT_EQ(GIT_TIP_ask_last_category(), 4);
  const char *names[] = {nullptr, "Handles", "Snapping", "DM Modes", "Stealth"};
  for (int c = 1; c <= 4; ++c)
    EXPECT_STREQ(GIT_TIP_ask_category_name(c), names[c]);
  EXPECT_EQ(GIT_TIP_ask_category_name(0), nullptr);
}

TEST_F(GitTipsTest, AnUnknownBitmapNameBecomesAStealthTipOnce) {
  // A null name answers 0 and adds nothing, as the next line shows with 26 still out of range.
  EXPECT_EQ(GIT_TIP_ask_index(nullptr), 0);
  EXPECT_FALSE(GIT_TIP__ask_in_range(26));
  ERROR_capture_log(true);
  // "Rotate" differs from the start-up "rotate" only in case, yet it is appended at last index + 1
  // = 26. The stealth notice is written to the log captured around this call.
  EXPECT_EQ(GIT_TIP_ask_index("Rotate"), 26) << "names are case-sensitive";
  const std::string log = ERROR_take_captured_log();
  ERROR_capture_log(false);
  // The notice stands on a line of its own, giving the added name and its new index in brackets.
  EXPECT_NE(log.find("\nGIT_TIP: STEALTH Cursor Tip added: Rotate [26] !!!!!\n"), std::string::npos) << log;
  // A repeated lookup finds the stealth entry already there, so the last index stays 26.
  EXPECT_EQ(GIT_TIP_ask_index("Rotate"), 26) << "asked again: no second entry";
  EXPECT_EQ(GIT_TIP_ask_last_index(), 26);
  EXPECT_TRUE(GIT_TIP__ask_in_range(26));
  // An added tip goes into category 4, "Stealth", with a fixed placeholder symbol and description.
  EXPECT_EQ(GIT_TIP_ask_category(26), 4);
  EXPECT_STREQ(GIT_TIP_ask_symbol(26), "---");
  EXPECT_STREQ(GIT_TIP_ask_description(26), "[Defined via GIT_TIP_ask_index().]");

  // The pointer is taken before 100 more tips are added. It must still read "Rotate" afterwards,
  // so stored names are not moved when the table grows.
  const char *first = GIT_TIP_ask_bmp_name(26);
  for (int i = 0; i < 100; ++i)
    GIT_TIP_ask_index(("grown_" + std::to_string(i)).c_str());
  EXPECT_STREQ(first, "Rotate") << "a name handed out stays valid while the table grows";
  // The 100 names take indices 27 to 126, so grown_99, the hundredth, lands at 126.
  EXPECT_EQ(GIT_TIP_ask_index("grown_99"), 126);

  EXPECT_EQ(GIT_TIP_ask_index(""), 127) << "an empty name is a name";
  EXPECT_STREQ(GIT_TIP_ask_bmp_name(127), "");
}

// The engine's start (again) leaves the start-up table as it is, texts
// handed out included, and drops stealth tips; a session reset brings back
// the start-up table, not an empty one.
TEST_F(GitTipsTest, TheEngineStartDropsStealthTipsAndKeepsTheStartUpTable) {
  // Pointer identity, not just equal text: a repeated GIT_TIP_init keeps the start-up entries'
  // storage.
  const char *rotate = GIT_TIP_ask_bmp_name(GIT_TIP_ROTATE);
  GIT_TIP_init();
  EXPECT_EQ(GIT_TIP_ask_bmp_name(GIT_TIP_ROTATE), rotate);

  ERROR_capture_log(true);
  // The stealth tip takes 26, the first index past the start-up table, and its notice goes to the
  // captured log.
  EXPECT_EQ(GIT_TIP_ask_index("new_tip"), 26);
  ERROR_capture_log(false);
  GIT_TIP_init();
  EXPECT_EQ(GIT_TIP_ask_last_index(), 25);
  EXPECT_FALSE(GIT_TIP__ask_in_range(26));

  ERROR_capture_log(true);
  GIT_TIP_ask_index("new_tip");
  ERROR_capture_log(false);
  // The session reset brings back all 25 start-up entries, with names readable, rather than an
  // empty table.
  kvui::reset_session();
  EXPECT_EQ(GIT_TIP_ask_last_index(), 25);
  EXPECT_STREQ(GIT_TIP_ask_bmp_name(GIT_TIP_ROTATE), "rotate");
}

TEST_F(GitTipsTest, AccessorsOutsideTheTableAnswerNothing) {
  // Negative indices, the first index past the table and a very large one all fall outside 0 to
  // 25.
  const int outside[] = {-1, -1000, 26, 1 << 30};
  for (int index : outside) {
    SCOPED_TRACE(index);
    EXPECT_EQ(GIT_TIP_ask_bmp_name(index), nullptr);
    EXPECT_EQ(GIT_TIP_ask_symbol(index), nullptr);
    EXPECT_EQ(GIT_TIP_ask_description(index), nullptr);
    EXPECT_EQ(GIT_TIP_ask_category(index), 0);
    EXPECT_FALSE(GIT_TIP__ask_in_range(index));
  }
  // Index 0 passes the range check, which admits 0 to last, yet carries no name.
  EXPECT_EQ(GIT_TIP_ask_bmp_name(0), nullptr) << "tip 0 is no tip";
  EXPECT_TRUE(GIT_TIP__ask_in_range(0));
  // Only categories 1 to 4 have names; both neighbours answer null.
  EXPECT_EQ(GIT_TIP_ask_category_name(-1), nullptr);
  EXPECT_EQ(GIT_TIP_ask_category_name(5), nullptr);
}

} // namespace
