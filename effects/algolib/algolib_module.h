#pragma once
// Algolib's module: the object map built from the registration table
// (algolib_classes.h) and the classes served so far.

#include "effects/algolib/algolib_classes.h"
#include "platform/com/module.h"

#include <vector>

// One entry per served class, in the table's order: ProgID
// "FXApplet.Zarn<key>.1", version-independent ProgID "FXApplet.Zarn<key>",
// the description, threading model "Apartment", no CurVer.
std::vector<ComClassEntry> AlgolibObjectMap();
