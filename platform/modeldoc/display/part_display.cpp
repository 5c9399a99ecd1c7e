// The parts' display state.
#include "modeldoc/display/part_display.h"

#include <cctype>
#include <cstring>
#include <map>

namespace {

// All display state lives in one object in this file, shared by every call and reset only by
// PART_DISPLAY__reset_for_tests.
struct state_s {
  PART_tag_t root = 0;
  PART_tag_t work = 0;
  // Display info by part tag; parts never set read as defaults.
  std::map<PART_tag_t, PART_display_info_s> parts;
  bool out_of_date = false;
  bool clsf_active = false;
  std::string clsf_name;
  std::string desc_variable = PART_DEFAULT_DESC_VARIABLE;
};
state_s s;

// nullptr for a part with no info, which the ask functions turn into an empty name, false or no
// types.
const PART_display_info_s *info(PART_tag_t part) {
  auto it = s.parts.find(part);
  return it != s.parts.end() ? &it->second : nullptr;
}

struct type_name_s {
  int type;
  const char *name;
};
// Maps type numbers to names; AP_ask_type_name returns "Unknown" for any other number.
constexpr type_name_s type_names[] = {
    {1, "Modeling"}, {2, "Drafting"}, {3, "Simulation"}, {4, "Assembly"}, {5, "Idealized"},
};

} // namespace

void PART_set_display_parts(PART_tag_t root, PART_tag_t work) {
  s.root = root;
  s.work = work;
}
PART_tag_t PART_ask_display_root_part() { return s.root; }
PART_tag_t PART_ask_display_work_part() { return s.work; }
// Replaces any info the part already had.
void PART_set_display_info(PART_tag_t part, const PART_display_info_s &i) { s.parts[part] = i; }
std::string PART_ask_file_name(PART_tag_t part) { return info(part) ? info(part)->file_name : ""; }
bool PART_is_modified(PART_tag_t part) { return info(part) && info(part)->modified; }
bool PART_is_read_only(PART_tag_t part) { return info(part) && info(part)->read_only; }
std::vector<int> AP_ask_types(PART_tag_t part) {
  return info(part) ? info(part)->types : std::vector<int>{};
}

const char *AP_ask_type_name(int type) {
  for (const type_name_s &t : type_names)
    if (t.type == type)
      return t.name;
  return "Unknown";
}

// In mode 1 the name loses everything up to its last '/', so "/a/b/c.prt" shows as "c.prt"; other
// modes, and names without '/', come back whole.
std::string PART_name_for_display(int mode, const std::string &file_name) {
  if (mode != 1)
    return file_name;
  const auto slash = file_name.find_last_of('/');
  return slash == std::string::npos ? file_name : file_name.substr(slash + 1);
}

bool DUC_are_any_parts_out_of_date() { return s.out_of_date; }
void DUC_set_parts_out_of_date(bool on) { s.out_of_date = on; }
bool CLSF_active_check() { return s.clsf_active; }
const char *CLSF_get_name() { return s.clsf_name.c_str(); }
// A null name turns the check off and empties the name. The pointer that CLSF_get_name returns
// stays valid only until the name is set again.
void CLSF_set_active(const char *name) {
  s.clsf_active = name != nullptr;
  s.clsf_name = name != nullptr ? name : "";
}

void PART_DISPLAY__reset_for_tests() { s = state_s{}; }

const char *PART_ask_part_desc_variable() { return s.desc_variable.c_str(); }

bool PART_set_part_desc_variable(const char *style) {
  // A null, empty or too long style, or one holding any whitespace, is refused, and the current
  // one is kept.
  if (style == nullptr || *style == '\0' || std::strlen(style) > PART_MAX_DESC_VARIABLE)
    return false;
  for (const char *c = style; *c != '\0'; ++c)
    if (std::isspace(static_cast<unsigned char>(*c)) != 0)
      return false;
  s.desc_variable = style;
  return true;
}
