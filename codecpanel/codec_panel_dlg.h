#pragma once
// CCodecPanelDlg: the codec panel's only window, a modal dialog of fifteen
// sliders, eight mute boxes, seven link boxes, the microphone boost box and
// two rows of record source buttons. Every change rewrites the nine codec
// registers the panel owns, in one fixed order (ApplySettings). The dialog
// can hide itself in the tray, offers Restore, About and Exit there, and can
// close itself a given number of seconds after it opened.

#include "codecpanel/codec_panel_settings.h"
#include "platform/afx/dialog.h"

// The tray icon's id and callback message, and the auto-exit timer.
constexpr UINT kPanelTrayIconId = 128;
constexpr UINT kPanelTrayMessage = 0x82BC;
constexpr UINT_PTR kAutoExitTimer = 34468;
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
void WriteCodecSettings(const CodecPanelSettings& settings);

class CCodecPanelDlg : public CDialog {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    explicit CCodecPanelDlg(CWnd* parent = nullptr);

    // The members the application loads before and saves after DoModal.
    CodecPanelSettings settings;
    int autoExitSeconds = 0; // 0: no timer
    int trayStart = 0;       // cleared once the dialog has gone to the tray

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // Takes the boxes, buttons and slider positions into the members and
    // writes the codec registers from them.
    void ApplySettings();
    void TrayAction(PanelTrayAction action);
    HICON Icon() const { return icon_; }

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
    void ShowAbout();
    HWND Slider(int index) const;

    HICON icon_ = nullptr;
};
