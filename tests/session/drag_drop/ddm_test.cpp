// Drag and drop as the user does it: files and URLs dropped on the client
// window and on graphics windows reach the handlers the application
// registered, are recorded in the macro and played back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basesvc/files/cfi.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "headless/headless.h"
#include "headless/headless_ddm.h"
#include "kvui/base/test_hooks.h"
#include "kvui/session/drag_drop/ddm_internal.h"
#include "modeldoc/model/model.h"
#include "session_fixture.h"
#include <kvui/ddm.h>
#include <kvui/macro_drop.h>

namespace {

// What the handlers saw, in order: "<name> <phase> <key> <text>".
std::vector<std::string> g_calls;
int g_accept_answer = 1;

std::string name_of(void *cd) { return cd != nullptr ? static_cast<const char *>(cd) : "?"; }

DDM_droptype_t url_cb(const char *phase, const char *mime, const char *url, void *cd) {
  g_calls.push_back(name_of(cd) + " " + phase + " " + mime + " " + url);
  return g_accept_answer;
}
DDM_droptype_t url_accept(const char *m, const char *u, void *cd) { return url_cb("accept", m, u, cd); }
DDM_droptype_t url_over(const char *m, const char *u, void *cd) { return url_cb("over", m, u, cd); }
DDM_droptype_t url_drop(const char *m, const char *u, void *cd) { return url_cb("drop", m, u, cd); }
void url_leave(const char *m, const char *u, void *cd) { url_cb("leave", m, u, cd); }

DDM_droptype_t file_cb(const char *phase, int type, const char *file, void *cd) {
  g_calls.push_back(name_of(cd) + " " + phase + " " + std::to_string(type) + " " + file);
  return g_accept_answer;
}
DDM_droptype_t file_accept(int t, const char *f, void *cd) { return file_cb("accept", t, f, cd); }
DDM_droptype_t file_drop(int t, const char *f, void *cd) { return file_cb("drop", t, f, cd); }
void file_leave(int t, const char *f, void *cd) { file_cb("leave", t, f, cd); }
DDM_droptype_t file_drop_raises(int, const char *, void *) { ERROR_raise(123456); }

DDM_droptype_t format_accept(const char *format, void *cd) {
  g_calls.push_back(name_of(cd) + " accept " + format);
  return 7;
}

const char *g_mime = nullptr;
bool guess(const char *, char **result) {
  *result = SM_string_copy(g_mime);
  return g_mime != nullptr;
}

class DragDropTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    g_calls.clear();
    g_accept_answer = 1;
    g_mime = "text/html";
    DDM_register_guess_mime_type(guess);
    DDM_CW_init_drag_drop();
  }
  static HL_drop_result_s drop_on_client(const std::string &what) {
    return HL_drop(HL_DDM_CLIENT_WINDOW, HL_drag_data_of(what));
  }
};

char text_star[] = "text/*", text_plain[] = "text/plain", image_png[] = "image/png";

TEST_F(DragDropTest, UrlHandlersAreAskedByMimePatternIgnoringCase) {
  g_accept_answer = 0; // nobody accepts, so every matching handler is asked
  DDM_CW_register_url_drop_handler("text/*", url_accept, url_over, url_leave, url_drop, text_star);
  DDM_CW_register_url_drop_handler("text/plain", url_accept, url_over, url_leave, url_drop, text_plain);
  DDM_CW_register_url_drop_handler("image/png", url_accept, url_over, url_leave, url_drop, image_png);
  struct {
    const char *mime;
    std::vector<std::string> asked;
  } cases[] = {
      {"text/html", {"text/*"}},
      {"TEXT/Plain", {"text/*", "text/plain"}},
      {"image/png", {"image/png"}},
      {"image/*", {"image/png"}},
      {"application/pdf", {}},
      {"nonsense", {}},
  };
  for (const auto &c : cases) {
    g_calls.clear();
    g_mime = c.mime;
    const HL_drop_result_s r = drop_on_client("http://example.test/a");
    std::vector<std::string> asked;
    for (const std::string &call : g_calls)
      if (call.find(" accept ") != std::string::npos)
        asked.push_back(call.substr(0, call.find(' ')));
    EXPECT_EQ(asked, c.asked) << c.mime;
    EXPECT_TRUE(r.left) << c.mime;
  }
}

