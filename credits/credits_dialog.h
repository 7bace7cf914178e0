#pragma once
// CCreditsDlg: the suite's About box, a captionless 592 x 494 picture
// window painted from the library's background and logo pictures. It plays
// the credits video where a video device exists (none does here: the
// credits then start at once), rolls the credits while a MIDI soundtrack
// loops, shows two panels of links, and on Info a scrolling listing of the
// suite's module versions. While the credits play, the user's mixer is
// exchanged for the credits mixer (credits_mixer_exchange.h) and comes back
// when the dialog closes, or whatever else ends it.
//
// The dialog is modeless and owns itself: made by ShowCredits, it deletes
// itself when its window goes.

#include "controls/dib.h"
#include "credits/credits_mixer_exchange.h"
#include "credits/scroll_text_wnd.h"
#include "credits/version_listing.h"
#include "platform/afx/dialog.h"
#include "varimix/izarnvarimix.h"

#include <filesystem>
#include <string>

// Messages the dialog posts to itself.
constexpr UINT WM_CREDITS_RESTART_MIDI = WM_USER + 0x100;
constexpr UINT WM_CREDITS_START = WM_USER + 0x101;

// The texts ShowCredits hands the dialog.
struct CreditsTexts {
    std::string driveBay;     // the drive bay's status
    std::string serialLabel;  // in front of the serial number
    std::string serialNumber; // empty without an engine
    std::string multiOut;     // the multi-out card's status
    std::string blocks[4];    // credits blocks 1 to 4, in mark-up
    std::string leftLinks, rightLinks;
    std::string title, copyright;
    VersionListingTexts listing;
};

// Where the dialog's media files are and what they are called.
struct CreditsMedia {
    std::filesystem::path folder;    // where the media files are: the library's folder
    std::filesystem::path installed; // the modules the version listing lists: the library's folder
    std::string video = "Tesselcrd.avi";
    std::string midi = "Tesselcrd.mid";
    std::string mixer = "Tesselcrd.mxs";
};

class CCreditsDlg : public CDialog {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    enum ViewMode { ViewNone = 0, ViewCredits = 1, ViewFileVersions = 2 };

    static constexpr int kWidth = 592;
    static constexpr int kHeight = 494;

    CCreditsDlg(ComPtr<IZarnVarimix> engine, CreditsTexts texts, CreditsMedia media, HCURSOR linkCursor);
    ~CCreditsDlg() override;

    // Adopts the pictures in place (the bitmap resources stay the module's);
    // the background's colour table becomes the dialog's palette.
    BOOL SetBackgroundDib(HINSTANCE module, UINT id);
    BOOL SetLogoDib(HINSTANCE module, UINT id);

    // Makes the window from the template of `module` (modeless, no parent)
    // and shows it; the window owns the object from then on.
    static CCreditsDlg* Open(std::unique_ptr<CCreditsDlg> dialog, HINSTANCE module);

    ViewMode GetViewMode() const { return viewMode_; }
    bool Ready() const { return ready_; }
    int VideoDevice() const { return videoDevice_; }
    int MidiDevice() const { return midiDevice_; }
    const CreditsMixerExchange& MixerExchange() const { return exchange_; }
    CScrollTextWnd* CreditsWindow() const { return credits_; }
    CScrollTextWnd* FileVersionsWindow() const { return fileVersions_; }
    CScrollTextWnd* LeftLinksWindow() const { return leftLinks_; }
    CScrollTextWnd* RightLinksWindow() const { return rightLinks_; }

  protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    LRESULT OnStart(WPARAM, LPARAM);
    LRESULT OnRestartMidi(WPARAM, LPARAM);
    LRESULT OnMciNotify(WPARAM flags, LPARAM device);
    void OnInfo();
    void OnCredits();
    void OnDestroy();
    void OnMove(int x, int y);
    LRESULT OnNcHitTest(WPARAM, LPARAM);
    HBRUSH OnCtlColor(HDC dc, CWnd* control, UINT kind);
    LRESULT OnQueryNewPalette(WPARAM, LPARAM);
    LRESULT OnPaletteChanged(WPARAM changer, LPARAM);
    BOOL OnEraseBkgnd(HDC dc);
    void OnDrawItem(int id, DRAWITEMSTRUCT* item);

  private:
    std::string MediaPath(const std::string& name) const;
    void OpenVideo();
    void OpenMidi();
    void PlayVideo();
    void PlaceVideoWindow();
    void CloseVideo();
    void PlayMidi();
    void CloseMidi();
    bool MidiOpen() const { return midiDevice_ != -1 && midiDevice_ != 0; }
    void StartCredits();
    void SwapInCreditsMixer();
    void RestoreUserMixer();
    CScrollTextWnd* MakeTextWindow(UINT hostId, const char* name, UINT id, int alignment);
    void ShowView(ViewMode mode);

    ComPtr<IZarnVarimix> engine_;
    CreditsTexts texts_;
    CreditsMedia media_;
    HCURSOR linkCursor_ = nullptr;
    HWND videoHost_ = nullptr;
    int videoDevice_ = -1;
    int midiDevice_ = -1;
    bool ready_ = false;
    ViewMode viewMode_ = ViewNone;
    CreditsMixerExchange exchange_;
    CScrollTextWnd* credits_ = nullptr;
    CScrollTextWnd* fileVersions_ = nullptr;
    CScrollTextWnd* leftLinks_ = nullptr;
    CScrollTextWnd* rightLinks_ = nullptr;
    CDib background_;
    CDib logo_;
};
