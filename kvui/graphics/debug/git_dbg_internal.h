// What the selection debug dialog's files share: its items by number, the
// row tables of its three lists, the record of each dialog made and the
// module state that names the open one and what the refreshes last showed.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <kvui/mt.h>

struct DLG_cb_data_s;
struct KVUI_selection_s;

namespace git::dbg {

// The items of the dialog, by number.
enum item_t : int {
  GESTURE_PAGE = 0,
  CONTEXT_CHOICE = 1,
  CONTEXT_ADDRESS = 2,
  CONTEXT_NAME = 3,
  GESTURE_LIST = 4,
  GESTURE_PAGE_END = 5,
  SEL_LIST_PAGE = 6,
  SEL_LIST_CHOICE = 7,
  SEL_LIST_ADDRESS = 8,
  SEL_LIST_NAME = 9,
  SEL_LIST_LIST = 10,
  SEL_LIST_PAGE_END = 11,
  TYPES_PAGE = 12,
  TYPES_CHOICE = 13,
  TYPES_ADDRESS = 14,
  TYPES_NAME = 15,
  TYPES_COUNT = 16,
  TYPES_LIST = 17,
  OBJECT_SELECTION = 18,
  SCOPE_MENU = 19,
  TYPES_PAGE_END = 20,
  SUBTYPES_PAGE = 21,
  SUBTYPES_CHOICE = 22,
  SUBTYPES_ADDRESS = 23,
  SUBTYPES_NAME = 24,
  SUBTYPES_COUNT = 25,
  SUBTYPES_LIST = 26,
  SUBTYPES_PAGE_END = 27,
  REPORTED_PAGE = 28,
  REPORTED_LIST = 29,
  SHOW_PRE_POS = 30,
  PRESEL_EID = 31,
  PRESEL_TYPE = 32,
  CANDIDATE_EID = 33,
  CANDIDATE_TYPE = 34,
  REPORTED_PAGE_END = 35,
  POST_CONSTRUCTOR = 36,
  APPLY = 37,
  BACK = 38,
  CANCEL = 39,
  ITEM_COUNT = 40
};

inline constexpr int GESTURE_ROWS = 25;
inline constexpr int TYPE_ROWS = 241;
inline constexpr int SUBTYPE_ROWS = 89;

// A row of a list: its text and the bit (gesture rows) or number (type and
// subtype rows) it stands for.
struct row_s {
  const char *text;
  std::uint32_t value;
};

// The gesture rows; the subtype rows; the object-type rows, read from the
// object model once (empty before).
const std::array<row_s, GESTURE_ROWS> &gesture_rows();
const std::array<row_s, SUBTYPE_ROWS> &subtype_rows();
const std::vector<row_s> &type_rows();
void build_type_rows();

// Whether bit `number` of `words` is set; false for a number outside them.
bool bit_set(const std::uint32_t *words, std::size_t word_count, std::uint32_t number);

inline constexpr std::size_t TEXT_SIZE = 1025;

// One dialog made by GIT_DBG__create_dialog: its items and the values they
// show, alive as long as the toolkit may read them.
struct dialog_s {
  unsigned serial = 0;
  int index = -1; // the dialog's number once built
  void *handle = nullptr;
  bool closed = false;
  std::array<MT_item_s, ITEM_COUNT> items{};
  std::array<int, 4> context_choices{};
  std::array<std::array<char, TEXT_SIZE>, 8> texts{};
  std::array<int, 6> numbers{};
  int object_selection = 0;
  int scope = 0;
  int show_pre_pos = 0;
  std::array<int, 5> list_values{};
};

struct state_s {
  std::vector<std::unique_ptr<dialog_s>> made;
  dialog_s *dialog = nullptr; // the newest dialog, null while closed
  unsigned next_serial = 1;
  // What the context refresh remembers.
  unsigned context_served = 0;
  const KVUI_selection_s *context_shown = nullptr;
  std::optional<std::uint32_t> mask_shown;
  // What the selection refresh remembers.
  unsigned selection_served = 0;
  const KVUI_selection_s *selection_shown = nullptr;
  // The object-type rows, built at the first dialog and kept.
  std::vector<row_s> type_rows;
};
state_s &state();

// The open dialog's toolkit record, null while none is open (a dialog
// taken down by other means than its buttons counts as closed).
DLG_cb_data_s *open_dialog();

} // namespace git::dbg
