// The global selection mask in the shared pick record, the older no-faces
// call, and the selection settings kept around a macro playback.
#include <algorithm>
#include <iterator>

#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/view/dss_macro_internal.h"
#include "modeldoc/model/pick_records.h"
#include "modelview/face_kinds.h"
#include "seli/ui/sel_ui_internal.h"
#include <kvui/macro_settings.h>
#include <kvui/macro_files.h>
#include <kvui/sel_ball.h>
#include <kvui/sel_prefs.h>
#include <kvui/sel_ui.h>

namespace {

constexpr int BITS = 32;
// The number of type words is the length of the pick record's type array, taken from the record's
// own type.
constexpr int TYPE_WORDS = static_cast<int>(std::size(acom_s{}.types));
constexpr int FACELESS_BODY = 71;
constexpr int FACELESS_KINDS[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 43, 65, 66};

// The mask's twenty words live in the pick record: the type words first,
// then the class and subtype words.
std::uint32_t &mask_word(int n) {
  // Mask words below TYPE_WORDS address acom.types. The rest address acom.classes_and_subtypes,
  // counting from its first word.
  return n < TYPE_WORDS ? acom.types[n] : acom.classes_and_subtypes[n - TYPE_WORDS];
}

// With 32 bits to a word, type 70 reads word 2, bit 6.
bool ask_bit(int word, int bit) { return ((mask_word(word) >> bit) & 1u) != 0; }

void set_bit(int word, int bit, bool on) {
  if (on)
    mask_word(word) |= 1u << bit;
  else
    mask_word(word) &= ~(1u << bit);
}

void apply_settings(const SEL_macro_settings_s &settings, bool with_ball) {
  // Confirmation and collect-all are always applied; the ball only when with_ball is set.
  SEL_set_confirmation_pref(settings.confirmation);
  SEL_set_collect_all_candidates(settings.collect_all);
  if (with_ball)
    SEL_set_ball(settings.ball_units, settings.ball_size);
}

} // namespace

// The whole mask is copied part by part, as the pick record holds it.
static_assert(TYPE_WORDS + std::size(acom_s{}.classes_and_subtypes) == SEL_GLOBAL_MASK_WORDS);

void SEL_clear_global_mask() {
  std::fill(std::begin(acom.types), std::end(acom.types), 0u);
  std::fill(std::begin(acom.classes_and_subtypes), std::end(acom.classes_and_subtypes), 0u);
}

void SEL_ask_global_mask(std::uint32_t mask[SEL_GLOBAL_MASK_WORDS]) {
  if (mask == nullptr)
    return;
  std::copy(std::begin(acom.types), std::end(acom.types), mask);
  std::copy(std::begin(acom.classes_and_subtypes), std::end(acom.classes_and_subtypes),
            mask + TYPE_WORDS);
}

void SEL_set_global_mask(const std::uint32_t mask[SEL_GLOBAL_MASK_WORDS]) {
  if (mask == nullptr)
    return;
  std::copy(mask, mask + TYPE_WORDS, std::begin(acom.types));
  std::copy(mask + TYPE_WORDS, mask + SEL_GLOBAL_MASK_WORDS, std::begin(acom.classes_and_subtypes));
}

// A type beyond the type words, or a subtype beyond the subtype words,
// would land outside the mask: it has no bit.
bool SEL_ask_global_bit_by_normal_type(int type) {
  // Example: type 70 reads bit 6 of word 2. Negative types, and types beyond the last type, answer
  // false.
  return type >= 0 && type <= SEL_GLOBAL_MASK_LAST_TYPE && ask_bit(type / BITS, type % BITS);
}

void SEL_set_global_bit_by_normal_type(int type, bool on) {
  if (type >= 0 && type <= SEL_GLOBAL_MASK_LAST_TYPE)
    set_bit(type / BITS, type % BITS, on);
}

bool SEL_ask_global_bit_by_sel_subtype(int subtype) {
  // Subtype bits start at word SEL_GLOBAL_MASK_SUBTYPE_WORD, so subtype 33 is bit 1 of the word
  // after it.
  return subtype >= 0 && subtype <= SEL_GLOBAL_MASK_LAST_SUBTYPE &&
         ask_bit(SEL_GLOBAL_MASK_SUBTYPE_WORD + subtype / BITS, subtype % BITS);
}

void SEL_set_global_bit_by_sel_subtype(int subtype, bool on) {
  if (subtype >= 0 && subtype <= SEL_GLOBAL_MASK_LAST_SUBTYPE)
    set_bit(SEL_GLOBAL_MASK_SUBTYPE_WORD + subtype / BITS, subtype % BITS, on);
}

void sel_ftn_no_faces() {
  b122(FACELESS_BODY);
  for (int kind : FACELESS_KINDS)
    b1261(kind);
}

void SEL_set_macro_sel_prefs_flag() { DSS_MACRO_set_sel_prefs_flag(); }
int SEL__ask_macro_sel_prefs_count() { return DSS_MACRO__ask_sel_prefs_count(); }

void SEL_save_macro_selection_settings(SEL_macro_settings_s *settings) {
  if (settings == nullptr)
    return;
  int units = 0;
  double size = 0;
  SEL_ask_ball_unscaled(&units, &size);
  settings->ball_units = units;
  settings->ball_size = size;
  settings->confirmation = SEL_ask_confirmation_pref();
  settings->collect_all = SEL_ask_collect_all_candidates();
}

namespace {
bool has_parameters(const SEL_macro_playback_s *playback) {
  return playback->header != nullptr && playback->header->has_selection;
}
} // namespace

void SEL_apply_macro_default_selection(SEL_macro_playback_s *playback) {
  if (playback == nullptr)
    return;
  // The user's current settings are saved before the flag is cleared, so that
  // SEL_restore_macro_selection_settings can put them back after playback.
  SEL_save_macro_selection_settings(&playback->saved);
  DSS_MACRO_clear_sel_prefs_flag();
  // Without selection parameters in the header, playback runs with confirmation on and collect-all
  // off.
  if (!has_parameters(playback)) {
    SEL_set_confirmation_pref(1);
    SEL_set_collect_all_candidates(0);
  }
}

void SEL_apply_macro_selection_header(const SEL_macro_playback_s *playback) {
  if (playback == nullptr || !has_parameters(playback))
    return;
  const DSS_MACRO_pback_data_s &h = *playback->header;
  // The header's ball size and units, confirmation and collect-all are applied together. A
  // playback without selection parameters changes nothing here.
  apply_settings(SEL_macro_settings_s{h.ball_size, h.ball_units, h.confirmation, h.collect_all}, true);
}

void SEL_restore_macro_selection_settings(const SEL_macro_playback_s *playback) {
  if (playback == nullptr)
    return;
  // The flag is set through SEL_set_macro_sel_prefs_flag and cleared at the start of playback.
  // While it is still clear, every saved setting comes back, the ball included. If it was set and
  // the header had no parameters, only confirmation and collect-all come back. If it was set and
  // the header had parameters, nothing is restored.
  if (!DSS_MACRO_ask_sel_prefs_flag())
    apply_settings(playback->saved, true);
  else if (!has_parameters(playback))
    apply_settings(playback->saved, false);
}
