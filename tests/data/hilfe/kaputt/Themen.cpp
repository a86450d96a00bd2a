// The help table of a program whose guide lacks two of its places.
constexpr const char* kSeiten[] = {"a.html#oben", "b.html#nirgends", "d.html"};
