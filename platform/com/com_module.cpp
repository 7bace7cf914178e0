// The COM layer's own module: the classes it serves itself (the component
// categories manager) and the count of its own objects (class factories,
// connection enumerators).

#include "platform/com/module.h"

ComModule& ThisModule()
{
    static ComModule module;
    return module;
}
