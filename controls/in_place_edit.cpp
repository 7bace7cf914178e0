#include "controls/in_place_edit.h"

#include "controls/gdi_tables.h"
#include "platform/gdi/gdi.h"
#include "platform/win/input/cursor.h"
#include "platform/win/input/focus.h"
#include "platform/win/painting/icon_objects.h"

#include <cstdio>
#include <cstdlib>

const MessageMap& CInPlaceEdit::ThisMessageMap()
{
    static const MessageMap map(&CEdit::ThisMessageMap,
                                {
                                    on::KeyDown(&CInPlaceEdit::OnKeyDown),
                                    on::Char(&CInPlaceEdit::OnChar),
                                    on::Message(WM_NCMOUSEMOVE, &CInPlaceEdit::OnNcMouseMove),
                                });
    return map;
}

CInPlaceEdit::~CInPlaceEdit()
{
    DestroyWindow();
}

BOOL CInPlaceEdit::Create(CWnd* parent)
{
    return CEdit::Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, RECT{0, 0, 2, 2}, parent, kControlId);
}

void CInPlaceEdit::BeginNumber(const std::string& text)
{
    numberMode_ = TRUE;
    number_ = std::atof(text.c_str());
    Begin(text);
}

void CInPlaceEdit::BeginText(const std::string& text)
{
    numberMode_ = FALSE;
    remembered_ = text;
    Begin(text);
}

void CInPlaceEdit::Begin(const std::string& text)
{
    lastKey_ = kNoKey;
    began_ = text;
    SetWindowText(text.c_str());
    ShowWindow(SW_SHOW);
    SetFocus();
}

std::string CInPlaceEdit::WindowText() const
{
    return GetWindowText();
}

std::string CInPlaceEdit::GetText()
{
    remembered_ = WindowText();
    return remembered_;
}

BOOL CInPlaceEdit::IsTextChanged() const
{
    return WindowText() != began_;
}

void CInPlaceEdit::Finish(int key)
{
    lastKey_ = key;
    // The parent takes the focus back first: the box's EN_KILLFOCUS tells
    // it the outcome while the box still shows what was typed.
    if (::GetFocus() == GetSafeHwnd())
        if (CWnd* parent = GetParent()) parent->SetFocus();
    ShowWindow(SW_HIDE);
}

void CInPlaceEdit::OnKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_RETURN) {
        Finish(kEnter);
        return;
    }
    if (key == VK_ESCAPE) {
        if (numberMode_) {
            char text[64];
            std::snprintf(text, sizeof text, "%f", number_);
            SetWindowText(text);
        } else {
            SetWindowText(remembered_.c_str());
        }
        // What is shown again is what the box began with, as far as its
        // parent is concerned: nothing was typed.
        began_ = WindowText();
        Finish(kEscape);
        return;
    }
    Default();
}

void CInPlaceEdit::OnChar(UINT character, UINT, UINT)
{
    const bool letter = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
    if (letter && !allowLetters_) return;
    Default();
}

LRESULT CInPlaceEdit::OnNcMouseMove(WPARAM, LPARAM)
{
    ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return Default();
}

// The box's colours: silver behind the parent's text colour, the text
// itself drawn without a background of its own.
BOOL CInPlaceEdit::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg < WM_CTLCOLORMSGBOX || msg > WM_CTLCOLORSTATIC)
        return CEdit::OnChildNotify(msg, wParam, lParam, result);
    SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
    if (result) *result = reinterpret_cast<LRESULT>(GetTableBrush(ColorSilver));
    return TRUE;
}
