// The item types: toolkit type, type name, default reason and whether the
// type may stand in a graphics-window input field, and the queries on them.
#include <array>

#include "basesvc/errors/error.h"
#include "kvui/session/descriptors/desc_internal.h"

namespace kvui::desc {
namespace {

// Short names for the two named default-reason values that appear in the default-reason column of
// TYPES below; every other entry in that column is a plain number. The rows are read only through
// type_info, which finds a type's row by adding one to it, so the row order must follow the type
// values exactly and the array must keep KVUI_LAST_DESCRIPTOR_TYPE + 2 rows.
constexpr int STEPS = DEFAULT_REASON_STEPS;
constexpr int NONE = DEFAULT_REASON_NONE;

// Indexed by type + 1 (KVUI_NULL_DESCRIPTOR first).
constexpr std::array<type_info_s, KVUI_LAST_DESCRIPTOR_TYPE + 2> TYPES{{
    {0, "MT_NULL_ITEM", NONE, false},                        // -1
    {2, "MT_REAL", 13, true},                                // 0
    {1, "MT_INTEGER", 13, true},                             // 1
    {3, "MT_STRING", 13, true},                              // 2
    {7, "MT_TOGGLE", 1, true},                               // 3
    {29, "MT_MENU", 13, false},                              // 4
    {15, "MT_LIST_SELECTION_BOX", 1, false},                 // 5
    {6, "MT_SEPARATOR", 0, true},                            // 6
    {5, "MT_LABEL", 0, true},                                // 7
    {10, "MT_ACTION_BUTTON", 13, true},                      // 8
    {0, "MT_NULL_ITEM (KVUI_TEXT)", 0, false},               // 9
    {4, "MT_WIDE_STRING", 13, false},                        // 10
    {8, "MT_OPTION_MENU", 13, true},                         // 11
    {9, "MT_RADIO_BOX", 1, true},                            // 12
    {13, "MT_LIST_SINGLE_SELECT", 1, false},                 // 13
    {14, "MT_LIST_MULTIPLE_SELECT", 1, false},               // 14
    {12, "MT_TOOL_PALETTE", 1, true},                        // 15
    {17, "MT_SCALE", 1, false},                              // 16
    {0, "MT_PIXMAP", 0, false},                              // 17
    {0, "MT_NULL_ITEM (KVUI_GT101)", 0, false},              // 18
    {34, "MT_BUTTON_LAYOUT", 13, false},                     // 19
    {36, "MT_BEGIN_SCROLLED_WINDOW", 0, false},              // 20
    {37, "MT_END_SCROLLED_WINDOW", 0, false},                // 21
    {39, "MT_MULTI_LINE_TEXT", 0, true},                     // 22
    {40, "MT_DRAWING_AREA", 0, false},                       // 23
    {0, "MT_NULL_ITEM (KVUI_DBAR_REAL)", 0, false},          // 24
    {42, "MT_COMBO_BOX", 13, true},                          // 25
    {43, "MT_TREE_CONTROL", 0, false},                       // 26
    {47, "MT_COLOR_TOOL", 1, false},                         // 27
    {48, "MT_BEGIN_ROW_COLUMN", 0, true},                    // 28
    {49, "MT_END_ROW_COLUMN", 0, true},                      // 29
    {51, "MT_SELECTION_STEPS", STEPS, false},                // 30
    {55, "MT_BEGIN_TAB_CONTROL", 31, false},                 // 31
    {56, "MT_END_TAB_CONTROL", 0, false},                    // 32
    {44, "MT_BEGIN_PROPERTY_PAGE", 0, false},                // 33
    {45, "MT_END_PROPERTY_PAGE", 0, false},                  // 34
    {57, "MT_GRAPHICS_WINDOW", 0, false},                    // 35
    {58, "MT_BEGIN_GROUP", 0, true},                         // 36
    {59, "MT_END_GROUP", 0, true},                           // 37
    {60, "MT_PULL_DOWN", 13, true},                          // 38
    {61, nullptr, 0, true},                                  // 39
    {0, "MT_NULL_ITEM (KVUI_END_COMPONENT)", 0, true},       // 40
    {62, "MT_OPTION_TOGGLE", 13, true},                      // 41
    {63, "MT_ACTIONLISTVIEW", 0, false},                     // 42
    {64, "MT_KEY_STRING", NONE, false},                      // 43
    {66, "MT_THUMBNAIL_LIST", NONE, false},                  // 44
    {67, "MT_BEGIN_BLOCK", NONE, false},                     // 45
    {68, "MT_END_BLOCK", NONE, false},                       // 46
}};

// Returned by DESC_ask_mt_type_name for a null descriptor pointer or a type with no row; rows for
// types with no toolkit item carry their own longer names instead, such as the row for type 9.
constexpr const char *NULL_ITEM_NAME = "MT_NULL_ITEM";
// The name of a component's begin descriptor that has no component object.
constexpr const char *COMPONENT_NAME = "MT_COMPONENT";

} // namespace

// Anything outside KVUI_NULL_DESCRIPTOR to KVUI_LAST_DESCRIPTOR_TYPE gives null, so the index type
// + 1 always lands inside the array. For example, type 0 maps to index 1, the MT_REAL row, and
// KVUI_NULL_DESCRIPTOR maps to index 0, the first row.
const type_info_s *type_info(int type) {
  if (type < KVUI_NULL_DESCRIPTOR || type > KVUI_LAST_DESCRIPTOR_TYPE)
    return nullptr;
  return &TYPES[static_cast<std::size_t>(type + 1)];
}

} // namespace kvui::desc

using namespace kvui::desc;

// The checks act only through note_checking: a null type is noted when allow_null is false, and a
// type outside the table is noted with the table's bounds. The result is true for every input,
// null and out-of-range types included.
bool DESC_valid_type_chk1(int type, bool allow_null) {
  if (type == KVUI_NULL_DESCRIPTOR && !allow_null)
    note_checking("%s", MSG_NULL_TYPE);
  else if (type < KVUI_NULL_DESCRIPTOR || type > KVUI_LAST_DESCRIPTOR_TYPE)
    note_checking(MSG_TYPE_RANGE, type, KVUI_FIRST_DESCRIPTOR_TYPE, KVUI_LAST_DESCRIPTOR_TYPE);
  return true;
}

// Gives 0 for a type with no row, the same value that the null-item rows carry, so a 0 result does
// not tell an unknown type from a null item.
int DESC_ask_mt_type(int type) {
  const type_info_s *info = type_info(type);
  return info ? info->mt_type : 0;
}

// A null descriptor and an out-of-range type both give NULL_ITEM_NAME. A row whose name is null,
// which in TYPES is only the row for type 39, gives COMPONENT_NAME instead.
const char *DESC_ask_mt_type_name(const KVUI_descriptor_s *desc) {
  if (!ERROR_check(desc != nullptr, "desc"))
    return NULL_ITEM_NAME;
  const type_info_s *info = type_info(desc->type);
  if (info == nullptr)
    return NULL_ITEM_NAME;
  // A begin descriptor without object is a plain component.
  return info->mt_type_name ? info->mt_type_name : COMPONENT_NAME;
}
