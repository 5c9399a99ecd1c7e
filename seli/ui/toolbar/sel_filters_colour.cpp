// The toolbar's colour filter (button 2094): the colour picker preselects
// the colours the context's filter enables, and the choice is recorded in
// the macro as a line of seven bit groups that playback reads back.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "modeltools/color.h"
#include "seli/ui/toolbar/sel_filters_internal.h"
#include <kvui/macro_boxes.h>
#include <kvui/mt_boxes.h>
#include <kvui/mb.h>
#include <kvui/sel_ui.h>
#include <kvui/uico.h>

namespace {

// Playback finds this prefix with strstr after the reason number, so any text between the number
// and the prefix is skipped.
constexpr const char *COLOUR_PREFIX = "Color: ";
// Each group is one 32-bit word written as eight hexadecimal digits, so the seven groups cover
// colours 0 to 223.
constexpr int GROUP_BITS = 32;
constexpr int GROUP_DIGITS = 8;
constexpr int LINE_SIZE = 256;
constexpr int NO_COLOUR = -1;

// The library's colour count is capped at 7 * 32 - 1 = 223, so every colour from 1 to the count
// indexes one of colours[0..6]; the loops below start at 1, so colour 0 is not touched.
int colour_count() { return std::min(COLOR_ask_color_count(), GROUP_BITS * sel::filters::COLOUR_GROUPS - 1); }

// Uses bit colour % 32 of word colour / 32, with the lowest colour in the least significant bit;
// for example, colour 37 is bit 5 of word 1. The line text uses the reverse bit order.
bool colour_on(const KVUI_selection_s *c, int colour) {
  return ((c->full_filter.colours[colour / GROUP_BITS] >> (colour % GROUP_BITS)) & 1u) != 0;
}

void set_colour(KVUI_selection_s *c, int colour, bool on) {
  std::uint32_t &word = c->full_filter.colours[colour / GROUP_BITS];
  if (on)
    word |= 1u << (colour % GROUP_BITS);
  else
    word &= ~(1u << (colour % GROUP_BITS));
}

// The chosen colours become the filter's; the changed bit follows whether
// the set now differs from the one reset puts back.
void apply_colours(KVUI_selection_s *c, const std::vector<int> &colours) {
  // Every bit from 1 to the count is cleared first, so the chosen colours replace the set rather
  // than adding to it; chosen colours outside 1..count are dropped.
  const int count = colour_count();
  for (int n = 1; n <= count; ++n)
    set_colour(c, n, false);
  for (int colour : colours)
    if (colour >= 1 && colour <= count)
      set_colour(c, colour, true);
  const SEL_toolbar_filter_state_s *state = SEL_ask_toolbar_filter_state(c);
  bool differs = false;
  for (int n = 1; n <= count && !differs; ++n) {
    // Without a backup, the reset set counts as every colour on. For example, choosing all colours
    // from 1 to the count leaves differs false.
    const bool by_default = state->backup_taken
                                ? ((state->default_colours[n / GROUP_BITS] >> (n % GROUP_BITS)) & 1u) != 0
                                : true;
    differs = colour_on(c, n) != by_default;
  }
  // Only raises the changed bit; a set equal to the default leaves the bit as it was.
  if (differs)
    sel::filters::set_changed(c, SEL_FILTER_CHANGED_COLOUR, true);
}

// Called by the colour cube dialog. The colours array is copied, skipping NO_COLOUR entries, and
// freed with SM_free. The filter changes only on OK with at least one colour, but a macro line is
// recorded for every reason, including cancel.
void colour_chosen(int *colours, int count, int reason, bool, void *data, bool) {
  auto *c = static_cast<KVUI_selection_s *>(data);
  std::vector<int> chosen;
  for (int i = 0; colours != nullptr && i < count; ++i)
    if (colours[i] != NO_COLOUR)
      chosen.push_back(colours[i]);
  SM_free(colours);
  if (reason == MT_RESPONSE_OK && !chosen.empty())
    apply_colours(c, chosen);
  const std::string line = SEL_color_filter_line(reason, chosen.data(), static_cast<int>(chosen.size()));
  MACRO_rec_generic_box(line.c_str(), SEL_COLOR_FILTER_BOX_ID);
}

} // namespace

