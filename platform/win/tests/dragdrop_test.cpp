/*
 * Tests OLE drag and drop between two popup windows, driven by injected mouse and keyboard input.
 * DragScene makes a source window whose WM_LBUTTONDOWN handler puts an EffectRecord into a data
 * object and runs DoDragDrop with Source. It also registers a target window with RecordingTarget,
 * which logs each DragEnter, DragOver, DragLeave and Drop call as text and reads the record or an
 * HDROP file list at the drop. The tests queue a whole gesture before pumping, so the drag loop
 * inside the handler takes the rest of the queued input. They then check the result, the final
 * effect and the target's log.
 */
#include "platform/win/input/input_injector.h"
#include "platform/win/shell/shell.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/transfer/ole_dragdrop.h"

#include <cstring>
#include <string>

using namespace win_tests;
using win_input::Button;

namespace {

using DragDrop = WinTest;

// The record a drag carries in its own format.
struct EffectRecord {
    // Copied byte for byte into an HGLOBAL by the source and out of it by the target, so it must
    // stay plain data.
    DWORD effectId;
    DWORD inputs;
};

// A target that writes down what it is told, accepts moves, and reads the
// record (or the file list) at the drop.
class RecordingTarget final : public IDropTarget {
  public:
    // One entry per call: the call's name, the key-state bits and the point.
    std::vector<std::string> events;
    EffectRecord dropped{};
    std::vector<std::string> files;
    // The registered format the record is read from; 0 skips that read.
    UINT format = 0;

