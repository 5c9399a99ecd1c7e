// The developer's printers of a filter's words and of a whole selection
// context, to standard output only.
#include <cstdio>

#include <kvui/sel.h>
#include <kvui/sel_ball.h>

#include "modeldoc/model/pick_records.h"
#include "seli/pick/ball/print_address.h"
#include "seli/pick/sel_pick_internal.h"

namespace {

// The number of 32-bit words printed raw for each set; each word prints as one unsigned decimal
// number.
constexpr int TYPE_WORDS = 11, CLASS_WORDS = 4, SUBTYPE_WORDS = 5;
constexpr int LAYER_WORDS = 17, COLOUR_WORDS = 7;


// Writes no newline. Each later heading starts with "\n" to end the previous row of words.
void words(const char *heading, const std::uint32_t *w, int n) {
  std::fputs(heading, stdout);
  for (int i = 0; i < n; ++i)
    std::printf("%u ", w[i]);
}

// Prints the addresses of the global post-filter procedure and its closure, as SEL_ask_post_filter
// returns them.
void post_filter() {
  SEL_filter_fn_t proc = nullptr;
  void *closure = nullptr;
  SEL_ask_post_filter(&proc, &closure);
  std::printf("    Global selection post filter\n");
  std::printf("       att proc &%s closure &%s\n", SEL__address_text(proc).text, SEL__address_text(closure).text);
}

void point(const char *name, const double p[3]) {
  std::printf("    %s { %g, %g, %g }\n", name, p[0], p[1], p[2]);
}

} // namespace

void SEL__print_filter_words(const SEL_filter_s *filter) {
  // The global post filter is printed first, whether or not a filter is given.
  post_filter();
  const std::uint32_t *types = nullptr, *classes = nullptr, *subtypes = nullptr;
  if (filter != nullptr) {
    std::printf("Filter structure - &%s\n", SEL__address_text(filter).text);
    types = filter->types;
    classes = filter->classes;
    subtypes = filter->subtypes;
  } else {
    // The common filter of the outside pick code: class words, then subtypes.
    std::printf("NULL filter structure - print common\n");
    // The common filter keeps classes and subtypes in one array, so the subtype words begin
    // CLASS_WORDS (4) words after the class words.
    types = acom.types;
    classes = acom.classes_and_subtypes;
    subtypes = acom.classes_and_subtypes + CLASS_WORDS;
  }
  words("        types ", types, TYPE_WORDS);
  words("\n        classes ", classes, CLASS_WORDS);
  words("\n        subtypes ", subtypes, SUBTYPE_WORDS);
  // Only a real filter has the attribute filter, the procedure and the flag word. The common case
  // just ends the line.
  if (filter != nullptr)
    std::printf("\n        att filter &%s proc &%s filter type int %u\n",
                SEL__address_text(filter->attr_filter_proc).text, SEL__address_text(filter->filterProc).text, filter->filter_flags);
  else
    std::printf("\n");
}

// The common filter is printed through the null-filter path of SEL__print_filter_words.
void SEL__print_common_filter() { SEL__print_filter_words(nullptr); }

void SEL__print_selection(const KVUI_selection_s *c) {
  if (c == nullptr) {
    std::printf("***\nNULL Selection structure\n***\n");
    return;
  }
  // A null context prints a marker and nothing else.
  std::printf("Selection structure - &%s\n", SEL__address_text(c).text);
  point("point", c->point);
  point("point2", c->point2);
  std::printf("    appl proc &%s appl data &%s\n", SEL__address_text(c->gesture_cb).text, SEL__address_text(c->appl_data).text);
  std::printf("    selected list &%s: %d objects\n", SEL__address_text(&c->selected_list).text,
              c->selected_list.num_objs);
  std::printf("    options mask 0x%x\n", c->options_mask);
  // This also prints the global post filter again, ahead of the context's own filter words.
  SEL__print_filter_words(&c->filter);
  std::printf("    toolkit filter &%s pre test &%s\n", SEL__address_text(c->filter.toolkit_filter_proc).text,
              SEL__address_text(c->filter.pre_test_type_proc).text);
  words("    layers ", c->full_filter.layers, LAYER_WORDS);
  words("\n    colours ", c->full_filter.colours, COLOUR_WORDS);
  std::printf("\n    fonts 0x%x widths 0x%x\n", c->full_filter.fonts, c->full_filter.widths);
  // The scope comes from SEL_ask_context_scope, not from a field printed directly.
  std::printf("    flags 0x%x scope %d\n", c->full_filter.flags, SEL_ask_context_scope(c));
  std::printf("    gesture mask 0x%x gesture %d prior gesture %d\n", c->type, c->g, c->prev_g);
  std::printf("    view %d object view %d\n", c->view, c->objView);
  std::printf("    candidate %u type %d subtype %d\n", c->candidate.eid, c->candidate.type, c->candidate.subtype);
  // Prints the candidate's stored distanceSquared value as it is.
  std::printf("    distance to selected object %g\n", c->candidate.distanceSquared);
  std::printf("    view matrix\n");
  // The view matrix, translation, zoom and perspective are read from the shared `entsel` state,
  // not from `c`, so they show that state whichever context is printed.
  for (const auto &row : entsel.R)
    std::printf("        %g %g %g\n", row[0], row[1], row[2]);
  std::printf("    translation { %g, %g, %g }\n", entsel.T[0], entsel.T[1], entsel.T[2]);
  std::printf("    zoom scale %g perspective %d factor %g\n", entsel.s, entsel.perspective, entsel.f);
  std::printf("Selection structure end\n\n");
}
