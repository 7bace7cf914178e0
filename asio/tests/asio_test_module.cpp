// The test program's own COM module: the driver objects the tests make
// directly count here, those made through Asiodrv count in the library.

#include "platform/com/module.h"

ComModule& ThisModule()
{
    static ComModule module;
    return module;
}
