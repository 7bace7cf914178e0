// The module of a test program that creates applets, parameters and sinks
// directly (not through a library): every COM object holds a lock on it.
#include "platform/com/module.h"

ComModule& ThisModule()
{
    static ComModule module;
    return module;
}
