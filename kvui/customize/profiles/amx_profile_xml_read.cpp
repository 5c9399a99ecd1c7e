// Reading profile and role files into the manager's profiles and
// repository, or into a new role. An attribute that is absent sets
// nothing, so later files add to what earlier ones gave.
#include <kvui/amx_roles.h>
#include <kvui/amx_usrcmd.h>
#include <kvui/desc.h>

#include <cstring>
#include <memory>
#include <string>

#include "basesvc/errors/error.h"
#include "kvui/customize/profiles/amx_profile_xml.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_content_internal.h"
#include "kvui/customize/roles/amx_roles_internal.h"
#include "kvui/customize/user_commands/amx_user_commands_internal.h"

using namespace kvui::amx::xml;

namespace {

// Null and empty both count as absent, so an attribute written as an empty string sets nothing and
// leaves what an earlier file gave.
bool filled(const char *text) { return text != nullptr && *text != '\0'; }

// Where a file's profiles and repository go: the manager's (of an origin)
// or a role's.
struct target_s {
  // Picks which of a profile's two slots, internal or custom, receive contents and layouts; when
  // role is null it also picks the manager's internal or custom repository.
  int origin = AMX_ORIGIN_CUSTOM;
  // When set, profiles are asked of this role and repository contents go into the role's own slots
  // instead of the manager's.
  AMX__role_s *role = nullptr;
};

// Walks the elements of one parsed file and copies what it finds into contents and layouts; it
// owns none of the nodes it reads.
class reader_s {
public:
  reader_s(const KVXML_table_s &t, bool translate, const char *path) : t_(t), translate_(translate), path_(path) {}

  // The elements of a tag name below an element, in document order.
  template <class Fn> void each(KVXML_node_t element, const char *name, Fn fn) const {
    // The count is taken once, before the loop, and each node is handed to fn in list order.
    KVXML_list_t list = t_.elements_by_tag(element, name);
    const int count = t_.list_length(list);
    for (int i = 0; i < count; ++i)
      fn(t_.list_item(list, i));
  }
  // Null when no element of that name exists, so callers test it in an if to skip a missing
  // section.
  KVXML_node_t first(KVXML_node_t element, const char *name) const {
    KVXML_list_t list = t_.elements_by_tag(element, name);
    return t_.list_length(list) > 0 ? t_.list_item(list, 0) : nullptr;
  }
  const char *attribute(KVXML_node_t element, const char *name) const { return t_.attribute(element, name); }
  // None for an absent attribute or one with trailing text: "3px" or "12 " change nothing, while "
  // 12" reads as 12.
  std::optional<int> integer(KVXML_node_t element, const char *name) const {
    return strict_int(t_.attribute(element, name));
  }
  // Titles go through DESC_translate_string only when the root's translate attribute is exactly
  // "1"; images are never translated.
  std::string title(const char *text) const { return translate_ ? DESC_translate_string(text) : text; }

  // All Action elements are read before any ActionList, whatever their order in the file.
  void content(KVXML_node_t element, AMX__content_s *content) const {
    each(element, "Action", [&](KVXML_node_t action) { content_action(action, content); });
    each(element, "ActionList", [&](KVXML_node_t list) { content_bar(list, content); });
  }

  void layout(KVXML_node_t element, AMX__layout_s *layout) const {
    each(element, "Action", [&](KVXML_node_t action) { layout_action(action, layout); });
    each(element, "ActionList", [&](KVXML_node_t list) { layout_bar(list, layout); });
  }

private:
  // Each value set also raises its changed mark, so later code can tell a value the file gave from
  // a default.
  void title_and_image(KVXML_node_t element, AMX__action_info_s *info) const {
    if (const char *text = attribute(element, "title"); filled(text)) {
      info->title = title(text);
      info->marks |= AMX_ACTION_CHANGED_TITLE;
    }
    if (const char *image = attribute(element, "image"); filled(image)) {
      info->image = image;
      info->marks |= AMX_ACTION_CHANGED_IMAGE;
    }
  }

