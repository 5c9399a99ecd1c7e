// Profile contents and bar layouts as the command model's files share them:
// the records of actions, bars and items that live apart from the live
// records, and the operations that build, copy and apply them.
#pragma once
#include <kvui/amx_content.h>

// What a content says about one item of a bar (also an item of a bar
// layout). Values are valid where their mark is set.
struct AMX__item_info_s {
  std::string name; // the action's name, or "sep_<index>" for a separator
  int type = -1;    // action type; -1 matches any
  bool separator = false;
  bool visible = false;
  int index = -1;
  int style = AMX_ITEM_STYLE_DEFAULT;
  std::optional<std::string> title;
  std::optional<std::string> image;
  std::uint32_t marks = 0; // AMX_ITEM_CHANGED_*
  AMX__action_item_s *item = nullptr; // the live item last applied to
};

struct AMX__info_usrcmd_s {
  int kind = -1;
  std::optional<std::string> command;
  std::uint32_t marks = 0;
};
struct AMX__info_dropdown_s {
  bool show_as_menu = false;
  int columns = 1;
  std::uint32_t marks = 0;
};

// What a content says about one action (also an action entry of a layout).
struct AMX__action_info_s {
  std::string name;
  std::optional<std::string> title;
  std::optional<std::string> image;
  int type = -1;
  std::uint32_t marks = 0; // AMX_ACTION_CHANGED_*
  std::optional<AMX__info_usrcmd_s> usrcmd;     // user commands
  std::optional<AMX__info_dropdown_s> dropdown; // substitute drop-downs
  std::vector<AMX__accel_s> accelerators;
  AMX__action_s *action = nullptr; // the live action last applied to
};

