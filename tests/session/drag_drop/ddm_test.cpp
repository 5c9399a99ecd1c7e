// Drag and drop as the user does it: files and URLs dropped on the client
// window and on graphics windows reach the handlers the application
// registered, are recorded in the macro and played back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "basesvc/files/cfi.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "headless/headless.h"
#include "headless/headless_ddm.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/session/drag_drop/ddm_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "modeldoc/model/model.h"
#include "headless/headless_boxes.h"
#include "macro_header.h"
#include "session_fixture.h"
#include "session_reset.h"
#include "temp_dir.h"
#include <kvui/evt.h>
#include <kvui/macro_control.h>
#include <kvui/mt_boxes.h>
#include <kvui/ddm.h>
#include <kvui/macro_drop.h>

namespace {

// What the handlers saw, in order: "<name> <phase> <key> <text>".
std::vector<std::string> g_calls;
// The answer every URL and file handler returns: 0 refuses the drag, so each matching handler gets
// asked in turn, and 1 accepts it.
int g_accept_answer = 1;

// Each handler's client data is a char array holding its name; a null pointer records as "?".
std::string name_of(void *cd) { return cd != nullptr ? static_cast<const char *>(cd) : "?"; }

// Records one call as "<name> <phase> <mime> <url>" and returns g_accept_answer, so one switch
// sets what accept, over and drop all answer.
DDM_droptype_t url_cb(const char *phase, const char *mime, const char *url, void *cd) {
  g_calls.push_back(name_of(cd) + " " + phase + " " + mime + " " + url);
  return g_accept_answer;
}
// One wrapper per phase, each tagging the shared recorder with its phase; leave still records but
// returns nothing.
DDM_droptype_t url_accept(const char *m, const char *u, void *cd) { return url_cb("accept", m, u, cd); }
DDM_droptype_t url_over(const char *m, const char *u, void *cd) { return url_cb("over", m, u, cd); }
DDM_droptype_t url_drop(const char *m, const char *u, void *cd) { return url_cb("drop", m, u, cd); }
void url_leave(const char *m, const char *u, void *cd) { url_cb("leave", m, u, cd); }

// Records the file type by its number, so expectations show the type as a number, not a name.
DDM_droptype_t file_cb(const char *phase, int type, const char *file, void *cd) {
  g_calls.push_back(name_of(cd) + " " + phase + " " + std::to_string(type) + " " + file);
  return g_accept_answer;
}
DDM_droptype_t file_accept(int t, const char *f, void *cd) { return file_cb("accept", t, f, cd); }
DDM_droptype_t file_drop(int t, const char *f, void *cd) { return file_cb("drop", t, f, cd); }
void file_leave(int t, const char *f, void *cd) { file_cb("leave", t, f, cd); }
// Raises instead of returning; the test looks for this error number in the log and expects a drop
// result of 0.
DDM_droptype_t file_drop_raises(int, const char *, void *) { ERROR_raise(123456); }

// Returns 7, a value no other handler gives, so a test can tell that both enter and drop answers
// came from this handler.
DDM_droptype_t format_accept(const char *format, void *cd) {
  g_calls.push_back(name_of(cd) + " accept " + format);
  return 7;
}

// The type the guesser reports for a dropped URL; tests change it per case, and null makes the
// guess report failure.
const char *g_mime = nullptr;
// Registered as the MIME guesser: hands back a heap copy through result and returns whether a type
// was set.
bool guess(const char *, char **result) {
  *result = SM_string_copy(g_mime);
  return g_mime != nullptr;
}

class DragDropTest : public SessionTest {
protected:
  // The handler globals are shared by every test, so they are reset before the guesser and
  // client-window drag and drop are set up again.
  void SetUp() override {
    SessionTest::SetUp();
    g_calls.clear();
    g_accept_answer = 1;
    g_mime = "text/html";
    DDM_register_guess_mime_type(guess);
    DDM_CW_init_drag_drop();
  }
  // One drag of the given text onto the client window; the result's enter, drop, left and
  // target_found fields are what the tests check.
  static HL_drop_result_s drop_on_client(const std::string &what) {
    return HL_drop(HL_DDM_CLIENT_WINDOW, HL_drag_data_of(what));
  }
};

// Mutable arrays, because the handlers' client data is a non-const pointer that name_of reads back
// as the handler's name.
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
  // For each type, the drag is dropped and the handlers that were asked to accept are collected.
  for (const auto &c : cases) {
    g_calls.clear();
    g_mime = c.mime;
    const HL_drop_result_s r = drop_on_client("http://example.test/a");
    std::vector<std::string> asked;
    // The handler's name is the text before the first space of a recorded call.
    for (const std::string &call : g_calls)
      if (call.find(" accept ") != std::string::npos)
        asked.push_back(call.substr(0, call.find(' ')));
    EXPECT_EQ(asked, c.asked) << c.mime;
    EXPECT_TRUE(r.left) << c.mime;
  }
}

