// Metafiles in the binary encoding: element headers walked to the end of
// the data, the descriptor's and the pictures' elements kept, everything
// else skipped by its length. A read that runs past the data or past its
// element's parameters ends that element; what was complete stays.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "basesvc/files/text_file.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/metafile/kvcgm_internal.h"
#include <kvui/kvcgm.h>

namespace {

// Element codes: (class, id) as the reader numbers them.
enum code_t : int {
  BEGIN_METAFILE = 12320,
  BEGIN_PICTURE = 12322,
  END_PICTURE = 12324,
  METAFILE_VERSION = 12576,
  METAFILE_DESCRIPTION = 12577,
  VDC_TYPE = 12578,
  INTEGER_PRECISION = 12579,
  REAL_PRECISION = 12580,
  INDEX_PRECISION = 12581,
  COLOUR_PRECISION = 12582,
  COLOUR_INDEX_PRECISION = 12583,
  MAXIMUM_COLOUR_INDEX = 12584,
  METAFILE_ELEMENT_LIST = 12586,
  METAFILE_DEFAULTS_REPLACEMENT = 12587,
  FONT_LIST = 12589,
  VDC_EXTENT = 12837,
  VDC_REAL_PRECISION = 13089,
  POLYLINE = 32,
  POLYGON = 38,
  RECTANGLE = 42,
  CIRCLE = 13344,
  CIRCULAR_ARC_CENTRE = 13347,
  CIRCULAR_ARC_CENTRE_CLOSE = 13348,
  ELLIPSE = 13349,
  ELLIPTICAL_ARC = 13350,
  ELLIPTICAL_ARC_CLOSE = 13351,
  LINE_TYPE = 13601,
  LINE_WIDTH = 13602,
  LINE_COLOUR = 13603,
};

constexpr int LONG_FORM = 31;
constexpr int LONG_STRING = 255;
constexpr std::size_t SHORTEST_METAFILE = 3;
constexpr unsigned FIRST_WORD_LOW = 32, FIRST_WORD_HIGH = 56; // BEGIN METAFILE, short form
constexpr unsigned FIRST_WORD_LENGTH_BITS = 0x7;

struct state_s {
  bool fixed_point = true; // VDC EXTENT's reals, as VDC REAL PRECISION last said
};
state_s s;
const kvui::session_registration reg{"metafile reader", [] { s = state_s{}; }};

int code_of(int element_class, int id) {
  struct range_s {
    int element_class, first, last, base;
  };
  static constexpr range_s RANGES[] = {
      {0, 1, 5, 12320},   {1, 1, 12, 12576},  {1, 13, 15, 12589}, {2, 1, 7, 12832},   {3, 1, 6, 13088},
      {4, 1, 11, 32},     {4, 12, 19, 13344}, {5, 1, 1, 13600},   {5, 2, 4, 13601},   {5, 5, 20, 13619},
      {5, 21, 33, 13856}, {5, 34, 35, 13872}, {6, 1, 1, 14112},   {7, 1, 2, 14113},
  };
  for (const range_s &r : RANGES)
    if (element_class == r.element_class && id >= r.first && id <= r.last)
      return r.base + id - r.first;
  return 0;
}

} // namespace

namespace {

// Where a picture's elements live. A metafile holds millions of small
// elements: one block of the allocator for each element, each datum and
// each point would cost several times the element's bytes in the file in
// block headers alone. A picture's elements, their data and their points
// are laid one after another in chunks instead, chained from the first;
// the first element of the picture opens the first chunk, so that the
// picture finds its chunks again from that element when it is freed.
struct chunk_s {
  chunk_s *next;
};
constexpr std::size_t CHUNK_ALIGNMENT = alignof(KVCGM_slot_t);
static_assert(sizeof(chunk_s) % CHUNK_ALIGNMENT == 0);
constexpr std::size_t FIRST_CHUNK_BYTES = std::size_t{4} << 10;
constexpr std::size_t LARGEST_CHUNK_BYTES = std::size_t{1} << 20;

struct chunks_s {
  chunk_s *first = nullptr;
  chunk_s *last = nullptr;
  unsigned char *free = nullptr; // the unused rest of the last chunk
  std::size_t left = 0;
  std::size_t next_size = FIRST_CHUNK_BYTES;
};

} // namespace

