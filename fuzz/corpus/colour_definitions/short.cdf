KVCDF 1
0 -1 0 0 0 Background
1 0 1 0 0 Red
