#pragma once
// IASIO: the driver interface an ASIO host calls, with the callbacks the host
// hands over in createBuffers. The records it passes are in asio_types.h.
//
// Every method runs on the host's thread; the host's callbacks run on the
// driver's callback thread (asio_callback_thread.h). Numbers are the ASIO
// interface's 32-bit `long`s. An ASIOError is 0 (ASE_OK) on success or one
// of the ASE_ codes of card_asio_protocol.h.

#include "asio/asio_types.h"
#include "platform/base/guid.h"
#include "platform/base/unknown.h"

// The driver's class id. ASIO hosts also pass it as the interface id when
// they create the driver, so IASIO answers to it.
inline constexpr CLSID CLSID_AsioQor = MakeGuid("{60F059C5-384C-11D2-BAB3-0060977603FA}");
// The other interface id the driver answers with its IASIO.
inline constexpr IID IID_AsioQorDriver = MakeGuid("{F6EB89C1-89BD-11D0-AA58-080000171629}");

// The host's callbacks, in the order of the interface's record.
using ASIOBufferSwitch = void (*)(LONG doubleBufferIndex, ASIOBool directProcess);
using ASIOSampleRateDidChange = void (*)(ASIOSampleRate sampleRate);
using ASIOMessage = LONG (*)(LONG selector, LONG value, void* message, double* opt);
using ASIOBufferSwitchTimeInfo = void* (*)(void* params, LONG doubleBufferIndex, ASIOBool directProcess);

struct ASIOCallbacks {
    ASIOBufferSwitch bufferSwitch = nullptr;
    ASIOSampleRateDidChange sampleRateDidChange = nullptr;
    ASIOMessage asioMessage = nullptr;
    ASIOBufferSwitchTimeInfo bufferSwitchTimeInfo = nullptr; // never called by this driver
};

// The asioMessage selector that asks the host to reset the driver (after a
// latency change, so that the new buffer size takes effect).
constexpr LONG kAsioResetRequest = 3;
// The asioMessage selector that tells the host the driver lost buffers (the
// card went away under a running stream): the sample position and time
// stamps jump, and the host may have to resynchronise.
constexpr LONG kAsioResyncRequest = 5;

// The text getErrorMessage hands out: at most 123 characters and a zero.
constexpr size_t kAsioErrorMessageSize = 124;

struct IASIO : IUnknown {
    static constexpr IID iid = CLSID_AsioQor;

    // Opens the driver for the host's window `sysHandle`; ASIOTrue when it is ready.
    virtual ASIOBool init(void* sysHandle) = 0;
    // The driver's name into the host's 32-byte buffer.
    virtual void getDriverName(char* name) = 0;
    virtual LONG getDriverVersion() = 0;
    // The reason of the last failure into the host's 124-byte buffer.
    virtual void getErrorMessage(char* string) = 0;
    virtual ASIOError start() = 0;
    virtual ASIOError stop() = 0;
    virtual ASIOError getChannels(LONG* numInputChannels, LONG* numOutputChannels) = 0;
    // In samples.
    virtual ASIOError getLatencies(LONG* inputLatency, LONG* outputLatency) = 0;
    // In samples.
    virtual ASIOError getBufferSize(LONG* minSize, LONG* maxSize, LONG* preferredSize, LONG* granularity) = 0;
    // Rates in hertz.
    virtual ASIOError canSampleRate(ASIOSampleRate sampleRate) = 0;
    virtual ASIOError getSampleRate(ASIOSampleRate* sampleRate) = 0;
    virtual ASIOError setSampleRate(ASIOSampleRate sampleRate) = 0;
    // *numSources: in, the records `clocks` holds; out, the clock sources the card has.
    virtual ASIOError getClockSources(ASIOClockSource* clocks, LONG* numSources) = 0;
    virtual ASIOError setClockSource(LONG reference) = 0;
    // The samples played since start, and when (nanoseconds of the system's clock).
    virtual ASIOError getSamplePosition(ASIOSamples* samplePosition, ASIOTimeStamp* timeStamp) = 0;
    // The host fills in channel and isInput; the driver the rest.
    virtual ASIOError getChannelInfo(ASIOChannelInfo* info) = 0;
    // The host fills in each record's isInput and channelNum; the driver its
    // two half buffers of bufferSize samples. The callbacks must stay valid
    // until the driver is released.
    virtual ASIOError createBuffers(ASIOBufferInfo* bufferInfos, LONG numChannels, LONG bufferSize,
                                    ASIOCallbacks* callbacks) = 0;
    virtual ASIOError disposeBuffers() = 0;
    // Shows the driver's settings dialog, modal, owned by the host's window.
    virtual ASIOError controlPanel() = 0;
    virtual ASIOError future(LONG selector, void* opt) = 0;
    // The host has filled the output half of this period.
    virtual ASIOError outputReady() = 0;

  protected:
    ~IASIO() = default;
};
