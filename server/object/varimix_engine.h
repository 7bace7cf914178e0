#pragma once
// The engine functions behind IZarnVarimix as a table of function pointers,
// one per slot with the engine's own signature. The server object calls the
// engine only through such a table, so a test can hand it a recording engine
// in place of libmixcore's functions.

#include "engine/varimix_exports.h"


namespace varimix {

using EngineTable =
    decltype(base::Apply([](auto... row) { return base::FlatTuple{row.function...}; }, kVarimixExports));

// libmixcore's functions.
inline EngineTable RealEngine()
{
    return base::Apply([](auto... row) { return EngineTable{row.function...}; }, kVarimixExports);
}

} // namespace varimix