  // An action needs a name and a type from the vocabulary: type "slider" maps to -1 and the whole
  // element is skipped.
  void content_action(KVXML_node_t element, AMX__content_s *content) const {
    const char *name = attribute(element, "name");
    const int type = action_type_number(attribute(element, "type"));
    if (!filled(name) || type < 0)
      return;
    AMX__action_info_s *info = AMX__find_or_add_action_info(content, name, type);
    if (info == nullptr)
      return;
    title_and_image(element, info);
    if (KVXML_node_t keys = first(element, "Accelerators")) {
      each(keys, "Accel", [&](KVXML_node_t key) {
        const char *text = attribute(key, "name");
        if (!filled(text))
          return;
        if (!is_keyboard_accelerator(text)) {
          ERROR_lprintf("Velk ignored accelerator \"%s\" of %s in %s: no keyboard has that key\n", text,
                        name, path_);
          return;
        }
        // A file read again adds no key the info already holds.
        for (const AMX__accel_s &held : info->accelerators)
          if (held.text == text)
            return;
        // A new key starts with global scope and the origin of the content it was read into.
        info->accelerators.push_back({text, AMX_ACCEL_GLOBAL, content->origin});
        // The user's own keys came with the profile: they can be reset.
        if (!content->is_repository && content->origin == AMX_ORIGIN_CUSTOM)
          kvui::amx::set_user_accelerators_exist(true);
      });
      // In a profile's content every key of the info, including ones held from earlier files, ends
      // with application scope; repository keys stay global.
      if (!content->is_repository)
        for (AMX__accel_s &key : info->accelerators)
          key.scope = AMX_ACCEL_APPLICATION;
    }
    if (KVXML_node_t data = first(element, "ActionData"))
      action_data(data, info);
  }

  // User-command data goes whole to AMX__define_user_command, with a pointer to the integer type
  // or null when it is absent or not a whole integer; only substdropdown actions take the dropdown
  // attributes, and any other type returns with nothing changed.
  void action_data(KVXML_node_t element, AMX__action_info_s *info) const {
    if (info->type == AMX_ACTION_USRCMD) {
      const std::optional<int> kind = integer(element, "type");
      AMX__define_user_command(info, attribute(element, "command"), kind ? &*kind : nullptr);
      return;
    }
    std::uint32_t marks = 0;
    if (info->type == AMX_ACTION_SUBSTDROPDOWN) {
      // The dropdown is created as soon as data is read, even when neither attribute is present.
      if (!info->dropdown.has_value())
        info->dropdown.emplace();
      if (auto show = integer(element, "showAsMenu")) {
        info->dropdown->show_as_menu = *show != 0;
        marks |= AMX_DROPDOWN_CHANGED_SHOW_AS_MENU;
      }
      if (auto columns = integer(element, "columns")) {
        info->dropdown->columns = *columns;
        marks |= AMX_DROPDOWN_CHANGED_COLUMNS;
      }
      info->dropdown->marks |= marks;
    }
    // The params mark is raised only when at least one dropdown attribute was read.
    if (marks != 0)
      info->marks |= AMX_ACTION_CHANGED_PARAMS;
  }

  void content_bar(KVXML_node_t element, AMX__content_s *content) const {
    const char *name = attribute(element, "name");
    const int type = list_type_number(attribute(element, "type"));
    if (!filled(name) || type < 0)
      return;
    AMX__bar_content_s *bar = AMX__find_or_add_bar_content(content, name, type);
    if (bar == nullptr)
      return;
    // Unlike actions and items, a bar's title present but empty still replaces the held one.
    if (const char *text = attribute(element, "title"))
      bar->title = title(text);
    // E.g. held "a,c" and read "b,a" give "a,b,c"; a bar with no list yet takes the read text
    // unchanged.
    if (const char *applications = attribute(element, "applications"))
      bar->applications = merge_applications(bar->applications, applications);
    each(element, "ActionItem", [&](KVXML_node_t item) {
      item_info(item, [&](const char *item_name, int item_type) {
        return AMX__find_or_add_item_info(bar, item_name, item_type);
      });
    });
  }

