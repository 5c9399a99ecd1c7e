// The rows of the file-dialog defaults: per file kind its directory slot,
// filter-directory slot (-1 none), full-path and dialog flags, and its
// file-type filters. The customer-defaults directory kind asked for an
// empty directory is the directory slot's number.
#include "kvui/toolkit/file_boxes/file_defaults_internal.h"

#include <iterator>
#include <tuple>

#include "basesvc/files/cfi.h"

namespace kvui::file_defaults {

namespace {

// Short aliases for the registry file types that recur in the rows below. They hold the registry's
// own numbers, so a row's types are compared against and looked up in the same numbering the
// file-type registry uses.
constexpr std::int32_t PATTERN = CFI_PATTERN_FILE_TYPE;
constexpr std::int32_t LISTING = CFI_LISTING_FILE_TYPE;
constexpr std::int32_t ALL = CFI_ALL_FILES_TYPE;
constexpr std::int32_t CDF = CFI_CDF_FILE_TYPE;

// Every kind of file the system reads or writes, images last.
constexpr std::int32_t SYSTEM_FILES[] = {
    ALL,
    CFI_PART_FILE_TYPE,
    LISTING,
    CFI_MACRO_FILE_TYPE,
    CFI_MACRO_LIST_FILE_TYPE,
    CFI_SYSTEM_LOG_FILE_TYPE,
    CFI_JOURNAL_FILE_TYPE,
    CFI_PROGRAM_FILE_TYPE,
    CFI_USER_TOOL_FILE_TYPE,
    CFI_SHARED_LIBRARY_FILE_TYPE,
    CFI_MENU_FILE_TYPE,
    CFI_TOOLBAR_FILE_TYPE,
    CFI_MTX_TYPE,
    CFI_RWS_TYPE,
    CFI_DIALOG_FILE_TYPE,
    CFI_KNOWLEDGE_FILE_TYPE,
    CDF,
    CFI_POINT_FILE_TYPE,
    CFI_HTML_FILE_TYPE,
    CFI_BITMAP_FILE_TYPE,
    CFI_JPEG_FILE_TYPE,
    CFI_BITMAP_ARCHIVE_FILE_TYPE,
    CFI_METAFILE_TYPE,
};
// The same without the last four.
constexpr std::size_t SYSTEM_FILES_BUT_IMAGES = std::size(SYSTEM_FILES) - 4;

// Nine image types with ALL last, offered whole by row 131. In SYSTEM_FILES, by contrast, ALL
// comes first, so the two lists put the catch-all filter at opposite ends.
constexpr std::int32_t IMAGE_FILES[] = {
    CFI_BITMAP_FILE_TYPE, CFI_JPEG_FILE_TYPE,           CFI_PNG_FILE_TYPE, CFI_TIFF_FILE_TYPE, CFI_GIF_FILE_TYPE,
    CFI_XPM_FILE_TYPE,    CFI_BITMAP_ARCHIVE_FILE_TYPE, CFI_METAFILE_TYPE, ALL,
};

// A row offering the first `count` of `types`.
template <std::size_t N>
constexpr row_s offering(std::int16_t default_dir_kind, std::int16_t dir_index, std::int16_t filter_index,
                         std::uint8_t full_path, std::uint8_t dialog_flag, const std::int32_t (&types)[N],
                         std::size_t count = N) {
  // Only checks that the source list fits the 32 type slots of a row. Both lists here do:
  // SYSTEM_FILES has 23 entries and IMAGE_FILES 9.
  static_assert(N <= std::tuple_size_v<decltype(row_s::types)>);
  // The empty braces zero-fill all 32 type slots, so the slots past count hold 0. num_types is set
  // from count, not N: row 12 passes 19 and gets only the 19 non-image system types, while row 13
  // takes all 23.
  row_s row{default_dir_kind, dir_index, filter_index, full_path, dialog_flag, static_cast<std::int16_t>(count), {}};
  // Copies only the first count entries, which is why the image types must stay at the end of
  // SYSTEM_FILES for SYSTEM_FILES_BUT_IMAGES to drop exactly them.
  for (std::size_t i = 0; i < count; ++i)
    row.types[i] = types[i];
  // The row is returned by value, so the table holds its own copy of the types.
  return row;
}

} // namespace

// Indexed by the DFR index shown in each trailing comment; bui_Util_SaveFileAndFilter reads
// ROWS[index].filter_index and saves a filter only when it is not -1. In every row the directory
// kind equals the directory slot, and many kinds share a slot, for example slot 2. For brace rows
// num_types is written by hand and must match the types listed; unlisted slots are zero. Full path
// is set only in rows 15, 16, 115 and 121, and the dialog flag only in row 14. Rows left out at
// the end would be all zero.
const std::array<row_s, DFR_MAX_TABLE_SIZE> ROWS = {{
    {0, 0, -1, 0, 0, 1, {ALL}}, // 0
    {0, 0, -1, 0, 0, 1, {ALL}}, // 1
    {0, 0, -1, 0, 0, 1, {ALL}}, // 2
    {0, 0, -1, 0, 0, 1, {ALL}}, // 3
    {0, 0, -1, 0, 0, 1, {ALL}}, // 4
    {0, 0, -1, 0, 0, 1, {ALL}}, // 5
    {1, 1, -1, 0, 0, 1, {ALL}}, // 6
    {1, 1, -1, 0, 0, 1, {ALL}}, // 7
    {1, 1, -1, 0, 0, 1, {ALL}}, // 8
    {1, 1, -1, 0, 0, 1, {ALL}}, // 9
    {1, 1, -1, 0, 0, 1, {ALL}}, // 10
    {2, 2, -1, 0, 0, 2, {LISTING, ALL}}, // 11
    offering(2, 2, -1, 0, 0, SYSTEM_FILES, SYSTEM_FILES_BUT_IMAGES), // 12
    offering(2, 2, -1, 0, 0, SYSTEM_FILES), // 13
    {2, 2, -1, 0, 1, 2, {LISTING, ALL}}, // 14
    {3, 3, -1, 1, 0, 1, {ALL}}, // 15
    {5, 5, -1, 1, 0, 1, {ALL}}, // 16
    {4, 4, -1, 0, 0, 1, {ALL}}, // 17
    {4, 4, -1, 0, 0, 1, {ALL}}, // 18
    {1, 1, -1, 0, 0, 1, {ALL}}, // 19
    {1, 1, -1, 0, 0, 1, {ALL}}, // 20
    {6, 6, -1, 0, 0, 2, {CFI_MACRO_FILE_TYPE, ALL}}, // 21
    {7, 7, -1, 0, 0, 1, {ALL}}, // 22
    {0, 0, 0, 0, 0, 1, {ALL}}, // 23
    {1, 1, 1, 0, 0, 1, {ALL}}, // 24
    {8, 8, -1, 0, 0, 1, {ALL}}, // 25
    {9, 9, -1, 0, 0, 1, {ALL}}, // 26
    {12, 12, -1, 0, 0, 1, {ALL}}, // 27
    {11, 11, -1, 0, 0, 1, {ALL}}, // 28
    {10, 10, -1, 0, 0, 1, {ALL}}, // 29
    {13, 13, -1, 0, 0, 1, {ALL}}, // 30
    {14, 14, -1, 0, 0, 1, {ALL}}, // 31
    {15, 15, -1, 0, 0, 1, {ALL}}, // 32
    {16, 16, -1, 0, 0, 1, {ALL}}, // 33
    {17, 17, -1, 0, 0, 1, {ALL}}, // 34
    {18, 18, -1, 0, 0, 1, {ALL}}, // 35
    {2, 2, -1, 0, 0, 1, {ALL}}, // 36
    {19, 19, -1, 0, 0, 1, {ALL}}, // 37
    {20, 20, -1, 0, 0, 1, {ALL}}, // 38
    {21, 21, -1, 0, 0, 1, {ALL}}, // 39
    {22, 22, -1, 0, 0, 1, {ALL}}, // 40
    {23, 23, -1, 0, 0, 1, {ALL}}, // 41
    {24, 24, -1, 0, 0, 1, {ALL}}, // 42
    {25, 25, -1, 0, 0, 1, {ALL}}, // 43
    {26, 26, -1, 0, 0, 1, {ALL}}, // 44
    {27, 27, -1, 0, 0, 1, {ALL}}, // 45
    {28, 28, -1, 0, 0, 2, {CFI_SYSTEM_LOG_FILE_TYPE, ALL}}, // 46
    {29, 29, -1, 0, 0, 2, {CFI_POINT_FILE_TYPE, ALL}}, // 47
    {30, 30, -1, 0, 0, 1, {ALL}}, // 48
    {31, 31, -1, 0, 0, 1, {ALL}}, // 49
    {32, 32, -1, 0, 0, 1, {ALL}}, // 50
    {33, 33, -1, 0, 0, 1, {ALL}}, // 51
    {34, 34, -1, 0, 0, 1, {ALL}}, // 52
    {35, 35, -1, 0, 0, 1, {ALL}}, // 53
    {1, 1, -1, 0, 0, 1, {ALL}}, // 54
    {36, 36, -1, 0, 0, 1, {ALL}}, // 55
    {37, 37, -1, 0, 0, 1, {ALL}}, // 56
    {38, 38, -1, 0, 0, 1, {ALL}}, // 57
    {1, 1, -1, 0, 0, 1, {ALL}}, // 58
    {1, 1, -1, 0, 0, 1, {ALL}}, // 59
    {39, 39, -1, 0, 0, 1, {ALL}}, // 60
    {40, 40, -1, 0, 0, 1, {ALL}}, // 61
    {41, 41, -1, 0, 0, 1, {ALL}}, // 62
    {42, 42, -1, 0, 0, 1, {ALL}}, // 63
    {43, 43, -1, 0, 0, 2, {CFI_TOOLBAR_FILE_TYPE, ALL}}, // 64
    {44, 44, -1, 0, 0, 1, {ALL}}, // 65
    {45, 45, -1, 0, 0, 1, {ALL}}, // 66
    {46, 46, -1, 0, 0, 1, {ALL}}, // 67
    {47, 47, -1, 0, 0, 1, {ALL}}, // 68
    {2, 2, -1, 0, 0, 1, {ALL}}, // 69
    {48, 48, -1, 0, 0, 1, {ALL}}, // 70
    {49, 49, -1, 0, 0, 1, {ALL}}, // 71
    {50, 50, -1, 0, 0, 1, {ALL}}, // 72
    {51, 51, -1, 0, 0, 1, {ALL}}, // 73
    {52, 52, 74, 0, 0, 1, {ALL}}, // 74
    {53, 53, 75, 0, 0, 1, {ALL}}, // 75
    {54, 54, -1, 0, 0, 1, {ALL}}, // 76
    {55, 55, -1, 0, 0, 1, {ALL}}, // 77
    {56, 56, -1, 0, 0, 1, {ALL}}, // 78
    {57, 57, -1, 0, 0, 1, {ALL}}, // 79
    {58, 58, -1, 0, 0, 1, {ALL}}, // 80
    {59, 59, -1, 0, 0, 1, {ALL}}, // 81
    {60, 60, -1, 0, 0, 1, {ALL}}, // 82
    {61, 61, -1, 0, 0, 1, {ALL}}, // 83
    {1, 1, -1, 0, 0, 1, {ALL}}, // 84
    {2, 2, -1, 0, 0, 1, {ALL}}, // 85
    {2, 2, -1, 0, 0, 1, {ALL}}, // 86
    {2, 2, -1, 0, 0, 1, {ALL}}, // 87
    {2, 2, -1, 0, 0, 2, {LISTING, ALL}}, // 88
    {45, 45, -1, 0, 0, 1, {ALL}}, // 89
    {45, 45, -1, 0, 0, 1, {ALL}}, // 90
    {62, 62, -1, 0, 0, 1, {ALL}}, // 91
    {63, 63, -1, 0, 0, 1, {ALL}}, // 92
    {2, 2, -1, 0, 0, 2, {LISTING, ALL}}, // 93
    {2, 2, -1, 0, 0, 2, {LISTING, ALL}}, // 94
    {64, 64, -1, 0, 0, 1, {ALL}}, // 95
    {65, 65, -1, 0, 0, 1, {ALL}}, // 96
    {2, 2, -1, 0, 0, 2, {LISTING, ALL}}, // 97
    {2, 2, -1, 0, 0, 1, {ALL}}, // 98
    {66, 66, -1, 0, 0, 1, {ALL}}, // 99
    {67, 67, -1, 0, 0, 1, {ALL}}, // 100
    {68, 68, -1, 0, 0, 1, {ALL}}, // 101
    {69, 69, -1, 0, 0, 1, {ALL}}, // 102
    {70, 70, -1, 0, 0, 1, {ALL}}, // 103
    {71, 71, -1, 0, 0, 1, {ALL}}, // 104
    {72, 72, -1, 0, 0, 1, {ALL}}, // 105
    {73, 73, -1, 0, 0, 1, {ALL}}, // 106
    {2, 2, -1, 0, 0, 1, {ALL}}, // 107
    {0, 0, -1, 0, 0, 1, {ALL}}, // 108
    {74, 74, 74, 0, 0, 2, {CFI_USER_TOOL_FILE_TYPE, ALL}}, // 109
    {75, 75, 75, 0, 0, 1, {ALL}}, // 110
    {76, 76, 76, 0, 0, 1, {ALL}}, // 111
    {77, 77, 77, 0, 0, 1, {ALL}}, // 112
    {2, 2, -1, 0, 0, 1, {ALL}}, // 113
    {2, 2, -1, 0, 0, 2, {LISTING, ALL}}, // 114
    {2, 2, -1, 1, 0, 1, {ALL}}, // 115
    {78, 78, 78, 0, 0, 1, {ALL}}, // 116
    {79, 79, 79, 0, 0, 1, {ALL}}, // 117
    {80, 80, 80, 0, 0, 1, {CDF}}, // 118
    {81, 81, 81, 0, 0, 1, {ALL}}, // 119
    {82, 82, -1, 0, 0, 1, {ALL}}, // 120
    {2, 2, -1, 1, 0, 1, {ALL}}, // 121
    {83, 83, -1, 0, 0, 1, {ALL}}, // 122
    {84, 84, 84, 0, 0, 1, {ALL}}, // 123
    {85, 85, 85, 0, 0, 1, {ALL}}, // 124
    {86, 86, 86, 0, 0, 1, {ALL}}, // 125
    {87, 87, 87, 0, 0, 1, {ALL}}, // 126
    {88, 88, 88, 0, 0, 1, {ALL}}, // 127
    {89, 89, -1, 0, 0, 1, {ALL}}, // 128
    {4, 4, -1, 0, 0, 1, {ALL}}, // 129
    {90, 90, 2, 0, 0, 3, {PATTERN, LISTING, ALL}}, // 130
    offering(91, 91, 91, 0, 0, IMAGE_FILES), // 131
}};

// The public directory numbers: number i names the kind whose directory slot is i.
const std::array<std::int16_t, DFR_MAX_PUBLIC_DIR> PUBLIC_DIRECTORIES = {
    1,  7,  11, 15, 18, 16, 21, 22, 25, 26, 29,  28,  27,  30,  31,  32,  33,  34,  35,
    37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,  48,  49,  50,  51,  52,  53,  55,  56,
    57, 60, 61, 62, 63, 64, 65, 66, 67, 68, 70,  71,  72,  73,  74,  75,  76,  77,  78,
    79, 80, 81, 82, 83, 91, 92, 95, 96, 99, 100, 101, 102, 103, 104, 105, 106};

} // namespace kvui::file_defaults
