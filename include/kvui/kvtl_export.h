// Export of a tree list as it is shown: an HTML page with the tree's
// connector lines, check marks, icons and shown columns, opened in the
// host's browser, or a spreadsheet of the host's with one row per shown
// item. The page and its images live in a private directory of the session,
// removed when the session terminates.
#pragma once
#include <kvui/kvui_export.h>

struct TL_tree_list_s;

#if KVUI_CURRENT_API()
// The host's browser: opens the page at `path`; 1 when the browser started.
using EASYTL_NAV_browser_fn_t = int (*)(const char *path);
// A later registration replaces the earlier one.
KVUI_EXPORT void EASYTL_NAV_register_browser_fn(EASYTL_NAV_browser_fn_t fn);

// Writes the page and opens it in the browser; a failure is shown in an
// error box.
KVUI_EXPORT void EASYTL_NAV_output_html(TL_tree_list_s *tree, const char *title);
// Writes the page; on success *path (when `path` is not null) receives a
// copy of the page's path that the caller frees with SM_free, else null.
KVUI_EXPORT void EASYTL_NAV_compose_html(TL_tree_list_s *tree, const char *title, char **path);
// Writes the shown tree into a new spreadsheet of the host.
KVUI_EXPORT void EASYTL_NAV_output_spreadsheet(TL_tree_list_s *tree, const char *title);

// The directory of the pages, made when needed; the text stays the
// module's.
KVUI_EXPORT const char *EASYTL_NAV_ask_html_directory();
// Forgets the directory (it stays on disk); the next page makes a new one.
KVUI_EXPORT void EASYTL_NAV_reset_html_directory();
// The GIF file name of an image name (the name with ".gif"), entered in the
// table of images when absent; true when it was there already. The text
// stays the table's.
KVUI_EXPORT bool EASYTL_NAV_find_gif(const char *name, const char **gif_name);
#endif
