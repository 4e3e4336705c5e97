// This test program counts its heap allocations.
#include "support/CountingNewOperators.hh"
