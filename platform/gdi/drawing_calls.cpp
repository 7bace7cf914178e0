#include "platform/gdi/drawing_calls.h"

#include "platform/base/wide.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex g_listenerMutex; // held while the listener runs and while it is changed
std::atomic<bool> g_listening{false};
DrawingCallListener g_listener = nullptr;
void* g_context = nullptr;

thread_local int t_depth = 0; // reported calls running on this thread

void Report(HDC dc, const char* name, const RECT& rect, const std::u16string_view* text)
{
    if (!g_listening.load(std::memory_order_acquire)) return;
    DrawingCall call;
    call.dc = dc;
    call.name = name;
    call.rect = rect;
    if (text) call.text = WideToUtf8(WStringView(text->data(), text->size()));
    std::lock_guard lock(g_listenerMutex);
    if (g_listener) g_listener(call, g_context);
}

} // namespace

void SetDrawingCallListener(DrawingCallListener listener, void* context)
{
    std::lock_guard lock(g_listenerMutex);
    g_listener = listener;
    g_context = context;
    g_listening.store(listener != nullptr, std::memory_order_release);
}

namespace gdi_detail {

// The depth counts first, so that a listener that draws is not told of it.
ReportedCall::ReportedCall(HDC dc, const char* name, const RECT& rect)
{
    if (++t_depth == 1) Report(dc, name, rect, nullptr);
}

ReportedCall::ReportedCall(HDC dc, const char* name, const RECT& rect, std::u16string_view text)
{
    if (++t_depth == 1) Report(dc, name, rect, &text);
}

ReportedCall::~ReportedCall()
{
    --t_depth;
}

} // namespace gdi_detail
