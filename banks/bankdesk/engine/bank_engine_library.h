#pragma once
// Finding and binding the bank engine: the engine server registers its bank
// engine with the sound-bank host (Bankhost), whose device list names the
// engine's library and entry point; the library is then loaded by its
// absolute path in the install folder (never through a search path) and the
// entry point taken from it. The first registered engine that binds is used.

#include "platform/card/bankengine/bank_engine_protocol.h"
#include "platform/os/module.h"

#include <string>

class CBankEngineLibrary {
  public:
    CBankEngineLibrary() = default;
    ~CBankEngineLibrary() { Free(); }
    CBankEngineLibrary(const CBankEngineLibrary&) = delete;
    CBankEngineLibrary& operator=(const CBankEngineLibrary&) = delete;

    // TRUE when a registered engine's library and entry point were bound.
    BOOL Load();
    // Why the last Load bound nothing: no engine registered, or the reason
    // the registered ones could not be bound; empty after one that bound.
    const std::string& Failure() const { return failure_; }
    // Frees the library; TRUE when one was loaded.
    BOOL Free();

    VirUrevManagerProc Entry() const { return entry_; }

  private:
    HMODULE module_ = nullptr;
    VirUrevManagerProc entry_ = nullptr;
    std::string failure_;
};
