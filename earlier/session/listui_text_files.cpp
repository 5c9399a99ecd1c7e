// Text files the listing window takes as they are.
#include <cstring>
#include <string_view>

#include "kvui/toolkit/listing/listing_internal.h"
#include <kvui/listui.h>

bool LISTUI__is_txt_file(const char *file) {
  if (file == nullptr)
    return false;
  const std::string_view name(file);
  // The last dot must come after every path separator, so "dir.v/readme" fails. Only "txt" and
  // "TXT" match; "Txt" does not.
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos || name.find_first_of("/\\", dot) != std::string_view::npos)
    return false;
  const std::string_view extension = name.substr(dot + 1);
  return extension == "txt" || extension == "TXT";
}
