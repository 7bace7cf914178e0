#pragma once
// CImageList: an object over an image list of the window layer; the members
// are the ImageList_ calls on the held list. A CImageList owns the list it
// holds (made by Create, or handed over with Attach) and destroys it when it
// is destroyed, unless Detach took it back. FromHandle answers a temporary
// object that never destroys its list (dropped when the application is next
// idle). The drag image calls are static: one drag at a time per process.

#include "platform/afx/afx_geometry.h"
#include "platform/afx/runtime_class.h"
#include "platform/win/controls/image_list.h"

class CDC;
class CWnd;

class CImageList : public CObject {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }

    CImageList() = default;
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // A temporary object over a list that stays its owner's; nullptr for nullptr.
    static CImageList* FromHandle(HIMAGELIST list);
    static void DeleteTempMap();

    HIMAGELIST GetSafeHandle() const { return list_; }
    operator HIMAGELIST() const { return list_; }

    // cx x cy images (ILC_ flags; initial and grow are capacity hints);
    // FALSE for a bad size or when this object already holds a list.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    int GetImageCount() const;
    // The images' size; {0, 0} without a list.
    CSize GetImageSize() const;
    // The new image's index, -1 on failure.
    int Add(HICON icon);
    int Add(HBITMAP image, HBITMAP mask);
    int Replace(int index, HICON icon);
    BOOL Remove(int index);
    BOOL Draw(CDC* dc, int index, POINT at, UINT style) const;
    // A new icon of image `index`, which the caller destroys.
    HICON ExtractIcon(int index) const;

    // The drag image (see image_list.h of the window layer).
    BOOL BeginDrag(int index, POINT hotspot);
    static BOOL DragEnter(CWnd* lock, POINT at);
    static BOOL DragMove(POINT at);
    static BOOL DragLeave(CWnd* lock);
    static void EndDrag();

  private:
    HIMAGELIST list_ = nullptr;
};