// The reader's working record.
struct KVCGM__stream_s {
  const unsigned char *data;
  std::size_t size;
  std::size_t at;
  KVCGM_metafile_s *metafile;
  KVCGM_picture_s *picture; // null outside a picture
  long remaining;           // parameter bytes of the element being read
  chunks_s chunks;          // of the picture being read
  std::vector<KVCGM_point_s> points; // a point list being read
};

namespace {

bool byte(KVCGM__stream_s &st, unsigned *out) {
  if (st.at >= st.size)
    return false;
  *out = st.data[st.at++];
  --st.remaining;
  return true;
}

bool word16(KVCGM__stream_s &st, unsigned *out) {
  unsigned high = 0, low = 0;
  if (!byte(st, &high) || !byte(st, &low))
    return false;
  *out = high << 8 | low;
  return true;
}

bool word32(KVCGM__stream_s &st, std::uint32_t *out) {
  unsigned high = 0, low = 0;
  if (!word16(st, &high) || !word16(st, &low))
    return false;
  *out = static_cast<std::uint32_t>(high) << 16 | low;
  return true;
}

// A signed integer of `bits` bits: sign and magnitude, read as two's
// complement except that a set sign with no magnitude is 0.
long signed_value(unsigned raw, int bits) {
  const unsigned sign = 1u << (bits - 1);
  const unsigned magnitude = raw & (sign - 1);
  if ((raw & sign) == 0)
    return static_cast<long>(magnitude);
  if (magnitude == 0)
    return 0;
  return static_cast<long>(magnitude) - static_cast<long>(sign);
}

bool int16(KVCGM__stream_s &st, std::int16_t *out) {
  unsigned raw = 0;
  if (!word16(st, &raw))
    return false;
  *out = static_cast<std::int16_t>(signed_value(raw, 16));
  return true;
}

bool uint16(KVCGM__stream_s &st, std::int16_t *out) {
  unsigned raw = 0;
  if (!word16(st, &raw))
    return false;
  *out = static_cast<std::int16_t>(static_cast<std::uint16_t>(raw));
  return true;
}

double fixed_real(std::uint32_t raw) {
  const double value = static_cast<double>(raw & 0xffffu) / 65536.0 + static_cast<double>((raw >> 16) & 0x7fffu);
  return (raw & 0x80000000u) != 0 ? -value : value;
}

// The power of two is formed with ldexp: any exponent decodes, none is a
// shift out of range.
double floating_real(std::uint32_t raw) {
  const std::uint32_t exponent = (raw >> 23) & 0xffu;
  const std::uint32_t fraction = raw & 0x7fffffu;
  if (exponent == 0 && fraction == 0)
    return 0.0;
  const double value = std::ldexp(1.0 + static_cast<double>(fraction) / 8388608.0, static_cast<int>(exponent) - 127);
  return (raw & 0x80000000u) != 0 ? -value : value;
}

bool real_vdc(const KVCGM__stream_s &st) { return st.metafile->vdc_type != 0; }

// A value of a geometric element: signed 16-bit in integer VDC, else a
// floating-point real.
bool slot(KVCGM__stream_s &st, KVCGM_slot_t *out) {
  if (!real_vdc(st)) {
    std::int16_t v = 0;
    if (!int16(st, &v))
      return false;
    out->real = 0;
    out->integer = v;
    return true;
  }
  std::uint32_t raw = 0;
  if (!word32(st, &raw))
    return false;
  out->real = floating_real(raw);
  return true;
}

bool slots(KVCGM__stream_s &st, KVCGM_slot_t *out, int count) {
  for (int i = 0; i < count; ++i)
    if (!slot(st, &out[i]))
      return false;
  return true;
}

void skip_rest(KVCGM__stream_s &st) {
  if (st.remaining > 0)
    st.at += std::min(static_cast<std::size_t>(st.remaining), st.size - st.at);
  st.remaining = 0;
}

// A string: null for a long one (its parameters are skipped with the rest).
bool string(KVCGM__stream_s &st, char **out) {
  *out = nullptr;
  unsigned length = 0;
  if (!byte(st, &length))
    return false;
  if (length == LONG_STRING) {
    skip_rest(st);
    return true;
  }
  if (st.size - st.at < length) {
    st.at = st.size;
    return false;
  }
  char *text = static_cast<char *>(SM_alloc_persistent(length + 1));
  std::memcpy(text, st.data + st.at, length);
  text[length] = '\0';
  st.at += length;
  st.remaining -= static_cast<long>(length);
  *out = text;
  return true;
}

void replace_string(char **field, char *text) {
  SM_free(*field);
  *field = text;
}

// Arrays of pointers hold a power of two of them, at least this many: a
// full array doubles, so that appending costs the same at any length.
constexpr std::int32_t FIRST_ARRAY_SLOTS = 8;

template <typename T> bool append(T ***array, std::int32_t *count, T *item) {
  const std::int32_t n = *count;
  const bool full = n == 0 || (n >= FIRST_ARRAY_SLOTS && (n & (n - 1)) == 0);
  if (full) {
    const std::size_t slots = n == 0 ? FIRST_ARRAY_SLOTS : 2 * static_cast<std::size_t>(n);
    auto *grown = static_cast<T **>(SM_realloc_persistent(*array, slots * sizeof(T *)));
    if (grown == nullptr)
      return false;
    *array = grown;
  }
  (*array)[(*count)++] = item;
  return true;
}

std::size_t aligned(std::size_t bytes) { return (bytes + CHUNK_ALIGNMENT - 1) / CHUNK_ALIGNMENT * CHUNK_ALIGNMENT; }

// `bytes` of the picture's chunks, a new chunk when the last has too
// little left; null when there is no memory.
void *carve(chunks_s &chunks, std::size_t bytes) {
  bytes = aligned(bytes);
  if (chunks.left < bytes) {
    const std::size_t size = std::max(chunks.next_size, sizeof(chunk_s) + bytes);
    auto *chunk = static_cast<chunk_s *>(SM_alloc_persistent(size));
    if (chunk == nullptr)
      return nullptr;
    chunk->next = nullptr;
    (chunks.last != nullptr ? chunks.last->next : chunks.first) = chunk;
    chunks.last = chunk;
    chunks.free = reinterpret_cast<unsigned char *>(chunk + 1);
    chunks.left = size - sizeof(chunk_s);
    chunks.next_size = std::min(2 * chunks.next_size, LARGEST_CHUNK_BYTES);
  }
  void *part = chunks.free;
  chunks.free += bytes;
  chunks.left -= bytes;
  return part;
}

void free_chain(chunk_s *chunk) {
  while (chunk != nullptr)
    SM_free(std::exchange(chunk, chunk->next));
}

// The picture's chunks, from the first, which its first element opens.
void free_chunks(const KVCGM_element_list_s *list) {
  if (list != nullptr && list->count > 0)
    free_chain(reinterpret_cast<chunk_s *>(list->elements[0]) - 1);
}

// Back to what the chunks were `before`: an element that could not be kept
// leaves no room taken, and no chunk it opened.
void take_back(chunks_s &chunks, const chunks_s &before) {
  free_chain(before.last != nullptr ? before.last->next : chunks.first);
  if (before.last != nullptr)
    before.last->next = nullptr;
  chunks = before;
}

// Frees a picture with its elements; their data and points lie in the
// picture's chunks.
void free_picture(KVCGM_picture_s *picture) {
  if (picture == nullptr)
    return;
  SM_free(picture->name);
  if (picture->elements != nullptr) {
    free_chunks(picture->elements);
    SM_free(picture->elements->elements);
    SM_free(picture->elements);
  }
  SM_free(picture);
}

// An element of `type` whose data are `bytes` laid in the picture's chunks
// by `fill`, after the element; a whole element or none.
template <typename Fill> void add_element(KVCGM__stream_s &st, std::int32_t type, std::size_t bytes, Fill fill) {
  KVCGM_element_list_s *list = st.picture->elements;
  // The chunks' room is taken back when the element cannot be kept.
  const chunks_s before = st.chunks;
  auto *element = static_cast<KVCGM_element_s *>(carve(st.chunks, sizeof(KVCGM_element_s)));
  void *data = element != nullptr ? carve(st.chunks, bytes) : nullptr;
  if (data == nullptr || !append(&list->elements, &list->count, element)) {
    take_back(st.chunks, before);
    return;
  }
  element->type = type;
  element->data = data;
  fill(data);
}

template <typename T> void add_value_element(KVCGM__stream_s &st, std::int32_t type, const T &value) {
  add_element(st, type, sizeof(T), [&value](void *data) { std::memcpy(data, &value, sizeof(T)); });
}

// Points until the element's parameters are used up.
void point_list(KVCGM__stream_s &st, std::int32_t type) {
  const long point_bytes = real_vdc(st) ? 8 : 4;
  std::vector<KVCGM_point_s> &points = st.points;
  points.clear();
  while (st.remaining >= point_bytes) {
    KVCGM_point_s point{};
    if (!slot(st, &point.x) || !slot(st, &point.y))
      return;
    points.push_back(point);
  }
  // The list, its array of pointers, then the points.
  const std::size_t count = points.size();
  const std::size_t array_at = aligned(sizeof(KVCGM_point_list_s));
  const std::size_t points_at = array_at + aligned(count * sizeof(KVCGM_point_s *));
  add_element(st, type, points_at + count * sizeof(KVCGM_point_s), [&points, count, array_at, points_at](void *data) {
    auto *bytes = static_cast<unsigned char *>(data);
    auto *list = static_cast<KVCGM_point_list_s *>(data);
    auto *kept = reinterpret_cast<KVCGM_point_s *>(bytes + points_at);
    std::copy(points.begin(), points.end(), kept);
    list->points = count > 0 ? reinterpret_cast<KVCGM_point_s **>(bytes + array_at) : nullptr;
    list->count = static_cast<std::int32_t>(count);
    for (std::size_t i = 0; i < count; ++i)
      list->points[i] = kept + i;
  });
}

void slot_element(KVCGM__stream_s &st, std::int32_t type, int count) {
  KVCGM_slot_t values[10]{};
  if (!slots(st, values, count))
    return;
  const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(KVCGM_slot_t);
  add_element(st, type, bytes, [&values, bytes](void *data) { std::memcpy(data, values, bytes); });
}

template <typename T> void closed_arc(KVCGM__stream_s &st, std::int32_t type) {
  T arc{};
  if (!slots(st, arc.values, static_cast<int>(std::size(arc.values))) || !int16(st, &arc.close_type))
    return;
  add_value_element(st, type, arc);
}

void int16_element(KVCGM__stream_s &st, std::int32_t type) {
  std::int16_t v = 0;
  if (int16(st, &v))
    add_value_element(st, type, v);
}

void colour_element(KVCGM__stream_s &st) {
  unsigned rgb[3];
  for (unsigned &c : rgb)
    if (!byte(st, &c))
      return;
  const unsigned char kept[3] = {static_cast<unsigned char>(rgb[0]), static_cast<unsigned char>(rgb[1]),
                                 static_cast<unsigned char>(rgb[2])};
  add_element(st, KVCGM_LINE_COLOUR, sizeof kept, [&kept](void *data) { std::memcpy(data, kept, sizeof kept); });
}

void vdc_extent(KVCGM__stream_s &st) {
  KVCGM_slot_t extent[4]{};
  for (KVCGM_slot_t &v : extent) {
    if (!real_vdc(st)) {
      std::int16_t i = 0;
      if (!int16(st, &i))
        return;
      v.integer = i;
      continue;
    }
    std::uint32_t raw = 0;
    if (!word32(st, &raw))
      return;
    v.real = s.fixed_point ? fixed_real(raw) : floating_real(raw);
  }
  std::memcpy(st.picture->vdc_extent, extent, sizeof extent);
}

bool in_picture(const KVCGM__stream_s &st) { return st.metafile != nullptr && st.picture != nullptr; }

void descriptor_value(KVCGM__stream_s &st, std::int16_t *field) {
  std::int16_t v = 0;
  if (uint16(st, &v))
    *field = v;
}

void handle(KVCGM__stream_s &st, int code, bool nested);

// The first element inside: handled as any other, but one more
// replacement inside it is skipped, not followed.
void defaults_replacement(KVCGM__stream_s &st, bool nested) {
  if (nested)
    return;
  unsigned header = 0;
  if (!word16(st, &header))
    return;
  long length = static_cast<long>(header & 0x1f);
  if (length == LONG_FORM) {
    unsigned long_length = 0;
    if (word16(st, &long_length))
      length = static_cast<long>(long_length);
  }
  const long after_header = st.remaining;
  st.remaining = std::min(length + (length & 1), std::max(after_header, 0L));
  const long inner = st.remaining;
  handle(st, code_of(static_cast<int>(header >> 12), static_cast<int>((header >> 5) & 0x7f)), true);
  st.remaining = after_header - (inner - st.remaining);
}

void handle(KVCGM__stream_s &st, int code, bool nested) {
  KVCGM_metafile_s *m = st.metafile;
  switch (code) {
  case BEGIN_METAFILE: {
    char *name = nullptr;
    if (string(st, &name))
      replace_string(&m->name, name);
    break;
  }
  case BEGIN_PICTURE: {
    if (st.picture != nullptr)
      break;
    char *name = nullptr;
    if (!string(st, &name))
      break;
    st.picture = static_cast<KVCGM_picture_s *>(SM_calloc_persistent(1, sizeof(KVCGM_picture_s)));
    st.picture->name = name;
    st.picture->elements = static_cast<KVCGM_element_list_s *>(SM_calloc_persistent(1, sizeof(KVCGM_element_list_s)));
    break;
  }
  case END_PICTURE:
    if (st.picture != nullptr) {
      if (!append(&m->pictures, &m->picture_count, st.picture))
        free_picture(st.picture);
      st.picture = nullptr;
      st.chunks = chunks_s{}; // the picture's now
    }
    break;
  case METAFILE_VERSION: descriptor_value(st, &m->version); break;
  case METAFILE_DESCRIPTION: {
    char *text = nullptr;
    if (string(st, &text))
      replace_string(&m->description, text);
    break;
  }
  case VDC_TYPE: descriptor_value(st, &m->vdc_type); break;
  case INTEGER_PRECISION: descriptor_value(st, &m->integer_precision); break;
  case INDEX_PRECISION: descriptor_value(st, &m->index_precision); break;
  case COLOUR_PRECISION: descriptor_value(st, &m->colour_precision); break;
  case COLOUR_INDEX_PRECISION: descriptor_value(st, &m->colour_index_precision); break;
  case MAXIMUM_COLOUR_INDEX: descriptor_value(st, &m->maximum_colour_index); break;
  case REAL_PRECISION:
  case METAFILE_ELEMENT_LIST: {
    std::int16_t dropped = 0;
    for (int i = 0; i < 3 && int16(st, &dropped); ++i) {
    }
    break;
  }
  case METAFILE_DEFAULTS_REPLACEMENT: defaults_replacement(st, nested); break;
  case FONT_LIST:
    while (st.remaining > 1) {
      char *font = nullptr;
      if (!string(st, &font))
        break;
      if (font != nullptr && !append(&m->font_names, &m->font_count, font))
        SM_free(font);
    }
    break;
  case VDC_REAL_PRECISION: {
    std::int16_t values[3] = {};
    if (uint16(st, &values[0]) && uint16(st, &values[1]) && uint16(st, &values[2]))
      s.fixed_point = values[0] != 0;
    break;
  }
  default:
    if (!in_picture(st))
      break;
    switch (code) {
    case VDC_EXTENT: vdc_extent(st); break;
    case POLYLINE: point_list(st, KVCGM_POLYLINE); break;
    case POLYGON: point_list(st, KVCGM_POLYGON); break;
    case RECTANGLE: slot_element(st, KVCGM_RECTANGLE, 4); break;
    case CIRCLE: slot_element(st, KVCGM_CIRCLE, 3); break;
    case CIRCULAR_ARC_CENTRE: slot_element(st, KVCGM_CIRCULAR_ARC_CENTRE, 7); break;
    case CIRCULAR_ARC_CENTRE_CLOSE: closed_arc<KVCGM_circular_arc_close_s>(st, KVCGM_CIRCULAR_ARC_CENTRE_CLOSE); break;
    case ELLIPSE: slot_element(st, KVCGM_ELLIPSE, 6); break;
    case ELLIPTICAL_ARC: slot_element(st, KVCGM_ELLIPTICAL_ARC, 10); break;
    case ELLIPTICAL_ARC_CLOSE: closed_arc<KVCGM_elliptical_arc_close_s>(st, KVCGM_ELLIPTICAL_ARC_CLOSE); break;
    case LINE_TYPE: int16_element(st, KVCGM_LINE_TYPE); break;
    case LINE_WIDTH: int16_element(st, KVCGM_LINE_WIDTH); break;
    case LINE_COLOUR: colour_element(st); break;
    default: break;
    }
  }
}

KVCGM_metafile_s *empty_metafile() {
  auto *m = static_cast<KVCGM_metafile_s *>(SM_calloc_persistent(1, sizeof(KVCGM_metafile_s)));
  m->version = m->vdc_type = m->integer_precision = m->index_precision = m->colour_precision =
      m->colour_index_precision = m->maximum_colour_index = -1;
  return m;
}

} // namespace

