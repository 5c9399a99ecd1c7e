// The two named areas in which dialogs live.
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "session_fixture.h"
#include <kvui/uicom.h>
#include "kvui/base/test_hooks.h"

namespace {

using MemoryAreasTest = SessionTest;

// Checks the ids only through SM calls: both are valid and distinct, each answers the name given
// at creation, and one can serve a 64-byte allocation.
TEST_F(MemoryAreasTest, CreatedAreasCarryTheirNamesAndAreKeptForTheSession) {
  UICOM_create_areas();

  const SM_area_id_t ui = UICOM_ask_ui_area();
  const SM_area_id_t attr = UICOM_ask_attr_area();
  ASSERT_TRUE(SM_is_valid_area(ui));
  ASSERT_TRUE(SM_is_valid_area(attr));
  EXPECT_NE(ui, attr);
  EXPECT_EQ(std::string(SM_ask_area_name(ui)), "UI Tools Area");
  EXPECT_EQ(std::string(SM_ask_area_name(attr)), "MT item attributes area");
  // Dialog records can be carved from them.
  EXPECT_NE(SM_alloc_in_area(ui, 64), nullptr);
  // Asking again after that allocation answers the id first returned, so the area is kept rather
  // than made anew.
  EXPECT_EQ(UICOM_ask_ui_area(), ui);
}

TEST_F(MemoryAreasTest, AskingBeforeCreationAnswersTheNullAreaAndAssertsInCheckingRuns) {
  struct Case {
    int level;
    bool reported;
  };
  UICOM__reset_for_tests(); // the fixture starts the session with the areas made
  // Level 0 answers the null id silently, while level 1 also logs a failed check naming each
  // condition; taking the log inside the loop keeps each level's text apart.
  for (const Case &c : {Case{0, false}, Case{1, true}}) {
    SCOPED_TRACE(c.level);
    ERROR_set_checking_level(c.level);
    EXPECT_EQ(UICOM_ask_ui_area(), SM_null_area_id);
    EXPECT_EQ(UICOM_ask_attr_area(), SM_null_area_id);
    const std::string text = ERROR_take_captured_log();
    EXPECT_EQ(text.find("ui_area != SM_null_area_id") != std::string::npos, c.reported) << text;
    EXPECT_EQ(text.find("attr_area != SM_null_area_id") != std::string::npos, c.reported) << text;
  }
}

TEST_F(MemoryAreasTest, CreatedAreasAreNotReportedInCheckingRuns) {
  ERROR_set_checking_level(2);
  UICOM_create_areas();
  UICOM_ask_ui_area();
  UICOM_ask_attr_area();
  // With checking on and the areas made, neither ask logs a null-area check.
  EXPECT_FALSE(logged("SM_null_area_id"));
}

} // namespace
