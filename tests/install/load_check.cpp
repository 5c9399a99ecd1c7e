// Loads each shared library named on the command line with every symbol
// bound at once, as the loader binds a program's libraries at their first
// calls: a symbol that neither the library nor a library it needs defines
// is reported here, not in a user's run. The program carries whatever
// runtime the build links into programs (the sanitizers'), as a user's
// program would.
#include <cstdio>
#include <dlfcn.h>

int main(int argc, char **argv) {
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    if (dlopen(argv[i], RTLD_NOW | RTLD_LOCAL) == nullptr) {
      std::fprintf(stderr, "%s\n", dlerror());
      status = 1;
    } else {
      std::printf("%s: every symbol bound\n", argv[i]);
    }
  }
  return status;
}
