#pragma once
// The file list a drag from the file manager carries (CF_HDROP), as a drop
// target reads it while it decides and at the drop.

#include "platform/afx/ole_data.h"

#include <string>

// The number of files in the object's CF_HDROP data, 0 without any.
UINT CountDroppedFiles(COleDataObject* data);
// The first dropped file's path when the data holds exactly one file whose
// path fits 260 bytes with its terminator; empty otherwise.
std::string OnlyDroppedFile(COleDataObject* data);
