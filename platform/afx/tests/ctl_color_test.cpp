// A dialog's OnCtlColor colours its controls through the message map; the
// kinds it leaves alone keep the default colours. Set ZARN_WRITE_PICTURES to
// a folder to get the dialog's picture.
#include "platform/afx/tests/afx_fixture.h"

#include "platform/gdi/gdi.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace afx_tests {
namespace {

// The colour the dialog gives its edits; the picture is scanned for exactly this value.
constexpr COLORREF kRed = RGB(255, 0, 0);

// The settings dialog with red edits; every question is written down.
class CRedEditsDlg : public CDialog {
  public:
    // Chains to CDialog's map and adds one handler for the WM_CTLCOLOR family, asked for the
    // dialog itself and for each child control.
    static const MessageMap& ThisMessageMap()
    {
        static const MessageMap map(&CDialog::ThisMessageMap, {on::CtlColor(&CRedEditsDlg::OnCtlColor)});
        return map;
    }
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CRedEditsDlg() : CDialog(IDD_NOTE_SETTINGS) {}
    ~CRedEditsDlg() override { DeleteObject(red_); }

    // Every query is recorded as (window, control type); the window is null when no control was
    // passed.
    std::vector<std::pair<HWND, UINT>> asked;

  private:
    // Only CTLCOLOR_EDIT gets the red background and brush. Every other type is handed to
    // CDialog::OnCtlColor, so it keeps the default colours.
    HBRUSH OnCtlColor(HDC dc, CWnd* control, UINT ctlType)
    {
        asked.emplace_back(control ? control->GetSafeHwnd() : nullptr, ctlType);
        if (ctlType != CTLCOLOR_EDIT) return CDialog::OnCtlColor(dc, control, ctlType);
        SetBkColor(dc, kRed);
        return red_;
    }
    HBRUSH red_ = CreateSolidBrush(kRed);
};

// How many pixels of a control's client area the dialog's picture shows red.
int RedPixels(const BitmapPixels& picture, HWND dialog, HWND control)
{
    // The control's client origin goes to screen coordinates, then the dialog's window origin is
    // subtracted to index the whole-window picture. For example, an origin of (130,95) with the
    // window at (100,50) reads picture pixel (30,45).
    RECT window{}, client{};
    GetWindowRect(dialog, &window);
    GetClientRect(control, &client);
    POINT origin{0, 0};
    ClientToScreen(control, &origin);
    int red = 0;
    for (LONG y = 0; y < client.bottom; ++y)
        for (LONG x = 0; x < client.right; ++x)
            red += picture.ColorAt(origin.x - window.left + x, origin.y - window.top + y) == kRed;
    return red;
}

TEST_F(NotesTest, OnCtlColorColoursTheControlsItAnswers)
{
    CRedEditsDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_NOTE_SETTINGS, Frame()));
    dlg.ShowWindow(SW_SHOW);
    dlg.UpdateWindow();
    Pump();
    BitmapPixels picture = WindowPicture(dlg.GetSafeHwnd());
    if (const char* folder = std::getenv("ZARN_WRITE_PICTURES")) {
        ASSERT_TRUE(WriteWindowPng(dlg.GetSafeHwnd(), std::string(folder) + "/afx_ctl_color.png"));
    }

    HWND count = dlg.GetDlgItem(IDC_COUNT)->GetSafeHwnd();
    HWND loud = dlg.GetDlgItem(IDC_LOUD)->GetSafeHwnd();
    auto wasAsked = [&](HWND hwnd, UINT type) {
        for (const auto& question : dlg.asked)
            if (question == std::pair{hwnd, type}) return true;
        return false;
    };
    EXPECT_TRUE(wasAsked(count, CTLCOLOR_EDIT));
    EXPECT_TRUE(wasAsked(loud, CTLCOLOR_STATIC));
    EXPECT_TRUE(wasAsked(dlg.GetSafeHwnd(), CTLCOLOR_DLG));

    RECT box{};
    GetClientRect(count, &box);
    // The test asks for more than half of the edit's client area, not all of it.
    EXPECT_GT(RedPixels(picture, dlg.GetSafeHwnd(), count), box.right * box.bottom / 2);
    EXPECT_EQ(RedPixels(picture, dlg.GetSafeHwnd(), loud), 0) << "the default colours for the rest";
    RECT window{}, client{};
    GetWindowRect(dlg.GetSafeHwnd(), &window);
    GetClientRect(dlg.GetSafeHwnd(), &client);
    // Two pixels in from the client's bottom-right, a point expected to be covered by no control,
    // so it shows the dialog's own background.
    POINT corner{client.right - 2, client.bottom - 2};
    ClientToScreen(dlg.GetSafeHwnd(), &corner);
    EXPECT_EQ(picture.ColorAt(corner.x - window.left, corner.y - window.top), GetSysColor(COLOR_3DFACE))
        << "the dialog keeps its own face";
    dlg.DestroyWindow();
}

} // namespace
} // namespace afx_tests
