/*
 * Records drawing calls through the drawing listener hook, turns them into text lines, and
 * provides a white memory DC that records only its own calls. A DrawingRecorder installs its
 * static Listen, with itself as context, when constructed, and clears the hook when destroyed.
 * Listen appends to calls_ under a mutex, and readers take a locked copy. RecordingDC creates its
 * DC and bitmap first and its recorder last, and destroys them in the reverse order.
 */
#include "platform/gdi/testing/drawing_recorder.h"

#include "platform/gdi/gdi.h"

#include <memory>
#include <stdexcept>

DrawingRecorder::DrawingRecorder(Filter filter) : filter_(std::move(filter))
{
    SetDrawingCallListener(&DrawingRecorder::Listen, this);
}

DrawingRecorder::~DrawingRecorder()
{
    SetDrawingCallListener(nullptr, nullptr);
}

void DrawingRecorder::Listen(const DrawingCall& call, void* self)
{
    auto* recorder = static_cast<DrawingRecorder*>(self);
    // The filter runs before the lock, and rejected calls are never stored; with no filter, every
    // call is kept.
    if (recorder->filter_ && !recorder->filter_(call.dc)) return;
    std::lock_guard lock(recorder->mutex_);
    recorder->calls_.push_back(call);
}

std::vector<DrawingCall> DrawingRecorder::Calls() const
{
    std::lock_guard lock(mutex_);
    // A copy is returned so that callers, Lines included, iterate without holding the mutex.
    return calls_;
}

std::vector<std::string> DrawingRecorder::Lines() const
{
    std::vector<std::string> lines;
    for (const DrawingCall& call : Calls())
        lines.push_back(DescribeDrawingCall(call));
    return lines;
}

std::vector<std::string> DrawingRecorder::Lines(const std::string& name) const
{
    std::vector<std::string> lines;
    for (const DrawingCall& call : Calls())
        if (name == call.name) lines.push_back(DescribeDrawingCall(call));
    return lines;
}

void DrawingRecorder::Clear()
{
    std::lock_guard lock(mutex_);
    calls_.clear();
}

std::string DescribeDrawingCall(const DrawingCall& call)
{
    const RECT& r = call.rect;
    std::string line = std::string(call.name) + " " + std::to_string(r.left) + "," + std::to_string(r.top) +
                       " " + std::to_string(r.right) + "," + std::to_string(r.bottom);
    // A call with empty text gets no quotes at all.
    if (!call.text.empty()) line += " \"" + call.text + "\"";
    return line;
}

RecordingDC::RecordingDC(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so bitmap row 0 is the top row.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dc_ || !bitmap_) throw std::runtime_error("RecordingDC: no bitmap");
    old_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, width, height};
    // The white fill runs before the recorder exists, so it never appears in Lines().
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The lambda captures the handle by value, so the filter does not depend on this object's
    // address.
    HDC own = dc_;
    recorder_ = std::make_unique<DrawingRecorder>([own](HDC dc) { return dc == own; });
}

RecordingDC::~RecordingDC()
{
    // The listener is removed before the DC it filters on is deleted. The bitmap is selected out
    // before it is deleted, as GDI requires.
    recorder_.reset();
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}