// Writes the reason and prefix, then, for OK only, seven "%.8x " groups, each with a trailing
// space. For example, colour 1 sets bit 30 of group 0 and gives "40000000 " followed by six
// "00000000 ". Colours outside 0..223 are skipped.
std::string SEL_color_filter_line(int reason, const int *colours, int count) {
  char head[LINE_SIZE];
  std::snprintf(head, sizeof head, "%d %s", reason, COLOUR_PREFIX);
  std::string line = head;
  if (reason != MT_RESPONSE_OK)
    return line;
  std::uint32_t groups[sel::filters::COLOUR_GROUPS] = {};
  for (int i = 0; colours != nullptr && i < count; ++i) {
    const int colour = colours[i];
    if (colour < 0 || colour >= GROUP_BITS * sel::filters::COLOUR_GROUPS)
      continue;
    // The lowest colour of a group is its most significant bit.
    groups[colour / GROUP_BITS] |= 1u << (GROUP_BITS - 1 - colour % GROUP_BITS);
  }
  for (std::uint32_t group : groups) {
    // Ten bytes hold eight digits, the space and the terminator.
    char text[GROUP_DIGITS + 2];
    std::snprintf(text, sizeof text, "%.8x ", group);
    line += text;
  }
  return line;
}

// Returns false on a null argument, an unreadable reason, a cancel, a missing prefix, a malformed
// group, trailing text, or no colour within 1..count. Otherwise it applies the colours and returns
// true. Fewer than seven groups are accepted.
bool SEL_play_color_filter_line(KVUI_selection_s *c, const char *line) {
  if (c == nullptr || line == nullptr)
    return false;
  char *end = nullptr;
  const long reason = std::strtol(line, &end, 10);
  if (end == line || reason == MT_RESPONSE_CANCEL)
    return false;
  const char *text = std::strstr(end, COLOUR_PREFIX);
  if (text == nullptr)
    return false;
  text += std::strlen(COLOUR_PREFIX);
  std::vector<int> colours;
  // At most seven groups of eight hexadecimal digits, colours counted up
  // from 0 with bit 31 of each group first; anything else refuses the line.
  for (int group = 0; group < sel::filters::COLOUR_GROUPS; ++group) {
    while (*text == ' ')
      ++text;
    if (*text == '\0')
      break;
    const char *digits = text;
    while (std::isxdigit(static_cast<unsigned char>(*text)) != 0)
      ++text;
    const auto length = text - digits;
    // A group must be one to eight hex digits ended by a space or the end of the text; "4000000g"
    // refuses the line.
    if (length == 0 || length > GROUP_DIGITS || (*text != ' ' && *text != '\0'))
      return false;
    // Parsing a copy of exactly this group's digits keeps strtoul from reading on.
    const auto bits = static_cast<std::uint32_t>(std::strtoul(std::string(digits, length).c_str(), nullptr, 16));
    // Loop bit 0 reads word bit 31, the mirror of the encoding; for example, "40000000" in group 1
    // gives colour 33.
    for (int bit = 0; bit < GROUP_BITS; ++bit)
      if ((bits >> (GROUP_BITS - 1 - bit)) & 1u)
        colours.push_back(group * GROUP_BITS + bit);
  }
  while (*text == ' ')
    ++text;
  // Only spaces may follow the seventh group, so an eighth group refuses the line.
  if (*text != '\0')
    return false;
  const int count = colour_count();
  std::vector<int> kept;
  for (int colour : colours)
    if (colour >= 1 && colour <= count)
      kept.push_back(colour);
  if (kept.empty())
    return false;
  apply_colours(c, kept);
  return true;
}

// During macro playback the recorded line is applied and no dialog opens. Otherwise the colour
// cube opens with the enabled colours preselected, and colour_chosen later receives the context as
// its data.
int SEL_color_filter_callback(int, void *, MB_callback_info_t *) {
  KVUI_selection_s *c = SEL_ask_current_selection_context();
  ERROR_check(c != nullptr, "context != NULL");
  if (c == nullptr)
    return MB_CB_CONTINUE;
  char recorded[LINE_SIZE] = {};
  // The zeroed buffer has the same LINE_SIZE as the buffer the line's head is written into.
  if (MACRO_pb_generic_box(recorded, sizeof recorded, SEL_COLOR_FILTER_BOX_ID)) {
    SEL_play_color_filter_line(c, recorded);
    return MB_CB_CONTINUE;
  }
  std::vector<int> enabled;
  for (int n = 1; n <= colour_count(); ++n)
    if (colour_on(c, n))
      enabled.push_back(n);
  UICO_create_color_cube_dialog(colour_count(), enabled.data(), static_cast<int>(enabled.size()), false, true,
                                colour_chosen, c);
  return MB_CB_CONTINUE;
}
