// A library of the tests that is no component library, with a constructor that
// leaves a mark in the environment of the process that loads it: copied under
// the grid library's name, it shows whether a program ran foreign code.

#include <cstdlib>

__attribute__((constructor)) static void markLoaded()
{
    ::setenv("SCRIVALA_FOREIGN_LIBRARY_LOADED", "1", 1);
}