  void layout_action(KVXML_node_t element, AMX__layout_s *layout) const {
    const char *name = attribute(element, "name");
    const int type = action_type_number(attribute(element, "type"));
    if (!filled(name) || type < 0)
      return;
    // Layout actions live in the layout's own list, owned by unique_ptr, with the index holding
    // only raw pointers to them.
    AMX__action_info_s *info = layout->action_index.find(name, type);
    if (info == nullptr) {
      auto made = std::make_unique<AMX__action_info_s>();
      made->name = name;
      made->type = type;
      info = made.get();
      // Moving the unique_ptr does not move the info, so the pointer given to the index below
      // stays valid.
      layout->actions.push_back(std::move(made));
      layout->action_index.add(info);
    }
    title_and_image(element, info);
  }

  void layout_bar(KVXML_node_t element, AMX__layout_s *layout) const {
    const char *name = attribute(element, "name");
    const int type = list_type_number(attribute(element, "type"));
    if (!filled(name) || type < 0)
      return;
    AMX__bar_layout_s *bar = AMX__find_or_add_bar_layout(layout, name, type);
    if (bar == nullptr)
      return;
    if (KVXML_node_t info = first(element, "BarInfo"))
      bar_info(info, &bar->info);
    each(element, "ActionItem", [&](KVXML_node_t item) {
      item_info(item, [&](const char *item_name, int item_type) {
        return AMX__find_or_add_item_layout(bar, item_name, item_type);
      });
    });
  }

  void bar_info(KVXML_node_t element, AMX__bar_info_s *info) const {
    const int position = dock_number(attribute(element, "position"));
    // Position is set on every read: absent or unknown names fall back to the top dock, while the
    // other fields change only when present.
    info->position = position >= 0 ? position : AMX_DOCK_TOP;
    if (auto visible = integer(element, "visibility"))
      info->visible = *visible != 0;
    if (auto below = integer(element, "alwaystextbelow"))
      info->text_below_icons = *below != 0;
    if (KVXML_node_t dock = first(element, "DockInfo")) {
      set_if(dock, "row", &info->row);
      set_if(dock, "column", &info->column);
      set_if(dock, "offset", &info->offset);
    }
    if (KVXML_node_t floating = first(element, "FloatInfo")) {
      set_if(floating, "x", &info->float_x);
      set_if(floating, "y", &info->float_y);
      set_if(floating, "width", &info->width);
    }
  }

  void set_if(KVXML_node_t element, const char *name, int *value) const {
    if (auto read = integer(element, name))
      *value = *read;
  }

  // Content items and layout items share this parsing; find_or_add decides which bar list the item
  // comes from.
  template <class FindOrAdd> void item_info(KVXML_node_t element, FindOrAdd find_or_add) const {
    const char *name = attribute(element, "name");
    const char *type_name = attribute(element, "type");
    // An empty type is not a separator and maps to -1, so such items are skipped below.
    if (!filled(name) || type_name == nullptr)
      return;
    const bool separator = std::strcmp(type_name, SEPARATOR_TYPE) == 0;
    const int type = separator ? AMX_ACTION_NONE : action_type_number(type_name);
    if (!separator && type < 0)
      return;
    AMX__item_info_s *info = find_or_add(name, type);
    if (info == nullptr)
      return;
    // A separator of the same name read earlier becomes the action's item.
    if (!separator && info->type < 0)
      info->type = type;
    // The separator flag follows the last element read for the name; an item read as an action
    // keeps its type if later read as a separator.
    info->separator = separator;
    if (auto visible = integer(element, "visibility")) {
      info->visible = *visible != 0;
      info->marks |= AMX_ITEM_CHANGED_VISIBILITY;
    }
    if (auto index = integer(element, "index")) {
      info->index = *index;
      info->marks |= AMX_ITEM_CHANGED_INDEX;
    }
    // Styles from AMX_ITEM_STYLE_DEFAULT to 3 are accepted; 4 is ignored silently and raises no
    // mark.
    if (auto style = integer(element, "style"); style && *style >= AMX_ITEM_STYLE_DEFAULT && *style <= LAST_ITEM_STYLE) {
      info->style = *style;
      info->marks |= AMX_ITEM_CHANGED_STYLE;
    }
    if (const char *text = attribute(element, "title"); filled(text)) {
      info->title = title(text);
      info->marks |= AMX_ITEM_CHANGED_TITLE;
    }
    if (const char *image = attribute(element, "image"); filled(image)) {
      info->image = image;
      info->marks |= AMX_ITEM_CHANGED_IMAGE;
    }
  }

