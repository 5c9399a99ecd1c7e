// The XML table: documents read, searched, built and written; event
// parses that a handler ends early; and hostile files refused before
// anything of them is used.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "basesvc/xml/kvxml.h"
#include "basesvc_fixture.h"

namespace {

// KVXML_init runs before the table pointer is read, and every call in these tests goes through
// that table. One parser is made per test; its error code must come back 0, and it is freed in
// TearDown.
class XmlTable : public BasesvcTest {
protected:
  void SetUp() override {
    BasesvcTest::SetUp();
    KVXML_init();
    t = pvtbl_kvxml;
    int error = -1;
    parser = t->create_parser(&error, nullptr, nullptr);
    ASSERT_EQ(error, 0);
  }
  void TearDown() override {
    t->free_parser(parser);
    BasesvcTest::TearDown();
  }
  // Parses `text` from a file; the root element, or null.
  KVXML_node_t parse(const std::string &text) {
    // Each call overwrites the same file.xml, so file-name checks on the error text always look
    // for that name.
    const fs::path file = dir_ / "file.xml";
    write_file(file, text);
    int error = 0;
    // parse_file returns nonzero on failure; the helper then returns null, and the cause is left
    // in the parser's error text.
    if (t->parse_file(parser, file.c_str(), "utf-8", KVXML_PARSE_OPTIONS, &error, nullptr, nullptr) != 0)
      return nullptr;
    return t->root_element(t->parser_document(parser));
  }
  // The named attribute of each item is collected in list order, so a test can compare whole
  // orderings at once.
  std::vector<std::string> names(KVXML_list_t list, const char *attribute = "n") {
    std::vector<std::string> out;
    for (int i = 0; i < t->list_length(list); ++i)
      out.push_back(t->attribute(t->list_item(list, i), attribute));
    return out;
  }
  const KVXML_table_s *t = nullptr;
  KVXML_handle_t parser = nullptr;
};

TEST_F(XmlTable, ElementsOfATagAreFoundAtAnyDepthBelowTheElementInDocumentOrder) {
  KVXML_node_t root = parse("<r><a n='1'><b><a n='2'/></b></a><c><a n='3'><a n='4'/></a></c><a n='5'/></r>");
  ASSERT_NE(root, nullptr);
  // The search is depth first in document order: 1 and 2 under the first `a`, 3 and 4 under `c`,
  // then 5, so nesting never moves a match after a later sibling.
  EXPECT_EQ(names(t->elements_by_tag(root, "a")), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  KVXML_node_t c = t->list_item(t->elements_by_tag(root, "c"), 0);
  EXPECT_EQ(names(t->elements_by_tag(c, "a")), (std::vector<std::string>{"3", "4"}));
  KVXML_node_t four = t->list_item(t->elements_by_tag(c, "a"), 1);
  // Searching from element 4 finds nothing, because it has no `a` below it and the search does not
  // count the start element.
  EXPECT_EQ(t->list_length(t->elements_by_tag(four, "a")), 0) << "an element is not below itself";
  EXPECT_EQ(t->list_length(t->elements_by_tag(root, "none")), 0);
  EXPECT_EQ(t->attribute(root, "missing"), nullptr);
}

TEST_F(XmlTable, AttributesAndTextComeBackAsWritten) {
  // `&amp;` comes back decoded as "&", and an empty attribute comes back as "", not null.
  KVXML_node_t root = parse("<r a='x &amp; y' e=''>one<![CDATA[<two>]]><k/>three</r>");
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(t->attribute(root, "a"), "x & y");
  EXPECT_STREQ(t->attribute(root, "e"), "");
  std::vector<std::string> texts;
  for (KVXML_node_t node = t->first_child(root); node != nullptr; node = t->next_sibling(node))
    if (t->node_type(node) == KVXML_TEXT_NODE)
      texts.push_back(t->node_value(node));
  // The CDATA section and the text before it come back as one node, "one<two>", and the `k`
  // element splits off "three".
  EXPECT_EQ(texts, (std::vector<std::string>{"one<two>", "three"}));
}

TEST_F(XmlTable, ABuiltDocumentIsWrittenByReplacingTheFileAndReadsBackTheSame) {
  int error = 0;
  KVXML_document_t document = t->create_document(parser, "ROOT", &error, nullptr, nullptr);
  KVXML_node_t root = t->root_element(document);
  KVXML_node_t first = t->create_element(document, "First");
  KVXML_node_t second = t->create_element(document, "Second");
  t->set_attribute(first, "v", "a<b\"c");
  ASSERT_TRUE(t->append_child(root, second));
  // insert_before puts First ahead of Second, which was added first, so the written order is
  // First, Second.
  ASSERT_TRUE(t->insert_before(root, first, second));
  t->append_child(second, t->create_text_utf8(document, "caf\xc3\xa9"));
  const fs::path file = dir_ / "out.xml";
  // Filling the file with "old" first shows that the write replaces it instead of appending to it.
  write_file(file, "old");
  ASSERT_EQ(t->write_document(file.c_str(), document), 0);
  const std::string written = read_file(file);
  // The value's `<` and `"` are written as `&lt;` and `&quot;`, the UTF-8 text is written as the
  // same bytes, and reading the file back gives the original value.
  EXPECT_NE(written.find("<ROOT><First v=\"a&lt;b&quot;c\"/><Second>caf\xc3\xa9</Second></ROOT>"), std::string::npos)
      << written;
  KVXML_node_t back = parse(written);
  ASSERT_NE(back, nullptr);
  EXPECT_STREQ(t->attribute(t->list_item(t->elements_by_tag(back, "First"), 0), "v"), "a<b\"c");
}

TEST_F(XmlTable, AWriteThatCannotBeMadeLeavesTheOldFileAndSaysWhy) {
  int error = 0;
  KVXML_document_t document = t->create_document(parser, "ROOT", &error, nullptr, nullptr);
  // A directory stands where the file would be: nothing can replace it.
  fs::create_directory(dir_ / "dir.xml");
  // The write fails with nonzero, and the directory stays in place with nothing left inside it.
  EXPECT_NE(t->write_document((dir_ / "dir.xml").c_str(), document), 0);
  EXPECT_TRUE(fs::is_directory(dir_ / "dir.xml"));
  EXPECT_TRUE(fs::is_empty(dir_ / "dir.xml"));
  EXPECT_TRUE(logged("could not be saved")) << log();
}

TEST_F(XmlTable, TextsAndValuesOfAMadeDocumentStayTheirOwnWhenOthersShareOrChangeThem) {
  int error = 0;
  KVXML_document_t document = t->create_document(parser, "R", &error, nullptr, nullptr);
  KVXML_node_t root = t->root_element(document);
  KVXML_node_t a = t->create_element(document, "A");
  KVXML_node_t b = t->create_element(document, "B");
  t->append_child(root, a);
  t->append_child(root, b);
  // Both elements get identical attribute values and text, so the changes below test whether one
  // element's edit reaches the other.
  for (KVXML_node_t element : {a, b}) {
    t->set_attribute(element, "v", "same");
    t->set_attribute(element, "w", "same");
    t->append_child(element, t->create_text(document, "same"));
  }
  t->set_attribute(a, "v", "changed");   // replaces a value others share
  // The added text joins A's existing "same" into "same more" in the output, while B's text stays
  // "same".
  t->append_child(a, t->create_text(document, " more")); // joins a text others share
  // An empty value written to B's `w` shows as `w=""`, and A's `w` keeps "same".
  t->set_attribute(b, "w", "");
  EXPECT_STREQ(t->attribute(a, "v"), "changed");
  EXPECT_STREQ(t->attribute(a, "w"), "same");
  EXPECT_STREQ(t->attribute(b, "v"), "same");
  const fs::path file = dir_ / "shared.xml";
  ASSERT_EQ(t->write_document(file.c_str(), document), 0);
  EXPECT_NE(read_file(file).find("<R><A v=\"changed\" w=\"same\">same more</A><B v=\"same\" w=\"\">same</B></R>"),
            std::string::npos)
      << read_file(file);
}

TEST_F(XmlTable, ALargeMadeDocumentIsWrittenWholeAndReadsBackElementForElement) {
  constexpr int ELEMENTS = 20'000; // many times the printer's pieces
  int error = 0;
  KVXML_document_t document = t->create_document(parser, "R", &error, nullptr, nullptr);
  KVXML_node_t root = t->root_element(document);
  for (int i = 0; i < ELEMENTS; ++i) {
    KVXML_node_t element = t->create_element(document, "E");
    t->set_attribute(element, "n", std::to_string(i).c_str());
    t->append_child(root, element);
  }
  const fs::path file = dir_ / "large.xml";
  write_file(file, "old");
  ASSERT_EQ(t->write_document(file.c_str(), document), 0);
  KVXML_node_t back = parse(read_file(file));
  ASSERT_NE(back, nullptr) << t->error_text(parser);
  // If reading back fails, the parser's error text is printed to show the cause.
  KVXML_list_t elements = t->elements_by_tag(back, "E");
  ASSERT_EQ(t->list_length(elements), ELEMENTS);
  // The first, a middle and the last element are checked for both their place and their value.
  for (int i : {0, 4'321, ELEMENTS - 1})
    EXPECT_EQ(t->attribute(t->list_item(elements, i), "n"), std::to_string(i));
}

TEST_F(XmlTable, FilesInOtherEncodingsAreReadInTheSystemsText) {
  // The length 20 is needed because the text has NUL bytes inside it: 10 chars at 2 bytes each,
  // after the byte-order mark FF FE.
  const std::string utf16 = std::string("\xff\xfe") + std::string("<\0r\0 \0v\0=\0'\0\xe9\0'\0/\0>\0", 20);
  const struct {
    const char *what;
    std::string text;
  } cases[] = {
      {"declared Latin-1", "<?xml version='1.0' encoding='ISO-8859-1'?><r v='\xe9'/>"},
      {"UTF-16 with its mark", utf16},
      {"UTF-8", "<r v='\xc3\xa9'/>"},
  };
  for (const auto &c : cases) {
    KVXML_node_t root = parse(c.text);
    ASSERT_NE(root, nullptr) << c.what << ": " << t->error_text(parser);
    // All three encodings must come back as the same two UTF-8 bytes.
    EXPECT_STREQ(t->attribute(root, "v"), "\xc3\xa9") << c.what;
  }
}

// `what` names the case, `text` is the file's content, and `said` is a piece the error text must
// contain.
struct hostile_s {
  const char *what;
  std::string text;
  const char *said;
};

TEST_F(XmlTable, HostileFilesAreRefusedBeforeAnythingOfThemIsUsed) {
  std::string deep;
  for (int i = 0; i < 300; ++i)
    deep += "<a>";
  for (int i = 0; i < 300; ++i)
    deep += "</a>";
  // All three entity cases fail with the same "declares an entity" text, and an external document
  // type has its own text. For the empty file, only the file name is required.
  const hostile_s cases[] = {
      {"entity expansion",
       "<!DOCTYPE r [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>]><r>&b;</r>",
       "declares an entity"},
      {"external entity", "<!DOCTYPE r [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><r>&x;</r>", "declares an entity"},
      {"parameter entity", "<!DOCTYPE r [<!ENTITY % p SYSTEM 'http://127.0.0.1/x'> %p;]><r/>", "declares an entity"},
      {"external subset", "<!DOCTYPE r SYSTEM 'http://127.0.0.1/r.dtd'><r/>", "external document type"},
      {"nesting past the limit", deep, "line 1"},
      {"truncated", "<r><a n='1'>", "line"},
      {"not XML", "\x01\x02 hello", "line"},
      {"empty", "", "file.xml"},
  };
  for (const hostile_s &c : cases) {
    forget_log();
    EXPECT_EQ(parse(c.text), nullptr) << c.what;
    const std::string said = t->error_text(parser);
    // Each refusal must name the file as well as its own reason.
    EXPECT_NE(said.find("file.xml"), std::string::npos) << c.what << ": " << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
  }
  // An internal subset without entities is harmless and read.
  EXPECT_NE(parse("<!DOCTYPE r [<!ELEMENT r ANY>]><r/>"), nullptr) << t->error_text(parser);
}

TEST_F(XmlTable, FilesThatAreNotRegularOrTooLargeAreRefusedUnread) {
  int error = 0;
  const fs::path big = dir_ / "big.xml";
  write_file(big, "<r/>");
  // One byte over KVXML_FILE_SIZE_MAX is enough, and the error must still name the file.
  fs::resize_file(big, KVXML_FILE_SIZE_MAX + 1); // sparse: costs no disk
  EXPECT_NE(t->parse_file(parser, big.c_str(), "utf-8", KVXML_PARSE_OPTIONS, &error, nullptr, nullptr), 0);
  EXPECT_NE(std::string(t->error_text(parser)).find("big.xml"), std::string::npos) << t->error_text(parser);
  const fs::path pipe = dir_ / "pipe.xml";
  // No writer ever opens this FIFO, so a plain blocking open of it for reading would not return;
  // the parse must give up on it without reading.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_NE(t->parse_file(parser, pipe.c_str(), "utf-8", KVXML_PARSE_OPTIONS, &error, nullptr, nullptr), 0);
  EXPECT_NE(t->parse_file(parser, dir_.c_str(), "utf-8", KVXML_PARSE_OPTIONS, &error, nullptr, nullptr), 0);
  EXPECT_NE(t->parse_file(parser, (dir_ / "missing.xml").c_str(), "utf-8", KVXML_PARSE_OPTIONS, &error, nullptr,
                          nullptr),
            0);
}

// Passed to every handler as `data`. The parser is kept here so the start handler can stop it, and
// an empty `stop_at` matches no element name.
struct events_s {
  const KVXML_table_s *t;
  KVXML_handle_t parser;
  std::vector<std::string> seen;
  std::string stop_at;
};

TEST_F(XmlTable, AnEventParseCallsTheHandlersAndAHandlerCanEndItEarly) {
  const fs::path file = dir_ / "events.xml";
  write_file(file, "<r a='1' b='2'><s>text</s><stop/><after/></r>");
  events_s events{t, nullptr, {}, "stop"};
  // `events.parser` is set before any handler runs, so stop_event_parser gets a live handle.
  events.parser = t->create_event_parser(&events);
  t->set_start_handler(events.parser, [](void *data, const char *name, KVXML_attributes_t attributes) {
    auto *e = static_cast<events_s *>(data);
    std::string seen = std::string("<") + name;
    for (int i = 0; i < e->t->attribute_count(attributes); ++i)
      seen += std::string(" ") + e->t->attribute_name(attributes, i) + "=" + e->t->attribute_value(attributes, i);
    e->seen.push_back(seen);
    if (e->stop_at == name)
      e->t->stop_event_parser(e->parser);
  });
  t->set_end_handler(events.parser,
                     [](void *data, const char *name) { static_cast<events_s *>(data)->seen.push_back(std::string("/") + name); });
  // The text comes with its length, so it is copied by that length and not read as a
  // NUL-terminated string.
  t->set_text_handler(events.parser, [](void *data, const char *text, int length) {
    static_cast<events_s *>(data)->seen.push_back(std::string(text, static_cast<std::size_t>(length)));
  });
  EXPECT_EQ(t->parse_file_events(events.parser, file.c_str(), "UTF-8", KVXML_PARSE_OPTIONS), KVXML_STOPPED);
  // The stop inside the `stop` start handler means `/stop`, `after` and `/r` are never reported.
  EXPECT_EQ(events.seen, (std::vector<std::string>{"<r a=1 b=2", "<s", "text", "/s", "<stop"}));
  events.seen.clear();
  events.stop_at.clear();
  // With `stop_at` cleared, the same file runs to the end and returns 0.
  EXPECT_EQ(t->parse_file_events(events.parser, file.c_str(), "UTF-8", KVXML_PARSE_OPTIONS), 0);
  EXPECT_EQ(events.seen.back(), "/r");
  write_file(file, "<!DOCTYPE r [<!ENTITY a 'x'>]><r>&a;</r>");
  events.seen.clear();
  // The entity declaration fails the event parse before any handler is called.
  EXPECT_EQ(t->parse_file_events(events.parser, file.c_str(), "UTF-8", KVXML_PARSE_OPTIONS), KVXML_FAILED);
  EXPECT_NE(std::string(t->event_error_text(events.parser)).find("declares an entity"), std::string::npos);
  EXPECT_TRUE(events.seen.empty()) << "nothing of the file reached the handlers";
  t->free_event_parser(events.parser);
}

} // namespace
