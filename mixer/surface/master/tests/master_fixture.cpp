/*
 * Helpers for the master-section tests. SetUp adds the stereo-mix strip and record panel classes
 * to the surface fixture, so the surface creates them. The hardware, record-selection and
 * outputs-in-use helpers program the recording fake's answers, so they belong before whatever
 * reads them, such as StartSurface or opening a menu. The remaining helpers read back the windows,
 * the call log, tool tips and on-screen pixels.
 */
#include "mixer/surface/master/tests/master_fixture.h"

#include "mixer/app/engine_link.h"

#include "platform/win/controls/common_controls.h"
#include "platform/win/painting/window_picture.h"

#include <algorithm>
#include <cstdlib>

namespace master_tests {

void MasterTest::SetUp()
{
    // The base fixture is set up before the two classes are registered.
    SurfaceTest::SetUp();
    RegisterCreatableClass<CStereoMixStrip>();
    RegisterCreatableClass<CRecordPanel>();
}

CStereoMixStrip* MasterTest::Strip() const
{
    // The result is null when the surface has no such panel or the panel is of another class.
    return dynamic_cast<CStereoMixStrip*>(surface_->GetPanelWindow(surface_ids::kStereoMixStrip));
}

CRecordPanel* MasterTest::Panel() const
{
    return dynamic_cast<CRecordPanel*>(surface_->GetPanelWindow(surface_ids::kRecordPanel));
}

void MasterTest::Hardware(bool frontUnit, bool multiOutCard)
{
    fake->SetValue("ZarnIsDriveBayConnected", {}, frontUnit ? 1 : 0);
    fake->SetValue("ZarnHardwareDetect", {"3"}, multiOutCard ? 1 : 0);
    // The link re-reads the hardware straight away, so the next strip or menu sees the new facts.
    MixdeskEngine().RefreshHardware(true);
}

void MasterTest::StoredRecordSelection(WORD storedMode, WORD a, WORD b)
{
    // The reply lists a, b and then the stored mode.
    fake->SetReply("ZarnGetRecordSelectMode", {}, {S_OK, {double(a), double(b), double(storedMode)}, {}});
}

void MasterTest::OutputsInUse(const std::vector<WORD>& analog, const std::vector<WORD>& digital)
{
    fake->SetValue("ZarnGetPhysicalMonoAnalogOutputCount", {}, 6);
    fake->SetValue("ZarnGetPhysicalMonoDigitalOutputCount", {}, 4);
    // Every output is marked free first, and only then are the listed ones marked in use. This
    // undoes an earlier call. For example, analog {0, 1} leaves outputs 2 to 5 free.
    for (WORD output = 0; output < 6; ++output)
        fake->SetValue("ZarnIsPhysicalMonoAnalogOutputFree", {std::to_string(output)}, 1);
    for (WORD output = 0; output < 4; ++output)
        fake->SetValue("ZarnIsPhysicalMonoDigitalOutputFree", {std::to_string(output)}, 1);
    for (WORD output : analog)
        fake->SetValue("ZarnIsPhysicalMonoAnalogOutputFree", {std::to_string(output)}, 0);
    for (WORD output : digital)
        fake->SetValue("ZarnIsPhysicalMonoDigitalOutputFree", {std::to_string(output)}, 0);
}

RECT MasterTest::ScreenRectOf(CWnd* window) const
{
    RECT rect{};
    if (window) window->GetWindowRect(&rect);
    return rect;
}

std::vector<std::string> MasterTest::CallsStartingWith(const std::string& prefix)
{
    std::vector<std::string> found;
    // rfind(prefix, 0) == 0 is a starts-with test.
    for (const std::string& call : TakeCalls())
        if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
}

std::string MasterTest::TipOf(CWnd* window, UINT id)
{
    NMTTDISPINFO info;
    // The message is the tool tip's TTN_NEEDTEXT with TTF_IDISHWND set, so idFrom holds the
    // control's window handle. The answer is read from szText.
    info.hdr.hwndFrom = window->GetToolTipWindow();
    info.hdr.idFrom = reinterpret_cast<UINT_PTR>(window->GetDlgItem(static_cast<int>(id))->GetSafeHwnd());
    info.hdr.code = TTN_NEEDTEXT;
    info.uFlags = TTF_IDISHWND;
    window->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    return info.szText;
}

int MasterTest::CountPixels(CWnd* window, const RECT& area, bool (*kind)(COLORREF))
{
    // Pending messages are pumped first so the picture includes any paint still waiting.
    Pump();
    const BitmapPixels picture = ScreenPicture(ScreenRectOf(window));
    int count = 0;
    // The area is clipped to the picture. For example, {90, 195, 97, 207} on the 116 x 216 strip
    // checks 7 x 12 = 84 pixels.
    for (LONG y = std::max<LONG>(area.top, 0); y < area.bottom && y < picture.height; ++y)
        for (LONG x = std::max<LONG>(area.left, 0); x < area.right && x < picture.width; ++x)
            if (kind(picture.ColorAt(x, y))) ++count;
    return count;
}

void MasterTest::Screenshot(CWnd* window, const std::string& name)
{
    Pump();
    const char* folder = std::getenv("ZARN_SCREENSHOTS");
    // Without ZARN_SCREENSHOTS, nothing is written and nothing is checked.
    if (!folder || !window) return;
    EXPECT_TRUE(WriteScreenPng(ScreenRectOf(window), std::string(folder) + "/" + name + ".png")) << name;
}

} // namespace master_tests