// When a drag offers both a file and a URL, the URL handler is the one that answers, and the file
// handler is never called.
TEST_F(DragDropTest, UrlHandlerWinsOverFileHandlerAndOnlyItIsDropped) {
  char url[] = "url", file[] = "file";
  DDM_CW_register_file_drop_handler(CFI_PART_FILE_TYPE, file_accept, file_accept, file_leave, file_drop, file);
  DDM_CW_register_url_drop_handler("text/*", url_accept, url_over, url_leave, url_drop, url);
  // The file format is listed first, so this preference does not follow the order of the drag
  // data.
  const HL_drop_result_s r = HL_drop(HL_DDM_CLIENT_WINDOW, {{DDM_FILE_FORMAT, "/p/a.prt"},
                                                           {DDM_URL_FORMAT, "http://h/a"}});
  EXPECT_EQ(r.drop, 1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"url accept text/html http://h/a",
                                               "url over text/html http://h/a",
                                               "url drop text/html http://h/a"}));
}

// Reads the whole file into one string; a file that cannot be opened yields an empty string.
std::string read_file(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The macro's lines after its header.
std::vector<std::string> body_lines(const std::string &path) {
  std::vector<std::string> lines;
  std::istringstream in(read_file(path));
  bool body = false;
  // The first line starting with five asterisks ends the header; it is excluded because body is
  // set only after the push check.
  for (std::string line; std::getline(in, line);) {
    if (body)
      lines.push_back(line);
    body = body || line.starts_with("*****");
  }
  return lines;
}

// Plays the macro until it ends, as the top-level loop does.
void play_macro(const std::string &path) {
  // Setting the loop's return value is what lets EVT_loop_enter return here once the queued call
  // runs.
  ASSERT_TRUE(MACRO__start_playback(path.c_str()));
  HL_queue_call([] { EVT_loop_set_return_value(1); }, "user");
  int response = 0;
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
}

// Searches every line of every box shown for the text, as a substring.
bool box_line_shown(const std::string &text) {
  for (const HL_box_state_s &box : HL_ask_shown_boxes())
    for (const std::string &line : box.lines)
      if (line.find(text) != std::string::npos)
        return true;
  return false;
}

// Client data for the handlers, kept as mutable arrays for the same reason as the arrays above.
char parts_name[] = "parts";
char web_name[] = "web";

// The client window's handlers of part files and web pages.
void register_client_handlers() {
  DDM_register_guess_mime_type(guess);
  DDM_CW_init_drag_drop();
  DDM_CW_register_file_drop_handler(CFI_PART_FILE_TYPE, file_accept, file_accept, file_leave,
                                    file_drop, parts_name);
  DDM_CW_register_url_drop_handler("text/*", url_accept, url_over, url_leave, url_drop, web_name);
}

class DropMacroTest : public DragDropTest {
protected:
  // Output is silenced and the UI is marked up before the client handlers are registered.
  void SetUp() override {
    DragDropTest::SetUp();
    HL_set_output([](const std::string &) {});
    MT__set_ui_up(true);
    register_client_handlers();
  }
  // A session started anew: nothing of the recording's is left.
  void fresh_session() {
    // The reset drops the output sink, UI state and handlers, so they are set up again in the same
    // order as SetUp. The call log is then cleared so that only playback's calls are compared.
    kvui_test_reset_session();
    HL_set_output([](const std::string &) {});
    MT__set_ui_up(true);
    register_client_handlers();
    g_calls.clear();
  }
  std::string macro(const std::string &name) const { return (dir_.path() / name).string(); }
  // Prepends the macro header so that playback reads the written lines as a body.
  std::string write(const std::string &name, const std::string &lines) {
    return dir_.write(name, macro_header() + lines).string();
  }
  temp_dir dir_;
};

// A file drop records as type 4, flag 0 with the name between "<<<" marks; a URL drop records flag
// 1 and also keeps the guessed type. The marks keep spaces, commas, "&" and "?" intact.
TEST_F(DropMacroTest, DropsOnADialogArePlayedBackInAFreshSession) {
  const std::string path = macro("drops.macro");
  ASSERT_TRUE(MACRO__start_record(path.c_str(), false));
  EXPECT_EQ(drop_on_client("/p/a b, c.prt").drop, 1);
  EXPECT_EQ(drop_on_client("http://h/x?a=1&b=two words").drop, 1);
  MACRO_abort_record();
  EXPECT_EQ(body_lines(path),
            (std::vector<std::string>{"DDM_EVENT 4 0 <<</p/a b, c.prt<<< ! Palette cw Drop (filename)",
                                      "DDM_EVENT 4 1 <<<http://h/x?a=1&b=two words<<<text/html<<< ! CW "
                                      "Drop mime type"}));

  fresh_session();
  g_mime = nullptr; // playback takes the recorded type, not a guess
  play_macro(path);
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"parts accept 2 /p/a b, c.prt", "parts drop 2 /p/a b, c.prt",
                                               "web accept text/html http://h/x?a=1&b=two words",
                                               "web drop text/html http://h/x?a=1&b=two words"}));
}

