// The per-user registry: values under keys written like
// "HKEY_CURRENT_USER\Software\Corvane Solutions\Velk\@@@\Layout", where
// "@@@" stands for the release (REG_set_release). Values persist in the file
// named by KVUI_REGISTRY (else in the user's configuration directory),
// written atomically.
#pragma once
#include <string>
#include <vector>

enum REG_status_t {
  REG_OK = 0,
  REG_CORRUPT_KEY = 1555003,
  REG_CORRUPT_VALUE = 1555004,
  REG_KEY_NOT_FOUND = 1555007,
  REG_VALUE_NOT_FOUND = 1555008,
  // The change holds for this session but could not be written to the file
  // (the reason is in the system log).
  REG_WRITE_FAILED = 1555009,
};

void REG_set_release(const char *release);
const char *REG_ask_release();

// Each ask stores the default in *out when the value is missing or of
// another kind, and returns the status.
int REG_ask_int(const char *key, const char *value, int default_value, int *out);
int REG_ask_double(const char *key, const char *value, double default_value, double *out);
// *out is a persistent copy that the caller frees with SM_free.
int REG_ask_string(const char *key, const char *value, const char *default_value, char **out);

int REG_store_int(const char *key, const char *value, int number);
int REG_store_double(const char *key, const char *value, double number);
int REG_store_string(const char *key, const char *value, const char *text);

// A null value name deletes everything stored under the key: its values and
// every subkey below it (the key itself stays).
int REG_delete_value(const char *key, const char *value);
// Deletes the key with every subkey and value below it.
int REG_delete_key(const char *key);
// Names of the direct subkeys and of the values of a key; where a
// workspace is current, its names are added to the user's.
std::vector<std::string> REG_list_subkeys(const char *key);
std::vector<std::string> REG_list_values(const char *key);

// What a key holds at the moment it is asked: the names of its immediate
// subkeys and of its values (as first written), with the workspace's added as
// REG_list_subkeys does. Start with REG_init_info, end with REG_free_info.
struct REG_key_info_s {
  int subkey_count;
  char **subkeys;
  int value_count;
  char **values;
};
void REG_init_info(REG_key_info_s *info);
// Fills the record (what it held before is freed first): REG_OK,
// REG_CORRUPT_KEY for a bad key name or REG_KEY_NOT_FOUND (the record is
// then empty).
int REG_query_immediate_key_info(const char *key, REG_key_info_s *info);
void REG_free_info(REG_key_info_s *info);

// Holds the writes of the stores that follow until REG_flush, so that a
// batch of changes reaches the file once.
int REG_suspend();
// Writes pending changes to the registry file now (also done on each store
// while writes are not suspended) and ends a suspension.
int REG_flush();
// The file in use.
const char *REG_ask_file();
// Test support: forget the in-memory registry and read the file again.
void REG__reload_for_tests();
// Starts an empty registry that lives in memory only (no file is read or
// written): for fuzzing, where a file synced per input would dominate.
void REG__keep_in_memory_for_tests();
// The reader of the registry file's text, for the fuzz target: parses `text`
// into a scratch registry; false (with `error` set) when it is corrupt.
bool REG__parse_text(const std::string &text, std::string *error);
// The whole registry in the registry file's text form.
std::string REG__ask_text();
