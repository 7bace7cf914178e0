#pragma once
// The classes of libcomtestserver.so, an in-process server built only for the
// COM layer's tests. The tests never link it: they register it through its
// DllRegisterServer and reach it through CoCreateInstance.

#include "platform/base/unknown.h"

// A counter. Instances support aggregation.
struct ICounter : IUnknown {
    static constexpr IID iid = MakeGuid("{6D2A1C40-5B7E-4C1A-9E21-0F3C5A7B1001}");
    virtual HRESULT Increment(LONG* value) = 0;
    // The address of a function inside the server library, to tell which
    // binary implements the object.
    virtual HRESULT CodeAddress(const void** address) = 0;

protected:
    ~ICounter() = default;
};

// Names the counter; answered by the same object.
struct INamed : IUnknown {
    static constexpr IID iid = MakeGuid("{6D2A1C40-5B7E-4C1A-9E21-0F3C5A7B1002}");
    virtual HRESULT Name(const char** name) = 0;

protected:
    ~INamed() = default;
};

inline constexpr CLSID CLSID_TestCounter = MakeGuid("{6D2A1C40-5B7E-4C1A-9E21-0F3C5A7B2001}");
inline constexpr CLSID CLSID_TestPlain = MakeGuid("{6D2A1C40-5B7E-4C1A-9E21-0F3C5A7B2002}");

// The counter class registers CurVer; the plain class has no ProgIDs at all
// and no threading model.
inline constexpr const char* kTestCounterProgId = "ZarnTest.Counter.1";
inline constexpr const char* kTestCounterIndependentProgId = "ZarnTest.Counter";
inline constexpr const char* kTestCounterDescription = "Zarn Test Counter";
inline constexpr const char* kTestServerFile = "libcomtestserver.so";
