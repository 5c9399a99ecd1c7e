// The selection toolbar's filter texts: a recorded colour-filter line and
// the texts of layer-box entries. A colour line is taken only with a
// reason, "Color: " and at most seven groups of up to eight hexadecimal
// digits, and then sets exactly the colours 1 to the colour count it names;
// a layer text is taken only as a whole number 1 to 256, and then leaves
// that one layer. Anything else changes nothing. No crash, no hang.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "basesvc/memory/sm.h"
#include "modeltools/color.h"
#include <kvui/sel.h>
#include <kvui/sel_ui.h>

namespace {

constexpr std::size_t INPUT_LIMIT = 2048;
constexpr int BITS = 32;

void require(bool ok) {
  if (!ok)
    std::abort();
}

KVUI_selection_s &context() {
  static auto *c = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
  return *c;
}

bool bit(const std::uint32_t *words, int n) { return ((words[n / BITS] >> (n % BITS)) & 1u) != 0; }

// Whether a text names a layer as the box takes it.
int layer_named(const std::string &text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  const std::size_t first = std::min(text.find_first_not_of('0'), text.size());
  const std::string digits = text.substr(first);
  if (digits.empty() || digits.size() > 3)
    return 0;
  const int n = std::atoi(digits.c_str());
  return n >= SEL_FIRST_LAYER && n <= SEL_LAST_LAYER ? n : 0;
}

void check_colour_line(KVUI_selection_s &c, const std::string &line) {
  std::fill(std::begin(c.full_filter.colours), std::end(c.full_filter.colours), 0xA5A5A5A5u);
  std::uint32_t before[7];
  std::copy(std::begin(c.full_filter.colours), std::end(c.full_filter.colours), before);
  const bool taken = SEL_play_color_filter_line(&c, line.c_str());
  const int count = std::min(COLOR_ask_color_count(), BITS * 7 - 1);
  if (!taken) {
    require(std::equal(before, before + 7, c.full_filter.colours));
    return;
  }
  require(line.find("Color: ") != std::string::npos);
  // Colour 0 and the colours past the count are never touched.
  require(bit(c.full_filter.colours, 0) == bit(before, 0));
  for (int n = count + 1; n < BITS * 7; ++n)
    require(bit(c.full_filter.colours, n) == bit(before, n));
  int on = 0;
  for (int n = 1; n <= count; ++n)
    on += bit(c.full_filter.colours, n) ? 1 : 0;
  require(on >= 1);
}

void check_layer_text(KVUI_selection_s &c, const std::string &text) {
  std::fill(std::begin(c.full_filter.layers), std::end(c.full_filter.layers), ~0u);
  const bool taken = SEL_choose_layer_filter_entry(&c, 1, text.c_str());
  const int layer = layer_named(text);
  require(taken == (layer != 0));
  int on = 0;
  for (int n = SEL_FIRST_LAYER; n <= SEL_LAST_LAYER; ++n)
    on += bit(c.full_filter.layers, n) ? 1 : 0;
  require(taken ? on == 1 && bit(c.full_filter.layers, layer) : on == SEL_LAST_LAYER);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string input(reinterpret_cast<const char *>(data), std::min(size, INPUT_LIMIT));
  const std::size_t newline = input.find('\n');
  const std::string first = input.substr(0, newline);
  const std::string rest = newline == std::string::npos ? std::string() : input.substr(newline + 1);
  KVUI_selection_s &c = context();
  if (first.find('\0') == std::string::npos)
    check_colour_line(c, first);
  if (rest.find('\0') == std::string::npos && rest.find('\n') == std::string::npos)
    check_layer_text(c, rest);
  return 0;
}
