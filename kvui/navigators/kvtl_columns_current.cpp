// Column widths kept in the registry, and context menus' separators that
// separate nothing hidden.
#include <kvui/kvtl.h>

#include <cstring>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "basesvc/registry/reg.h"

namespace {

constexpr const char *NEEDS_IDENTIFIER = "identifier != NULL && strlen(identifier) > 0";
constexpr const char *NEEDS_MENU = "menu != NULL";
constexpr const char *NOT_FOUND = "Cannot find registry entry for column identifier %s, using default string '%s'\n";
constexpr const char *REGISTRY_ERROR = "Registry error %d for column identifier %s\n";
constexpr const char *WRITE_FAILED = "Failed to write registry entry for column identifier '%s'\n";
constexpr const char *NO_WIDTHS = "";

// The widths of a column-width text: runs of digits separated by blanks;
// any other character, or no digits at all, gives none. A run worth more
// than a width can be reads as 0, as such a width is written.
std::vector<int> parse_widths(const char *text) {
  std::vector<int> widths;
  bool in_run = false;
  long long value = 0;
  // Example: "120 80  45 " gives 120, 80 and 45, because extra blanks end no run. "12,3" gives
  // nothing, and so does a null text.
  for (const char *c = text; c != nullptr && *c != '\0'; ++c) {
    if (*c >= '0' && *c <= '9') {
      // Digits stop accumulating once value passes the maximum. The value stays above it, so the
      // run is stored as 0, and it never exceeds ten times the maximum plus 9.
      if (value <= KVTL_MAX_COLUMN_WIDTH)
        value = value * 10 + (*c - '0');
      in_run = true;
    } else if (*c == ' ') {
      if (in_run)
        widths.push_back(value > KVTL_MAX_COLUMN_WIDTH ? 0 : static_cast<int>(value));
      in_run = false;
      value = 0;
    } else {
      return {};
    }
  }
  if (in_run)
    widths.push_back(value > KVTL_MAX_COLUMN_WIDTH ? 0 : static_cast<int>(value));
  return widths;
}

bool good_identifier(const char *identifier) {
  // The test is repeated after ERROR_check so that the result does not depend on what ERROR_check
  // returns; a failed check is reported there.
  return ERROR_check(identifier != nullptr && std::strlen(identifier) > 0, NEEDS_IDENTIFIER) &&
         identifier != nullptr && *identifier != '\0';
}

} // namespace

void KVTL_ask_registry_column_widths(const char *key, const char *identifier, int *count, int **widths) {
  // Outputs are cleared first, so every early return leaves count at 0 and widths null.
  if (count != nullptr)
    *count = 0;
  if (widths != nullptr)
    *widths = nullptr;
  if (!good_identifier(identifier) || key == nullptr || count == nullptr || widths == nullptr)
    return;
  char *text = nullptr;
  // A missing value yields the empty default and is logged. Any other error is logged too, and
  // whatever text came back is still parsed.
  const int status = REG_ask_string(key, identifier, NO_WIDTHS, &text);
  if (status == REG_VALUE_NOT_FOUND)
    ERROR_lprintf(NOT_FOUND, identifier, NO_WIDTHS);
  else if (status != REG_OK)
    ERROR_lprintf(REGISTRY_ERROR, status, identifier);
  const std::vector<int> parsed = parse_widths(text);
  SM_free(text);
  if (parsed.empty())
    return;
  *widths = static_cast<int *>(SM_alloc(parsed.size() * sizeof(int)));
  std::memcpy(*widths, parsed.data(), parsed.size() * sizeof(int));
  *count = static_cast<int>(parsed.size());
}

void KVTL_write_registry_column_widths(TL_tree_list_s *tree, const char *key, const char *identifier) {
  if (!good_identifier(identifier) || tree == nullptr || tree->ops == nullptr || key == nullptr)
    return;
  std::string text;
  const int columns = tree->ops->column_count(tree);
  for (int c = 0; c < columns; ++c) {
    TL_column_info_s info{TL_COLUMN_WIDTH, nullptr, 0, false, false};
    tree->ops->get_column_info(tree, c, &info);
    // Widths below 0 or above the maximum are written as 0, matching what parse_widths gives an
    // oversized run. Example: widths 120, -1 and 45 give "120 0 45".
    const int width = info.width < 0 || info.width > KVTL_MAX_COLUMN_WIDTH ? 0 : info.width;
    text += (c == 0 ? "" : " ") + std::to_string(width);
  }
  if (REG_store_string(key, identifier, text.c_str()) != REG_OK)
    ERROR_lprintf(WRITE_FAILED, identifier);
}

void KVTL_remove_trailing_separators(TL_menu_entry_s *menu) {
  if (!ERROR_check(menu != nullptr, NEEDS_MENU) || menu == nullptr)
    return;
  // Hidden commands do not count, so a separator that sits next to hidden entries alone can still
  // be hidden.
  const auto visible_command = [](const TL_menu_entry_s &e) {
    return e.type != TL_MENU_ENTRY_SEPARATOR && (e.flags & TL_MENU_ENTRY_HIDDEN) == 0;
  };
  // A separator shows only between two shown entries that are not
  // separators, and then only the last of a run.
  TL_menu_entry_s *pending = nullptr;
  bool seen_command = false;
  // Trace of sep, A, sep, sep, hidden B, sep, END: the first sep is hidden, as no command came
  // yet. After A the next sep pends. Each later sep hides the pending one and pends itself, while
  // hidden B changes nothing. At END the last pending sep is hidden, leaving only A shown.
  for (TL_menu_entry_s *e = menu; e->type != TL_MENU_ENTRY_END; ++e) {
    if (e->type == TL_MENU_ENTRY_SEPARATOR) {
      if ((e->flags & TL_MENU_ENTRY_HIDDEN) != 0)
        continue;
      if (!seen_command || pending != nullptr) {
        if (pending != nullptr)
          pending->flags |= TL_MENU_ENTRY_HIDDEN;
        if (!seen_command) {
          e->flags |= TL_MENU_ENTRY_HIDDEN;
          continue;
        }
      }
      pending = e;
    } else if (visible_command(*e)) {
      seen_command = true;
      pending = nullptr;
    }
  }
  // A separator still pending at the end has nothing shown after it.
  if (pending != nullptr)
    pending->flags |= TL_MENU_ENTRY_HIDDEN;
}
