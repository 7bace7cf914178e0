#pragma once
// Driver objects made directly in the test program (not through Asiodrv),
// over the process's device as asio_device_fixture.h opens it, and a host
// whose callbacks record what they are called with.

#include "asio/asio_qor.h"
#include "asio/tests/asio_device_fixture.h"
#include "asio/tests/recording_host.h"

#include <cstring>
#include <vector>

// One driver object, released with the scope.
class Driver {
  public:
    Driver() { EXPECT_EQ(CreateComInstance(&object_), S_OK); }
    ~Driver() { Release(); }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    AsioQor* operator->() const { return object_; }
    AsioQor& operator*() const { return *object_; }
    void Release()
    {
        if (object_) object_->Release();
        object_ = nullptr;
    }

  private:
    AsioQor* object_ = nullptr;
};

class AsioDriverTest : public AsioDeviceTest {
  protected:
    // init, then buffers for input 0 and output 1 of `size` samples with the host's callbacks.
    void Prepare(AsioQor& driver, LONG size = 480)
    {
        ASSERT_EQ(driver.init(nullptr), ASIOTrue);
        buffers_[0] = ASIOBufferInfo{ASIOTrue, 0, {}};
        buffers_[1] = ASIOBufferInfo{ASIOFalse, 1, {}};
        ASIOCallbacks callbacks = RecordingHost::Callbacks();
        ASSERT_EQ(driver.createBuffers(buffers_, 2, size, &callbacks), ASE_OK);
    }

    // The requests of one function in the device's log.
    static std::vector<CardDeviceRequest> Sent(AsioDriverFunction function)
    {
        std::vector<CardDeviceRequest> sent;
        for (const CardDeviceRequest& r : CardDeviceRequests())
            if (r.in.size() >= 4 && (r.in[2] | (r.in[3] << 8)) == function) sent.push_back(r);
        return sent;
    }

    static DWORD RequestWord(const CardDeviceRequest& r, size_t offset)
    {
        DWORD value = 0;
        if (offset + 4 <= r.in.size()) std::memcpy(&value, r.in.data() + offset, 4);
        return value;
    }

    RecordingHost host_;
    ASIOBufferInfo buffers_[2];
};
