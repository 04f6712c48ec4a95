// A shared library that loads but exports none of the engine's functions.
extern "C" int engineWithoutExports() { return 0; }
