// Files dragged from another program (a file manager) and dropped on one of
// our windows, by the XDND protocol: the drag is accepted over a window that
// takes files, the dropped text/uri-list is read, and the files reach the
// window as the shell's drop does (WM_DROPFILES, or a registered drop target).

#include "platform/display/uri_list.h"
#include "platform/display/x11_state.h"
#include "platform/win/shell/shell_testing.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace display_detail {
namespace {

// Sends an XDND message from our window `from` to the drag's source.
void SendToSource(::Display* display, Window source, Atom type, Window from, long l1, long l2, long l3,
                  long l4)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = source;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(from);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, source, False, NoEventMask, &event);
}

} // namespace

void X11Backend::State::HandleDnd(const XClientMessageEvent& m)
{
    const Window source = static_cast<Window>(m.data.l[0]);
    if (m.message_type == atoms.xdndEnter) {
        dnd = DndSession{};
        dnd.source = source;
        dnd.version = (m.data.l[1] >> 24) & 0xFF;
        std::vector<Atom> types;
        if (m.data.l[1] & 1) {
            // More than three types: listed on the source window.
            Atom actual = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, source, atoms.xdndTypeList, 0, 64, False, XA_ATOM, &actual,
                                   &format, &count, &after, &data) == Success &&
                data && format == 32)
                types.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
            if (data) XFree(data);
        } else {
            for (int i = 2; i < 5; ++i)
                if (m.data.l[i]) types.push_back(static_cast<Atom>(m.data.l[i]));
        }
        dnd.offersFiles = std::find(types.begin(), types.end(), atoms.uriList) != types.end();
        return;
    }
    if (source != dnd.source) return; // a message of a drag we do not know
    if (m.message_type == atoms.xdndPosition) {
        const long xy = m.data.l[2];
        dnd.at = POINT{static_cast<LONG>((xy >> 16) & 0xFFFF), static_cast<LONG>(xy & 0xFFFF)};
        dnd.accepting = dnd.offersFiles && win_shell::TakesFilesAt(dnd.at);
        // No rectangle to stay quiet in: every move is asked about.
        SendToSource(display, source, atoms.xdndStatus, m.window, dnd.accepting ? 1 : 0, 0, 0,
                     dnd.accepting ? static_cast<long>(atoms.xdndActionCopy) : 0);
        return;
    }
    if (m.message_type == atoms.xdndLeave) {
        dnd = DndSession{};
        return;
    }
    if (m.message_type == atoms.xdndDrop) {
        if (!dnd.accepting) {
            SendToSource(display, source, atoms.xdndFinished, m.window, 0, 0, 0, 0);
            dnd = DndSession{};
            return;
        }
        XConvertSelection(display, atoms.xdndSelection, atoms.uriList, atoms.dropProperty, m.window,
                          static_cast<Time>(m.data.l[2]));
    }
}

void X11Backend::State::HandleDropData(const XSelectionEvent& e)
{
    if (e.selection != atoms.xdndSelection || !dnd.source) return;
    std::vector<std::string> paths;
    if (e.property != None) {
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // A list of files of at most 1 MiB; a longer one is refused whole.
        if (XGetWindowProperty(display, e.requestor, e.property, 0, (1 << 20) / 4, True, AnyPropertyType,
                               &actual, &format, &count, &after, &data) == Success &&
            data && format == 8 && after == 0)
            paths = PathsOfUriList(std::string(reinterpret_cast<const char*>(data), count));
        if (data) XFree(data);
    }
    const bool taken = !paths.empty();
    if (taken) {
        std::lock_guard lock(mutex);
        forProgram.drops.emplace_back(dnd.at, std::move(paths));
    }
    if (taken) HandToProgram();
    SendToSource(display, dnd.source, atoms.xdndFinished, e.requestor, taken ? 1 : 0,
                 taken ? static_cast<long>(atoms.xdndActionCopy) : 0, 0, 0);
    dnd = DndSession{};
}

} // namespace display_detail
