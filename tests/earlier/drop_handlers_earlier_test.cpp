// Drops in the earlier release: URL handlers only, one record each; a
// target without a handler that takes the drag ignores the drop; a drop
// callback that raises ends under its guard with the default answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/files/cfi.h"
#include "basesvc/memory/sm.h"
#include "headless/headless_ddm.h"
#include "session_fixture.h"
#include <kvui/ddm.h>

namespace earlier_drop_handlers_test {

// Each test starts with no recorded drop calls and a MIME guesser that answers "text/html" for any
// dragged item; the guesser is registered before DDM_CW_init_drag_drop runs.
class EarlierDropHandlersTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    seen().clear();
    DDM_register_guess_mime_type([](const char *, char **result) {
      *result = SM_string_copy("text/html");
      return true;
    });
    DDM_CW_init_drag_drop();
  }
  // The handlers are plain functions with no captures, so they share this function-local record;
  // SetUp empties it before each test.
  static std::vector<std::string> &seen() {
    static std::vector<std::string> calls;
    return calls;
  }
  // Answers 1 for any MIME type and URL, so this handler takes every drag it is offered.
  static DDM_droptype_t accept_url(const char *, const char *, void *) { return 1; }
  static DDM_droptype_t drop_url(const char *mime, const char *url, void *) {
    seen().push_back(std::string("url ") + mime + " " + url);
    return 1;
  }
  static DDM_droptype_t drop_file(int, const char *file, void *) {
    seen().push_back(std::string("file ") + file);
    return 1;
  }
};

// A file handler for part files is registered, yet the part drop returns 0 and records nothing:
// only URL handlers are kept.
TEST_F(EarlierDropHandlersTest, OnlyUrlHandlersAreKeptAndADragNoneTakesIsIgnored) {
  DDM_CW_register_file_drop_handler(CFI_PART_FILE_TYPE, drop_file, drop_file, nullptr, drop_file, nullptr);
  HL_drop_result_s result = HL_drop(HL_DDM_CLIENT_WINDOW, HL_drag_data_of("/home/user/parts/bracket.prt"));
  EXPECT_EQ(result.drop, 0);
  EXPECT_TRUE(seen().empty()) << "no handler: the drop is ignored";

  // Adding a URL handler returns the drop callback it was given.
  EXPECT_EQ(DDM_CW_add_url_drop_handler("text/*", accept_url, accept_url, nullptr, drop_url, nullptr), drop_url);
  result = HL_drop(HL_DDM_CLIENT_WINDOW, HL_drag_data_of("https://www.example.com/notes.html"));
  EXPECT_EQ(result.drop, 1);
  EXPECT_EQ(seen(), (std::vector<std::string>{"url text/html https://www.example.com/notes.html"}));
}

TEST_F(EarlierDropHandlersTest, ADropCallbackThatRaisesEndsWithTheDefaultAnswer) {
  DDM_CW_register_url_drop_handler("text/*", accept_url, accept_url, nullptr,
                                   [](const char *, const char *, void *) -> DDM_droptype_t { ERROR_raise(1485018); },
                                   nullptr);
  // The raising callback ends under its guard, and the drop returns the default answer 0.
  const HL_drop_result_s result = HL_drop(HL_DDM_CLIENT_WINDOW, HL_drag_data_of("https://www.example.com/a.html"));
  EXPECT_EQ(result.drop, 0);
  EXPECT_FALSE(logged("the drop handler raised error")) << "the guard stops it without a report";
}

} // namespace earlier_drop_handlers_test
