/*
 * Runs the credits dialog from open to close. Open makes the modeless window from the library's
 * template, and OnInitDialog opens the video and MIDI devices through MCI, then posts
 * WM_CREDITS_START. OnStart then plays the video, or goes straight to StartCredits when there is
 * no video device. The end of the video, reported by MM_MCINOTIFY, also leads to StartCredits,
 * which swaps in the credits mixer, starts the looping soundtrack and makes the scrolling text
 * windows. The Info and Credits buttons switch between the credits and the version listing through
 * ShowView, and OnDestroy undoes all of it before PostNcDestroy deletes the object.
 */
#include "credits/credits_dialog.h"

#include "credits/credits_shared.h"
#include "credits/creditroll_ids.h"
#include "platform/media/mci.h"
#include "platform/resources/resource_chain.h"
#include "platform/win/input/cursor.h"
#include "platform/win/painting/paint.h"
#include "platform/gdi/gdi.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

namespace {

// Where the credits' parts lie in the dialog's client area.
constexpr RECT kInfoButton{378, 460, 429, 480};
// Each button is 51 x 20 pixels (429 - 378 = 51, 480 - 460 = 20), with a 5-pixel gap between
// neighbours.
constexpr RECT kCreditsButton{434, 460, 485, 480};
constexpr RECT kOkButton{490, 460, 541, 480};
constexpr RECT kCreditsArea{90, 150, 490, 340};
// The two link panels sit side by side under the credits area, 5 pixels apart (258 to 263), and
// together span the credits area's left and right edges.
constexpr RECT kLeftLinksArea{90, 350, 258, 405};
constexpr RECT kRightLinksArea{263, 350, 490, 405};
// These are client coordinates of the video's top-left corner. The video host is a popup, so this
// point is turned into screen coordinates each time the host is placed.
constexpr POINT kVideoOrigin{130, 150};

// MakeTextWindow gives both of these colours to every text window it makes.
constexpr COLORREF kScrollTextColor = 0xC0C0C0;
constexpr COLORREF kScrollBackColor = 0x000000;

// Moves a child control, found by dialog id, to a client rectangle by turning its right and bottom
// edges into width and height. A control that is not there is skipped silently.
void MoveChild(CWnd* dialog, UINT id, const RECT& place)
{
    if (CWnd* child = dialog->GetDlgItem(static_cast<int>(id)))
        child->MoveWindow(place.left, place.top, place.right - place.left, place.bottom - place.top);
}

} // namespace

const MessageMap& CCreditsDlg::ThisMessageMap()
{
    // Routes the dialog's own posted messages, the MCI notifications, the two view buttons and the
    // painting and palette messages to their handlers. Anything not listed falls through to the
    // CDialog map.
    static const MessageMap map(&CDialog::ThisMessageMap,
                                {
                                    on::Message(WM_CREDITS_START, &CCreditsDlg::OnStart),
                                    on::Message(WM_CREDITS_RESTART_MIDI, &CCreditsDlg::OnRestartMidi),
                                    on::Message(MM_MCINOTIFY, &CCreditsDlg::OnMciNotify),
                                    on::Command(IDC_CREDITS_INFO, &CCreditsDlg::OnInfo),
                                    on::Command(IDC_CREDITS_CREDITS, &CCreditsDlg::OnCredits),
                                    on::Destroy(&CCreditsDlg::OnDestroy),
                                    on::Move(&CCreditsDlg::OnMove),
                                    on::Message(WM_NCHITTEST, &CCreditsDlg::OnNcHitTest),
                                    on::CtlColor(&CCreditsDlg::OnCtlColor),
                                    on::Message(WM_QUERYNEWPALETTE, &CCreditsDlg::OnQueryNewPalette),
                                    on::Message(WM_PALETTECHANGED, &CCreditsDlg::OnPaletteChanged),
                                    on::EraseBkgnd(&CCreditsDlg::OnEraseBkgnd),
                                    on::DrawItem(&CCreditsDlg::OnDrawItem),
                                });
    return map;
}