TEST_F(DragDropTest, UrlHandlerWinsOverFileHandlerAndOnlyItIsDropped) {
  char url[] = "url", file[] = "file";
  DDM_CW_register_file_drop_handler(CFI_PART_FILE_TYPE, file_accept, file_accept, file_leave, file_drop, file);
  DDM_CW_register_url_drop_handler("text/*", url_accept, url_over, url_leave, url_drop, url);
  const HL_drop_result_s r = HL_drop(HL_DDM_CLIENT_WINDOW, {{DDM_FILE_FORMAT, "/p/a.prt"},
                                                           {DDM_URL_FORMAT, "http://h/a"}});
  EXPECT_EQ(r.drop, 1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"url accept text/html http://h/a",
                                               "url over text/html http://h/a",
                                               "url drop text/html http://h/a"}));
}

// The recorded lines, one string each.
std::vector<std::string> recorded_lines() {
  std::vector<std::string> lines;
  std::string all = MACRO__take_recorded_lines_for_tests(), line;
  for (char c : all) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

TEST_F(DragDropTest, FileDropIsRecordedAndPlayedBackThroughTheSameHandler) {
  char parts[] = "parts";
  DDM_CW_register_file_drop_handler(CFI_PART_FILE_TYPE, file_accept, file_accept, file_leave,
                                    file_drop, parts);
  MACRO__capture_record_for_tests(true);
  // A name that would break a macro line: '!', a quote, a newline, spaces.
  const std::string name = "/tmp/a b!\"c\nd.PRT";
  EXPECT_EQ(drop_on_client(name).drop, 1);
  const std::vector<std::string> lines = recorded_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("DROP_DATA 4 FILE 2 ! ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[0].find('!'), lines[0].rfind('!')) << "the name's '!' is escaped";
  EXPECT_EQ(lines[0].find('"'), std::string::npos);

  g_calls.clear();
  MACRO__set_playback_for_tests(true);
  EXPECT_TRUE(MACRO_pb_drop(lines[0].c_str(), nullptr));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"parts accept 2 " + name, "parts drop 2 " + name}));
  EXPECT_TRUE(recorded_lines().empty()) << "playback records nothing";
}

TEST_F(DragDropTest, UrlDropRoundTripsThroughTheMacroAndBadLinesAreRefused) {
  char web[] = "web";
  DDM_CW_register_url_drop_handler("text/*", url_accept, url_over, url_leave, url_drop, web);
  MACRO__capture_record_for_tests(true);
  drop_on_client("http://h/x?a=1&b=two words");
  const std::vector<std::string> lines = recorded_lines();
  ASSERT_EQ(lines.size(), 1u);
  g_calls.clear();
  g_mime = nullptr; // playback takes the recorded type, not a guess
  MACRO__set_playback_for_tests(true);
  ASSERT_TRUE(MACRO_pb_drop(lines[0].c_str(), nullptr));
  EXPECT_EQ(g_calls.back(), "web drop text/html http://h/x?a=1&b=two words");

  for (const char *bad : {"DROP_DATA 4 FILE x ! /a", "DROP_DATA 4 URL text/html ! a%2", "DROP_DATA 4 FILE 2 ! a%00b",
                          "EVENT 1 2", "DROP_DATA 4 MAIL a ! b", ""}) {
    g_calls.clear();
    EXPECT_FALSE(MACRO_pb_drop(bad, nullptr)) << bad;
    EXPECT_TRUE(g_calls.empty()) << bad;
  }
  EXPECT_TRUE(logged("not a drop line"));
}

