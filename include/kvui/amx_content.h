// Profile contents and bar layouts: descriptions of actions, bars and items
// that live apart from the live records, named by name and type, so that
// they can be kept per application, copied, written and applied again.
// While applied, an entry remembers the live record it was applied to.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <kvui/amx.h>
#include <kvui/kvui_export.h>

inline constexpr int AMX_CONTENT_CREATE = 0;
inline constexpr int AMX_CONTENT_EDIT = 1;

// Parameter marks of a user command and of a substitute drop-down.
inline constexpr std::uint32_t AMX_USRCMD_CHANGED_KIND = 0x01;
inline constexpr std::uint32_t AMX_USRCMD_CHANGED_COMMAND = 0x02;
inline constexpr std::uint32_t AMX_DROPDOWN_CHANGED_SHOW_AS_MENU = 0x01;
inline constexpr std::uint32_t AMX_DROPDOWN_CHANGED_COLUMNS = 0x02;

struct AMX__content_s;
