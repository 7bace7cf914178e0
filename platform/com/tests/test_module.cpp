// The test program's own module: it counts the objects of the test classes.

#include "platform/com/module.h"

ComModule& ThisModule()
{
    static ComModule module;
    return module;
}