KVCGM_metafile_s *KVCGM_get_metafile_from_stream(const unsigned char *bytes, std::size_t size) {
  if (bytes == nullptr || size <= 2)
    return nullptr;
  const unsigned first = (static_cast<unsigned>(bytes[0]) << 8 | bytes[1]) & ~FIRST_WORD_LENGTH_BITS;
  if (first < FIRST_WORD_LOW || first > FIRST_WORD_HIGH)
    return nullptr;
  KVCGM__stream_s st{bytes, size, 0, empty_metafile(), nullptr, 0, chunks_s{}, {}};
  while (st.at < st.size) {
    st.remaining = 2;
    unsigned header = 0;
    if (!word16(st, &header))
      break;
    long length = static_cast<long>(header & 0x1f);
    if (length == LONG_FORM) {
      unsigned long_length = 0;
      if (word16(st, &long_length))
        length = static_cast<long>(long_length);
    }
    st.remaining = length + (length & 1);
    handle(st, code_of(static_cast<int>(header >> 12), static_cast<int>((header >> 5) & 0x7f)), false);
    ERROR_check(st.remaining >= 0, "n_bytes >= 0");
    skip_rest(st);
  }
  free_picture(st.picture); // never closed: not in the result
  return st.metafile;
}

KVCGM_metafile_s *KVCGM_get_metafile_from_file(const char *path) {
  std::string data, message;
  if (path == nullptr || CFI_read_whole_file(path, KVCGM_FILE_SIZE_MAX, &data, &message) != 0 ||
      data.size() < SHORTEST_METAFILE)
    return nullptr;
  return KVCGM_get_metafile_from_stream(reinterpret_cast<const unsigned char *>(data.data()), data.size());
}

void KVCGM__reset_fixed_point() { s = state_s{}; }

void KVCGM_free_metafile(KVCGM_metafile_s *metafile) {
  if (metafile == nullptr)
    return;
  SM_free(metafile->name);
  SM_free(metafile->description);
  for (std::int32_t i = 0; i < metafile->font_count; ++i)
    SM_free(metafile->font_names[i]);
  SM_free(metafile->font_names);
  for (std::int32_t i = 0; i < metafile->picture_count; ++i)
    free_picture(metafile->pictures[i]);
  SM_free(metafile->pictures);
  SM_free(metafile);
}
