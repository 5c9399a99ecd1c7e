// The options a target needs to run cheaply, given to libFuzzer by the
// target itself, so that a campaign, the test command and a crash input run
// alone all use them. libFuzzer's come right after the program's name: an
// option given on the command line comes later and wins. Each target's
// program names its options (kvui_fuzz_default_options, fuzz_target.cpp).
#include <string>
#include <vector>

extern "C" const char *kvui_fuzz_default_options();

namespace {

std::vector<std::string> words(const char *text) {
  std::vector<std::string> out;
  std::string word;
  for (const char *c = text; *c != '\0'; ++c) {
    if (*c == ' ') {
      if (!word.empty())
        out.push_back(word);
      word.clear();
    } else {
      word += *c;
    }
  }
  if (!word.empty())
    out.push_back(word);
  return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  // Lives to the end of the process: libFuzzer keeps the pointers.
  static std::vector<std::string> options = words(kvui_fuzz_default_options());
  static std::vector<char *> args;
  args.assign(*argv, *argv + *argc);
  std::vector<char *> defaults;
  for (std::string &option : options)
    defaults.push_back(option.data());
  args.insert(args.begin() + (args.empty() ? 0 : 1), defaults.begin(), defaults.end());
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
  return 0;
}
