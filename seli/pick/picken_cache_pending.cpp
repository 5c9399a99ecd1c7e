// Stands for the edge pick's cache until the edge picking that keeps one
// lands: there is no cached result yet, so there is nothing to drop.
#include <kvui/sel_pick.h>

void SEL__clear_picken_cache() {}
