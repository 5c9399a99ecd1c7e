// The selection model's rectangle method as the display library asks it,
// through the function handed to its stub registry.
#pragma once

int SEL__ask_rectangle_method();

// The method as a pick uses it: read back from the display library like any
// other library does, the stored one while start-up has handed nothing over.
int SEL__pick_rectangle_method();
