#pragma once
// Drawing as a list of calls, for tests (drawing_calls.h names the calls
// and what each reports). A DrawingRecorder keeps the calls made while it
// lives on the DCs its filter accepts; a RecordingDC is a memory DC over a
// 32-bit bitmap that records its own calls, so that a drawing routine can be
// compared as calls and as pixels. One recorder at a time per process.
//
// Lines() gives each call as one line: its name, its rectangle as
// "left,top right,bottom", and the text in quotes when it has one, e.g.
// "FillRect 1,1 11,3" or "DrawText 0,0 40,14 \"Mute\"".

#include "platform/gdi/drawing_calls.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class DrawingRecorder {
  public:
    using Filter = std::function<bool(HDC)>;

    // Records the calls on the DCs the filter accepts (no filter: all).
    explicit DrawingRecorder(Filter filter = nullptr);
    ~DrawingRecorder();
    DrawingRecorder(const DrawingRecorder&) = delete;
    DrawingRecorder& operator=(const DrawingRecorder&) = delete;

    std::vector<DrawingCall> Calls() const;
    std::vector<std::string> Lines() const;
    // Only the lines of the calls of that name.
    std::vector<std::string> Lines(const std::string& name) const;
    void Clear();

  private:
    static void Listen(const DrawingCall& call, void* self);

    Filter filter_;
    mutable std::mutex mutex_;
    std::vector<DrawingCall> calls_;
};

// One call as a line (see above).
std::string DescribeDrawingCall(const DrawingCall& call);

class RecordingDC {
  public:
    // A white width x height 32-bit bitmap selected into a memory DC.
    RecordingDC(int width, int height);
    ~RecordingDC();
    RecordingDC(const RecordingDC&) = delete;
    RecordingDC& operator=(const RecordingDC&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    const DrawingRecorder& Recorder() const { return *recorder_; }
    std::vector<std::string> Lines() const { return recorder_->Lines(); }
    void Clear() { recorder_->Clear(); }

  private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::unique_ptr<DrawingRecorder> recorder_;
};
