// The module of the program-image test program: host objects created here count on it.

#include "platform/com/module.h"

ComModule& ThisModule()
{
    static ComModule module;
    return module;
}
