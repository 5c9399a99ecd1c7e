// Menubars that code builds from a table of button definitions rather than
// from a menu file (the listing window's File and Edit menus).
#include "kvui/menus/menus_internal.h"

using namespace kvui::menus;

namespace {

// The button of a definition: a button id already in use keeps the
// attributes it has, so every menubar that shares the button's object (in
// the earlier release, every menubar of the family) shows the same button.
MB_button_attributes_s *definition_attributes(const MB_button_definition_s &definition,
                                              MB_menubar_data_s *menubar) {
  button_obj_s &object = MB__new_button_obj_in(menubar, definition.button_id);
  if (!object.has_attributes) {
    const int position = object.attributes.shared_index;
    object.attributes = initial_attributes();
    object.attributes.shared_index = position;
    object.attributes.type = definition.type;
    object.attributes.callback = definition.callback;
    object.attributes.client_data = definition.client_data;
    object.attributes.standard = true; // not a user button
    object.attributes.menubar = menubar;
    object.data = button_data_s{};
    object.data.name = definition.name != nullptr ? definition.name : "";
    if (definition.accelerator_key != nullptr) {
      object.data.accelerator_key = definition.accelerator_key;
      object.attributes.accelerators[0].in_use = true;
      object.attributes.accelerators[0].modifiers = definition.accelerator_modifiers;
    }
    object.is_standard = true;
    object.link();
    if (definition.accelerator_key != nullptr)
      MB__add_accelerator_index(&object.attributes, object.attributes.accelerators[0].key,
                            definition.accelerator_modifiers);
  }
  return &object.attributes;
}

void register_chain(MB_button_instance_s *first, bool &ok) {
  for (MB_button_instance_s *instance = first; ok && instance != nullptr; instance = instance->next) {
    if (MB__ask_instance_button_obj(instance) == nullptr) {
      ok = false;
      return;
    }
    add_instance_to_index(instance->menubar, instance);
    register_chain(instance->first_child, ok);
  }
}

} // namespace

MB_menubar_data_s *MB__new_menubar(int id, const char *name, MB_menubar_data_s *parent,
                                   bool customizable) {
  auto *menubar = new MB_menubar_data_s;
  menubar->id = id;
  menubar->parent = parent;
  menubar->customizable = customizable;
  const char *registered = MB_ask_menubar_name(id);
  menubar->name = registered != nullptr ? registered : name != nullptr ? name : "";
  kvui::menus::menubar_made(menubar);
  return menubar;
}

void MB__build_menubar_instances(MB_menubar_data_s *menubar, MB_button_instance_s *parent,
                                 const MB_button_definition_s *definitions) {
  if (menubar == nullptr || menubar->customizable || definitions == nullptr)
    return;
  // A further table joins the end of what the menubar or menu holds already.
  MB_button_instance_s *previous = nullptr;
  if (parent != nullptr) {
    previous = MB__last_child(parent);
  } else {
    for (previous = menubar->first; previous != nullptr && previous->next != nullptr;)
      previous = previous->next;
  }
  for (const MB_button_definition_s *definition = definitions; definition->type != 0; ++definition) {
    MB_button_instance_s *instance = new_instance(menubar, APPLICATION_ALL);
    instance->attributes = definition_attributes(*definition, menubar);
    instance->label = instance->mnemonic_label = definition->label != nullptr ? definition->label : "";
    if (parent != nullptr) {
      MB__insert_child(parent, previous, instance);
    } else {
      instance->previous = previous;
      if (previous != nullptr)
        previous->next = instance;
      else
        menubar->first = instance;
    }
    previous = instance;
    if (definition->type == MB_TYPE_CASCADE && definition->menu != nullptr)
      MB__build_menubar_instances(menubar, instance, definition->menu);
  }
}

bool MB__register_button_instances(MB_menubar_data_s *menubar, MB_button_instance_s *first) {
  if (menubar == nullptr)
    return false;
  bool ok = true;
  register_chain(first, ok);
  return ok;
}
