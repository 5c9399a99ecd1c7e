// What the graphics window's title shows of the session's parts: each part's
// file name, modified and read-only state and application-part types, the
// parts' out-of-date state and the active tool-path source file. Hosts and
// tests set them as opening and editing parts would.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using PART_tag_t = std::uint32_t;

struct PART_display_info_s {
  std::string file_name;
  bool modified = false;
  bool read_only = false;
  std::vector<int> types; // application-part types
};

// Makes `part` the displayed (root) part and/or the work part; 0 clears.
void PART_set_display_parts(PART_tag_t root, PART_tag_t work);
PART_tag_t PART_ask_display_root_part();
PART_tag_t PART_ask_display_work_part();
void PART_set_display_info(PART_tag_t part, const PART_display_info_s &info);
// The part's file name, empty when unknown.
std::string PART_ask_file_name(PART_tag_t part);
bool PART_is_modified(PART_tag_t part);
bool PART_is_read_only(PART_tag_t part);
// The part's application-part types.
std::vector<int> AP_ask_types(PART_tag_t part);
// The type's name, "Unknown" for a type without one.
const char *AP_ask_type_name(int type);
// The name shown for a part's file: its file name without the directory
// (mode 1) or the whole file name (any other mode).
std::string PART_name_for_display(int mode, const std::string &file_name);

bool DUC_are_any_parts_out_of_date();
void DUC_set_parts_out_of_date(bool on);
bool CLSF_active_check();
const char *CLSF_get_name();
void CLSF_set_active(const char *name); // null: none active

void PART_DISPLAY__reset_for_tests();

// How parts are named where the session shows them (one word).
inline constexpr const char *PART_DEFAULT_DESC_VARIABLE = "FILE_NAME";
inline constexpr std::size_t PART_MAX_DESC_VARIABLE = 64;
const char *PART_ask_part_desc_variable();
// False (nothing changed) for an empty word, blanks or more than
// PART_MAX_DESC_VARIABLE characters.
bool PART_set_part_desc_variable(const char *style);
