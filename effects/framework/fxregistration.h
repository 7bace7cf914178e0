#pragma once
// Registration of a module that serves applet classes (Algolib, the
// framework's test module): the class keys of its object map, then each
// class as implementing CATID_FxApplets through the standard component
// categories manager.
//
//     extern "C" ZARN_FX_EXPORT HRESULT DllRegisterServer()
//     {
//         return RegisterFxAppletServer(ThisModule(), ThisModulePath(), kCategoryOrder);
//     }
//
// Unregistering needs nothing of its own: removing a class key removes its
// category entry with it (ComModule::UnregisterServer).

#include "platform/com/module.h"

#include <span>
#include <string>

// The entry points of a module are the only symbols it exports.
#define ZARN_FX_EXPORT __attribute__((visibility("default")))

// 1. Writes every class of the module's object map (ComModule::RegisterServer
//    with InprocServer32 = serverPath); a failure ends the call with its HRESULT.
// 2. Registers the map's classes as implementing CATID_FxApplets: first those
//    named in categoryOrder, in that order, then any other class of the map
//    in map order. Each registration initialises COM on the calling thread,
//    creates the categories manager (in-process or local server) for
//    ICatRegister, calls RegisterClassImplCategories and uninitialises COM
//    (also when the creation failed). The first failure ends the loop and is
//    returned.
// Both steps are one registry batch: after any failure nothing of the module
// is registered.
// S_OK when everything succeeded.
HRESULT RegisterFxAppletServer(const ComModule& module, const std::string& serverPath,
                               std::span<const CLSID> categoryOrder);

// Step 2 alone, for one class.
HRESULT RegisterFxAppletCategory(REFCLSID clsid);