// Names holding "!", a double quote, "<<<" or a newline would split or end a macro line, so each
// one ends the recording and shows a box, which the queued "OK" dismisses.
TEST_F(DropMacroTest, ANameThatWouldSplitItsLineStopsTheRecording) {
  int made = 0;
  for (const char *name : {"/p/a!b.prt", "/p/a\"b.prt", "/p/a<<<b.prt", "/p/a\nb.prt"}) {
    SCOPED_TRACE(name);
    const std::string path = macro("refused" + std::to_string(++made) + ".macro");
    ASSERT_TRUE(MACRO__start_record(path.c_str(), false));
    HL_queue_answer("OK");
    drop_on_client(name);
    EXPECT_FALSE(MACRO_isRecord());
    EXPECT_TRUE(box_line_shown("which a macro line cannot keep"));
    EXPECT_TRUE(body_lines(path).empty()) << "no line that plays as another name";
  }
  // Nothing is refused while no recording runs.
  g_calls.clear();
  // The same name drops normally once nothing is being recorded.
  EXPECT_EQ(drop_on_client("/p/a!b.prt").drop, 1);
}

// A drop of palette-typed data leaves no line, while a palette click records as a type 6 line
// holding its data.
TEST_F(DropMacroTest, PaletteDataIsNotRecordedAndClicksGoToThePalette) {
  const std::string path = macro("palette.macro");
  ASSERT_TRUE(MACRO__start_record(path.c_str(), false));
  MACRO_record_drop_data(DDM_CW_MACRO_EVENT, true, "application/x-kv-palette", "entry", 0, nullptr);
  MACRO_palette_data_t click{};
  MACRO_init_palette_data(&click);
  click.kind = MACRO_PALETTE_CLICK;
  click.data = SM_string_copy("Holes/Simple");
  MACRO_record_palette_event(&click);
  MACRO_free_palette_data(&click);
  // Freeing the palette data also nulls its data pointer.
  EXPECT_EQ(click.data, nullptr);
  MACRO_abort_record();
  EXPECT_EQ(body_lines(path), (std::vector<std::string>{"DDM_EVENT 6 1 <<<Holes/Simple<<< ! click"}));

  fresh_session();
  play_macro(path); // no handler: the click is passed over
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL);
  static std::string clicked;
  // The static variable lets the lambda capture nothing, so it converts to the plain function
  // pointer the registration takes.
  MACRO_pal_register_macro_handler([](const MACRO_palette_data_t *c) { clicked = c->data; });
  play_macro(path);
  EXPECT_EQ(clicked, "Holes/Simple");
}

// Each bad line is followed by a valid file drop line. A sync-error end and an empty call log
// together show that playback stopped at the bad line.
TEST_F(DropMacroTest, BadDropLinesStopPlaybackWithoutADrop) {
  const struct {
    const char *line;
    const char *box_text;
  } cases[] = {
      {"DDM_EVENT 4", "Incorrect number of arguments"},
      {"DDM_EVENT 4 1 <<<http://h/only<<<", "Incorrect number of arguments"},
      {"DDM_EVENT 4 0 /p/a.prt", "Incorrect number of arguments"},
      {"DDM_EVENT 5 1", "Incorrect number of arguments"},
      {"DDM_EVENT 3 0 <<<1,2<<<", "Incorrect number of arguments"},
      {"DDM_EVENT 3 0 <<<99,1,2,0<<<", "Incorrect view_id"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    g_calls.clear();
    // Answers the error box that the bad line brings up.
    HL_queue_answer("OK");
    play_macro(write("bad.macro", std::string(c.line) + "\nDDM_EVENT 4 0 <<</p/a.prt<<<\n"));
    EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_SYNC_ERROR);
    // The message may appear in a box or only in the log, so either one counts.
    EXPECT_TRUE(box_line_shown(c.box_text) || logged(c.box_text)) << log();
    EXPECT_TRUE(g_calls.empty()) << "nothing after the faulty line was played";
  }
}

