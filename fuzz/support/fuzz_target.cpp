// A fuzz target's own program: the release's targets all live in one shared
// library (each source's LLVMFuzzerTestOneInput renamed kvui_fuzz_<source>
// there), and this file, compiled for each target with its entry and its
// options, makes the program that runs one of them. It includes nothing,
// so that its compile per target costs next to nothing.
extern "C" int KVUI_FUZZ_ENTRY(const unsigned char *data, decltype(sizeof 0) size);

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, decltype(sizeof 0) size) {
  return KVUI_FUZZ_ENTRY(data, size);
}

// libFuzzer's options (fuzz_options.cpp puts them first on the command line).
extern "C" const char *kvui_fuzz_default_options() { return KVUI_FUZZ_DEFAULT_OPTIONS; }

// The address checker's own options, read before main; ASAN_OPTIONS in the
// environment still wins.
extern "C" const char *__asan_default_options() { return KVUI_FUZZ_ASAN_OPTIONS; }
