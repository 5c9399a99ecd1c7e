// The pieces of drawn objects: the statements that give them in a model
// file, their checks, and the drawing libraries' questions answered from
// them.
#include "object_pieces_internal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

#include "reader_words.h"

namespace pieces {
namespace {

// read takes a statement's number as its position in this list, and compares it with EVENT and
// LEADER. check names records by indexing here. So the order must match the statement constants
// used in KEYS.
constexpr const char *STATEMENT_NAMES[] = {"annotation", "leader", "textobj", "tabnote", "tolfeat",
                                           "facets",     "toolpath", "event", "route",  "cable"};

// flag takes no value. tag takes one nonzero tag. numbers takes a comma list of finite numbers.
// integers is the same but each value must be whole. text takes one string.
enum class arity_e { flag, tag, numbers, integers, text };

// One key a statement accepts. read_word checks the word's value against it, and the answer
// functions find its pieces by its index.
struct key_spec_s {
  int statement;
  const char *name;
  arity_e arity;
  int count; // numbers: exactly this many, or at least this many when `step` > 0
  int step;  // numbers beyond `count` come in groups of `step`
  int most;  // how often the key may be given in one record
};

// Every key of every statement; a key's index is its number.
constexpr key_spec_s KEYS[] = {
    {ANNOTATION, "origin", arity_e::numbers, 3, 0, 1},
    {ANNOTATION, "line", arity_e::numbers, 4, 2, 100000},
    {ANNOTATION, "arc", arity_e::numbers, 5, 2, 100000},
    {ANNOTATION, "text", arity_e::numbers, 4, 0, 100000},
    {ANNOTATION, "pickpoint", arity_e::numbers, 2, 0, 100000},
    {ANNOTATION, "sbf", arity_e::flag, 0, 0, 1},
    {ANNOTATION, "box", arity_e::numbers, 12, 0, 1},
    {ANNOTATION, "member", arity_e::tag, 0, 0, 100000},
    {ANNOTATION, "note", arity_e::tag, 0, 0, 100000},
    {ANNOTATION, "apptext", arity_e::tag, 0, 0, 100000},
    {ANNOTATION, "extraline", arity_e::numbers, 6, 0, 2},
    {ANNOTATION, "matrix", arity_e::numbers, 9, 0, 1},
    {ANNOTATION, "refpoint", arity_e::numbers, 3, 0, 100000},
    {ANNOTATION, "retained", arity_e::flag, 0, 0, 1},
    {ANNOTATION, "centreline", arity_e::flag, 0, 0, 1},
    {ANNOTATION, "drawing", arity_e::integers, 1, 0, 1},   // a view, not an object
    {ANNOTATION, "assocview", arity_e::integers, 1, 0, 1},
    {LEADER, "of", arity_e::tag, 0, 0, 1},
    {LEADER, "points", arity_e::numbers, 6, 3, 1},
    {TEXTOBJ, "kind", arity_e::integers, 1, 0, 1},
    {TEXTOBJ, "angle", arity_e::numbers, 1, 0, 1},
    {TEXTOBJ, "char", arity_e::numbers, 3, 0, 1},
    {TEXTOBJ, "depth", arity_e::numbers, 1, 0, 1},
    {TEXTOBJ, "corners", arity_e::numbers, 8, 0, 1},
    {TEXTOBJ, "text", arity_e::text, 0, 0, 1},
    {TABNOTE, "origin", arity_e::numbers, 3, 0, 1},
    {TABNOTE, "size", arity_e::numbers, 2, 0, 1},
    {TABNOTE, "margin", arity_e::numbers, 1, 0, 1},
    {TOLFEAT, "kind", arity_e::integers, 1, 0, 1},
    {TOLFEAT, "fcf", arity_e::tag, 0, 0, 10000},
    {TOLFEAT, "dim", arity_e::tag, 0, 0, 10000},
    {TOLFEAT, "box1", arity_e::numbers, 12, 0, 1},
    {TOLFEAT, "box2", arity_e::numbers, 12, 0, 1},
    {TOLFEAT, "itembox", arity_e::numbers, 12, 0, 10000},
    {TOLFEAT, "shows", arity_e::integers, 3, 0, 1},
    {TOLFEAT, "member", arity_e::tag, 0, 0, 10000},
    {TOLFEAT, "table", arity_e::tag, 0, 0, 1},
    {TOLFEAT, "annotation", arity_e::tag, 0, 0, 1},
    {TOLFEAT, "showinfo", arity_e::integers, 1, 0, 1},
    {TOLFEAT, "identkind", arity_e::integers, 1, 0, 1},
    {TOLFEAT, "offset", arity_e::numbers, 3, 0, 1},
    {FACETS, "vertices", arity_e::numbers, 3, 3, 1000000},
    {FACETS, "float", arity_e::flag, 0, 0, 1},
    {FACETS, "triangles", arity_e::integers, 3, 3, 1000000},
    {FACETS, "bound", arity_e::numbers, 1, 0, 1},
    {FACETS, "facetmodel", arity_e::tag, 0, 0, 1},
    {TOOLPATH, "start", arity_e::numbers, 3, 0, 1},
    {TOOLPATH, "contact", arity_e::flag, 0, 0, 1},
    {EVENT, "motion", arity_e::integers, 1, 0, 1},
    {EVENT, "tip", arity_e::numbers, 3, 0, 1},
    {EVENT, "contact", arity_e::numbers, 3, 0, 1},
    {EVENT, "delta", arity_e::numbers, 3, 0, 1},
    {EVENT, "centre", arity_e::numbers, 3, 0, 1},
    {EVENT, "axis", arity_e::numbers, 3, 0, 1},
    {EVENT, "hidden", arity_e::flag, 0, 0, 1},
    {EVENT, "outside", arity_e::flag, 0, 0, 1},
    {ROUTE, "position", arity_e::numbers, 3, 0, 1},
    {ROUTE, "align", arity_e::numbers, 3, 0, 1},
    {ROUTE, "rotate", arity_e::numbers, 3, 0, 1},
    {ROUTE, "rotateflag", arity_e::flag, 0, 0, 1},
    {ROUTE, "lengths", arity_e::numbers, 2, 0, 1},
    {ROUTE, "guide", arity_e::tag, 0, 0, 1},
    {CABLE, "points", arity_e::numbers, 6, 0, 1},
};
// Every record's by_key is sized to this, so any key index from key_of can address it.
constexpr int KEY_COUNT = static_cast<int>(std::size(KEYS));

// Numbers a file may give: finite and of a size a model can hold.
constexpr double LARGEST_NUMBER = 1e15;
// Numbers one record may hold (a facet body's vertices included).
constexpr std::size_t MOST_NUMBERS_PER_RECORD = 3000000;
// Motion events of one tool path.
constexpr std::size_t MOST_EVENTS = 1000000;
// Longest value a text key may carry.
constexpr std::size_t LONGEST_TEXT = 1024;
constexpr double MATRIX_TOLERANCE = 1e-6; // as an object's frame


// The whole text must be one number, finite and at most LARGEST_NUMBER in size. So "1e16" fails.
// "nan" and "inf" parse but fail isfinite.
bool one_number(std::string_view text, double *out) {
  if (text.empty())
    return false;
  const char *end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc{} && ptr == end && std::isfinite(*out) &&
         std::fabs(*out) <= LARGEST_NUMBER;
}

// The whole text must be one integer of MODEL_tag_t. A tag of 0 is refused, so 0 can mean "none"
// in the answers.
bool one_tag(std::string_view text, MODEL_tag_t *out) {
  if (text.empty())
    return false;
  const char *end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc{} && ptr == end && *out != 0;
}

// An empty item fails, as in "1,,2" or "1,". For step 0 the count must equal spec.count. Otherwise
// it must be count plus a multiple of step. For annotation "line" (4, step 2), 4, 6 or 8 numbers
// pass and 5 fails.
bool number_list(std::string_view text, const key_spec_s &spec, std::vector<double> *out) {
  while (true) {
    const auto comma = text.find(',');
    double v = 0;
    if (!one_number(text.substr(0, comma), &v))
      return false;
    // Integers must be whole and no larger than 1e9 in size, so the answers can cast them to int.
    if (spec.arity == arity_e::integers && (v != std::floor(v) || std::fabs(v) > 1e9))
      return false;
    out->push_back(v);
    if (comma == std::string_view::npos)
      break;
    text.remove_prefix(comma + 1);
  }
  const int n = static_cast<int>(out->size());
  if (spec.step == 0)
    return n == spec.count;
  return n >= spec.count && (n - spec.count) % spec.step == 0;
}

// A word is "key=value", or a bare key for a flag. The key is resolved within the statement, so
// "origin" of an annotation and of a tabnote are different keys.
std::string read_word(record_s &record, int statement, std::string_view word) {
  const auto eq = word.find('=');
  const std::string_view name = word.substr(0, eq);
  const int key = key_of(statement, name);
  if (key < 0)
    return "unknown key \"" + std::string(name) + "\"";
  const key_spec_s &spec = KEYS[key];
  // by_key is sized lazily, on the first key a record receives.
  if (record.by_key.empty())
    record.by_key.resize(KEY_COUNT);
  auto &given = record.by_key[static_cast<std::size_t>(key)];
  // Counts pieces already in the record, including those from earlier lines with the same tag. A
  // second "origin" for one annotation fails here.
  if (static_cast<int>(given.size()) >= spec.most)
    return "\"" + std::string(name) + "\" is given too often";
  piece_s piece;
  piece.key = key;
  const bool has_value = eq != std::string_view::npos;
  const std::string_view value = has_value ? word.substr(eq + 1) : std::string_view{};
  bool ok = true;
  switch (spec.arity) {
  case arity_e::flag:
    ok = !has_value;
    break;
  case arity_e::tag:
    ok = has_value && one_tag(value, &piece.tag);
    break;
  case arity_e::text:
    // The comma expression stores the value and then yields true. An empty value is allowed.
    ok = has_value && value.size() <= LONGEST_TEXT && (piece.text = value, true);
    break;
  case arity_e::numbers:
  case arity_e::integers:
    ok = has_value && number_list(value, spec, &piece.numbers);
    break;
  }
  if (!ok)
    return "bad value in \"" + std::string(word) + "\"";
  // The number total covers every key the record has gathered across its lines.
  record.numbers += piece.numbers.size();
  if (record.numbers > MOST_NUMBERS_PER_RECORD)
    return "too many numbers for one object";
  given.push_back(std::move(piece));
  return {};
}

} // namespace

// Starts at 1, so a returned generation never equals the 0 a fresh answer cache holds.
std::uint64_t next_generation() {
  static std::uint64_t counter = 0;
  return ++counter;
}

// Linear scan of KEYS. Returns -1 for a name the statement does not have.
int key_of(int statement, std::string_view name) {
  for (int k = 0; k < KEY_COUNT; ++k)
    if (KEYS[k].statement == statement && name == KEYS[k].name)
      return k;
  return -1;
}

bool is_statement(std::string_view word) {
  return std::any_of(std::begin(STATEMENT_NAMES), std::end(STATEMENT_NAMES),
                     [&](const char *n) { return word == n; });
}

// The caller must have passed w[0] through is_statement. Otherwise statement would be one past the
// last name.
std::string read(store_s &store, const std::vector<std::string_view> &w) {
  const int statement = static_cast<int>(
      std::find_if(std::begin(STATEMENT_NAMES), std::end(STATEMENT_NAMES),
                   [&](const char *n) { return w[0] == n; }) -
      std::begin(STATEMENT_NAMES));
  MODEL_tag_t tag = 0;
  // The second word must be a nonzero tag below 0x40000000.
  if (w.size() < 2 || !one_tag(w[1], &tag) || tag >= 0x40000000u)
    return "\"" + std::string(w[0]) + "\" needs the tag of its object";
  record_s fresh;
  record_s *record = nullptr;
  // Each event line is a separate record, appended to its path's list only after all its words
  // pass. Every other statement merges into one record per statement and tag, so pieces from
  // earlier words stay even when a later word fails.
  if (statement == EVENT) {
    auto &list = store.events[tag];
    if (list.size() >= MOST_EVENTS)
      return "too many events for one tool path";
    record = &fresh;
  } else {
    record = &store.records[statement][tag];
  }
  for (std::size_t i = 2; i < w.size(); ++i)
    if (std::string why = read_word(*record, statement, w[i]); !why.empty())
      return why;
  // Guarantees by_key is sized even for a line with no keys, so the lookups below and in check can
  // index it.
  if (record->by_key.empty())
    record->by_key.resize(KEY_COUNT);
  if (statement == EVENT)
    store.events[tag].push_back(std::move(fresh));
  // A leader's annotation comes from "of". leader_of maps each leader to one annotation. leaders
  // lists each leader once, under its annotation, in the order leaders were first read.
  if (statement == LEADER) {
    const auto &of = record->by_key[static_cast<std::size_t>(key_of(LEADER, "of"))];
    if (of.empty())
      return "a leader needs \"of=<annotation>\"";
    const MODEL_tag_t annotation = of.front().tag;
    auto [at, added] = store.leader_of.emplace(tag, annotation);
    if (!added && at->second != annotation)
      return "leader " + std::to_string(tag) + " belongs to one annotation";
    if (added)
      store.leaders[annotation].push_back(tag);
  }
  return {};
}

// Runs after the whole file is read. type_of answers a negative number for a tag that names no
// object. Returns the first problem found, or empty when every check passes.
std::string check(const store_s &store, const std::function<int(MODEL_tag_t)> &type_of) {
  for (const auto &[statement, by_tag] : store.records) {
    const std::string name = STATEMENT_NAMES[statement];
    for (const auto &[tag, record] : by_tag) {
      const std::string who = name + " " + std::to_string(tag);
      // A leader has a tag of its own; every other statement is about an object.
      if (statement == LEADER ? type_of(tag) >= 0 : type_of(tag) < 0)
        return who + (statement == LEADER ? ": the tag is an object's" : ": no object");
      for (const auto &given : record.by_key)
        for (const piece_s &p : given) {
          // Tag pieces of a leader are skipped here. Its "of" annotation is checked through
          // leader_of after this loop.
          if (KEYS[p.key].arity == arity_e::tag && type_of(p.tag) < 0 && statement != LEADER)
            return who + ": no object " + std::to_string(p.tag);
          if (p.tag == tag && KEYS[p.key].arity == arity_e::tag)
            return who + " refers to itself";
        }
      if (statement == ANNOTATION) {
        const auto &matrix = record.by_key[static_cast<std::size_t>(key_of(ANNOTATION, "matrix"))];
        // The nine matrix numbers are checked with model_words::orthonormal, within
        // MATRIX_TOLERANCE.
        if (!matrix.empty() && !model_words::orthonormal(matrix.front().numbers.data(), MATRIX_TOLERANCE))
          return who + ": a matrix is three orthonormal rows";
      }
      // Vertex pieces come in triples (count 3, step 3), so each piece gives size / 3 vertices.
      // Indices count from 0: with 4 vertices, 0..3 pass and 4 fails.
      if (statement == FACETS) {
        const auto &v = record.by_key[static_cast<std::size_t>(key_of(FACETS, "vertices"))];
        std::size_t vertices = 0;
        for (const piece_s &p : v)
          vertices += p.numbers.size() / 3;
        for (const piece_s &t : record.by_key[static_cast<std::size_t>(key_of(FACETS, "triangles"))])
          for (double index : t.numbers)
            if (index < 0 || index >= static_cast<double>(vertices))
              return who + ": a triangle names no vertex";
      }
    }
  }
  for (const auto &[leader, annotation] : store.leader_of)
    if (type_of(annotation) < 0)
      return "leader " + std::to_string(leader) + ": no object " + std::to_string(annotation);
  for (const auto &[path, events] : store.events)
    if (type_of(path) < 0)
      return "event of " + std::to_string(path) + ": no object";
  return {};
}

} // namespace pieces
