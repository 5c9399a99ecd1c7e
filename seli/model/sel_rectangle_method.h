// The selection model's rectangle method as the display library asks it,
// through the function handed to its stub registry.
#pragma once

int SEL__ask_rectangle_method();
