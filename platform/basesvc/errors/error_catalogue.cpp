// The error catalogue: ranges of codes answered by decoder functions, and
// single texts registered one code at a time.
#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/errors/error_table.h"
#include "basesvc_internal.h"

namespace {

struct DecoderRange {
  int first;
  int last;
  ERROR_decoder_fn_t decoder;
};

struct Catalogue {
  std::mutex lock;
  std::vector<DecoderRange> ranges;
  std::unordered_map<int, const char *> messages;
  // Texts handed out stay valid for the session, even when a code's text is
  // replaced later (deque keeps element addresses).
  std::deque<std::string> texts;
};

Catalogue &catalogue() {
  static auto *entries = new Catalogue;
  return *entries;
}

} // namespace

namespace basesvc {
void reset_catalogue() {
  Catalogue &entries = catalogue();
  std::lock_guard guard(entries.lock);
  entries.ranges.clear();
  entries.messages.clear();
  entries.texts.clear();
}
} // namespace basesvc

const char *ERROR_decode_in_table(const ERROR_table_row_s *table, int code) {
  for (const ERROR_table_row_s *row = table; row != nullptr && row->text != nullptr; ++row)
    if (row->code == code)
      return row->text;
  return nullptr;
}

void ERROR_register_decoder_fn(int first_code, int last_code, ERROR_decoder_fn_t decoder) {
  if (!decoder || first_code > last_code) {
    ERROR_internal(basesvc::format("error decoder for codes %d to %d not registered: %s",
                                   first_code, last_code,
                                   decoder ? "empty range" : "no function")
                       .c_str());
    return;
  }
  Catalogue &entries = catalogue();
  std::lock_guard guard(entries.lock);
  entries.ranges.push_back({first_code, last_code, decoder});
}

void ERROR_register_message(int code, const char *text) {
  const char *wanted = text ? text : "";
  Catalogue &entries = catalogue();
  std::lock_guard guard(entries.lock);
  // Services register their texts each time they are used (the file layer
  // at every open): the same text again keeps the one already held, or the
  // kept texts would grow with every call.
  if (auto found = entries.messages.find(code);
      found != entries.messages.end() && std::strcmp(found->second, wanted) == 0)
    return;
  entries.texts.emplace_back(wanted);
  entries.messages[code] = entries.texts.back().c_str();
}

// A single registered text wins over a range; among ranges the one registered
// last is asked first, and a decoder that answers null passes the code on.
const char *ERROR_decode(int code) {
  Catalogue &entries = catalogue();
  std::vector<ERROR_decoder_fn_t> decoders;
  {
    std::lock_guard guard(entries.lock);
    if (auto found = entries.messages.find(code); found != entries.messages.end())
      return found->second;
    for (auto range = entries.ranges.rbegin(); range != entries.ranges.rend(); ++range)
      if (code >= range->first && code <= range->last)
        decoders.push_back(range->decoder);
  }
  for (ERROR_decoder_fn_t decoder : decoders)
    if (const char *text = decoder(code))
      return text;
  return nullptr;
}

void ERROR__reset_for_tests() {
  basesvc::reset_log_capture();
  basesvc::reset_catalogue();
  basesvc::reset_checking_level();
  basesvc::reset_callback_exception();
}
