#pragma once
// CRecordingSink: an IPropertyNotifySink for tests that records every
// OnChanged it receives, and can run a test's action from inside the callback
// (to show re-entry into the parameter that fires).

#include "effects/framework/fxinterfaces.h"
#include "platform/com/connection.h"
#include "platform/com/object.h"

#include <functional>
#include <vector>

namespace fxtest {

class CRecordingSink : public IPropertyNotifySink, public ComObjectRoot {
public:
    using Interfaces = ComInterfaces<IPropertyNotifySink>;

    HRESULT OnChanged(DISPID member) override
    {
        changes.push_back(member);
        if (onChanged) onChanged();
        return S_OK;
    }
    HRESULT OnRequestEdit(DISPID) override { return S_OK; }

    std::vector<DISPID> changes;
    std::function<void()> onChanged;
};

// A sink advised on a parameter for the sink's lifetime in the test.
class AdvisedSink {
public:
    // Creates the sink and advises it on param; ok() tells whether that worked.
    explicit AdvisedSink(IFxParam* param);
    ~AdvisedSink();
    AdvisedSink(const AdvisedSink&) = delete;
    AdvisedSink& operator=(const AdvisedSink&) = delete;

    bool ok() const { return cookie_ != 0; }
    CRecordingSink& sink() { return *sink_; }
    const std::vector<DISPID>& changes() const { return sink_->changes; }
    DWORD cookie() const { return cookie_; }
    // Unadvises now (also done by the destructor).
    HRESULT Unadvise();

private:
    ComPtr<IConnectionPoint> point_;
    CRecordingSink* sink_ = nullptr; // one reference
    DWORD cookie_ = 0;
};

} // namespace fxtest