// Records of one name in array order, so that the first match of a type is
// found without a walk over the whole array. Most names have one record,
// kept beside the key, so that an entry costs no list of its own; names are
// looked up as they come, without a copy.
template <class T> struct AMX__named_index_s {
  struct hash_s {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  struct named_s {
    T *first = nullptr;
    std::vector<T *> more;
  };
  std::unordered_map<std::string, named_s, hash_s, std::equal_to<>> by_name;
  T *find(std::string_view name, int type) const;
  // The first record of the name that matches the type, else the record
  // `make` answers, entered last of its name: the name is hashed once.
  template <class Make> T *find_or_add(std::string_view name, int type, Make make);
  void add(T *record);
  void remove(T *record);
  static bool matches(const T *record, int type) { return type == -1 || record->type == -1 || record->type == type; }
};

template <class T> T *AMX__named_index_s<T>::find(std::string_view name, int type) const {
  auto found = by_name.find(name);
  if (found == by_name.end())
    return nullptr;
  if (matches(found->second.first, type))
    return found->second.first;
  for (T *record : found->second.more)
    if (matches(record, type))
      return record;
  return nullptr;
}
template <class T>
template <class Make>
T *AMX__named_index_s<T>::find_or_add(std::string_view name, int type, Make make) {
  auto [entry, added] = by_name.try_emplace(std::string(name));
  named_s &named = entry->second;
  if (!added) {
    if (matches(named.first, type))
      return named.first;
    for (T *record : named.more)
      if (matches(record, type))
        return record;
  }
  T *record = make();
  if (record == nullptr) {
    if (added)
      by_name.erase(entry);
  } else if (added) {
    named.first = record;
  } else {
    named.more.push_back(record);
  }
  return record;
}
template <class T> void AMX__named_index_s<T>::add(T *record) {
  auto [entry, added] = by_name.try_emplace(record->name);
  if (added)
    entry->second.first = record;
  else
    entry->second.more.push_back(record);
}
template <class T> void AMX__named_index_s<T>::remove(T *record) {
  auto found = by_name.find(std::string_view(record->name));
  if (found == by_name.end())
    return;
  named_s &named = found->second;
  if (named.first == record) {
    if (named.more.empty()) {
      by_name.erase(found);
      return;
    }
    named.first = named.more.front();
    named.more.erase(named.more.begin());
    return;
  }
  for (auto at = named.more.rbegin(); at != named.more.rend(); ++at)
    if (*at == record) {
      named.more.erase(std::next(at).base());
      break;
    }
}

// What a content says about one bar.
struct AMX__bar_content_s {
  std::string name;
  int type = -1; // list type; -1 matches any
  std::vector<std::unique_ptr<AMX__item_info_s>> items;
  AMX__named_index_s<AMX__item_info_s> item_index;
  AMX__action_list_s *list = nullptr; // the live list last applied to
  std::optional<std::string> title;
  std::optional<std::string> applications; // "A,B," ; empty or none: all
};

struct AMX__content_s {
  int mode = AMX_CONTENT_EDIT;
  int origin = AMX_ORIGIN_CUSTOM;
  bool is_repository = false;
  std::vector<std::unique_ptr<AMX__action_info_s>> actions;
  std::vector<std::unique_ptr<AMX__bar_content_s>> bars;
  AMX__named_index_s<AMX__action_info_s> action_index;
  AMX__named_index_s<AMX__bar_content_s> bar_index;
};

// ---- Records ----
AMX__content_s *AMX__new_content(int mode, int origin, bool is_repository);
void AMX__free_content(AMX__content_s *content);
AMX__action_info_s *AMX__new_action_info(AMX__content_s *content, const char *name, int type);
AMX__bar_content_s *AMX__new_bar_content(AMX__content_s *content, const char *name, int type);
AMX__item_info_s *AMX__new_item_info(AMX__bar_content_s *bar, const char *name, int type);
// Exact names; types match when equal or either is -1; the first wins.
AMX__action_info_s *AMX__find_action_info(const AMX__content_s *content, const char *name,
                                          int type);
AMX__bar_content_s *AMX__find_bar_content(const AMX__content_s *content, const char *name,
                                          int type);
AMX__item_info_s *AMX__find_item_info(const AMX__bar_content_s *bar, const char *name, int type);
AMX__action_info_s *AMX__find_or_add_action_info(AMX__content_s *content, const char *name,
                                                 int type);
AMX__bar_content_s *AMX__find_or_add_bar_content(AMX__content_s *content, const char *name,
                                                 int type);
AMX__item_info_s *AMX__find_or_add_item_info(AMX__bar_content_s *bar, const char *name,
                                             int type);
void AMX__remove_action_info(AMX__content_s *content, AMX__action_info_s *info);
void AMX__remove_bar_content(AMX__content_s *content, AMX__bar_content_s *bar);
void AMX__remove_item_info(AMX__bar_content_s *bar, AMX__item_info_s *info);
// The live list of a bar: the recorded one while it still stands under the
// bar's name, else the first list of that name and type.
AMX__action_list_s *AMX__ask_bar_list(AMX__bar_content_s *bar);
// The recorded live action or item, when it still stands; else null (and
// the record is forgotten).
AMX__action_s *AMX__ask_info_action(AMX__action_info_s *info);
AMX__action_item_s *AMX__ask_info_item(AMX__item_info_s *info);
// The item's name in contents and layouts (new string; empty for an item
// that is neither a separator nor shows a named action).
std::string AMX__item_name(const AMX__action_item_s *item);

// Deep copies without live references; an accelerator of the same text and
// scope is copied once.
AMX__content_s *AMX__copy_content(const AMX__content_s *content);
std::unique_ptr<AMX__action_info_s> AMX__copy_action_info(const AMX__action_info_s *info);
std::unique_ptr<AMX__bar_content_s> AMX__copy_bar_content(const AMX__bar_content_s *bar);
std::unique_ptr<AMX__item_info_s> AMX__copy_item_info(const AMX__item_info_s *info);
// Appends a copy of the record (a bar's items indexed), answering it.
AMX__action_info_s *AMX__append_action_info(AMX__content_s *content,
                                            std::unique_ptr<AMX__action_info_s> info);
AMX__bar_content_s *AMX__append_bar_content(AMX__content_s *content,
                                            std::unique_ptr<AMX__bar_content_s> bar);

// Records the session's changes into a content (made when null); answers
// null, having freed it, when the content ends empty.
AMX__content_s *AMX__build_content(AMX__content_s *content, int mode, int origin,
                                   bool is_repository);
bool AMX__clear_content_accelerators(AMX__content_s *content);
bool AMX__copy_content_accelerators(AMX__content_s *destination, const AMX__content_s *source);
bool AMX__apply_content_accelerators(AMX__content_s *content);

// ---- Applying contents to the live session and taking them off ----
void AMX__apply_content(AMX__content_s *content);
void AMX__unload_content(AMX__content_s *content);
bool AMX__apply_bar_content_to_list(AMX__content_s *content, AMX__action_list_s *list,
                                    bool use_recorded);
void AMX__content_list_reset(AMX__action_list_s *list, AMX__action_item_s *item, int restore,
                             void *context, std::uint32_t marks, std::uint32_t *remaining,
                             void *content);
bool AMX__reset_item_from_content(AMX__content_s *content, AMX__action_item_s *item,
                                  std::uint32_t marks, std::uint32_t *remaining);
bool AMX__reset_action_from_content(AMX__content_s *content, AMX__action_s *action,
                                    std::uint32_t marks, std::uint32_t param_marks,
                                    std::uint32_t *remaining, std::uint32_t *remaining_params);
void AMX__remove_items_by_origin(AMX__action_list_s *list, bool internal, bool custom);
// Steps of merging a read repository into the manager's.
void AMX__update_action_info(AMX__content_s *content, AMX__action_info_s *existing,
                             const AMX__action_info_s *incoming);
void AMX__replace_action_info(AMX__content_s *content, AMX__action_info_s *existing,
                              const AMX__action_info_s *incoming);
void AMX__replace_bar_content(AMX__content_s *content, AMX__bar_content_s *existing,
                              const AMX__bar_content_s *incoming);
void AMX__replace_edit_bar_content(AMX__content_s *content, AMX__bar_content_s *existing,
                                   const AMX__bar_content_s *incoming);
void AMX__add_edit_bar_content(AMX__content_s *content, AMX__bar_content_s *bar);
