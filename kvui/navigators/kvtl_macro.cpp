// The one object that owns every tree-list macro line: registered with the
// macro engine as custom dialog 25, it writes a tree's line in pieces and
// reads the pieces back into one line, which the handler registered under
// the line's tree name plays.
#include <cstdint>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/om.h"
#include "datakeep/undo.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/navigators/kvtl_internal.h"
#include "kvui/navigators/kvtl_macro_internal.h"
#include <kvui/macro_custom.h>

namespace {

namespace text {
constexpr const char *NO_HANDLER_LOG = "No registered macro handler for '%s'\n";
constexpr const char *NO_HANDLER = "Unable to replay macro - no registered macro handler";
constexpr const char *HALTED = "Macro playback halted.";
constexpr const char *CORRUPT_DATA = "Macro line data is corrupt.";
} // namespace text

constexpr std::int32_t MACRO_VERSION = 0;

struct state_s {
  TL_object_t macro = 0;
  OM_set_s *root = nullptr; // the set that keeps the macro object as a root
};
state_s s;
const kvui::session_registration reg{"tree-list macro object", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

OM_string_object_map_s *handler_map(TL_object_t macro) {
  return OM_ask_map_of_tag(OM_ask_tag(macro, ATT_name_to_handler_m__KVTL6339));
}

// The macro engine hands over each CUSTOM 25 line.
bool custom_line(std::int16_t, void *client, MACRO_custom_line_t *line) {
  const auto macro = static_cast<TL_object_t>(reinterpret_cast<std::uintptr_t>(client));
  if (line == nullptr || line->line == nullptr)
    return false;
  return kvui::tree_macro::read_custom_line(macro, line->line, line->comment);
}

// Registers with the macro engine and makes the empty map of handlers.
void init_macro(TL_object_t macro) {
  MACRO_custom_data_t data{};
  MACRO_init_custom_data(custom_line, KVTL_MACRO_NAME, KVTL_MACRO_IDENTITY, MACRO_VERSION, &data);
  data.client_data = reinterpret_cast<void *>(static_cast<std::uintptr_t>(macro));
  MACRO_register_custom_dialog(&data);
  OM_set_tag(macro, ATT_name_to_handler_m__KVTL6339, OM_ask_map_tag(OM_create_string_object_map()));
}

// ---- Operations ----

void register_handler(TL_object_t macro, const char *name, TL_object_t handler) {
  if (name == nullptr)
    return;
  if (OM_string_object_map_s *map = handler_map(macro))
    OM_map_set(map, name, handler);
}

// Pieces of at most PIECE_LENGTH characters: each but the first begins
// with MORE, each but the last ends with CONTINUED; the last carries the
// comment.
void write_custom_lines(const std::string &line, const char *comment) {
  using namespace kvui::tree_macro;
  std::size_t at = 0;
  do {
    const std::size_t length = std::min(PIECE_LENGTH, line.size() - at);
    const bool last = at + length >= line.size();
    std::string piece;
    if (at != 0)
      piece += MORE;
    piece.append(line, at, length);
    if (!last)
      piece += CONTINUED;
    MACRO_write_custom_line(KVTL_MACRO_IDENTITY, piece.c_str(), last ? comment : nullptr);
    at += length;
  } while (at < line.size());
}

void write_tree_line(TL_object_t, const char *name, int count, const char *const *fields, const char *comment) {
  using namespace kvui::tree_macro;
  std::vector<std::string> encoded{encode_field(name != nullptr ? name : "")};
  for (int i = 0; i < count && fields != nullptr; ++i)
    encoded.push_back(encode_field(fields[i] != nullptr ? fields[i] : ""));
  write_custom_lines(join_fields(encoded), comment);
}

void show_macro_error(TL_object_t, const char *title, const char *message) {
  kvui::note("%s %s", title != nullptr ? title : "", message != nullptr ? message : "");
  MACRO_display_custom_error(KVTL_MACRO_IDENTITY, title, message, nullptr, nullptr);
}

} // namespace

// ---- Reading ----

const KVTL_macro_ops_s *kvui::tree_macro::macro_ops(TL_object_t macro) {
  return OM_check_ptr_class(macro, KVTL_macro_c) ? static_cast<const KVTL_macro_ops_s *>(OM_ask_object_table(macro))
                                                 : nullptr;
}

namespace {
// The object manager keeps every text it is given: the held text is
// written only when it changes.
void hold(TL_object_t macro, const std::string &held) {
  const char *now = OM_ask_string(macro, ATT_current_macro_lin__KVTL7273);
  if (held != (now != nullptr ? now : ""))
    OM_set_string(macro, ATT_current_macro_lin__KVTL7273, held.c_str());
}
} // namespace

bool kvui::tree_macro::read_custom_line(TL_object_t macro, const char *piece_text, const char *comment) {
  const KVTL_macro_ops_s *ops = macro_ops(macro);
  if (ops == nullptr || piece_text == nullptr)
    return false;
  std::string piece = piece_text;
  if (!piece.empty() && piece.back() == ' ')
    piece.pop_back();
  const char *held_text = OM_ask_string(macro, ATT_current_macro_lin__KVTL7273);
  std::string held = held_text != nullptr ? held_text : "";
  if (!held.empty()) {
    // A line that should go on but does not: what was held is refused.
    if (piece.empty() || piece.front() != MORE) {
      hold(macro, "");
      ops->ShowMacroError(macro, text::HALTED, text::CORRUPT_DATA);
      return false;
    }
    piece.erase(0, 1);
  }
  held += piece;
  if (held.size() > MAX_LINE_LENGTH) {
    hold(macro, "");
    ops->ShowMacroError(macro, text::HALTED, text::CORRUPT_DATA);
    return false;
  }
  if (!held.empty() && held.back() == CONTINUED) {
    held.pop_back();
    hold(macro, held);
    return true;
  }
  hold(macro, "");
  std::vector<std::string> parts = split_fields(held);
  for (std::string &part : parts)
    part = decode_field(part);
  const std::string &name = parts.front();
  const TL_object_t handler = OM_map_lookup(handler_map(macro), name.c_str());
  const auto *handler_ops = static_cast<const KVTL_macro_handler_ops_s *>(OM_ask_object_table(handler));
  if (handler == 0 || handler_ops == nullptr || handler_ops->PlayLine == nullptr) {
    ERROR_lprintf(text::NO_HANDLER_LOG, name.c_str());
    ops->ShowMacroError(macro, text::NO_HANDLER, nullptr);
    return false;
  }
  std::vector<const char *> fields;
  for (std::size_t i = 1; i < parts.size(); ++i)
    fields.push_back(parts[i].c_str());
  return handler_ops->PlayLine(handler, name.c_str(), static_cast<int>(fields.size()), fields.data(), comment);
}

TL_object_t KVTL_get_macro() {
  if (s.macro != 0 && OM_check_ptr_class(s.macro, KVTL_macro_c))
    return s.macro;
  if (KVTL_init_schema() == 0)
    return 0;
  OM_object_s *made = OM_create_object(OM_ask_class_of_class_id(KVTL_macro_c));
  const TL_object_t macro = OM_ask_object_tag(made);
  if (macro == 0)
    return 0;
  init_macro(macro);
  OM_end_creation(macro);
  OM_set_s *root = OM_create_set(nullptr);
  OM_insert_into_set(root, macro);
  OM_create_root_object(root, nullptr);
  // An undo past the making of the object forgets it.
  UNDO_save_bytes(&s, sizeof s);
  s.macro = macro;
  s.root = root;
  return macro;
}

void KVTL__init_macro_tables() {
  // The object manager's own classes have no table to inherit.
  auto *macro = static_cast<KVTL_macro_ops_s *>(
      OM_init_class_descriptor(KVTL_macro_c, OM_NULL_ID, sizeof(KVTL_macro_ops_s)));
  if (macro != nullptr)
    *macro = KVTL_macro_ops_s{
        .RegisterHandler = register_handler,
        .WriteTreeLine = write_tree_line,
        .ShowMacroError = show_macro_error,
    };
  KVTL__init_macro_handler_table();
}

bool KVTL__read_custom_line(const char *text, const char *comment) {
  return kvui::tree_macro::read_custom_line(KVTL_get_macro(), text, comment);
}
