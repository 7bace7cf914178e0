#pragma once
// CCodecPanelDlg: the codec panel's only window, a modal dialog of fifteen
// sliders, eight mute boxes, seven link boxes, the microphone boost box and
// two rows of record source buttons. Every change rewrites the nine codec
// registers the panel owns, in one fixed order (ApplySettings). The dialog
// can hide itself in the tray, offers Restore, About and Exit there, and can
// close itself a given number of seconds after it opened.
//
// The dialog follows the card (CCodecCardWatch): while the card is unplugged
// or its driver disabled, a notice beside the logo says so, and the changes
// made meanwhile are kept; when the card is back, the panel's settings are
// written to the codec (after the codec reset the start could not make).

#include "codecpanel/codec_card_watch.h"
#include "codecpanel/codec_panel_settings.h"
#include "platform/afx/dialog.h"

// The tray icon's id and callback message, and the auto-exit timer.
constexpr UINT kPanelTrayIconId = 128;
constexpr UINT kPanelTrayMessage = 0x82BC;
constexpr UINT_PTR kAutoExitTimer = 34468;
// Posted by the card watch at every change of the driver's status.
constexpr UINT kPanelCardMessage = WM_APP + 1;
// The tray icon's tip; also the title the single-instance check looks for
// (without regard to case, so the dialog's caption matches).
constexpr const char kPanelTitle[] = "Orvane Mixer";

// The AC97 record source code each record source button index stands for.
constexpr int kRecordSourceCodes[kRecordSources] = {4, 1, 3, 2, 0, 6, 5};

// What the tray does with the dialog.
enum class PanelTrayAction {
    ToTray,  // the icon added, the dialog hidden
    Restore, // the icon removed, the dialog shown
    Exit,    // the icon removed, the dialog ended with IDOK
};

// The codec registers of the panel's settings, in the order they are
// written: Master, Line In, CD, Aux, Video, PCM Out, record select (left out
// when a record source is outside 0-6), record gain, Mic (boost in bit 6).
// True when every register written reached the codec.
bool WriteCodecSettings(const CodecPanelSettings& settings);

class CCodecPanelDlg : public CDialog {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    explicit CCodecPanelDlg(CWnd* parent = nullptr);

    // The members the application loads before and saves after DoModal.
    CodecPanelSettings settings;
    int autoExitSeconds = 0; // 0: no timer
    int trayStart = 0;       // cleared once the dialog has gone to the tray
    bool resetDue = false;   // the codec reset is still to be made (the start could not)

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // Takes the boxes, buttons and slider positions into the members and
    // writes the codec registers from them.
    void ApplySettings();
    void TrayAction(PanelTrayAction action);
    HICON Icon() const { return icon_; }
    // Whether the codec holds the panel's settings: the last time they were
    // written, every register reached it.
    bool CodecHoldsSettings() const { return codecHoldsSettings_; }

  private:
    void OnVScroll(UINT code, UINT position, HWND scrollBar);
    void OnControlChanged(UINT id);
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    void OnTimer(UINT_PTR id);
    LRESULT OnQueryDragIcon(WPARAM, LPARAM);
    LRESULT OnTrayNotify(WPARAM id, LPARAM mouseMessage);
    void OnTrayRestore();
    void OnTrayAbout();
    void OnTrayExit();
    void OnDestroy();
    LRESULT OnCardChanged(WPARAM, LPARAM);
    HBRUSH OnCtlColor(HDC dc, CWnd* control, UINT kind);
    // Writes the settings to a card that came back (or came for the first
    // time, opening its device and making the reset still due) and shows
    // whether the card is away.
    void FollowCard();
    void WriteSettings();
    void ShowAbout();
    HWND Slider(int index) const;

    HICON icon_ = nullptr;
    CCodecCardWatch cardWatch_;
    bool cardAway_ = false;
    bool codecHoldsSettings_ = false;
};