// When the only handler refuses, enter reports 0 and the drag leaves; since no handler became
// current, leave is not called.
TEST_F(DragDropTest, RefusedDragLeavesAndRecordsNothing) {
  char parts[] = "parts";
  g_accept_answer = 0;
  DDM_CW_register_file_drop_handler(CFI_PART_FILE_TYPE, file_accept, file_accept, file_leave,
                                    file_drop, parts);
  const HL_drop_result_s r = drop_on_client("/p/a.prt");
  EXPECT_TRUE(r.left);
  EXPECT_EQ(r.enter, 0);
  // No handler became current, so none is told of the leave.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"parts accept 2 /p/a.prt"}));
  g_calls.clear();
  // A file type with no registered handler finds no handler at all.
  EXPECT_TRUE(drop_on_client("/p/notes.txt").left) << "no handler for the file type";
  EXPECT_TRUE(g_calls.empty());
}

// A drag offering only "other" is not taken. A drag offering the registered format gets 7 for both
// enter and drop, and neither drag adds a line to the macro.
TEST_F(DragDropTest, FormatHandlerTakesWhatTheDragOffersAndIsNotRecorded) {
  char fmt[] = "fmt";
  DDM_CW_register_drop_handler("x-app/thing", format_accept, format_accept, nullptr, format_accept, fmt);
  temp_dir dir;
  const std::string path = (dir.path() / "format.macro").string();
  ASSERT_TRUE(MACRO__start_record(path.c_str(), false));
  EXPECT_TRUE(HL_drop(HL_DDM_CLIENT_WINDOW, {{"other", "1"}}).left);
  const HL_drop_result_s r = HL_drop(HL_DDM_CLIENT_WINDOW, {{"x-app/thing", "payload"}});
  EXPECT_EQ(r.enter, 7);
  EXPECT_EQ(r.drop, 7);
  MACRO_abort_record();
  EXPECT_TRUE(body_lines(path).empty());
}

// An error raised inside the drop handler is caught: the drop reports 0 and the error is logged.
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

// Only local file URLs convert: "localhost" or an empty host, percent escapes decoded, and query
// and fragment dropped. Another host, a bad or NUL escape, a URL with no "//" and other schemes
// all fail.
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
    // Starts as null, so a failed conversion is compared against the null expected path.
    char *path = nullptr;
    EXPECT_EQ(DDM_file_url_to_path(c.url, &path), c.path != nullptr) << c.url;
    EXPECT_STREQ(path, c.path) << c.url;
    SM_free(path);
  }
}

// Accepts any URL and returns it prefixed, so its output is easy to spot.
bool custom_converter(const char *url, char **result) {
  *result = SM_sprintf("converted:%s", url);
  return true;
}

// Before any converter is registered, conversion yields null. After one is, the built-in handling
// still takes local URLs and only the remote one reaches the registered converter.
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
  // The script line "drop <path> on client" allows spaces in the path; the drop itself happens
  // only when the pending work is run.
  ASSERT_TRUE(HL_load_script_text("drop /data/my part.prt on client\n", &error)) << error;
  HL_run_pending();
  EXPECT_EQ(g_calls.back(), "parts drop 2 /data/my part.prt");
  // Each of these lines lacks a part or target, names an unknown target, or has extra words, so
  // loading the script fails.
  for (const char *bad : {"drop on client", "drop a.prt", "drop a.prt on desk",
                          "drop a.prt on graphics", "drop a.prt on graphics 0 at 1",
                          "drop a.prt on client now"}) {
    EXPECT_FALSE(HL_load_script_text(std::string(bad) + "\n", &error)) << bad;
  }
}

// ---- Graphics windows ----

SEL_selected_object_s g_object{};
// Records whether the picked object was highlighted at the moment of the drop.
bool g_highlit_at_drop = false;

