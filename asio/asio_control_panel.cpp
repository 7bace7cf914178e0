// AsioQor::controlPanel: the latency dialog, and what a change sets off.

#include "asio/asio_latency.h"
#include "asio/asio_qor.h"
#include "asio/latency_dialog.h"
#include "platform/resources/module_resources.h"

namespace {

// An object of this code: its address names the binary whose resources hold the dialog.
const char kResourceAnchor = 0;

} // namespace

ASIOError AsioQor::controlPanel()
{
    const size_t initial = AsioLatencyIndexOf(latency_);
    CLatencyDialog dialog(systemHandle_, kAsioLatencyChoices, initial);
    const size_t chosen = dialog.DoModal(ModuleHandleOfAddress(&kResourceAnchor));
    if (chosen == initial) return ASE_OK;
    latency_ = kAsioLatencyChoices[chosen];
    WriteLatencySetting(latency_); // without a registry the change still reaches the card
    SendLatency();
    // The new latency means a new buffer size: the host is asked to reset
    // the driver, once it has told where to ask.
    if (ASIOMessage message = state_->asioMessage.load()) message(kAsioResetRequest, 0, nullptr, nullptr);
    return ASE_OK;
}
