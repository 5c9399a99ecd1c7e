// The file-type registry and the temporary directory.
#include "basesvc/files/cfi.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <strings.h>
#include <sys/stat.h>

namespace {

// One row of the registry: the type's number, the name shown for it, and its extension.
struct file_type_s {
  int type;
  const char *name;
  const char *extension; // with its dot; "" for none
};

// The kinds of file the system names. A type's first row gives its
// extension; a later row of the same type names another extension the
// type is known by.
constexpr file_type_s FILE_TYPES[] = {
    {CFI_PART_FILE_TYPE, "Part File", ".prt"},
    {CFI_PROGRAM_FILE_TYPE, "Quiln Program", ".qlx"},
    {CFI_USER_TOOL_FILE_TYPE, "User Tool File", ".utd"},
    {CFI_MENU_FILE_TYPE, "Menu File", ".men"},
    {CFI_CDF_FILE_TYPE, "Color Definition File", ".cdf"},
    {CFI_LISTING_FILE_TYPE, "Listing File", ".txt"},
    {CFI_ALL_FILES_TYPE, "All Files", ""},
    {CFI_DIALOG_FILE_TYPE, "Formwright Dialog File", ".dlg"},
    {CFI_MACRO_FILE_TYPE, "Macro File", ".macro"},
    {CFI_TOOLBAR_FILE_TYPE, "Toolbar File", ".tbr"},
    {CFI_SHARED_LIBRARY_FILE_TYPE, "User Function File", ".so"},
    {CFI_SHARED_LIBRARY_FILE_TYPE, "User Function File", ".dll"},
    {CFI_HTML_FILE_TYPE, "HTML File", ".html"},
    {CFI_KNOWLEDGE_FILE_TYPE, "Knowledge File", ".dfa"},
    {CFI_BITMAP_FILE_TYPE, "Bitmap File", ".bmp"},
    {CFI_BITMAP_ARCHIVE_FILE_TYPE, "Bitmap Archive File", ".bma"},
    {CFI_JPEG_FILE_TYPE, "JPEG File", ".jpg"},
    {CFI_PNG_FILE_TYPE, "PNG File", ".png"},
    {CFI_TIFF_FILE_TYPE, "TIFF File", ".tif"},
    {CFI_GIF_FILE_TYPE, "GIF File", ".gif"},
    {CFI_XPM_FILE_TYPE, "XPM File", ".xpm"},
    {CFI_METAFILE_TYPE, "Metafile", ".cgm"},
    {CFI_ARCHIVE_FILE_TYPE, "Archive File", ".jar"},
    {CFI_CLASS_FILE_TYPE, "Class File", ".class"},
    {CFI_MTX_TYPE, "Profile File", ".mtx"},
    {CFI_RWS_TYPE, "Registry Workspace File", ".rws"},
    {CFI_JOURNAL_FILE_TYPE, "Journal File", ".vb"},
    {CFI_SYSTEM_LOG_FILE_TYPE, "System Log File", ".syslog"},
    {CFI_MACRO_LIST_FILE_TYPE, "Macro List File", ".lxt"},
    {CFI_POINT_FILE_TYPE, "Point File", ".pts"},
};

// This returns the first row whose type matches, or nullptr for an unregistered type. A type with
// several rows, such as the shared-library type with ".so" then ".dll", is therefore always
// answered by its first row.
const file_type_s *file_type(int type) {
  for (const file_type_s &t : FILE_TYPES)
    if (t.type == type)
      return &t;
  return nullptr;
}

// This holds the directory last found by CFI_ask_temporary_directory. The pointer that function
// returns points into this string, so it stays valid until the next successful call reassigns it.
std::string g_temporary;

} // namespace

const char *FTR_ask_type_name(int type) {
  const file_type_s *t = file_type(type);
  return t != nullptr ? t->name : nullptr;
}

const char *FTR_ask_type_extension(int type) {
  const file_type_s *t = file_type(type);
  if (t == nullptr)
    return nullptr;
  // The extension is returned without its dot, so ".prt" gives "prt". The "All Files" row gives ""
  // rather than nullptr, which tells a known type with no extension apart from an unknown type.
  return *t->extension != '\0' ? t->extension + 1 : t->extension;
}

int FTR_ask_type_of_extension(const char *extension) {
  // An empty extension returns unknown here rather than matching the "All Files" row.
  if (extension == nullptr || *extension == '\0')
    return CFI_UNKNOWN_FILE_TYPE;
  for (const file_type_s &t : FILE_TYPES)
    if (*t.extension != '\0' && strcasecmp(t.extension + 1, extension) == 0)
      return t.type;
  return CFI_UNKNOWN_FILE_TYPE;
}

int CFI_get_file_type(const char *path) {
  if (path == nullptr)
    return CFI_UNKNOWN_FILE_TYPE;
  const std::string_view text = path;
  // The search starts after the last '/' or '\\', so a dot in a directory name is never taken as
  // the extension. For example, "a.b/c" leaves "c", which has no dot and so is unknown.
  const std::size_t slash = text.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? text : text.substr(slash + 1);
  // The last dot is taken, so "x.tar.prt" gives "prt" and ".prt" also gives "prt". A name ending
  // in a dot passes an empty extension and so yields unknown.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos)
    return CFI_UNKNOWN_FILE_TYPE;
  return FTR_ask_type_of_extension(std::string(name.substr(dot + 1)).c_str());
}

const char *CFI_ask_type_extension(int type) {
  const file_type_s *t = file_type(type);
  // Unlike FTR_ask_type_extension, this keeps the dot and returns nullptr for a type with no
  // extension. The result can therefore be appended straight to a stem.
  return t != nullptr && *t->extension != '\0' ? t->extension : nullptr;
}

const char *CFI_ask_temporary_directory() {
  const char *dir = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to "/tmp".
  if (dir == nullptr || *dir == '\0')
    dir = "/tmp";
  struct stat info {};
  // If the path is missing or is not a directory, the result is nullptr and g_temporary keeps its
  // earlier value.
  if (stat(dir, &info) != 0 || !S_ISDIR(info.st_mode))
    return nullptr;
  g_temporary = dir;
  return g_temporary.c_str();
}