CCreditsDlg::CCreditsDlg(ComPtr<IZarnVarimix> engine, CreditsTexts texts, CreditsMedia media, HCURSOR linkCursor)
    : CDialog(IDD_CREDITS), engine_(std::move(engine)), texts_(std::move(texts)), media_(std::move(media)),
      linkCursor_(linkCursor)
{
}

CCreditsDlg::~CCreditsDlg() = default;

BOOL CCreditsDlg::SetBackgroundDib(HINSTANCE module, UINT id)
{
    // Fails when the resource cannot be borrowed or its colour table gives no palette. The &&
    // skips making the palette when the borrow fails.
    return background_.BorrowBitmapResource(module, id) && background_.CreatePaletteFromColorTable();
}

BOOL CCreditsDlg::SetLogoDib(HINSTANCE module, UINT id)
{
    return logo_.BorrowBitmapResource(module, id);
}

CCreditsDlg* CCreditsDlg::Open(std::unique_ptr<CCreditsDlg> dialog, HINSTANCE module)
{
    // The template is the library's own: no other module of the chain may
    // answer for its id.
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(module);
    // Create runs OnInitDialog before it returns, so both media devices are already open here. The
    // posted WM_CREDITS_START waits in the queue until after ShowWindow.
    const BOOL made = dialog->Create(IDD_CREDITS, nullptr);
    AfxSetResourceHandle(previous);
    // On failure the unique_ptr still owns the object and deletes it when this returns.
    if (!made) return nullptr;
    CCreditsDlg* open = dialog.get();
    AfxAdoptWindowObject(std::move(dialog)); // its window owns it now (PostNcDestroy)
    open->ShowWindow(SW_SHOW);
    return open;
}

std::string CCreditsDlg::MediaPath(const std::string& name) const
{
    // Joins the name to the media folder, so folder/Tesselcrd.avi for the default video name.
    return (media_.folder / name).string();
}

BOOL CCreditsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Without a caption the title shows nowhere on the dialog: it names the
    // window to the desktop (a task bar, a window list).
    SetWindowText(texts_.title.c_str());
    // ready_ switches OnEraseBkgnd from a black fill to the full picture.
    viewMode_ = ViewNone;
    ready_ = true;

    // The video's host window; it shows only while a video plays.
    videoHost_ = CreateWindowEx(WS_EX_TOOLWINDOW, "Static", "QorAVI", WS_POPUP, 0, 0, 10, 10, *this,
                                nullptr, nullptr, nullptr);
    // The video device's window is made a child of videoHost_, so the host must exist before
    // OpenVideo runs.
    OpenVideo();
    OpenMidi();

    // Centres the dialog on the primary screen. On a 1920 x 1080 screen, x = (1920 - 592) / 2 =
    // 664 and y = (1080 - 494) / 2 = 293.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    SetWindowPos(nullptr, x, y, kWidth, kHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    // Posted rather than called, so the start waits until the window has been shown.
    PostMessage(WM_CREDITS_START);

    // Puts the three buttons on their places in the picture.
    MoveChild(this, IDC_CREDITS_INFO, kInfoButton);
    MoveChild(this, IDC_CREDITS_CREDITS, kCreditsButton);
    MoveChild(this, IDOK, kOkButton);
    return TRUE;
}

void CCreditsDlg::OpenVideo()
{
    const std::string path = MediaPath(media_.video);
    MCI_DGV_OPEN_PARMS open{};
    open.lpstrElementName = path.c_str();
    open.hWndParent = videoHost_;
    open.dwStyle = WS_CHILD;
    const MCIERROR error = mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_DGV_OPEN_PARENT | MCI_DGV_OPEN_WS,
                                          reinterpret_cast<DWORD_PTR>(&open));
    // On success MCI writes the new device id into open.wDeviceID. On any error videoDevice_
    // becomes 0, which OnStart reads as no video.
    videoDevice_ = error ? 0 : static_cast<int>(open.wDeviceID);
}

void CCreditsDlg::OpenMidi()
{
    const std::string path = MediaPath(media_.midi);
    MCI_OPEN_PARMS open{};
    open.lpstrDeviceType = "sequencer";
    open.lpstrElementName = path.c_str();
    const MCIERROR error =
        mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open));
    // A failed open leaves -1 and a later CloseMidi leaves 0; MidiOpen treats both as no
    // soundtrack.
    midiDevice_ = error ? -1 : static_cast<int>(open.wDeviceID);
}

