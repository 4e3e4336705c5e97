#ifndef NALT_SHAPES_HH
#define NALT_SHAPES_HH

// Every kind of shape, for code that handles them all.
#include "Shape/Labels.hh"
#include "Shape/Lines.hh"
#include "Shape/PlayerSkeleton.hh"
#include "Shape/Polygon.hh"
#include "Shape/Round.hh"
#include "Shape/Shape.hh"

#endif
