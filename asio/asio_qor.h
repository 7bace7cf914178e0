#pragma once
// AsioQor, the ASIO driver object: what an ASIO host creates through COM
// (CLSID_AsioQor, answered by Asiodrv's class factory) and drives through
// IASIO. It does no audio work of its own: each operation that needs the
// card is one request to the card driver device (card_asio_protocol.h),
// judged by asio_transfer.h and asio_request_rules.h; the samples move
// between the host and the card driver through the buffers the card driver
// hands out in createBuffers. A callback thread (asio_callback_thread.h)
// turns the card driver's events into calls of the host's callbacks.
//
// Threads: the host's thread calls every IASIO method, the destructor
// included (through Release); the callback thread only waits and calls the
// host. A host must not call the driver from two threads at once.
//
// The card driver device is one handle per process, shared by every driver
// object and thread of the process, opened when Asiodrv is loaded and closed
// when it is unloaded (asio_module.cpp).

#include "asio/asio_callback_thread.h"
#include "asio/iasio.h"
#include "platform/com/object.h"
#include "platform/os/module.h"
#include "platform/win/core/window_types.h"

#include <memory>

class AsioQor : public IASIO, public ComObjectRoot {
  public:
    using Interfaces = ComInterfaces<IASIO>;

    // Reads the latency setting (asio_latency.h); no request is sent.
    AsioQor();
    // When an instance is open or a callback thread runs: stops the thread,
    // then closes the instance (ASIOFN_CLOSE_INSTANCE). An object whose init
    // never succeeded sends nothing.
    ~AsioQor() override;

    // IID_AsioQorDriver is answered with IASIO too.
    HRESULT QueryInterfaceFallback(REFIID riid, void** ppv);

    // Opens a card driver instance (a second init first closes the instance
    // of the first), sends the latency setting and starts the callback
    // thread once. ASIOFalse when the device is missing, the transfer is
    // incomplete, the card driver refuses or answers instance 0, or no
    // thread can be started.
    ASIOBool init(void* sysHandle) override;
    // With status 0 only: the card driver's name, cut to 31 bytes and a zero.
    void getDriverName(char* name) override;
    // The card driver's version; 0 after an incomplete transfer.
    LONG getDriverVersion() override;
    // Leaves the host's text as it is: the card driver's error codes are its
    // own and have no texts here (LastError() holds the last one).
    void getErrorMessage(char* string) override;
    ASIOError start() override;
    ASIOError stop() override;
    ASIOError getChannels(LONG* numInputChannels, LONG* numOutputChannels) override;
    ASIOError getLatencies(LONG* inputLatency, LONG* outputLatency) override;
    ASIOError getBufferSize(LONG* minSize, LONG* maxSize, LONG* preferredSize, LONG* granularity) override;
    ASIOError canSampleRate(ASIOSampleRate sampleRate) override;
    ASIOError getSampleRate(ASIOSampleRate* sampleRate) override;
    ASIOError setSampleRate(ASIOSampleRate sampleRate) override;
    // Copies at most the records the host's array holds and never more than
    // one reply carries (34).
    ASIOError getClockSources(ASIOClockSource* clocks, LONG* numSources) override;
    ASIOError setClockSource(LONG reference) override;
    ASIOError getSamplePosition(ASIOSamples* samplePosition, ASIOTimeStamp* timeStamp) override;
    ASIOError getChannelInfo(ASIOChannelInfo* info) override;
    // Keeps the host's callbacks whatever the outcome. Refuses with
    // ASE_InvalidParameter, before anything is sent for the buffers, a count
    // outside 1-32 (the request holds 32 records) and a record whose
    // direction or channel number the card does not have (asked with
    // ASIOFN_GET_CHANNELS). With status 0, fills in the host's records.
    ASIOError createBuffers(ASIOBufferInfo* bufferInfos, LONG numChannels, LONG bufferSize,
                            ASIOCallbacks* callbacks) override;
    // The callbacks stay.
    ASIOError disposeBuffers() override;
    // The latency dialog (asio_latency.h); always ASE_OK.
    ASIOError controlPanel() override;
    // ASE_OK for every selector; nothing else.
    ASIOError future(LONG selector, void* opt) override;
    ASIOError outputReady() override;

    // Diagnostics and tests: the last failure, the card driver's instance,
    // the latency in milliseconds this object sends.
    DWORD LastError() const { return state_->lastError.load(); }
    DWORD Instance() const { return state_->instance.load(); }
    DWORD Latency() const { return latency_; }

    // The process's card driver device. OpenDeviceDriver opens the device
    // named by string 1 of `module`'s string table (at most 128 characters)
    // with no access rights, no sharing, the create-new mode and
    // delete-on-close, and keeps the handle; when the string cannot be loaded
    // nothing is opened; when the device cannot be opened the handle is the
    // invalid value, so every transfer through it is incomplete.
    // CloseDeviceDriver closes it when valid. DeviceHandle is
    // INVALID_HANDLE_VALUE while none is open.
    static void OpenDeviceDriver(HMODULE module);
    static void CloseDeviceDriver();
    static HANDLE DeviceHandle();

  private:
    // A request of `function` for this object's instance, sent and judged.
    AsioTransferResult Send(AsioDriverFunction function, AsioDriverReply& reply);
    AsioTransferResult Send(const AsioDriverRequest& request, AsioDriverReply& reply);
    ASIOError StatusOf(AsioDriverFunction function);
    ASIOError CheckBuffers(const ASIOBufferInfo* bufferInfos, LONG numChannels);
    void SendLatency();

    std::shared_ptr<AsioDriverState> state_ = std::make_shared<AsioDriverState>();
    AsioCallbackThread thread_;
    HWND systemHandle_ = nullptr;
    DWORD latency_ = 0;
};
