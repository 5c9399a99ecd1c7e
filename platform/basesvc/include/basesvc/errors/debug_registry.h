// The debug tokens the libraries declare: a token is known once registered,
// so a person can see which tokens there are to switch on (the switching
// itself is debug.h's and works for any name).
#pragma once
#include <string>
#include <vector>

// Registering a known name again changes nothing; null or empty is ignored.
void RDEBUG_register_token(const char *token);
bool DEBUG_is_registered(const char *token);
// The registered tokens in order of registration.
std::vector<std::string> DEBUG_ask_registered_tokens();

// Test support: forget the registered tokens.
void DEBUG__reset_registry_for_tests();
