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
// Lists of reals, as the kernel hands back its answers: a new list holding
// the values (its identifier, shared with the lists of tags), and `count`
// values from the `start`-th (from 1). KI_gtrlli answers 0, or
// KI_LIST_BAD_LIST for no such list and KI_LIST_BAD_RANGE for values it
// does not hold (nothing written then). KI_delete_list deletes either kind.
inline constexpr int KI_LIST_BAD_LIST = 820101;
inline constexpr int KI_LIST_BAD_RANGE = 820102;
int KI_create_real_list(const std::vector<double> &values);
int KI_gtrlli(int list, int start, int count, double *out);
void KI__reset_for_tests();
