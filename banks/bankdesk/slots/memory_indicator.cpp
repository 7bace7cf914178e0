/*
 * Draws the memory box. Create places the window over the placeholder and seeds two byte figures
 * from the model. OnNotify replaces them when the model announces new ones and forces an immediate
 * repaint. OnPaint fills the box black and centres the shown figure, in kilobytes, in green,
 * shrinking the font when the text is too wide.
 */
#include "banks/bankdesk/slots/memory_indicator.h"

#include "banks/bankdesk/drawing/drawing_resources.h"
#include "banks/bankdesk/model/sound_configuration.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/gdi_tables.h"
#include "controls/resource_strings.h"
#include "platform/base/format.h"
#include "platform/gdi/gdi.h"
#include "platform/win/painting/paint.h"

namespace {

constexpr int kTextInset = 3;
constexpr int kBytesPerKilobyte = 1024;

// A 32-bit figure carried in a notification parameter.
int Figure(NotifyParam param)
{
    // Going through UINT keeps the low 32 bits of the parameter; a value above INT_MAX comes out
    // as a negative int.
    return static_cast<int>(static_cast<UINT>(param));
}

} // namespace

const MessageMap& CMemoryIndicator::ThisMessageMap()
{
    static const MessageMap map(&CWnd::ThisMessageMap, {
                                                           on::EraseBkgnd(&CMemoryIndicator::OnEraseBkgnd),
                                                           on::Paint(&CMemoryIndicator::OnPaint),
                                                       });
    return map;
}

CMemoryIndicator::~CMemoryIndicator()
{
    DestroyWindow();
}

BOOL CMemoryIndicator::Create(CWnd* placeholder, CSoundConfiguration& model)
{
    if (!placeholder || !placeholder->GetSafeHwnd()) return FALSE;
    RECT client{};
    placeholder->GetClientRect(&client);
    if (!CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, client, placeholder, kControlId))
        return FALSE;
    // The listener is registered before the first read, so figures announced from then on reach
    // the box.
    model.AddListener(this);
    int a = 0;
    int b = 0;
    model.GetMemorySizes(a, b);
    figure_ = a;
    // Example: a = 1048576 and b = 524288 give shown_ = 524288 bytes, which the box shows as 512
    // K.
    shown_ = a - b;
    return TRUE;
}

int CMemoryIndicator::OnNotify(UINT code, NotifyParam p1, NotifyParam p2)
{
    if (code != BNC_MEMORY_FIGURES) return 0;
    figure_ = Figure(p1);
    shown_ = Figure(p2);
    // Without a window the figures still change but nothing is drawn. RDW_UPDATENOW paints before
    // returning instead of waiting for a later WM_PAINT.
    if (GetSafeHwnd())
        RedrawWindow(GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 0;
}

// Examples: 1536 bytes show as 1 K, 1023 as 0 K and -1536 as -1 K.
std::string CMemoryIndicator::GetDisplayText() const
{
    // Integer division rounds toward zero, also for a negative figure.
    return Format(LoadResString(IDS_MEMORY_FORMAT).c_str(), shown_ / kBytesPerKilobyte);
}

BOOL CMemoryIndicator::OnEraseBkgnd(HDC)
{
    return TRUE; // painting covers the whole box
}

void CMemoryIndicator::OnPaint()
{
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(GetSafeHwnd(), &ps);
    RECT box{};
    GetClientRect(&box);
    // The stock black brush and pen fill and outline the box. The previous objects are put back
    // before the text is drawn.
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    // Shrinks the text area by 3 pixels on each side; a box 60 pixels wide leaves 54 for the
    // figure.
    InflateRect(&box, -kTextInset, -kTextInset);
    const std::string text = GetDisplayText();
    // A figure too wide for the box in the dialog's font (a card with much
    // memory) takes the first smaller font that fits, never a cut number.
    const HGDIOBJ oldFont = SelectObject(dc, GetTableFont(kDialogFont));
    // The loop leaves selected the first font whose width fits. When none fits, the last one,
    // FontSmall8, stays selected.
    for (int font : {kDialogFont, static_cast<int>(FontArial12), static_cast<int>(FontSmall8)}) {
        SelectObject(dc, GetTableFont(font));
        SIZE size{};
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
        if (size.cx <= box.right - box.left) break;
    }
    // Transparent background so the black fill shows around the glyphs.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 255, 0));
    DrawText(dc, text.c_str(), -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, oldFont);
    EndPaint(GetSafeHwnd(), &ps);
}
