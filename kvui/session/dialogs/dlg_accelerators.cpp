// Accelerator records of dialogs and items: set-up from a mnemonic text or a
// key, and matching of a pressed key against a table of records.
#include <cctype>
#include <cstring>

#include "basesvc/errors/error.h"
#include "kvui/session/dialogs/dlg_internal.h"

namespace {

// The character in a text that marks the mnemonic letter after it.
constexpr char kMnemonicMarker = '&';

// Unused records never match, and the modifiers must be equal.
bool matches(const UICOM_accelerator_data_s &record, const UICOM_accelerator_data_s &probe) {
  if (!record.in_use || record.modifiers != probe.modifiers)
    return false;
  // When both sides have a key, the keys decide. Otherwise the first text characters decide: a
  // probe with key 0 and text "S" matches a record set from "&Save". The record's text is stored
  // in upper case, so the probe's text must be upper case too.
  if (probe.key != 0 && record.key != 0)
    return record.key == probe.key;
  return record.text[0] == probe.text[0];
}

// The first match in table order wins. A null table, a null probe or a count of zero or less gives
// null.
const UICOM_accelerator_data_s *find(const UICOM_accelerator_data_s *records, int count,
                                     const UICOM_accelerator_data_s *probe) {
  if (!records || !probe)
    return nullptr;
  for (int i = 0; i < count; ++i) {
    if (matches(records[i], *probe))
      return &records[i];
  }
  return nullptr;
}

} // namespace

// Zeroes every field. mt_item -1 is what the ask functions return when nothing matches.
void DLG_init_accelerator_data(UICOM_accelerator_data_s *record, int id) {
  if (!ERROR_check(record != nullptr, "accel_data != NULL"))
    return;
  *record = {};
  record->id = id;
  record->mt_item = -1;
}

// Returns id on success and -1 on failure. The record's fields and in_use are written before the
// text is examined.
int DLG_set_accelerator_data(UICOM_accelerator_data_s *record, int id, int mt_item,
                             const char *text, int key, unsigned modifiers, void *data) {
  if (!ERROR_check(record != nullptr, "accel_data != NULL"))
    return -1;
  record->id = id;
  record->mt_item = mt_item;
  record->key = key;
  record->modifiers = modifiers;
  record->data = data;
  record->in_use = 1;
  std::memset(record->text, 0, sizeof record->text);
  // A text takes precedence over key. "&Open" stores 'O' and sets key to 0, so matching uses the
  // letter.
  if (text) {
    const char *marker = std::strchr(text, kMnemonicMarker);
    // A marker at the very end gives no letter. A text without a usable letter returns -1 whatever
    // key holds.
    if (marker && marker[1] != '\0') {
      record->text[0] =
          static_cast<char>(std::toupper(static_cast<unsigned char>(marker[1])));
      record->key = 0;
      return id;
    }
    // Reported only when dialog checking is on.
    if (kvui::dlg::checking())
      kvui::dlg::report(std::source_location::current(),
                        "No valid accelerator specified.  accelerator arg must contain %c",
                        kMnemonicMarker);
    return -1;
  }
  // Without a text, a nonzero key is enough and a key of 0 fails.
  if (key != 0)
    return id;
  if (kvui::dlg::checking())
    ERROR_internal("No valid accelerator specified");
  return -1;
}

int DLG_ask_accelerator_mt_item(const UICOM_accelerator_data_s *records, int count,
                                const UICOM_accelerator_data_s *probe, void **data) {
  const UICOM_accelerator_data_s *found = find(records, count, probe);
  if (!found)
    return -1;
  // data is written only on a match. When nothing matches, it is left untouched and -1 is
  // returned.
  if (data)
    *data = found->data;
  return found->mt_item;
}

// Uses the same first-match rule as DLG_ask_accelerator_mt_item, but returns the record's id.
int DLG_ask_accelerator_id(const UICOM_accelerator_data_s *records, int count,
                           const UICOM_accelerator_data_s *probe) {
  const UICOM_accelerator_data_s *found = find(records, count, probe);
  return found ? found->id : -1;
}
