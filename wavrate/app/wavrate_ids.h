#pragma once
// Resource, command and control ids of the converter program, shared by its
// resource script and its code.

// The document template: menu, accelerators, toolbar, program icon, document strings.
#define IDR_MAINFRAME 128
#define IDI_WAVRATE_DOC 129
#define IDD_ABOUTBOX 100
#define IDD_WAVRATE_FORM 101
#define IDD_PROCESSING 130

// Commands.
#define ID_FILE_ADD 32771
#define ID_FILE_REMOVE 32772
#define ID_CONVERT_START 32773
#define ID_CONVERT_CANCEL 32774
#define ID_MODE_IN_PLACE 32775
#define ID_MODE_KEEP_COPY 32776
#define ID_MODE_BACKUP 32777
#define ID_MODE_OVERWRITE 32778
#define ID_MODE_OUTPUT_FOLDER 32779
#define ID_EDIT_RESET_SELECTED 32780

// Controls of the form.
#define IDC_FILE_LIST 1000
#define IDC_PATTERN 1002
#define IDC_BROWSE 1009
#define IDC_NEW_RATE 1010
#define IDC_SET_RATE 1011
#define IDC_MODE_OVERWRITE 1016
#define IDC_MODE_NEW_FILE 1017
#define IDC_MODE_BACKUP 1018
#define IDC_MODE_OUTPUT_FOLDER 1019
#define IDC_PATTERN_LABEL 1020
#define IDC_EXAMPLE 1021
#define IDC_NEW_RATE_LABEL 1022
#define IDC_SET_RATE_HINT 1023
#define IDC_START 1026

// Controls of the processing dialog.
#define IDC_PROGRESS 1001
#define IDC_SOURCE_NAME 1013
#define IDC_OUTPUT_NAME 1024
#define IDC_PERCENT 1025

// Controls of the about box.
#define IDC_ABOUT_ICON 1030
#define IDC_ABOUT_VERSION 1031
#define IDC_ABOUT_NOTICE 1032
