#pragma once
// Media control: command messages to playback devices. The "sequencer" device
// plays standard MIDI files through a MIDI output device (MIDI_MAPPER, the
// first one), with their tempo, on the timer thread (mm_timer.h). There is no
// video device: opening a video file or the "avivideo" type fails with
// MCIERR_NO_VIDEO_DEVICE, and callers go on without the video.
//
// Devices are numbered from 1 and belong to the process. Notifications are
// posted to the window given in the command's dwCallback as MM_MCINOTIFY with
// wParam = MCI_NOTIFY_SUCCESSFUL / _SUPERSEDED / _ABORTED and lParam = the
// device id. mciSendCommand may be called from any thread.

#include "platform/media/mm_types.h"
#include "platform/win/core/window_types.h"

using MCIDEVICEID = UINT;
using MCIERROR = DWORD;

constexpr UINT MM_MCINOTIFY = 0x3B9;
constexpr WPARAM MCI_NOTIFY_SUCCESSFUL = 0x0001;
constexpr WPARAM MCI_NOTIFY_SUPERSEDED = 0x0002; // a newer play took over the notification
constexpr WPARAM MCI_NOTIFY_ABORTED = 0x0004;    // stopped, sought or closed before the end

// Commands.
constexpr UINT MCI_OPEN = 0x0803;
constexpr UINT MCI_CLOSE = 0x0804;
constexpr UINT MCI_PLAY = 0x0806;
constexpr UINT MCI_SEEK = 0x0807;
constexpr UINT MCI_STOP = 0x0808;
constexpr UINT MCI_STATUS = 0x0814;
constexpr UINT MCI_WINDOW = 0x0841;
constexpr UINT MCI_WHERE = 0x0843;

// Flags shared by the commands.
constexpr DWORD MCI_NOTIFY = 0x00000001;
constexpr DWORD MCI_WAIT = 0x00000002;
// MCI_OPEN flags.
constexpr DWORD MCI_OPEN_ELEMENT = 0x00000200;
constexpr DWORD MCI_OPEN_TYPE = 0x00002000;
constexpr DWORD MCI_DGV_OPEN_PARENT = 0x00020000;
constexpr DWORD MCI_DGV_OPEN_WS = 0x00010000;
// MCI_SEEK flags.
constexpr DWORD MCI_SEEK_TO_START = 0x00000100;
constexpr DWORD MCI_SEEK_TO_END = 0x00000200;
// MCI_STATUS flag and items.
constexpr DWORD MCI_STATUS_ITEM = 0x00000100;
constexpr DWORD MCI_STATUS_LENGTH = 0x00000001;   // milliseconds
constexpr DWORD MCI_STATUS_POSITION = 0x00000002; // milliseconds
constexpr DWORD MCI_STATUS_MODE = 0x00000004;
constexpr DWORD_PTR MCI_MODE_STOP = 525;
constexpr DWORD_PTR MCI_MODE_PLAY = 526;

// Results.
constexpr MCIERROR MCIERR_BASE = 256;
constexpr MCIERROR MCIERR_INVALID_DEVICE_ID = MCIERR_BASE + 1;
constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = MCIERR_BASE + 5;
constexpr MCIERROR MCIERR_FILE_NOT_FOUND = MCIERR_BASE + 19;
constexpr MCIERROR MCIERR_UNSUPPORTED_FUNCTION = MCIERR_BASE + 18;
constexpr MCIERROR MCIERR_INVALID_DEVICE_NAME = MCIERR_BASE + 7;
constexpr MCIERROR MCIERR_MISSING_PARAMETER = MCIERR_BASE + 61;
constexpr MCIERROR MCIERR_INVALID_FILE = MCIERR_BASE + 40;
constexpr MCIERROR MCIERR_NO_VIDEO_DEVICE = MCIERR_BASE + 77;
constexpr MCIERROR MCIERR_SEQ_NOMIDIPRESENT = MCIERR_BASE + 87;
constexpr MCIERROR MCIERR_SEQ_PORT_INUSE = MCIERR_BASE + 89;
constexpr MCIERROR MCIERR_SEQ_PORT_MISCERROR = MCIERR_BASE + 91;

struct MCI_GENERIC_PARMS {
    DWORD_PTR dwCallback; // the window for MM_MCINOTIFY (an HWND)
};

struct MCI_OPEN_PARMS {
    DWORD_PTR dwCallback;
    MCIDEVICEID wDeviceID;        // out: the new device
    const char* lpstrDeviceType;  // with MCI_OPEN_TYPE: "sequencer" (any case)
    const char* lpstrElementName; // with MCI_OPEN_ELEMENT: the file, UTF-8 path
    const char* lpstrAlias;
};

// The video open's record: the parent window and style are read only to refuse.
struct MCI_DGV_OPEN_PARMS {
    DWORD_PTR dwCallback;
    MCIDEVICEID wDeviceID;
    const char* lpstrDeviceType;
    const char* lpstrElementName;
    const char* lpstrAlias;
    DWORD dwStyle;
    HWND hWndParent;
};

// The video commands' records, for callers that drive a video device when
// one opens; here MCI_WINDOW and MCI_WHERE always answer
// MCIERR_UNSUPPORTED_FUNCTION and MCI_DGV_STATUS_HWND is no status item.
constexpr DWORD MCI_DGV_WINDOW_STATE = 0x00040000;
constexpr DWORD MCI_DGV_WHERE_SOURCE = 0x00020000;
constexpr DWORD MCI_DGV_WHERE_WINDOW = 0x00200000;
constexpr DWORD MCI_DGV_STATUS_HWND = 0x00004001;

struct MCI_DGV_WINDOW_PARMS {
    DWORD_PTR dwCallback;
    HWND hWnd;
    UINT nCmdShow;
    const char* lpstrText;
};

struct MCI_DGV_RECT_PARMS {
    DWORD_PTR dwCallback;
    RECT rc;
};

struct MCI_PLAY_PARMS {
    DWORD_PTR dwCallback;
    DWORD dwFrom;
    DWORD dwTo;
};

struct MCI_SEEK_PARMS {
    DWORD_PTR dwCallback;
    DWORD dwTo;
};

struct MCI_STATUS_PARMS {
    DWORD_PTR dwCallback;
    DWORD_PTR dwReturn; // out
    DWORD dwItem;
    DWORD dwTrack;
};

// Carries out one command; param points to the command's record (may be 0
// for MCI_CLOSE and MCI_STOP without MCI_NOTIFY). MCI_PLAY returns at once
// (with MCI_WAIT: once playback has ended); with MCI_NOTIFY the window hears
// of the end. Other commands complete before
// returning and, with MCI_NOTIFY, post MCI_NOTIFY_SUCCESSFUL.
// MCI_WINDOW and MCI_WHERE answer MCIERR_UNSUPPORTED_FUNCTION: the sequencer
// has no window.
MCIERROR mciSendCommand(MCIDEVICEID device, UINT command, DWORD_PTR flags, DWORD_PTR param);

// The text of a result, cut to fit; false for an unknown code.
BOOL mciGetErrorString(MCIERROR error, char* text, UINT cchText);
