// Metafiles read into memory: the descriptor's values, pictures and their
// elements, the number forms, and damaged data that yields what was whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "live_heap.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include <kvui/kvcgm.h>

namespace {

// Writes elements in the binary encoding.
struct writer_s {
  // Encoded stream built up in call order. Every helper appends at the end, so elements come out
  // in the order they are written.
  std::vector<unsigned char> bytes;

  // Big-endian 16-bit word, high byte first. For example, 0x1062 gives 0x10 then 0x62. Bits above
  // 16 are dropped by the casts.
  void word(unsigned w) {
    bytes.push_back(static_cast<unsigned char>(w >> 8));
    bytes.push_back(static_cast<unsigned char>(w & 0xff));
  }
  // High half first, so 0x00018000 becomes the words 0x0001 and 0x8000.
  void word32(std::uint32_t w) {
    word(w >> 16);
    word(w & 0xffff);
  }
  // An element with its parameters (long form from 31 bytes), padded.
  void element(int element_class, int id, const std::vector<unsigned char> &params) {
    // Class goes in bits 12–15, id in bits 5–11, and the low five bits carry the length. For class
    // 1 id 3 with two bytes of parameters: 0x1000 | 0x60 | 2 = 0x1062.
    const unsigned head = static_cast<unsigned>(element_class) << 12 | static_cast<unsigned>(id) << 5;
    // Lengths 0 to 30 fit in the header itself. A low field of 31 marks the long form, and the
    // true length follows in the next word.
    if (params.size() < 31) {
      word(head | static_cast<unsigned>(params.size()));
    } else {
      word(head | 31);
      word(static_cast<unsigned>(params.size()));
    }
    bytes.insert(bytes.end(), params.begin(), params.end());
    // The pad byte keeps the next header on a word boundary. It is not counted in the length
    // written above.
    if (params.size() % 2 != 0)
      bytes.push_back(0);
  }
};

// One length byte, then the characters. For example, "bold" becomes 4, 'b', 'o', 'l', 'd'.
std::vector<unsigned char> text(const std::string &s) {
  std::vector<unsigned char> p{static_cast<unsigned char>(s.size())};
  p.insert(p.end(), s.begin(), s.end());
  return p;
}
// Each value becomes two big-endian bytes, the same layout as writer_s::word.
std::vector<unsigned char> words(std::initializer_list<unsigned> values) {
  std::vector<unsigned char> p;
  for (unsigned v : values) {
    p.push_back(static_cast<unsigned char>(v >> 8));
    p.push_back(static_cast<unsigned char>(v & 0xff));
  }
  return p;
}
// The raw IEEE single-precision bits, most significant byte first. For example, 1.5f is
// 0x3FC00000, giving 3F C0 00 00. memcpy reads the bits without breaking aliasing rules.
std::vector<unsigned char> reals(std::initializer_list<float> values) {
  std::vector<unsigned char> p;
  for (float f : values) {
    std::uint32_t raw = 0;
    std::memcpy(&raw, &f, 4);
    for (int shift = 24; shift >= 0; shift -= 8)
      p.push_back(static_cast<unsigned char>(raw >> shift));
  }
  return p;
}

// A fresh session: the reader's fixed-point flag starts set.
class KvcgmReaderTest : public SessionTest {};

// Owns a parsed metafile and frees it when the scope ends. m may be null when parsing fails, and
// the last test also calls KVCGM_free_metafile with null.
struct metafile_ptr {
  KVCGM_metafile_s *m;
  // Parses straight from the writer's buffer. The writer must outlive this constructor call only,
  // not the metafile.
  explicit metafile_ptr(const writer_s &w) : m(KVCGM_get_metafile_from_stream(w.bytes.data(), w.bytes.size())) {}
  ~metafile_ptr() { KVCGM_free_metafile(m); }
  KVCGM_metafile_s *operator->() const { return m; }
};

// An integer-VDC metafile with one picture of every kept element.
writer_s integer_metafile() {
  writer_s w;
  // The first element must be BEGIN METAFILE (class 0 id 1); its string becomes the metafile's
  // name.
  w.element(0, 1, text("bracket"));
  w.element(1, 1, words({1}));
  w.element(1, 2, text("made by the test"));
  w.element(1, 3, words({0})); // integer VDC
  // Integer precision is set here. Index precision is never given, so the reader leaves it at -1.
  w.element(1, 4, words({16}));
  // The font list is two strings back to back in one element, which the reader splits into
  // font_count 2.
  w.element(1, 13, [] { auto p = text("plain"); auto q = text("bold"); p.insert(p.end(), q.begin(), q.end()); return p; }());
  w.element(5, 3, words({1}));  // LINE WIDTH outside a picture: ignored
  // BEGIN PICTURE. Only drawing and attribute elements between this and END PICTURE are kept.
  w.element(0, 3, text("front"));
  // VDC extent from (0,0) to (1000,800), read as integers because VDC TYPE was 0.
  w.element(2, 6, words({0, 0, 1000, 800}));
  w.element(5, 2, words({2}));
  w.element(5, 3, words({0xffff}));
  // Colour as three raw bytes, one each for red, green and blue.
  w.element(5, 4, {255, 128, 0});
  // Six words make three points. The fourth word's top bit is set, so it decodes as a negative y.
  w.element(4, 1, words({10, 20, 30, 0x8005, 50, 60})); // 0x8005: two's complement
  w.element(4, 7, words({1, 2, 3, 4, 5, 6}));
  w.element(4, 11, words({0, 0, 100, 50}));
  w.element(4, 12, words({500, 400, 25}));
  // Seven words: centre, two vectors and radius. The closing variant below adds a close-type word,
  // here 1.
  w.element(4, 15, words({1, 2, 3, 4, 5, 6, 7}));
  w.element(4, 16, words({1, 2, 3, 4, 5, 6, 7, 1}));
  w.element(4, 17, words({1, 2, 3, 4, 5, 6}));
  w.element(4, 18, words({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  w.element(4, 19, words({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}));
  // An element the reader does not keep; its length field lets the reader step over its three
  // words.
  w.element(3, 3, words({1, 2, 3})); // some other element: skipped by its length
  // END PICTURE (empty) and then END METAFILE (empty), each a bare two-byte header.
  w.element(0, 5, {});
  w.element(0, 2, {});
  return w;
}

TEST_F(KvcgmReaderTest, AnIntegerMetafileKeepsItsDescriptorAndEveryDrawingElement) {
  const metafile_ptr m(integer_metafile());
  ASSERT_NE(m.m, nullptr);
  EXPECT_STREQ(m->name, "bracket");
  EXPECT_EQ(m->version, 1);
  EXPECT_STREQ(m->description, "made by the test");
  EXPECT_EQ(m->vdc_type, 0);
  EXPECT_EQ(m->integer_precision, 16);
  // No INDEX PRECISION element was written, so the field keeps its default of -1.
  EXPECT_EQ(m->index_precision, -1);
  ASSERT_EQ(m->font_count, 2);
  EXPECT_STREQ(m->font_names[1], "bold");
  ASSERT_EQ(m->picture_count, 1);
  const KVCGM_picture_s *p = m->pictures[0];
  EXPECT_STREQ(p->name, "front");
  // Slots 2 and 3 are the extent's second corner.
  EXPECT_EQ(p->vdc_extent[2].integer, 1000);
  EXPECT_EQ(p->vdc_extent[3].integer, 800);
  // Matches the element order written inside the picture. The LINE WIDTH before BEGIN PICTURE and
  // the skipped class 3 element are absent.
  const std::vector<std::int32_t> types = {KVCGM_LINE_TYPE, KVCGM_LINE_WIDTH, KVCGM_LINE_COLOUR, KVCGM_POLYLINE,
                                           KVCGM_POLYGON, KVCGM_RECTANGLE, KVCGM_CIRCLE,
                                           KVCGM_CIRCULAR_ARC_CENTRE, KVCGM_CIRCULAR_ARC_CENTRE_CLOSE, KVCGM_ELLIPSE,
                                           KVCGM_ELLIPTICAL_ARC, KVCGM_ELLIPTICAL_ARC_CLOSE};
  ASSERT_EQ(p->elements->count, static_cast<int>(types.size()));
  for (std::size_t i = 0; i < types.size(); ++i)
    EXPECT_EQ(p->elements->elements[i]->type, types[i]) << i;
  // Each element's data pointer is cast to the layout its type implies.
  const auto element = [&](std::size_t i) { return p->elements->elements[i]->data; };
  EXPECT_EQ(*static_cast<std::int16_t *>(element(0)), 2);
  EXPECT_EQ(*static_cast<std::int16_t *>(element(1)), -1) << "0xFFFF reads as -1";
  const auto *rgb = static_cast<unsigned char *>(element(2));
  EXPECT_EQ(rgb[0] << 16 | rgb[1] << 8 | rgb[2], 0xff8000);
  const auto *line = static_cast<KVCGM_point_list_s *>(element(3));
  ASSERT_EQ(line->count, 3);
  EXPECT_EQ(line->points[0]->x.integer, 10);
  // 0x8005 is 32773 unsigned. Reading it as two's complement gives 32773 - 65536 = -32763.
  EXPECT_EQ(line->points[1]->y.integer, 0x8005 - 0x10000);
  EXPECT_EQ(line->points[2]->y.integer, 60);
  // The circle's data is three slots: centre x, centre y, then radius.
  EXPECT_EQ(static_cast<KVCGM_slot_t *>(element(6))[2].integer, 25) << "the circle's radius";
  const auto *arc = static_cast<KVCGM_circular_arc_close_s *>(element(8));
  // values[6] is the seventh word written, and close_type comes from the eighth.
  EXPECT_EQ(arc->values[6].integer, 7);
  EXPECT_EQ(arc->close_type, 1);
  EXPECT_EQ(static_cast<KVCGM_elliptical_arc_close_s *>(element(11))->values[9].integer, 10);
}

TEST_F(KvcgmReaderTest, SignedValuesAndRealsDecodeAsTheEncodingSays) {
  struct case_s {
    unsigned word;
    // The expected values come straight from this table. For example, 0xffff reads as -1, 0x8001
    // as -32767, and 0x8000 is pinned to 0.
    int value;
  } cases[] = {{0x0005, 5}, {0x7fff, 32767}, {0x8000, 0}, {0xffff, -1}, {0x8001, -32767}};
  for (const case_s &c : cases) {
    writer_s w;
    w.element(0, 1, text("n"));
    // VDC TYPE 0 (integer) is set before the picture, though LINE TYPE is read the same way
    // regardless.
    w.element(1, 3, words({0}));
    w.element(0, 3, text("p"));
    w.element(5, 2, words({c.word}));
    w.element(0, 5, {});
    const metafile_ptr m(w);
    ASSERT_EQ(m->picture_count, 1);
    // On failure, the raw word is printed in hex.
    EXPECT_EQ(*static_cast<std::int16_t *>(m->pictures[0]->elements->elements[0]->data), c.value) << std::hex << c.word;
  }
  // Real VDC (no VDC TYPE): fixed-point extents until VDC REAL PRECISION
  // says floating point; geometry in floating point.
  writer_s w;
  w.element(0, 1, text("r"));
  w.element(0, 3, text("p"));
  // 32-bit fixed-point words with the integer part in the high half. 0x00018000 is 1 +
  // 0x8000/65536 = 1.5, and the top bit of 0x80018000 makes it -1.5.
  std::vector<unsigned char> fixed;
  for (std::uint32_t raw : {0x00018000u, 0x80018000u, 0x00000000u, 0x7fffffffu})
    for (int shift = 24; shift >= 0; shift -= 8)
      fixed.push_back(static_cast<unsigned char>(raw >> shift));
  w.element(2, 6, fixed);
  // Geometry in real VDC is read as single-precision floats even while extents are still
  // fixed-point.
  w.element(4, 12, reals({1.5f, -2.25f, 1e-30f}));
  w.element(0, 5, {});
  // Words 0, 9, 23 ask for floating point with a 9-bit exponent and a 23-bit fraction, the widths
  // of an IEEE single. The setting holds for the picture that follows.
  w.element(3, 2, words({0, 9, 23})); // VDC REAL PRECISION: floating point from here
  w.element(0, 3, text("q"));
  w.element(2, 6, reals({0.5f, 3e20f, -7.0f, 0.0f}));
  w.element(0, 5, {});
  const metafile_ptr m(w);
  // Without a VDC TYPE element, vdc_type stays -1, and the reader treats VDC as real.
  EXPECT_EQ(m->vdc_type, -1);
  ASSERT_EQ(m->picture_count, 2);
  EXPECT_DOUBLE_EQ(m->pictures[0]->vdc_extent[0].real, 1.5);
  EXPECT_DOUBLE_EQ(m->pictures[0]->vdc_extent[1].real, -1.5);
  // 0x7fffffff has 32767 in the high half and 65535/65536 as its fraction.
  EXPECT_DOUBLE_EQ(m->pictures[0]->vdc_extent[3].real, 32767 + 65535 / 65536.0);
  const auto *circle = static_cast<KVCGM_slot_t *>(m->pictures[0]->elements->elements[0]->data);
  EXPECT_DOUBLE_EQ(circle[0].real, 1.5);
  EXPECT_DOUBLE_EQ(circle[1].real, -2.25);
  // Compared as float because the value was written as a float, so the double carries only single
  // precision.
  EXPECT_FLOAT_EQ(static_cast<float>(circle[2].real), 1e-30f) << "exponents far from 0 decode whole";
  EXPECT_FLOAT_EQ(static_cast<float>(m->pictures[1]->vdc_extent[1].real), 3e20f);
  EXPECT_DOUBLE_EQ(m->pictures[1]->vdc_extent[2].real, -7.0);
}

TEST_F(KvcgmReaderTest, WhatIsNoMetafileOrIsCutShortYieldsWhatWasWhole) {
  writer_s not_first;
  // A stream that starts with anything but BEGIN METAFILE yields null.
  not_first.element(0, 3, text("p"));
  EXPECT_EQ(KVCGM_get_metafile_from_stream(not_first.bytes.data(), not_first.bytes.size()), nullptr);
  EXPECT_EQ(KVCGM_get_metafile_from_stream(nullptr, 10), nullptr);
  // Two bytes hold only BEGIN METAFILE's header, with its name cut off, so no metafile is made.
  EXPECT_EQ(KVCGM_get_metafile_from_stream(integer_metafile().bytes.data(), 2), nullptr);

  // Every cut of a whole metafile: no failure, and the pictures closed
  // before the cut.
  const writer_s whole = integer_metafile();
  // END METAFILE is a bare two-byte header. A cut at or past this point therefore includes the
  // whole END PICTURE.
  const std::size_t picture_closed = whole.bytes.size() - 2; // END METAFILE follows
  // From three bytes on, BEGIN METAFILE has begun, so each cut must still give a metafile.
  for (std::size_t cut = 3; cut < whole.bytes.size(); ++cut) {
    KVCGM_metafile_s *m = KVCGM_get_metafile_from_stream(whole.bytes.data(), cut);
    ASSERT_NE(m, nullptr) << cut;
    EXPECT_EQ(m->picture_count, cut >= picture_closed ? 1 : 0) << "cut at byte " << cut;
    KVCGM_free_metafile(m);
  }

  // A long string leaves the name null; a string cut by the end is dropped.
  writer_s long_name;
  // A first string byte of 255 is followed here by a 16-bit length and "abc". The reader leaves
  // the name null yet goes on to read VERSION.
  long_name.element(0, 1, {255, 0, 3, 'a', 'b', 'c'});
  long_name.element(1, 1, words({7}));
  const metafile_ptr m(long_name);
  EXPECT_EQ(m->name, nullptr);
  EXPECT_EQ(m->version, 7);
}

TEST_F(KvcgmReaderTest, ADefaultsReplacementHandlesItsFirstElementAndNeverNestsDeeper) {
  writer_s w;
  w.element(0, 1, text("d"));
  writer_s inner;
  inner.element(1, 3, words({0})); // VDC TYPE integer, given as a default
  // A defaults replacement (class 1 id 12) carries whole encoded elements as its parameters. The
  // VDC TYPE inside it is applied.
  w.element(1, 12, inner.bytes);
  writer_s nested, deeper;
  deeper.element(1, 4, words({24}));
  nested.element(1, 12, deeper.bytes);
  // The outer replacement holds another replacement, whose INTEGER PRECISION 24 must not be
  // applied.
  w.element(1, 12, nested.bytes);
  const metafile_ptr m(w);
  EXPECT_EQ(m->vdc_type, 0);
  EXPECT_EQ(m->integer_precision, -1) << "a replacement inside a replacement is skipped";
}

// Millions of small elements are what large metafiles hold: the record
// of each stays near its bytes in the file, and long point lists among
// them keep their points in order.
TEST_F(KvcgmReaderTest, ManySmallElementsTakeASmallMultipleOfTheFilesBytes) {
  // Element indices 9999, 19999 and so on up to 99999 are polylines of 3000 points, ten in all.
  // The rest are four-byte LINE WIDTH elements.
  constexpr int ELEMENTS = 100000, POLYLINE_EVERY = 10000, POINTS = 3000;
  // Bytes of the record per byte of the file, at most: the record's layout
  // alone takes six for an element of four bytes.
  constexpr double MOST_PER_FILE_BYTE = 12;
  writer_s w;
  w.element(0, 1, text("many"));
  w.element(1, 3, words({0}));
  w.element(0, 3, text("p"));
  for (int i = 0; i < ELEMENTS; ++i) {
    if (i % POLYLINE_EVERY == POLYLINE_EVERY - 1) {
      std::vector<unsigned char> points;
      for (unsigned k = 0; k < POINTS; ++k) {
        // x counts up along the line, and y is the polyline's ordinal. 9999 / 10000 is 0, and the
        // last, 99999, gives 9.
        const auto xy = words({k, static_cast<unsigned>(i / POLYLINE_EVERY)});
        points.insert(points.end(), xy.begin(), xy.end());
      }
      w.element(4, 1, points);
    } else {
      // Widths wrap at 30000 so each stays within a positive signed 16-bit word.
      w.element(5, 3, words({static_cast<unsigned>(i % 30000)}));
    }
  }
  w.element(0, 5, {});
  // Heap is measured only across the parse. The buffer was built earlier, so it is not counted.
  const std::size_t before = live_heap_bytes();
  const metafile_ptr m(w);
  const double held = static_cast<double>(live_heap_bytes()) - static_cast<double>(before);
  // The file holds about 90000 × 4 + 10 × 12004 bytes, roughly 480 KB. The parsed record may
  // therefore take at most about 5.8 MB.
  EXPECT_LE(held / static_cast<double>(w.bytes.size()), MOST_PER_FILE_BYTE);
  ASSERT_EQ(m->picture_count, 1);
  const KVCGM_element_list_s *list = m->pictures[0]->elements;
  ASSERT_EQ(list->count, ELEMENTS);
  // These indices are all LINE WIDTH elements. Index 10000 holds 10000 % 30000 = 10000, and index
  // 99998 holds 9998.
  for (int i : {0, 1, POLYLINE_EVERY, ELEMENTS - 2})
    EXPECT_EQ(*static_cast<std::int16_t *>(list->elements[i]->data), i % 30000) << i;
  const auto *last = static_cast<KVCGM_point_list_s *>(list->elements[ELEMENTS - 1]->data);
  ASSERT_EQ(list->elements[ELEMENTS - 1]->type, KVCGM_POLYLINE);
  ASSERT_EQ(last->count, POINTS);
  EXPECT_EQ(last->points[POINTS - 1]->x.integer, POINTS - 1);
  // The last polyline is element 99999, so its y is 99999 / 10000 = 9.
  EXPECT_EQ(last->points[POINTS - 1]->y.integer, ELEMENTS / POLYLINE_EVERY - 1);
}

TEST_F(KvcgmReaderTest, FilesAreReadWholeThroughTheFileLayer) {
  temp_dir dir;
  const writer_s w = integer_metafile();
  const auto file = dir.write("bracket.cgm", std::string(w.bytes.begin(), w.bytes.end()));
  KVCGM_metafile_s *m = KVCGM_get_metafile_from_file(file.c_str());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->picture_count, 1);
  KVCGM_free_metafile(m);
  // 0x0022 is class 0 id 1 with length 2, but no parameter bytes follow, so reading yields null.
  EXPECT_EQ(KVCGM_get_metafile_from_file(dir.write("short.cgm", "\x00\x22").c_str()), nullptr);
  EXPECT_EQ(KVCGM_get_metafile_from_file(dir.path().c_str()), nullptr) << "a directory";
  EXPECT_EQ(KVCGM_get_metafile_from_file((dir.path() / "missing.cgm").c_str()), nullptr);
  // A null metafile is accepted by free.
  KVCGM_free_metafile(nullptr);
}

} // namespace
