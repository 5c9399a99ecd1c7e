// The "POINT_FILE" attribute: the last chosen point file on an object.
#include <cstdlib>
#include <cstring>
#include <string>

#include "modeldoc/model/entity_types.h"
#include "modeldoc/model/model.h"
#include "pt_file_internal.h"
#include <kvui/pt_file.h>

namespace {

constexpr const char *ATTRIBUTE_TITLE = "POINT_FILE";
constexpr std::size_t ATTRIBUTE_SIZE = 260;
constexpr int FACE_SUBTYPE = 2;

// A face of a solid body keeps its attributes on another object.
MODEL_tag_t holder_of(MODEL_tag_t object) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  return type == RM_SOLID_TYPE && subtype == FACE_SUBTYPE ? es7009(object) : object;
}

} // namespace

void PT_FILE_add_fname_obj_attr(std::uint32_t object) {
  const char *name = kvui::point_files::last_file_name();
  if (object == 0 || name[0] == '\0')
    return;
  const std::string text = std::string(name).substr(0, ATTRIBUTE_SIZE);
  ES_add_attribute(holder_of(object), ES_TEXT_ATTRIBUTE_TYPE, ATTRIBUTE_TITLE, text.c_str());
}

char *PT_FILE_ask_fname_obj_attr(std::uint32_t object) {
  if (object == 0)
    return nullptr;
  const MODEL_attribute_s *attribute = ATTR_find(holder_of(object), MODEL_ATTR_STRING, ATTRIBUTE_TITLE);
  if (attribute == nullptr)
    return nullptr;
  // The names this system keeps are in the locale's own encoding already.
  const std::string text = attribute->text.substr(0, ATTRIBUTE_SIZE);
  char *copy = static_cast<char *>(std::malloc(text.size() + 1));
  if (copy != nullptr)
    std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}
