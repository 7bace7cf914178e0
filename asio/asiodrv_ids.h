#pragma once
// String ids of the ASIO driver library's resources (asiodrv.rc).

#define IDS_DEVICE_NAME 1
#define IDS_ERR_DEVICE_IO 2
#define IDS_ERR_NO_DEVICE 3
#define IDS_ERR_MALFUNCTION 4
#define IDS_ERR_INVALID_PARAMETER 5
#define IDS_ERR_INVALID_MODE 6
#define IDS_ERR_CLOCK_NOT_ADVANCING 7
#define IDS_ERR_NO_CLOCK 8
#define IDS_ERR_NO_MEMORY 9

// The control panel (CLatencyDialog) and its pictures.
#define IDD_ASIOCP 100
#define IDB_ASIO_LOGO 101
#define IDB_ASIO_BANNER 102
#define IDC_ASIOCP_OK 1000
#define IDC_ASIOCP_CANCEL 1001
#define IDC_ASIOCP_HELP 1002
#define IDC_ASIOCP_LAUNCH_MIXDESK 1005
#define IDC_ASIOCP_LATENCY 1012