LRESULT CCreditsDlg::OnStart(WPARAM, LPARAM)
{
    // Paints the whole picture first, so the video window appears over a finished background.
    Invalidate();
    UpdateWindow();
    if (videoDevice_ > 0)
        PlayVideo();
    else
        StartCredits();
    return 0;
}

void CCreditsDlg::PlayVideo()
{
    // Shows the wait cursor while MCI shows the video window and starts playing, then puts the
    // previous cursor back.
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    MCI_DGV_WINDOW_PARMS window{};
    window.nCmdShow = SW_SHOW;
    MCIERROR error = mciSendCommand(static_cast<MCIDEVICEID>(videoDevice_), MCI_WINDOW, MCI_DGV_WINDOW_STATE,
                                    reinterpret_cast<DWORD_PTR>(&window));
    if (!error) {
        PlaceVideoWindow();
        MCI_PLAY_PARMS play{};
        // With MCI_NOTIFY and this callback, MCI posts MM_MCINOTIFY to the dialog when playing
        // ends, and OnMciNotify turns that into the start of the credits.
        play.dwCallback = reinterpret_cast<DWORD_PTR>(GetSafeHwnd());
        error = mciSendCommand(static_cast<MCIDEVICEID>(videoDevice_), MCI_PLAY, MCI_NOTIFY,
                               reinterpret_cast<DWORD_PTR>(&play));
    }
    SetCursor(previous);
    // Either failure, whether showing the window or starting play, falls back to the credits
    // without the video.
    if (error) StartCredits();
}

