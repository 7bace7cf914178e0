#pragma once
// The COM library functions: per-thread initialisation, ProgID lookup,
// activation of classes, and class objects registered inside the process.
//
// Activation (CoGetClassObject, CoCreateInstance) tries, for the contexts the
// caller allows:
//   CLSCTX_INPROC_SERVER   the library named by HKCR\CLSID\{clsid}\InprocServer32,
//                          loaded through the module loader (install folder
//                          only), its DllGetClassObject; then class objects
//                          registered in this process for that context;
//   CLSCTX_INPROC_HANDLER  the same with InprocHandler32;
//   CLSCTX_LOCAL_SERVER    class objects registered in this process for the
//                          local-server context; then the program named by
//                          LocalServer32, reached through its socket and
//                          started when it does not listen (rpc/local_client.h),
//                          or the activator a test installed in its place.
// The first that answers wins. REGDB_E_CLASSNOTREG when no way knows the
// class; when a way knew it but failed (a library that does not load), that
// failure is returned instead.
//
// A library loaded for a class stays loaded while its objects live: it is
// freed by CoFreeUnusedLibraries (also run by the last CoUninitialize of the
// process) only when its DllCanUnloadNow answers S_OK.
//
// Every function is thread-safe. Activation and registration need COM
// initialised on the calling thread (CO_E_NOTINITIALIZED otherwise).

#include "platform/base/wide.h"
#include "platform/com/classfactory.h"
#include "platform/com/object.h"

#include <functional>

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

// CoRegisterClassObject: a single-use class object is handed out once; a
// multiple-use one stays (and, registered for the local server, serves
// in-process requests too); multi-separate serves exactly its own contexts.
constexpr DWORD REGCLS_SINGLEUSE = 0;
constexpr DWORD REGCLS_MULTIPLEUSE = 1;
constexpr DWORD REGCLS_MULTI_SEPARATE = 2;

constexpr HRESULT CO_E_OBJNOTREG = MakeHResult(0x800401FB);

// Initialises COM on the calling thread. S_OK the first time, S_FALSE for each
// nested call; E_INVALIDARG for a non-null reserved pointer.
HRESULT CoInitialize(void* reserved);

// Ends one CoInitialize of the calling thread; nothing when there is none.
// The last one of the process frees the libraries that can be unloaded.
void CoUninitialize();

// True while COM is initialised on the calling thread.
bool CoIsInitialized();

// OLE on the calling thread: COM (CoInitialize) and the drag-and-drop and
// clipboard services, which need nothing more here. Nests per thread like
// CoInitialize: S_OK the first time, S_FALSE for each nested call;
// E_INVALIDARG for a non-null reserved pointer. OleUninitialize ends one
// OleInitialize (and its CoInitialize); nothing when there is none.
HRESULT OleInitialize(void* reserved);
void OleUninitialize();
bool OleIsInitialized();

// HKCR\<progId>\CLSID, following CurVer when the ProgID has no CLSID of its
// own. CO_E_CLASSSTRING for an unknown ProgID or a malformed CLSID value;
// E_POINTER for null arguments.
HRESULT CLSIDFromProgID(const WCHAR* progId, CLSID* clsid);
HRESULT CLSIDFromProgID(const char* progId, CLSID* clsid);

// A class object of the class (see the top of this file). serverInfo must be
// null (no remote activation). E_INVALIDARG for a context without a known flag.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* serverInfo, REFIID riid, void** ppv);

// CoGetClassObject for IClassFactory, then CreateInstance(outer, riid).
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** ppv);

// Registers a class object of this process for the given contexts; *cookie
// names the registration for CoRevokeClassObject. The object is kept with one
// reference until revoked. E_INVALIDARG for unknown flags or contexts. With
// CLSCTX_LOCAL_SERVER the class also listens for other processes of the user
// on the calling thread's message loop (rpc/local_server.h); the failure to
// listen fails the registration. Revoke on the same thread.
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* classObject, DWORD context, DWORD flags,
                              DWORD* cookie);

// Removes a registration and releases its object. CO_E_OBJNOTREG for an
// unknown cookie.
HRESULT CoRevokeClassObject(DWORD cookie);

// Cuts every client connection to the object (a local server's object that
// is about to go): the clients' proxies fail from then on with
// RPC_E_DISCONNECTED. Call it on the thread that serves the connections.
// E_INVALIDARG for a null object.
HRESULT CoDisconnectObject(IUnknown* object, DWORD reserved);

// Unloads every library loaded for a class whose DllCanUnloadNow answers S_OK.
// Call it only when no other thread can still be returning from a release
// into such a library.
void CoFreeUnusedLibraries();

// Replaces the local-server transport: asked for a class object when the
// caller allows CLSCTX_LOCAL_SERVER and nothing in this process serves the
// class. It answers like CoGetClassObject (REGDB_E_CLASSNOTREG when it does
// not know the class). An empty function brings the transport back.
using LocalServerActivator = std::function<HRESULT(REFCLSID clsid, REFIID riid, void** ppv)>;
void SetLocalServerActivator(LocalServerActivator activator);
