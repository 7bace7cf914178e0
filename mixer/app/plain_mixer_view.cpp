/*
 * Fallback view that paints a status panel. OnDraw fills the client area and draws a raised edge
 * inset by half the margin. It then writes the application title and, when the document is a
 * CMixdeskDoc, a line of strip counts and a line with the snapshot path. Every OnUpdate only
 * invalidates, so each repaint reads the document afresh.
 */
#include "mixer/app/plain_mixer_view.h"

#include "mixer/app/mixdesk_doc.h"

#include "controls/gdi_tables.h"
#include "controls/resource_strings.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/dc.h"
#include "platform/gdi/gdi.h"

#include <string>

namespace {

const bool kPlainMixerViewRegistered = RegisterCreatableClass<CPlainMixerView>();

constexpr COLORREF kPanel = RGB(38, 41, 46);
constexpr COLORREF kPanelEdgeLight = RGB(74, 79, 88);
constexpr COLORREF kPanelEdgeDark = RGB(18, 20, 23);
constexpr COLORREF kTitleText = RGB(236, 238, 241);
constexpr COLORREF kLineText = RGB(160, 196, 224);
constexpr int kMargin = 16;

void DrawLine(CDC* dc, HFONT font, COLORREF color, const std::string& text, RECT& row, int height)
{
    dc->SelectObject(font);
    dc->SetTextColor(color);
    RECT line{row.left, row.top, row.right, row.top + height};
    DrawText(dc->GetSafeHdc(), text.c_str(), -1, &line, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    row.top += height;
}

} // namespace

const CRuntimeClass* CPlainMixerView::Class()
{
    static const CRuntimeClass cls("CPlainMixerView", &CView::Class, &CreatorOf<CPlainMixerView>);
    return &cls;
}

void CPlainMixerView::OnDraw(CDC* dc)
{
    RECT client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, kPanel);
    RECT inner{client.left + kMargin / 2, client.top + kMargin / 2, client.right - kMargin / 2,
               client.bottom - kMargin / 2};
    dc->Draw3dRect(&inner, kPanelEdgeLight, kPanelEdgeDark);
    dc->SetBkMode(TRANSPARENT);
    RECT row{inner.left + kMargin, inner.top + kMargin, inner.right - kMargin, inner.bottom};
    DrawLine(dc, GetTableFont(FontArial18), kTitleText, LoadResString(AFX_IDS_APP_TITLE), row, 30);
    auto* document = dynamic_cast<CMixdeskDoc*>(GetDocument());
    // Any other document type shows the title only.
    if (!document) return;
    const std::string strips = std::to_string(document->GetMonoAnalogStripSetCount()) + " mono analog, " +
                               std::to_string(document->GetStereoDigitalStripSetCount()) + " stereo digital, " +
                               std::to_string(document->GetUserStripSetCount()) + " user strips, Wave and MIDI";
    DrawLine(dc, GetTableFont(FontArial14), kLineText, strips, row, 22);
    const std::string& snapshot = document->GetSnapshotPath();
    DrawLine(dc, GetTableFont(FontArial14), kLineText, snapshot.empty() ? "No settings file" : snapshot, row, 22);
}

void CPlainMixerView::OnUpdate(CView*, LPARAM, void*)
{
    Invalidate();
}