void CCreditsDlg::PlaceVideoWindow()
{
    MCI_DGV_RECT_PARMS where{};
    // MCI_WHERE with the source flag yields the video's own frame size. The host is sized to it
    // and shown at kVideoOrigin, or left as it is when the query fails.
    if (mciSendCommand(static_cast<MCIDEVICEID>(videoDevice_), MCI_WHERE, MCI_DGV_WHERE_SOURCE,
                       reinterpret_cast<DWORD_PTR>(&where)) == 0) {
        POINT origin = kVideoOrigin;
        ::ClientToScreen(*this, &origin);
        ::SetWindowPos(videoHost_, nullptr, origin.x, origin.y, where.rc.right - where.rc.left,
                       where.rc.bottom - where.rc.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
}

void CCreditsDlg::OnMove(int x, int y)
{
    CDialog::OnMove(x, y);
    // Only a shown host follows the dialog; a hidden one is placed again by PlaceVideoWindow when
    // a video plays.
    if (videoHost_ && ::IsWindowVisible(videoHost_)) {
        POINT origin = kVideoOrigin;
        ::ClientToScreen(*this, &origin);
        ::SetWindowPos(videoHost_, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CCreditsDlg::CloseVideo()
{
    // After this videoDevice_ stays 0, so later notifications no longer match the video and
    // OnStart would not play it again.
    if (videoDevice_ > 0) mciSendCommand(static_cast<MCIDEVICEID>(videoDevice_), MCI_CLOSE, 0, 0);
    videoDevice_ = 0;
    if (videoHost_) ::ShowWindow(videoHost_, SW_HIDE);
}

LRESULT CCreditsDlg::OnMciNotify(WPARAM flags, LPARAM device)
{
    // Only a play that ran to its end moves things on; aborted, superseded and failed
    // notifications are ignored.
    if (flags != MCI_NOTIFY_SUCCESSFUL) return 0;
    if (videoDevice_ > 0 && device == videoDevice_) {
        CloseVideo();
        StartCredits();
    } else if (MidiOpen() && device == midiDevice_) {
        // This makes the soundtrack loop: each time it ends, OnRestartMidi seeks it back to the
        // start and plays it again.
        PostMessage(WM_CREDITS_RESTART_MIDI);
    }
    return 0;
}

LRESULT CCreditsDlg::OnRestartMidi(WPARAM, LPARAM)
{
    // A soundtrack that was never opened, or was closed in the meantime, ends the loop here.
    if (!MidiOpen()) return 0;
    mciSendCommand(static_cast<MCIDEVICEID>(midiDevice_), MCI_SEEK, MCI_SEEK_TO_START, 0);
    PlayMidi();
    return 0;
}

void CCreditsDlg::PlayMidi()
{
    // A failed play closes the device, which stops later restarts and keeps any later
    // SwapInCreditsMixer from borrowing the mixer.
    MCI_PLAY_PARMS play{};
    play.dwCallback = reinterpret_cast<DWORD_PTR>(GetSafeHwnd());
    if (mciSendCommand(static_cast<MCIDEVICEID>(midiDevice_), MCI_PLAY, MCI_NOTIFY,
                       reinterpret_cast<DWORD_PTR>(&play)) != 0)
        CloseMidi();
}

void CCreditsDlg::CloseMidi()
{
    if (MidiOpen()) mciSendCommand(static_cast<MCIDEVICEID>(midiDevice_), MCI_CLOSE, 0, 0);
    // This sets 0 rather than -1, but MidiOpen reads both as closed.
    midiDevice_ = 0;
}

// The Exchanged() test stops a second call, when ShowView starts the credits again, from borrowing
// twice. The credits mixer is media_.mixer in the media folder.
void CCreditsDlg::SwapInCreditsMixer()
{
    // Only with the soundtrack, and only once the engine keeps the user's mixer.
    if (engine_ && MidiOpen() && !exchange_.Exchanged())
        exchange_.SwapIn(engine_.Get(), GetSafeHwnd(), media_.folder / media_.mixer);
}

void CCreditsDlg::RestoreUserMixer()
{
    // Restore does nothing when no exchange took place, so OnDestroy calls this unconditionally.
    exchange_.Restore(engine_.Get());
}

CScrollTextWnd* CCreditsDlg::MakeTextWindow(UINT hostId, const char* name, UINT id, int alignment)
{
    // Each text window takes its host control's client rectangle. A missing host or a failed Make
    // yields nullptr, which callers treat as a window that is not there.
    CWnd* host = GetDlgItem(static_cast<int>(hostId));
    if (!host) return nullptr;
    RECT client{};
    host->GetClientRect(&client);
    CScrollTextWnd* window = CScrollTextWnd::Make(name, 0, client, host, id);
    if (!window) return nullptr;
    window->SetLinkCursor(linkCursor_);
    window->SetTextColor(kScrollTextColor);
    window->SetBackColor(kScrollBackColor);
    window->SetAlignment(alignment);
    return window;
}

void CCreditsDlg::StartCredits()
{
    // The mixer is swapped before the soundtrack's restart is posted, so the music plays on the
    // credits mixer.
    SwapInCreditsMixer();
    PostMessage(WM_CREDITS_RESTART_MIDI);

    MoveChild(this, IDC_CREDITS_AREA, kCreditsArea);
    MoveChild(this, IDC_CREDITS_LEFT_LINKS, kLeftLinksArea);
    MoveChild(this, IDC_CREDITS_RIGHT_LINKS, kRightLinksArea);

    // Redraw stays off while up to four windows are made and filled; afterwards the three areas
    // and their children are repainted once.
    SendMessage(WM_SETREDRAW, FALSE);
    // Each window is made at most once, so ShowView can call StartCredits again without
    // duplicating windows. A failed make leaves the pointer null, and the next call tries again.
    if (!credits_ && (credits_ = MakeTextWindow(IDC_CREDITS_AREA, "Credits", 1001, 1))) {
        // The credits window gets all four blocks as one text, block 1 first.
        credits_->AddText(texts_.blocks[0] + texts_.blocks[1] + texts_.blocks[2] + texts_.blocks[3]);
        credits_->ResetScroll(false);
        credits_->ShowWindow(SW_SHOW);
        credits_->EnableScrolling(true);
    }
    // The version listing shares the credits area but stays hidden until Info shows it. It is made
    // only once the credits window exists.
    if (credits_ && !fileVersions_ &&
        (fileVersions_ = MakeTextWindow(IDC_CREDITS_AREA, "FileVersions", 1005, 1))) {
        fileVersions_->AddText(BuildVersionListing(media_.installed, texts_.listing));
        fileVersions_->ResetScroll(false);
    }
    // Both link panels share a name and an id; they differ only in host, text and alignment
    // argument.
    if (!leftLinks_ &&
        (leftLinks_ = MakeTextWindow(IDC_CREDITS_LEFT_LINKS, "WebsiteScrollWnd", 1002, 0))) {
        leftLinks_->AddText(texts_.leftLinks);
        leftLinks_->ShowWindow(SW_SHOW);
    }
    if (!rightLinks_ &&
        (rightLinks_ = MakeTextWindow(IDC_CREDITS_RIGHT_LINKS, "WebsiteScrollWnd", 1002, 2))) {
        rightLinks_->AddText(texts_.rightLinks);
        rightLinks_->ShowWindow(SW_SHOW);
    }
    SendMessage(WM_SETREDRAW, TRUE);
    for (UINT id : {IDC_CREDITS_AREA, IDC_CREDITS_LEFT_LINKS, IDC_CREDITS_RIGHT_LINKS})
        if (CWnd* area = GetDlgItem(static_cast<int>(id))) ::RedrawWindow(*area, nullptr, nullptr,
                                                                          RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    UpdateWindow();
}

void CCreditsDlg::ShowView(ViewMode mode)
{
    // Switching views first stops any video and starts the credits if they were never started. For
    // example, Info pressed during the video closes it, makes both text windows and then shows the
    // listing.
    if (viewMode_ != mode) {
        CloseVideo();
        if (!credits_ || !::IsWindow(*credits_)) StartCredits();
    }
    CScrollTextWnd* shown = mode == ViewCredits ? credits_ : fileVersions_;
    CScrollTextWnd* hidden = mode == ViewCredits ? fileVersions_ : credits_;
    if (!shown) return; // its window could not be made: the press does nothing
    // The other view stops scrolling and hides, so the two windows on the same area never both
    // show.
    if (hidden) {
        hidden->EnableScrolling(false);
        hidden->ShowWindow(SW_HIDE);
    }
    // The shown view's scroll is reset each time that view is chosen.
    shown->ResetScroll(false);
    shown->Invalidate();
    shown->ShowWindow(SW_SHOW);
    shown->EnableScrolling(true);
    viewMode_ = mode;
}

void CCreditsDlg::OnInfo()
{
    ShowView(ViewFileVersions);
}

void CCreditsDlg::OnCredits()
{
    ShowView(ViewCredits);
}

void CCreditsDlg::OnOK()
{
    // The dialog is modeless, so OK, and Cancel via Esc, destroy the window instead of ending a
    // modal loop. OnDestroy and PostNcDestroy then clean up.
    DestroyWindow();
}

void CCreditsDlg::OnCancel()
{
    DestroyWindow();
}

void CCreditsDlg::OnDestroy()
{
    // The record is withdrawn first, so no other process finds and activates a window that is
    // going away.
    CreditsShared::Withdraw(GetSafeHwnd());
    CloseVideo();
    if (videoHost_) ::DestroyWindow(videoHost_);
    videoHost_ = nullptr;
    CloseMidi();
    // The user's mixer comes back before engine_ is released below, because Restore needs the
    // engine.
    RestoreUserMixer();
    CDialog::OnDestroy();
    // The pictures are freed only after the base OnDestroy, with the palette handle going before
    // the bitmap.
    background_.DeletePaletteHandle();
    background_.Release();
    logo_.Release();
    credits_ = fileVersions_ = leftLinks_ = rightLinks_ = nullptr; // they go with their windows
    engine_ = nullptr;
}

// This is the window's last message; after ReleaseFrameworkOwnership no member may be touched.
void CCreditsDlg::PostNcDestroy()
{
    ReleaseFrameworkOwnership(); // deletes this object
}

LRESULT CCreditsDlg::OnNcHitTest(WPARAM, LPARAM)
{
    return HTCAPTION; // dragged by any point
}

HBRUSH CCreditsDlg::OnCtlColor(HDC, CWnd*, UINT)
{
    // A null brush leaves the controls' backgrounds unfilled, so the painted picture shows behind
    // them.
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}