    // Hands out this object only for IUnknown and IDropTarget, adding one reference each time.
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IUnknown::iid || riid == IDropTarget::iid) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // refs only counts: Release frees nothing at zero, because the target lives inside DragScene.
    // The last test checks that refs is back to 1 once the target is revoked.
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT DragEnter(IDataObject*, DWORD keys, POINTL pt, DWORD* effect) override
    {
        events.push_back("enter " + Describe(keys, pt));
        *effect &= DROPEFFECT_MOVE | DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT DragOver(DWORD keys, POINTL pt, DWORD* effect) override
    {
        events.push_back("over " + Describe(keys, pt));
        *effect &= DROPEFFECT_MOVE | DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT DragLeave() override
    {
        events.push_back("leave");
        return S_OK;
    }
    HRESULT Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override
    {
        events.push_back("drop " + Describe(keys, pt));
        // Only cfFormat is set; every other field of the FORMATETC is zero.
        FORMATETC f{static_cast<CLIPFORMAT>(format)};
        STGMEDIUM m;
        if (format && SUCCEEDED(data->GetData(&f, &m))) {
            // Copies the record out while the block is locked, then unlocks it and releases the
            // medium.
            std::memcpy(&dropped, GlobalLock(m.hGlobal), sizeof dropped);
            GlobalUnlock(m.hGlobal);
            ReleaseStgMedium(&m);
        }
        FORMATETC h{CF_HDROP};
        if (SUCCEEDED(data->GetData(&h, &m))) {
            auto drop = reinterpret_cast<HDROP>(const_cast<void*>(m.hGlobal));
            // An index of 0xFFFFFFFF asks DragQueryFile for the number of files, and that number
            // is asked for again on each pass.
            for (UINT i = 0; i < DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0); ++i) {
                char name[64];
                DragQueryFile(drop, i, name, sizeof name);
                files.push_back(name);
            }
            ReleaseStgMedium(&m);
        }
        *effect = DROPEFFECT_MOVE;
        return S_OK;
    }
    // Starts at 1 for the scene's own hold on the target.
    ULONG refs = 1;

  private:
    static std::string Describe(DWORD keys, POINTL pt)
    {
        return std::to_string(keys) + " (" + std::to_string(pt.x) + "," + std::to_string(pt.y) + ")";
    }
};

// Drops when the left button is up, cancels on Escape.
class Source final : public IDropSource {
  public:
    // Gives out no interface and fixed counts, since Source is a member of DragScene and is never
    // freed through Release.
    HRESULT QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    // Called by the drag loop as input arrives: Escape cancels, and a left button that is no
    // longer down drops.
    HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override
    {
        if (escape) return DRAGDROP_S_CANCEL;
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

struct DragScene {
    WindowLog log;
    HWND from, to;
    RecordingTarget target;
    Source source;
    // Registered again for each scene. The same name gives the same id, and the target is handed
    // it so that it reads the format the source wrote.
    UINT format = RegisterClipboardFormat("ZarnEffectDrag");
    HRESULT result = E_FAIL;
    // 0xFF is a marker that DoDragDrop overwrites; both tests expect a DROPEFFECT value there
    // afterwards.
    DWORD effect = 0xFF;

    // Revokes the target when the scene ends. In the last test the target was revoked already, and
    // the result of this second call is ignored.
    ~DragScene() { RevokeDragDrop(to); }
    DragScene()
    {
        from = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
        // The target spans x 200 to 300. So (210,20) and (220,30) fall on it, while (150,50) falls
        // on neither window.
        to = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
        target.format = format;
        EXPECT_EQ(RegisterDragDrop(to, &target), S_OK);
        // The source starts the drag when its left button goes down.
        log.handler = [this](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (hwnd != from || msg != WM_LBUTTONDOWN) return std::nullopt;
            IDataObject* data = CreateDataObject();
            // GHND gives a moveable, zeroed block of exactly one record.
            HGLOBAL block = GlobalAlloc(GHND, sizeof(EffectRecord));
            EffectRecord record{7, 3};
            std::memcpy(GlobalLock(block), &record, sizeof record);
            GlobalUnlock(block);
            FORMATETC f{static_cast<CLIPFORMAT>(format)};
            STGMEDIUM m{TYMED_HGLOBAL, block, nullptr};
            // TRUE hands the block to the data object, which is why the handler never frees it.
            data->SetData(&f, &m, TRUE);
            // DoDragDrop runs its own loop inside this handler and returns only at a drop or a
            // cancel, storing the result and the final effect on the scene.
            result = DoDragDrop(data, &source, DROPEFFECT_MOVE, &effect);
            data->Release();
            return 0;
        };
    }
};

TEST_F(DragDrop, ADragToAnotherWindowDeliversTheRecordWithTheKeyState)
{
    DragScene s;
    // A person's drag, queued before the program takes any of it.
    win_input::MoveMouse(POINT{50, 50});
    win_input::PressButton(Button::Left);
    win_input::MoveMouse(POINT{150, 50}); // over no target
    win_input::PressKey(VK_CONTROL);
    win_input::MoveMouse(POINT{210, 20});
    win_input::MoveMouse(POINT{220, 30});
    win_input::ReleaseButton(Button::Left);
    win_input::ReleaseKey(VK_CONTROL);
    // Pump delivers the button-down, and the drag loop it starts then takes the remaining queued
    // moves, the key and the release.
    Pump();
    EXPECT_EQ(s.result, DRAGDROP_S_DROP);
    EXPECT_EQ(s.effect, DROPEFFECT_MOVE);
    // At enter and over, the left button is still held along with Control. At the drop the button
    // is already up, because Control is released after it, so only MK_CONTROL is left.
    const std::string withControl = std::to_string(MK_LBUTTON | MK_CONTROL);
    EXPECT_EQ(s.target.events, (std::vector<std::string>{
                                   "enter " + withControl + " (210,20)", "over " + withControl + " (220,30)",
                                   "drop " + std::to_string(MK_CONTROL) + " (220,30)"}));
    // 7 and 3 are the values the source handler wrote into the block.
    EXPECT_EQ(s.target.dropped.effectId, 7u);
    EXPECT_EQ(s.target.dropped.inputs, 3u);
}

TEST_F(DragDrop, EscapeCancelsAndTheTargetIsLeft)
{
    DragScene s;
    win_input::MoveMouse(POINT{50, 50});
    win_input::PressButton(Button::Left);
    win_input::MoveMouse(POINT{210, 20});
    // Escape comes while the button is still down, so QueryContinueDrag cancels before the release
    // is seen.
    win_input::PressAndReleaseKey(VK_ESCAPE);
    win_input::ReleaseButton(Button::Left);
    Pump();
    EXPECT_EQ(s.result, DRAGDROP_S_CANCEL);
    EXPECT_EQ(s.effect, DROPEFFECT_NONE);
    // The log holds the enter at (210,20) and then a leave, with no drop.
    ASSERT_EQ(s.target.events.size(), 2u);
    EXPECT_EQ(s.target.events[1], "leave");
}

TEST_F(DragDrop, FilesFromTheShellReachADropTargetAsHdrop)
{
    DragScene s;
    // The shell drop goes to the registered target under (250,50), with no drag source and no loop
    // involved.
    ASSERT_TRUE(win_shell::DropFiles(POINT{250, 50}, {"/presets/warm.fxs", "/presets/cold.fxs"}));
    EXPECT_EQ(s.target.files, (std::vector<std::string>{"/presets/warm.fxs", "/presets/cold.fxs"}));
    // The first revoke succeeds, and the second finds nothing registered.
    EXPECT_EQ(RevokeDragDrop(s.to), S_OK);
    EXPECT_EQ(RevokeDragDrop(s.to), DRAGDROP_E_NOTREGISTERED);
    EXPECT_EQ(s.target.refs, 1u); // the registration's reference is given back
}

} // namespace