// Enabling every standard type in the filter lets the object under the drop point be picked.
DDM_droptype_t gw_file_accept(int, const char *, SEL_filter_s *filter, void *) {
  SEL_enable_all_std_types(filter);
  return 1;
}
// Copies the picked object for later checks and returns 3, so a test can see that this handler
// answered the drop.
DDM_droptype_t gw_file_drop(int, const char *, SEL_selected_object_s *object, void *) {
  g_object = *object;
  g_highlit_at_drop = object->eid != 0 && ES_is_highlit(object->eid);
  return 3;
}

class GraphicsDropTest : public DragDropTest {
protected:
  // The model has one view and object 10 spanning x 100 to 300 and y 100 to 110; graphics window 0
  // is then registered along with its file handlers.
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

// The point (200, 105) lies inside the object's box, so the drop picks object 10, highlighted
// during the drop and unhighlighted afterwards.
TEST_F(GraphicsDropTest, DropOnAnObjectPassesItHighlightedAndClearsTheHighlightAfter) {
  const HL_drop_result_s r = HL_drop(HL_ddm_graphics_window(0), HL_drag_data_of("/p/a.prt"), 200, 105);
  EXPECT_EQ(r.drop, 3);
  EXPECT_EQ(g_object.eid, 10u);
  EXPECT_DOUBLE_EQ(g_object.point[0], 200) << "the drop point, not the object's origin";
  EXPECT_DOUBLE_EQ(g_object.point[1], 105);
  EXPECT_TRUE(g_highlit_at_drop);
  EXPECT_FALSE(ES_is_highlit(10));
}

// The point (600, 500) lies outside every object, so the object passed has eid 0 but still carries
// the drop point.
TEST_F(GraphicsDropTest, DropOnEmptySpacePassesAnEmptyObjectWithTheDropPoint) {
  HL_drop(HL_ddm_graphics_window(0), HL_drag_data_of("/p/a.prt"), 600, 500);
  EXPECT_EQ(g_object.eid, 0u);
  EXPECT_DOUBLE_EQ(g_object.point[0], 600);
  EXPECT_DOUBLE_EQ(g_object.point[1], 500);
}

// A graphics drop records two lines: a type 3 position line and then an indented type 5 file drop
// line.
TEST_F(GraphicsDropTest, ARecordedDropOnGraphicsWindow0IsPlayedAtItsPoint) {
  temp_dir dir;
  const std::string path = (dir.path() / "graphics.macro").string();
  ASSERT_TRUE(MACRO__start_record(path.c_str(), false));
  HL_drop(HL_ddm_graphics_window(0), HL_drag_data_of("/p/a.prt"), 200, 105);
  MACRO_abort_record();
  const std::vector<std::string> lines = body_lines(path);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("DDM_EVENT 3 0 <<<0,", 0), 0u) << "the position first: " << lines[0];
  EXPECT_EQ(lines[1], "        DDM_EVENT 5 1 <<</p/a.prt<<<2<<< ! Drop file");

  // Played in a fresh session: the point, kept in the view's coordinates,
  // lands on the same object.
  kvui_test_reset_session();
  HL_set_output([](const std::string &) {});
  MT__set_ui_up(true);
  SetUp();
  g_object = {};
  play_macro(path);
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL);
  EXPECT_EQ(g_object.eid, 10u) << "the recorded point, not the zero pointer, finds the object";
  EXPECT_DOUBLE_EQ(g_object.point[0], 200);
  EXPECT_DOUBLE_EQ(g_object.point[1], 105);
}

// A position line alone drops nothing, so eid stays 99. A file drop line alone does drop, and the
// eid falling to 0 shows that it landed on empty space.
TEST_F(GraphicsDropTest, APositionLineWithoutItsDropLinePlaysNothing) {
  temp_dir dir;
  const std::string path = dir.write("alone.macro", macro_header() + "DDM_EVENT 3 0 <<<0,200,105,0<<<\n")
                               .string();
  g_object.eid = 99;
  play_macro(path);
  EXPECT_EQ(g_object.eid, 99u) << "no drop";
  const std::string unplayed = dir.write("file.macro", macro_header() + "        DDM_EVENT 5 1 <<</p/a.prt<<<2<<<\n").string();
  play_macro(unplayed);
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL);
  EXPECT_EQ(g_object.eid, 0u) << "a drop line alone plays at the zero position, on empty space";
}

TEST_F(GraphicsDropTest, UnregisteringSwapsTheLastWindowIntoItsPlace) {
  // With windows 0, 1 and 2 registered, removing 0 moves the last entry, window 2, into its slot,
  // giving the order 2 then 1.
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
