// The legacy value lists: one toggle, field or button per menu line, the
// caller's values shown and the changed ones written back.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kvui/graphics/legacy/gt_common.h"
#include <kvui/gt.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>

namespace {

using namespace kvui::gt;

constexpr int ALL_REALS = 0xFFFF;
// Significant digits of a real shown on a button by %g.
constexpr int REAL_PRECISION = 6;

// Bit i + 1 of a mask stands for menu line i.
int line_bit(std::size_t line) { return 1 << (line + 1); }
// Lines from 30 on are never set, keeping the shift inside an int.
bool line_set(int mask, std::size_t line) { return line + 1 < 31 && (mask & line_bit(line)) != 0; }

// The buffer behind one line's item; text has a byte past GT_STRING_SLOT so a full slot stays
// terminated.
struct field_s {
  int integer = 0;
  double real = 0.0;
  char text[GT_STRING_SLOT + 1] = {};
};

// Runs a list dialog whose items the caller built; buttons of the lines
// answer 5 plus their line.
int run_list(const texts_s &t, std::vector<MT_item_s> &items, const int *flags) {
  run_options_s options;
  options.back_sensitive = has_flag(flags, FLAG_KEEP_BACK);
  const int result = run_dialog(t, items, options);
  // Line buttons are mapped before response_of, which would shift 1000 + i to 1005 + i.
  if (result >= RESULT_BUTTON)
    return GT_RESPONSE_CHANGED + (result - RESULT_BUTTON);
  return response_of(result);
}

// number_list writes values back only on these answers; Cancel, Back and line buttons leave the
// caller's arrays as they were.
bool ended_for_values(int response) {
  return response == GT_RESPONSE_OK_UNCHANGED || response == GT_RESPONSE_ALTERNATE;
}

void put(int *response, int value) {
  if (response != nullptr)
    *response = value;
}

// One integer or real field per line: with `reals` the lines the mask
// names are real fields.
void number_list(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int real_mask, int *flags, int *response,
                 int *integers, double *reals) {
  const texts_s t = texts_of(cue, flags);
  const std::vector<std::string> labels = menu_lines(menu, flags);
  std::vector<field_s> fields(labels.size());
  std::vector<MT_item_s> items;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // A line is real only with reals given and its mask bit set; a line whose array is null starts
    // at 0.
    const bool real = reals != nullptr && line_set(real_mask, i);
    if (real)
      fields[i].real = reals[i];
    else if (integers != nullptr)
      fields[i].integer = integers[i];
    // Items point into fields, sized before the loop and never resized, so the pointers hold
    // through the run.
    items.push_back(item(real ? MT_REAL : MT_INTEGER, labels[i].c_str(),
                         real ? static_cast<void *>(&fields[i].real) : static_cast<void *>(&fields[i].integer)));
  }
  int answer = run_list(t, items, flags);
  if (ended_for_values(answer)) {
    bool changed = false;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (reals != nullptr && line_set(real_mask, i)) {
        if (fields[i].real != reals[i]) {
          reals[i] = fields[i].real;
          changed = true;
        }
      } else if (integers != nullptr && fields[i].integer != integers[i]) {
        integers[i] = fields[i].integer;
        changed = true;
      }
    }
    // OK is upgraded to GT_RESPONSE_CHANGED when any value differed; the alternate answer stays as
    // it is though values were written.
    if (answer == GT_RESPONSE_OK_UNCHANGED && changed)
      answer = GT_RESPONSE_CHANGED;
  }
  put(response, answer);
}

// Label "Scale" with real 1/3 gives "Scale - 0.333333"; GT_KIND_BUTTON and unknown kinds show the
// label alone; snprintf cuts at KVUI_CUE_SIZE.
std::string button_text(int kind, const std::string &label, const field_s &value) {
  char text[KVUI_CUE_SIZE];
  switch (kind) {
  case GT_KIND_REAL_BUTTON:
    std::snprintf(text, sizeof text, "%s - %.*g", label.c_str(), REAL_PRECISION, value.real);
    return text;
  case GT_KIND_INTEGER_BUTTON:
    std::snprintf(text, sizeof text, "%s - %d", label.c_str(), value.integer);
    return text;
  case GT_KIND_STRING_BUTTON:
  case GT_KIND_STRING_BUTTON_2:
    std::snprintf(text, sizeof text, "%s - %s", label.c_str(), value.text);
    return text;
  default:
    return label;
  }
}

} // namespace

void gt102(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int *flags, int *response, int *mask) {
  const texts_s t = texts_of(cue, flags);
  const std::vector<std::string> labels = menu_lines(menu, flags);
  // Every toggle starts off; the caller's mask is not shown.
  std::vector<int> on(labels.size(), 0);
  std::vector<MT_item_s> items;
  for (std::size_t i = 0; i < labels.size(); ++i)
    items.push_back(item(MT_TOGGLE_BUTTON, labels[i].c_str(), &on[i]));
  const int answer = run_list(t, items, flags);
  if (answer == GT_RESPONSE_OK_UNCHANGED && mask != nullptr) {
    *mask = 0;
    for (std::size_t i = 0; i < on.size(); ++i)
      if (on[i] != 0)
        *mask |= line_bit(i);
  }
  put(response, answer);
}

void gt107(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int *real_mask, int *flags, int *response, int *integers,
           double *reals) {
  // A null real_mask makes every line an integer field.
  number_list(cue, menu, real_mask != nullptr ? *real_mask : 0, flags, response, integers, reals);
}

