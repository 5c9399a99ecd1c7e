// The customer-defaults library: values a site sets for every user, by
// name. They come from the site-defaults file named by
// "KVII_SITE_DEFAULTS" (read on first use) and from the host, which may
// set and clear values itself. A value is text; the typed questions read
// it as an integer or as one of several blank-separated reals.
#pragma once

// Whether the default is defined: 1 with its text in `value` (cut to fit
// `size`, always terminated), 0 when not defined.
int cdUIgetDefault(const char *name, char *value, int size);
// 1 with the value read as an integer; 0 when not defined or not a number.
int CD_ask_int_default(const char *name, int *value);
// 1 with the value at `index` (0 first) of a blank-separated list of reals.
int CD_ask_real_default(const char *name, int index, double *value);

// The site's default directory of a kind (2 Quiln programs, 3 user
// functions, 4 macros, 5 user tools, ...), from the default
// "KV_defaultDir<kind>"; 0 with the directory
// (at most 256 characters), else a non-zero code and an empty text.
// The macro directory: without a site default, a folder of the user's own
// in the temporary directory.
inline constexpr int CD_MACRO_DIRECTORY = 4;
int CD_ask_default_dir(int kind, char directory[257]);

// The name of a site line font by index (0 to 6) and its length, from the
// default "KV_lineFont<index>"; 0 when found, non-zero otherwise.
int lfd030(int index, char *name, int size, int *length);

// Sets or replaces a default for this session (the host's own settings
// and tests); null or empty value text still defines it.
void CD_set_default(const char *name, const char *value);
void CD_clear_default(const char *name);
// Reads a site-defaults file: lines "name: value"; "#" starts a comment
// line. Returns 0, or -1 when the file cannot be read (not a regular file,
// too large, unreadable), or the 1-based line number of the first
// malformed or too long line. A file that cannot be read sets nothing.
int CD_load_defaults_file(const char *path);

// Forgets every default and reads "KVII_SITE_DEFAULTS" again on next use.
void SITEDEFAULTS_reset_session();
