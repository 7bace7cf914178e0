// Files dropped from the shell: the DROPFILES block, WM_DROPFILES and the
// CF_HDROP data offered to drop targets.

#include "platform/win/core/message_queue.h"
#include "platform/win/core/text_util.h"
#include "platform/win/shell/shell.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/transfer/ole_internal.h"
#include "platform/win/windows/ui_internal.h"

#include <cstring>

namespace {

// The names in a DROPFILES block, or nothing for a block that is not one.
std::vector<std::string> NamesOf(HDROP drop, DROPFILES* header)
{
    std::vector<std::string> names;
    // The HDROP is the global block itself. A block that cannot be locked, or one too small for
    // the header, yields no names.
    auto block = reinterpret_cast<HGLOBAL>(drop);
    std::size_t size = GlobalSize(block);
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    if (!bytes) return names;
    if (size >= sizeof(DROPFILES)) {
        DROPFILES h;
        // The header is handed back whenever it fits, even when no names follow. A list with fWide
        // set yields no names, because only narrow names are read.
        std::memcpy(&h, bytes, sizeof h);
        if (header) *header = h;
        // Names run up to an empty one; anything unterminated is not taken.
        for (std::size_t at = h.pFiles; !h.fWide && at < size;) {
            const void* end = std::memchr(bytes + at, '\0', size - at);
            if (!end) break;
            std::size_t length = static_cast<std::size_t>(static_cast<const char*>(end) - (bytes + at));
            if (length == 0) break;
            names.emplace_back(bytes + at, length);
            at += length + 1;
        }
    }
    GlobalUnlock(block);
    return names;
}

HGLOBAL MakeDropBlock(const std::vector<std::string>& paths, POINT pt, bool nonClient)
{
    // The size is the header, each name with its terminator, and one extra zero that ends the
    // list. For "a" and "bc" that comes to sizeof(DROPFILES) + 2 + 3 + 1.
    std::size_t size = sizeof(DROPFILES) + 1;
    for (const auto& p : paths)
        size += p.size() + 1;
    // GHND zeroes the block, so the final terminator needs no write.
    HGLOBAL block = GlobalAlloc(GHND, size);
    if (!block) return nullptr;
    auto* bytes = static_cast<char*>(GlobalLock(block));
    // The names start right after the header (pFiles) and are narrow characters (fWide FALSE).
    DROPFILES header{sizeof(DROPFILES), pt, nonClient ? TRUE : FALSE, FALSE};
    std::memcpy(bytes, &header, sizeof header);
    std::size_t at = sizeof(DROPFILES);
    for (const auto& p : paths) {
        std::memcpy(bytes + at, p.c_str(), p.size() + 1);
        at += p.size() + 1;
    }
    GlobalUnlock(block);
    return block;
}

// Offers the files to a drop target as a drag that enters and drops at once.
bool DropOnTarget(IDropTarget* target, POINT screen, const std::vector<std::string>& paths)
{
    IDataObject* data = CreateDataObject();
    FORMATETC format{CF_HDROP};
    // With fRelease TRUE, a successful SetData gives the block to the data object, so it is not
    // freed here.
    STGMEDIUM medium{TYMED_HGLOBAL, MakeDropBlock(paths, screen, false), nullptr};
    bool dropped = false;
    if (medium.hGlobal && SUCCEEDED(data->SetData(&format, &medium, TRUE))) {
        const DWORD keys = win_detail::DragKeyState();
        const POINTL at{screen.x, screen.y};
        // All three effects are offered and the target narrows them. DROPEFFECT_NONE from
        // DragEnter counts as a refusal and is answered with DragLeave instead of Drop.
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
        if (SUCCEEDED(target->DragEnter(data, keys, at, &effect)) && effect != DROPEFFECT_NONE) {
            dropped = SUCCEEDED(target->Drop(data, keys, at, &effect)) && effect != DROPEFFECT_NONE;
        } else {
            target->DragLeave();
        }
    }
    data->Release();
    return dropped;
}

} // namespace

void DragAcceptFiles(HWND hwnd, BOOL accept)
{
    LONG_PTR ex = GetWindowLongPtr(hwnd, GWL_EXSTYLE);
    SetWindowLongPtr(hwnd, GWL_EXSTYLE,
                     accept ? (ex | WS_EX_ACCEPTFILES) : (ex & ~static_cast<LONG_PTR>(WS_EX_ACCEPTFILES)));
}

UINT DragQueryFile(HDROP drop, UINT index, char* buffer, UINT size)
{
    auto names = NamesOf(drop, nullptr);
    // 0xFFFFFFFF asks for the count of names. A null buffer asks for the name's length without its
    // terminator.
    if (index == 0xFFFFFFFF) return static_cast<UINT>(names.size());
    if (index >= names.size()) return 0;
    if (!buffer) return static_cast<UINT>(names[index].size());
    return static_cast<UINT>(win_detail::CopyText(names[index], buffer, static_cast<int>(size)));
}

BOOL DragQueryPoint(HDROP drop, POINT* point)
{
    DROPFILES header{};
    NamesOf(drop, &header);
    if (point) *point = header.pt;
    // The point is in the taking window's client coordinates, and the result is FALSE when the
    // drop fell outside its client area. A block that holds no header leaves the point at (0,0)
    // and returns TRUE.
    return header.fNC ? FALSE : TRUE;
}

void DragFinish(HDROP drop)
{
    GlobalFree(reinterpret_cast<HGLOBAL>(drop));
}

namespace win_shell {

bool TakesFilesAt(POINT screen)
{
    HWND under = WindowFromPoint(screen);
    if (!under) return false;
    HWND registered = nullptr;
    // A registered OLE drop target is checked first and takes precedence. Its reference is
    // released at once, since only its existence matters here.
    if (IDropTarget* target = win_detail::DropTargetAt(under, &registered)) {
        target->Release();
        return true;
    }
    for (HWND w = under; w; w = GetParent(w))
        if (GetWindowLongPtr(w, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) return true;
    return false;
}

bool DropFiles(POINT screen, const std::vector<std::string>& paths)
{
    HWND under = WindowFromPoint(screen);
    if (!under || paths.empty()) return false;
    HWND registered = nullptr;
    // Same precedence as TakesFilesAt: an OLE target gets a data object. Otherwise the nearest
    // window up the parent chain with WS_EX_ACCEPTFILES gets WM_DROPFILES.
    if (IDropTarget* target = win_detail::DropTargetAt(under, &registered)) {
        bool dropped = DropOnTarget(target, screen, paths);
        target->Release();
        return dropped;
    }
    HWND taker = under;
    while (taker && !(GetWindowLongPtr(taker, GWL_EXSTYLE) & WS_EX_ACCEPTFILES))
        taker = GetParent(taker);
    if (!taker) return false;
    POINT client = screen;
    ScreenToClient(taker, &client);
    RECT area;
    GetClientRect(taker, &area);
    HGLOBAL block = MakeDropBlock(paths, client, !PtInRect(&area, client));
    if (!block) return false;
    // Once posted, the block belongs to the receiver, which frees it with DragFinish. If posting
    // fails, nothing else will free it, so it is freed here.
    if (!PostMessage(taker, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0)) {
        GlobalFree(block);
        return false;
    }
    return true;
}

} // namespace win_shell
