// A tiny library for the loading tests.
extern "C" int ProbeTwice(int v) { return v * 2; }
