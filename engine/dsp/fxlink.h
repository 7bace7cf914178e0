#pragma once
// The effects host link: registering the effect classes and the host,
// creating the host object and the 31 applet instances of the AppletInstance
// table, starting them, and taking all of it down again when the engine stops.
//
// Called by the engine's start and stop sequence on the engine server's main
// thread, which the link initialises for COM; every later call into the
// applets comes from that thread. The instances and the host are kept in
// EngineSharedState (appletInstances, effectsHost), one reference each, while
// the effects are linked.
//
// Contract with the start/stop sequence:
//   start:  Engine().effectsLoaded = LinkEffectsHost();   (the link sets it too)
//           BindEffectParameters();                        (effect_binding.h)
//           ApplyStartupRouting();                         (startup_routing.h)
//   stop:   UnlinkEffectsHost(cardEnabled);                (safe when nothing is linked)

#include "platform/base/types.h"
#include "platform/card/fxhost_registration.h"

struct IFxApplet;
struct IFxHost;

// How long the link waits for the host's registration program ("fxhostsvr
// -RegServer") before it creates the host object.
constexpr DWORD kHostRegistrationWaitMs = 10000;

// The libraries and the program the link registers, as the engine names them.
// Replaced only by tests of the link's own failures.
struct EffectsHostParts {
    const char* appletLibrary = "Algolib.dll";
    const char* hostProgram = "Fxhostsvr.exe";
    const char* interfaceLibrary = "Fxhostif.dll";
    DWORD registrationWaitMs = kHostRegistrationWaitMs;
    // Whether what the host program registers is in the registry already,
    // every key and value as the program writes it.
    bool (*hostRegistrationCurrent)() = &IsFxHostRegistrationCurrent;
};

// Registers Algolib, the host program and the host's interface library,
// creates the host object (CLSID_FxHost) and links the applets to it
// (LinkAppletInstances). 1 when every applet was created, initialised, loaded
// and started; 0 at the first failure, with nothing left loaded on the DSP, no
// instance or host pointer kept, COM ended again for the thread and
// effectsLoaded 0. While a link is in place it does nothing and answers 1.
// The host program runs only when its registration is not current (the first
// start after an install, a moved install folder, an edited or removed
// registration); the link then waits for it, bounded, so that the host object
// is created after the registration is written. A current registration saves
// a process start and its wait at every engine start.
int LinkEffectsHost();
// The same link from the given parts.
int LinkEffectsHostFrom(const EffectsHostParts& parts);

// The instance part of the link on a host the caller created: initialises COM
// for the thread, keeps a reference on the host, then for each instance 0..30
// in table order resolves its ProgID, creates the object for IFxApplet and
// calls Initialize(host), Load() and Start(). Sets effectsLoaded to the
// result. On a failure every instance created so far, the failing one
// included, is stopped, unloaded and released, the host reference dropped and
// COM ended again; 0. Refused with 0 and nothing changed for a null host or
// while a link is in place.
int LinkAppletInstances(IFxHost* host);

// Drops every bound parameter and applet pointer (effect_binding.h), then
// with the card enabled stops, unloads and releases each instance, else only
// releases it (the card cannot be reached); releases the host and ends the
// link's COM initialisation. effectsLoaded becomes 0. Nothing happens when no
// link is in place.
void UnlinkEffectsHost(bool cardEnabled);

// UnlinkEffectsHost(false): release only.
void ReleaseEffectsHost();

// True while a link is in place (the host is held).
bool IsEffectsHostLinked();

// The instance table's entry, no reference added; null for an instance above
// 30 or while nothing is linked.
IFxApplet* GetAppletInstance(WORD instance);
