// A session reset empties what the journal keeps for a session: the
// commands' journal indicators and the functions journals call alike,
// whichever of the libraries holding them the process loaded first; and
// what the overlay left erased in the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "commonkit/journal.h"
#include "journal/jam.h"
#include "session_reset.h"
#include "winlayer/graphics/cgp_erasures.h"
#include "winlayer/graphics/ogp.h"

namespace {

bool journal_probe_call(void *, int, const char *const *, std::string *) { return true; }

TEST(StandInSessionReset, TheJournalsIndicatorsAndFunctionsAreEmptied) {
  const char *journal = "main\nprobe\n";
  kvui_test_reset_session();
  ASSERT_TRUE(JOURNAL_set_indicator("HOST_JOURNAL_PROBE", 1));
  ASSERT_TRUE(JAM_register_function("probe", journal_probe_call, nullptr));
  ASSERT_EQ(MB_ask_journal_indicator("HOST_JOURNAL_PROBE"), 1);
  JAM_execute_error_info_s info;
  JAM_execute(journal, 0, false, &info);
  ASSERT_EQ(info.kind, JAM_ERROR_NONE);

  kvui_test_reset_session();
  EXPECT_EQ(MB_ask_journal_indicator("HOST_JOURNAL_PROBE"), JOURNAL_NOT_JOURNALED);
  JAM_execute(journal, 0, false, &info);
  EXPECT_EQ(info.kind, JAM_ERROR_EXECUTION);
  JAM_free_error_info(&info);
}

TEST(StandInSessionReset, TheOverlaysErasuresAreForgotten) {
  kvui_test_reset_session();
  OGP_set_device(1);
  const double from[3] = {10, 10, 0}, to[3] = {200, 150, 0};
  OGP_line(from, to);
  OGP_render_prims();
  OGP_erase_prims();
  ASSERT_EQ(CGP_ask_pending_erasures().size(), 1u);
  kvui_test_reset_session();
  EXPECT_TRUE(CGP_ask_pending_erasures().empty());
}

} // namespace
