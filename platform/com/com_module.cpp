// The COM layer's own module: the classes it serves itself (the component
// categories manager, created through CoCreateInstance like any class) and
// the count of its own objects (class factories, connection enumerators).

#include "platform/com/categories.h"
#include "platform/com/module.h"

HRESULT CreateComponentCategoriesMgr(IUnknown* outer, REFIID riid, void** ppv);

ComModule& ThisModule()
{
    static ComModule module({
        {CLSID_StdComponentCategoriesMgr, "", "", "Component Categories Manager", "Both", false,
         &CreateComponentCategoriesMgr},
    });
    return module;
}
