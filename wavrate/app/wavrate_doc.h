#pragma once
// CWavrateDoc: the converter's document. It holds nothing: the file list
// lives in the batch window, and saving or loading stores nothing.

#include "platform/afx/afx.h"

class CWavrateDoc : public CDocument {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
};