  const KVXML_table_s &t_;
  bool translate_;
  const char *path_; // named in the log lines of what the reader refuses
};

// Returns a reference so the caller can create the slot on first use; any origin other than
// internal selects the custom slots.
AMX__content_s *&profile_content(AMX__profile_s *profile, int origin) {
  return origin == AMX_ORIGIN_INTERNAL ? profile->internal_content : profile->custom_content;
}
AMX__layout_s *&profile_layout(AMX__profile_s *profile, int origin) {
  return origin == AMX_ORIGIN_INTERNAL ? profile->internal_layout : profile->custom_layout;
}

// With no role the manager's create or edit repository of the target's origin is asked for; a
// role's slot is made on first use as a repository content of custom origin.
AMX__content_s *repository_content(const target_s &target, bool create) {
  if (target.role == nullptr) {
    const bool internal = target.origin == AMX_ORIGIN_INTERNAL;
    if (create)
      return AMX__ask_repository_content(internal ? AMX_REPOSITORY_INTERNAL_CREATE : AMX_REPOSITORY_CUSTOM_CREATE);
    return AMX__ask_repository_content(internal ? AMX_REPOSITORY_INTERNAL_EDIT : AMX_REPOSITORY_CUSTOM_EDIT);
  }
  AMX__content_s *&slot =
      target.role->repository[create ? AMX_REPOSITORY_CUSTOM_CREATE : AMX_REPOSITORY_CUSTOM_EDIT];
  if (slot == nullptr)
    slot = AMX__new_content(create ? AMX_CONTENT_CREATE : AMX_CONTENT_EDIT, AMX_ORIGIN_CUSTOM, true);
  return slot;
}

// A null application reads every Profile, otherwise only the one named exactly so; Repository
// elements are read in both cases.
void read_profiles(const reader_s &reader, KVXML_node_t root, const char *application, const target_s &target) {
  reader.each(root, "Profile", [&](KVXML_node_t element) {
    const char *name = reader.attribute(element, "name");
    if (!filled(name) || (application != nullptr && std::strcmp(name, application) != 0))
      return;
    AMX__profile_s *profile =
        target.role != nullptr ? AMX__ask_role_profile(target.role, name) : AMX__ask_profile(name);
    if (profile == nullptr)
      return;
    reader.each(element, "Content", [&](KVXML_node_t content) {
      const char *mode = reader.attribute(content, "mode");
      // In a profile only mode "edit" or an empty mode is read; "create" or an absent mode skips
      // the element, though layouts are read without any mode.
      if (mode == nullptr || (*mode != '\0' && std::strcmp(mode, "edit") != 0))
        return;
      AMX__content_s *&slot = profile_content(profile, target.origin);
      if (slot == nullptr)
        slot = AMX__new_content(AMX_CONTENT_EDIT, target.origin, false);
      reader.content(content, slot);
    });
    reader.each(element, "Layout", [&](KVXML_node_t layout) {
      AMX__layout_s *&slot = profile_layout(profile, target.origin);
      if (slot == nullptr)
        slot = AMX__new_layout();
      reader.layout(layout, slot);
    });
  });
  reader.each(root, "Repository", [&](KVXML_node_t element) {
    reader.each(element, "Content", [&](KVXML_node_t content) {
      const char *mode = reader.attribute(content, "mode");
      if (mode == nullptr)
        return;
      // An empty mode counts as "create"; any mode other than create or edit is skipped.
      const bool create = *mode == '\0' || std::strcmp(mode, "create") == 0;
      if (!create && std::strcmp(mode, "edit") != 0)
        return;
      reader.content(content, repository_content(target, create));
    });
  });
}

// Frees the parser on every return path, parse failure included.
struct parser_guard_s {
  const KVXML_table_s &t;
  KVXML_handle_t parser;
  ~parser_guard_s() { t.free_parser(parser); }
};

// The file's root element, or null with the failure logged.
KVXML_node_t parse(const KVXML_table_s &t, KVXML_handle_t parser, const char *path) {
  int error = 0;
  // A nonzero result is a failure: it is logged and null returned, so callers only test the root.
  if (t.parse_file(parser, path, PARSE_ENCODING, KVXML_PARSE_OPTIONS, &error, nullptr, nullptr) != 0) {
    log_parse_failure(path, t.error_text(parser));
    return nullptr;
  }
  return t.root_element(t.parser_document(parser));
}

// Only the exact text "1" turns translation on; "true" or "yes" leave it off.
bool translating(const KVXML_table_s &t, KVXML_node_t root) {
  const char *translate = t.attribute(root, "translate");
  return translate != nullptr && std::strcmp(translate, "1") == 0;
}

} // namespace

