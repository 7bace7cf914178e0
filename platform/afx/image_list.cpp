/*
 * Wraps a common-controls image list handle; each member forwards to the matching ImageList_ call
 * on list_. Ownership follows list_: Create and Attach fill it only when it is empty, Detach
 * clears it without destroying the list, and DeleteImageList, which the destructor also runs,
 * destroys what it detaches. FromHandle keeps one temporary object per handle in a per-thread map
 * until DeleteTempMap detaches and frees them all, so the borrowed lists survive.
 */
#include "platform/afx/image_list.h"

#include "platform/afx/dc.h"
#include "platform/afx/wnd.h"

#include <map>
#include <memory>

namespace {

thread_local std::map<HIMAGELIST, std::unique_ptr<CImageList>> t_temporaryImageLists;

HWND WindowOf(CWnd* window)
{
    return window ? window->GetSafeHwnd() : nullptr;
}

} // namespace

const CRuntimeClass* CImageList::Class()
{
    static const CRuntimeClass cls("CImageList", &CObject::Class, CreatorOf<CImageList>);
    return &cls;
}

CImageList::~CImageList()
{
    DeleteImageList();
}

CImageList* CImageList::FromHandle(HIMAGELIST list)
{
    if (!list) return nullptr;
    // operator[] makes an empty slot on first request, so repeated calls with one handle return
    // the same object.
    std::unique_ptr<CImageList>& temporary = t_temporaryImageLists[list];
    if (!temporary) {
        temporary = std::make_unique<CImageList>();
        temporary->list_ = list;
    }
    return temporary.get();
}

void CImageList::DeleteTempMap()
{
    // Each object is detached before the clear; otherwise its destructor would destroy a list it
    // only borrowed.
    for (auto& [list, temporary] : t_temporaryImageLists)
        temporary->Detach();
    t_temporaryImageLists.clear();
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    if (list_) return FALSE;
    list_ = ImageList_Create(cx, cy, flags, initial, grow);
    return list_ != nullptr;
}

BOOL CImageList::Attach(HIMAGELIST list)
{
    int cx = 0, cy = 0;
    // Asking for the icon size checks that the handle is an image list; attaching fails when this
    // object already holds one.
    if (list_ || !ImageList_GetIconSize(list, &cx, &cy)) return FALSE;
    list_ = list;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST list = list_;
    list_ = nullptr;
    return list;
}

BOOL CImageList::DeleteImageList()
{
    HIMAGELIST list = Detach();
    // FALSE when no list is held.
    return list ? ImageList_Destroy(list) : FALSE;
}

int CImageList::GetImageCount() const
{
    return ImageList_GetImageCount(list_);
}

CSize CImageList::GetImageSize() const
{
    int cx = 0, cy = 0;
    // A failed size query gives an empty CSize.
    if (!ImageList_GetIconSize(list_, &cx, &cy)) return CSize();
    return CSize(cx, cy);
}

int CImageList::Add(HICON icon)
{
    return ImageList_AddIcon(list_, icon);
}

int CImageList::Add(HBITMAP image, HBITMAP mask)
{
    return ImageList_Add(list_, image, mask);
}

int CImageList::Replace(int index, HICON icon)
{
    return ImageList_ReplaceIcon(list_, index, icon);
}

BOOL CImageList::Remove(int index)
{
    return ImageList_Remove(list_, index);
}

BOOL CImageList::Draw(CDC* dc, int index, POINT at, UINT style) const
{
    // A null dc returns FALSE without drawing.
    return dc ? ImageList_Draw(list_, index, dc->GetSafeHdc(), at.x, at.y, style) : FALSE;
}

HICON CImageList::ExtractIcon(int index) const
{
    return ImageList_GetIcon(list_, index, ILD_NORMAL);
}

BOOL CImageList::BeginDrag(int index, POINT hotspot)
{
    return ImageList_BeginDrag(list_, index, hotspot.x, hotspot.y);
}

BOOL CImageList::DragEnter(CWnd* lock, POINT at)
{
    // WindowOf turns a null CWnd into a null window handle instead of dereferencing it.
    return ImageList_DragEnter(WindowOf(lock), at.x, at.y);
}

BOOL CImageList::DragMove(POINT at)
{
    return ImageList_DragMove(at.x, at.y);
}

BOOL CImageList::DragLeave(CWnd* lock)
{
    return ImageList_DragLeave(WindowOf(lock));
}

void CImageList::EndDrag()
{
    ImageList_EndDrag();
}
