// The data manager's lists: numbered lists of tags that a caller makes,
// fills in order and reads back.
#pragma once
#include <cstdint>
#include <vector>

// The kind of list the legacy selection calls make.
inline constexpr int KI_LIST_OF_TAGS = 10001;
// A new empty list of a kind; its identifier (from 1), 0 for a kind below 1.
int KI_crlist(int kind);
// Appends a tag to a list; false for an unknown list.
bool KI_ptinli(int list, std::uint32_t tag);
// A list's tags in order (empty for an unknown list), and its deletion.
std::vector<std::uint32_t> KI_ask_list(int list);
bool KI_delete_list(int list);
void KI__reset_for_tests();
