// The vocabulary of profile and role files, shared by their writer and
// reader.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "basesvc/xml/kvxml.h"

namespace kvui::amx::xml {

inline constexpr const char *ROOT = "VELK_PROFILES";
inline constexpr const char *UNKNOWN_NAME = "unknown";
inline constexpr const char *SEPARATOR_TYPE = "separator";
inline constexpr const char *PARSE_ENCODING = "utf-8";
inline constexpr const char *EVENT_ENCODING = "UTF-8";
inline constexpr int LAST_ITEM_STYLE = 3;

// Names of action types, list types, dock positions and content modes by
// number; "unknown" outside the vocabulary, -1 for a name not in it.
const char *action_type_name(int type);
const char *list_type_name(int type);
const char *dock_name(int position);
const char *mode_name(int mode);
int action_type_number(const char *name);
int list_type_number(const char *name);
int dock_number(const char *name);

// An integer attribute as "%d" reads it whole: leading blanks allowed,
// nothing after the digits; none otherwise.
std::optional<int> strict_int(const char *text);

// Two comma-separated application lists merged: the union, sorted and
// without repeats; empty when the bar had a list and either side is empty.
std::string merge_applications(const std::optional<std::string> &had, const char *read);

// Whether an accelerator text ("Ctrl+", "Alt+", "Shift+" in that order,
// then a key) names a key a keyboard has: a letter or a digit, a named key
// ("PgUp", "Left Arrow", "Num 5", ...) or F1 to F24. A modifier alone, an
// empty key or an unknown name is none.
bool is_keyboard_accelerator(std::string_view text);

// The XML table, made ready.
const KVXML_table_s &table();

// The three log lines of a file that could not be parsed.
void log_parse_failure(const char *path, const char *error_text);

} // namespace kvui::amx::xml