void gt116(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int *flags, int *response, int *integers) {
  number_list(cue, menu, 0, flags, response, integers, nullptr);
}

void gt118(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int *flags, int *response, double *reals) {
  number_list(cue, menu, ALL_REALS, flags, response, nullptr, reals);
}

void gt117(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int *flags, int *response, double *reals) {
  const texts_s t = texts_of(cue, flags);
  const std::vector<std::string> labels = menu_lines(menu, flags);
  std::vector<int> whole(labels.size(), 0);
  std::vector<MT_item_s> items;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // A real beyond the integers' range, or not a number, shows as 0.
    const double r = reals != nullptr ? std::trunc(reals[i]) : 0.0;
    whole[i] = std::isfinite(r) && std::fabs(r) < 2147483647.0 ? static_cast<int>(r) : 0;
    items.push_back(item(MT_INTEGER, labels[i].c_str(), &whole[i]));
  }
  int answer = run_list(t, items, flags);
  // On OK every real is overwritten with its field's integer and the answer is always
  // GT_RESPONSE_CHANGED, edited or not.
  if (answer == GT_RESPONSE_OK_UNCHANGED) {
    for (std::size_t i = 0; reals != nullptr && i < whole.size(); ++i)
      reals[i] = whole[i];
    answer = GT_RESPONSE_CHANGED;
  }
  put(response, answer);
}

void gt108(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int *kinds, int *, int *initial_mask, int *flags,
           int *integers, double *reals, char *strings, int *string_lengths, int *changed_mask, int *response) {
  const texts_s t = texts_of(cue, flags);
  const std::vector<std::string> labels = menu_lines(menu, flags);
  const int given = initial_mask != nullptr ? *initial_mask : 0;
  std::vector<field_s> fields(labels.size());
  std::vector<int> kind(labels.size(), 0);
  std::vector<std::string> texts(labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // Negative kinds count as their magnitude; INT32_MIN is taken as 0 since its std::abs would
    // overflow.
    kind[i] = kinds != nullptr ? std::abs(kinds[i] == INT32_MIN ? 0 : kinds[i]) : 0;
    // Only lines in initial_mask take the caller's values; the others start at zero and empty.
    if (!line_set(given, i))
      continue;
    if (integers != nullptr)
      fields[i].integer = integers[i];
    if (reals != nullptr)
      fields[i].real = reals[i];
    // strings holds GT_STRING_SLOT characters per line, read up to string_lengths[i] (clamped, the
    // whole slot without lengths) or a terminator.
    if (strings != nullptr) {
      const int n = string_lengths != nullptr ? std::clamp(string_lengths[i], 0, GT_STRING_SLOT) : GT_STRING_SLOT;
      const char *slot = strings + i * GT_STRING_SLOT;
      std::memcpy(fields[i].text, slot, strnlen(slot, static_cast<std::size_t>(n)));
    }
  }
  // A copy of the starting values for the change test after the run.
  const std::vector<field_s> initial = fields;
  std::vector<MT_item_s> items;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    switch (kind[i]) {
    case GT_KIND_INTEGER:
      items.push_back(item(MT_INTEGER, labels[i].c_str(), &fields[i].integer));
      break;
    case GT_KIND_REAL:
      items.push_back(item(MT_REAL, labels[i].c_str(), &fields[i].real));
      break;
    case GT_KIND_STRING:
      items.push_back(item(MT_STRING, labels[i].c_str(), fields[i].text));
      break;
    case GT_KIND_STRING_BUTTON:
    case GT_KIND_REAL_BUTTON:
    case GT_KIND_INTEGER_BUTTON:
    case GT_KIND_BUTTON:
    case GT_KIND_STRING_BUTTON_2:
      // texts keeps each button label alive until run_dialog copies it.
      texts[i] = button_text(kind[i], labels[i], fields[i]);
      add_button(items, texts[i], RESULT_BUTTON + static_cast<int>(i));
      break;
    default:
      break; // no item
    }
  }
  const int answer = run_list(t, items, flags);
  int changed = 0;
  // Values are compared and written back whatever the dialog ended with, Cancel included.
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (kind[i] == GT_KIND_INTEGER && fields[i].integer != initial[i].integer && integers != nullptr) {
      integers[i] = fields[i].integer;
      changed |= line_bit(i);
    } else if (kind[i] == GT_KIND_REAL && fields[i].real != initial[i].real && reals != nullptr) {
      reals[i] = fields[i].real;
      changed |= line_bit(i);
    } else if (kind[i] == GT_KIND_STRING && std::strcmp(fields[i].text, initial[i].text) != 0 && strings != nullptr) {
      // A changed string fills its slot, blank-padded to GT_STRING_SLOT, its length is set and
      // changed gets bit i + 1.
      const std::size_t n = strnlen(fields[i].text, GT_STRING_SLOT);
      char *slot = strings + i * GT_STRING_SLOT;
      std::memcpy(slot, fields[i].text, n);
      std::fill(slot + n, slot + GT_STRING_SLOT, ' ');
      if (string_lengths != nullptr)
        string_lengths[i] = static_cast<int>(n);
      changed |= line_bit(i);
    }
  }
  if (changed_mask != nullptr)
    *changed_mask = changed;
  // The answer is run_list's; a changed value does not upgrade it.
  put(response, answer);
}
