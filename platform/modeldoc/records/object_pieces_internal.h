// The pieces of drawn objects as the model file gives them: read into a
// model being loaded, checked against its objects, and kept with it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "modeldoc/geometry/object_pieces.h"

namespace pieces {

enum statement_e : int {
  ANNOTATION,
  LEADER,
  TEXTOBJ,
  TABNOTE,
  TOLFEAT,
  FACETS,
  TOOLPATH,
  EVENT,
  ROUTE,
  CABLE,
};

// One key=value word of a piece statement.
struct piece_s {
  int key = 0;
  std::vector<double> numbers;
  MODEL_tag_t tag = 0;
  std::string text;
};

// The words of one statement about one object (several statements about
// the same object add to one record; each "event" line is a record of its
// own, kept in order under its path).
struct record_s {
  std::vector<std::vector<piece_s>> by_key; // indexed by key, in file order
  std::size_t numbers = 0;                  // numbers held, bounded per record
};

// Each store made is told apart from every other by its generation, so
// that what is worked out from one model is not taken for the next's.
std::uint64_t next_generation();

struct store_s {
  std::uint64_t generation = next_generation();
  // By statement, then by the object the statement is about.
  std::unordered_map<int, std::unordered_map<MODEL_tag_t, record_s>> records;
  std::unordered_map<MODEL_tag_t, std::vector<record_s>> events; // by tool path
  std::unordered_map<MODEL_tag_t, MODEL_tag_t> leader_of;        // leader -> annotation
  std::unordered_map<MODEL_tag_t, std::vector<MODEL_tag_t>> leaders; // annotation -> leaders
};

// The number of a statement's key, -1 for none.
int key_of(int statement, std::string_view name);
// Whether a first word names a piece statement.
bool is_statement(std::string_view word);
// Reads one piece statement into the store; an empty answer is success.
std::string read(store_s &store, const std::vector<std::string_view> &words);
// Checks what the statements name once the whole file is read: the answer
// says what is wrong, empty when sound. `type_of` gives an object's type
// (-1 for no object).
std::string check(const store_s &store, const std::function<int(MODEL_tag_t)> &type_of);

// The store of the model in place (model.cpp keeps it with the model).
const store_s &current();

} // namespace pieces