TEST_F(DragDropTest, RefusedDragLeavesAndRecordsNothing) {
  char parts[] = "parts";
  g_accept_answer = 0;
  DDM_CW_register_file_drop_handler(CFI_PART_FILE_TYPE, file_accept, file_accept, file_leave,
                                    file_drop, parts);
  MACRO__capture_record_for_tests(true);
  const HL_drop_result_s r = drop_on_client("/p/a.prt");
  EXPECT_TRUE(r.left);
  EXPECT_EQ(r.enter, 0);
  // No handler became current, so none is told of the leave.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"parts accept 2 /p/a.prt"}));
  EXPECT_TRUE(recorded_lines().empty());
  g_calls.clear();
  EXPECT_TRUE(drop_on_client("/p/notes.txt").left) << "no handler for the file type";
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(DragDropTest, FormatHandlerTakesWhatTheDragOffersAndIsNotRecorded) {
  char fmt[] = "fmt";
  DDM_CW_register_drop_handler("x-app/thing", format_accept, format_accept, nullptr, format_accept, fmt);
  MACRO__capture_record_for_tests(true);
  EXPECT_TRUE(HL_drop(HL_DDM_CLIENT_WINDOW, {{"other", "1"}}).left);
  const HL_drop_result_s r = HL_drop(HL_DDM_CLIENT_WINDOW, {{"x-app/thing", "payload"}});
  EXPECT_EQ(r.enter, 7);
  EXPECT_EQ(r.drop, 7);
  EXPECT_TRUE(recorded_lines().empty());
}

TEST_F(DragDropTest, ErrorInADropHandlerIsLoggedAndTheDragEnds) {
  char parts[] = "parts";
  DDM_CW_register_file_drop_handler(CFI_PART_FILE_TYPE, file_accept, file_accept, file_leave,
                                    file_drop_raises, parts);
  EXPECT_EQ(drop_on_client("/p/a.prt").drop, 0);
  EXPECT_TRUE(logged("Drag and drop: the drop handler raised error 123456"));
  g_calls.clear();
  // The next drag starts afresh.
  EXPECT_EQ(drop_on_client("/p/b.prt").enter, 1);
  EXPECT_EQ(g_calls.front(), "parts accept 2 /p/b.prt");
}

TEST_F(DragDropTest, FileUrlsBecomeLocalPaths) {
  struct {
    const char *url;
    const char *path; // null: not handled
  } cases[] = {
      {"file:///tmp/a%20b/c.prt", "/tmp/a b/c.prt"},
      {"FILE://localhost/home/u/x.prt", "/home/u/x.prt"},
      {"file:///a/b?query#frag", "/a/b"},
      {"file://otherhost/a", nullptr},
      {"file:///a%2", nullptr},
      {"file:///a%00b", nullptr},
      {"file:relative", nullptr},
      {"http://h/a", nullptr},
  };
  for (const auto &c : cases) {
    char *path = nullptr;
    EXPECT_EQ(DDM_file_url_to_path(c.url, &path), c.path != nullptr) << c.url;
    EXPECT_STREQ(path, c.path) << c.url;
    SM_free(path);
  }
}

bool custom_converter(const char *url, char **result) {
  *result = SM_sprintf("converted:%s", url);
  return true;
}

TEST_F(DragDropTest, ConvertersAreAskedAfterTheBuiltInOne) {
  EXPECT_EQ(DDM__convert_url("file:///a"), nullptr) << "nothing registered yet";
  DDM_register_url_file_converter(custom_converter);
  char *local = DDM__convert_url("file:///a/b");
  char *remote = DDM__convert_url("file://far/a");
  EXPECT_STREQ(local, "/a/b");
  EXPECT_STREQ(remote, "converted:file://far/a");
  SM_free(local);
  SM_free(remote);
}

TEST_F(DragDropTest, ScriptDropsReachTheClientWindowAndBadLinesAreRejected) {
  char parts[] = "parts";
  DDM_CW_register_file_drop_handler(CFI_PART_FILE_TYPE, file_accept, file_accept, file_leave,
                                    file_drop, parts);
  std::string error;
  ASSERT_TRUE(HL_load_script_text("drop /data/my part.prt on client\n", &error)) << error;
  HL_run_pending();
  EXPECT_EQ(g_calls.back(), "parts drop 2 /data/my part.prt");
  for (const char *bad : {"drop on client", "drop a.prt", "drop a.prt on desk",
                          "drop a.prt on graphics", "drop a.prt on graphics 0 at 1",
                          "drop a.prt on client now"}) {
    EXPECT_FALSE(HL_load_script_text(std::string(bad) + "\n", &error)) << bad;
  }
}

// ---- Graphics windows ----

SEL_selected_object_s g_object{};
bool g_highlit_at_drop = false;

DDM_droptype_t gw_file_accept(int, const char *, SEL_filter_s *filter, void *) {
  SEL_enable_all_std_types(filter);
  return 1;
}
DDM_droptype_t gw_file_drop(int, const char *, SEL_selected_object_s *object, void *) {
  g_object = *object;
  g_highlit_at_drop = object->eid != 0 && ES_is_highlit(object->eid);
  return 3;
}

class GraphicsDropTest : public DragDropTest {
protected:
  void SetUp() override {
    DragDropTest::SetUp();
    std::string error;
    ASSERT_EQ(MODEL_load_text("part 1\nview 1 0 0 1000 800 work\n"
                              "object 10 type=3 name=edge box=1:100,100,300,110\n",
                              &error),
              0)
        << error;
    g_object = {};
    DDM_GW_register_graphics_window(HL_ddm_graphics_window(0), 0);
    DDM_GW_register_file_drop_handler(CFI_PART_FILE_TYPE, gw_file_accept, gw_file_drop, nullptr,
                                      gw_file_drop, nullptr);
  }
};

TEST_F(GraphicsDropTest, DropOnAnObjectPassesItHighlightedAndClearsTheHighlightAfter) {
  const HL_drop_result_s r = HL_drop(HL_ddm_graphics_window(0), HL_drag_data_of("/p/a.prt"), 200, 105);
  EXPECT_EQ(r.drop, 3);
  EXPECT_EQ(g_object.eid, 10u);
  EXPECT_TRUE(g_highlit_at_drop);
  EXPECT_FALSE(ES_is_highlit(10));
}

TEST_F(GraphicsDropTest, DropOnEmptySpacePassesAnEmptyObjectWithTheDropPoint) {
  HL_drop(HL_ddm_graphics_window(0), HL_drag_data_of("/p/a.prt"), 600, 500);
  EXPECT_EQ(g_object.eid, 0u);
  EXPECT_DOUBLE_EQ(g_object.point[0], 600);
  EXPECT_DOUBLE_EQ(g_object.point[1], 500);
}

TEST_F(GraphicsDropTest, RecordedDropPointIsReplayed) {
  MACRO__capture_record_for_tests(true);
  HL_drop(HL_ddm_graphics_window(0), HL_drag_data_of("/p/a.prt"), 200, 105);
  const std::vector<std::string> lines = recorded_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "DROP_DATA 5 FILE 2 ! /p/a.prt");
  EXPECT_EQ(lines[1].rfind("DROP_POINT 200 105 0", 0), 0u) << lines[1];
  g_object = {};
  MACRO__set_playback_for_tests(true);
  ASSERT_TRUE(MACRO_pb_drop(lines[0].c_str(), lines[1].c_str()));
  EXPECT_EQ(g_object.eid, 10u) << "the recorded point, not the zero pointer, finds the object";
}

TEST_F(GraphicsDropTest, UnregisteringSwapsTheLastWindowIntoItsPlace) {
  DDM_GW_register_graphics_window(HL_ddm_graphics_window(1), 1);
  DDM_GW_register_graphics_window(HL_ddm_graphics_window(2), 2);
  DDM_GW_unregister_graphics_window(HL_ddm_graphics_window(0));
  using pairs = std::vector<std::pair<DDM_window_t, int>>;
  EXPECT_EQ(DDM__graphics_windows_for_tests(),
            (pairs{{HL_ddm_graphics_window(2), 2}, {HL_ddm_graphics_window(1), 1}}));
  EXPECT_EQ(HL_drop(HL_ddm_graphics_window(0), HL_drag_data_of("/p/a.prt")).target_found, false);
  // Special windows and unknown devices are refused.
  DDM_GW_register_graphics_window(DDM_CLIENT_WINDOW, 3);
  DDM_GW_register_graphics_window(HL_ddm_graphics_window(4), DSS_DVC_UNKNOWN_DEVICE);
  EXPECT_EQ(DDM__graphics_windows_for_tests().size(), 2u);
}

} // namespace
