// The earlier release's display, part and view library. Its families (views
// by sequence number, blanking, facet topology, the part's objects and
// layers, geometry queries) each take a sub-folder with a header under
// include/modelcore/; this file holds the library's place until the first
// of them lands, and goes with it.