bool AMX__read_profile_xml(const char *application, const char *path, int origin) {
  // Path is tested again after ERROR_check, so a null never reaches the parser whatever
  // ERROR_check returns.
  if (!ERROR_check(path != nullptr, "filename") || path == nullptr)
    return false;
  const KVXML_table_s &t = table();
  int error = 0;
  parser_guard_s parser{t, t.create_parser(&error, nullptr, nullptr)};
  KVXML_node_t root = parse(t, parser.parser, path);
  if (root == nullptr)
    return false;
  // The file parsed, so success is reported even though nothing is applied without an action
  // manager.
  if (AMX__get_action_manager() == nullptr)
    return true;
  const reader_s reader(t, translating(t, root), path);
  read_profiles(reader, root, application, target_s{origin, nullptr});
  // The load is logged only when every profile of the file was read.
  if (application == nullptr)
    ERROR_lprintf(origin == AMX_ORIGIN_CUSTOM ? "Velk loaded %s file as CUSTOM data\n"
                                              : "Velk loaded %s file as INTERNAL data\n",
                  path);
  return true;
}

AMX__role_s *AMX__read_role_xml(const char *path) {
  if (!ERROR_check(path != nullptr, "filename") || path == nullptr)
    return nullptr;
  const KVXML_table_s &t = table();
  int error = 0;
  parser_guard_s parser{t, t.create_parser(&error, nullptr, nullptr)};
  KVXML_node_t root = parse(t, parser.parser, path);
  if (root == nullptr)
    return nullptr;
  const bool translate = translating(t, root);
  const char *name = t.attribute(root, "name");
  // With no name attribute the role is named by its file path.
  AMX__role_s *role = AMX__new_role(filled(name) ? name : path);
  if (const char *title = t.attribute(root, "title"); filled(title))
    role->title = translate ? DESC_translate_string(title) : title;
  if (const char *bitmap = t.attribute(root, "bitmap"); filled(bitmap))
    role->bitmap = bitmap;
  const reader_s reader(t, translate, path);
  if (KVXML_node_t description = reader.first(root, "Description")) {
    // The last text child wins: for text, comment, text the second text becomes the description.
    const char *last_text = nullptr;
    for (KVXML_node_t node = t.first_child(description); node != nullptr; node = t.next_sibling(node))
      if (t.node_type(node) == KVXML_TEXT_NODE)
        last_text = t.node_value(node);
    if (last_text != nullptr)
      role->description = last_text;
  }
  // A role's profiles always fill custom slots.
  read_profiles(reader, root, nullptr, target_s{AMX_ORIGIN_CUSTOM, role});
  return role;
}
