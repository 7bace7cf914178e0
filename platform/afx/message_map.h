#pragma once
// Message maps: each class that handles messages or commands keeps one
// table of entries, chained to its base class's table. A window's messages
// and the commands routed to a command target are looked up in the object's
// own class's table first, then in its bases', so a derived class overrides a
// base's entry by listing the same message or command.
//
// A class with a map declares
//     static const MessageMap& ThisMessageMap();
//     const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }
// and builds the table once in its source file from the typed entry makers
// of message_entries.h:
//     const MessageMap& CMyView::ThisMessageMap()
//     {
//         static const MessageMap map(&CView::ThisMessageMap, {
//             on::Create(&CMyView::OnCreate),
//             on::Command(ID_EDIT_COPY, &CMyView::OnEditCopy),
//             on::UpdateCommandUI(ID_EDIT_COPY, &CMyView::OnUpdateEditCopy),
//         });
//         return map;
//     }
// Each maker checks the handler's signature against the message it handles.

#include "platform/base/types.h"

#include <functional>
#include <initializer_list>
#include <vector>

class CCmdTarget;

// Command codes of OnCmdMsg besides the controls' notification codes
// (BN_CLICKED, EN_CHANGE...): a command from a menu, an accelerator or a
// button, and the request to update a command's user interface.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

// WM_NOTIFY reaches OnCmdMsg with the notification code marked as one (so
// it never meets a WM_COMMAND code) and this record as extra.
struct NMHDR;
struct NotifyCall {
    NMHDR* header;
    LRESULT* result;
};
constexpr int NotifyCommandCode(UINT notifyCode)
{
    return static_cast<int>((0x4Eu << 16) | (notifyCode & 0xFFFFu));
}

// Reflection: a parent hands a control with an object of its own the
// notifications about it (its WM_COMMAND and WM_NOTIFY codes, WM_CTLCOLOR*),
// and the control's map handles them under these codes and messages
// (on::ControlReflect, on::NotifyReflect, on::CtlColorReflect), so a control
// class keeps its own behaviour whatever its parent does. A reflected
// notification the control handles does not reach the parent's map.
constexpr int ReflectedControlCode(WORD code)
{
    return static_cast<int>((0x4Fu << 16) | code);
}
constexpr int ReflectedNotifyCode(UINT notifyCode)
{
    return static_cast<int>((0x50u << 16) | (notifyCode & 0xFFFFu));
}
constexpr UINT WM_REFLECT_BASE = 0xBC00;

struct MessageEntry {
    // A window message entry: the message (or the range message..lastMessage
    // when lastMessage is set), and its handler, told which message came.
    UINT message = 0;
    UINT lastMessage = 0;
    std::function<LRESULT(CCmdTarget&, UINT, WPARAM, LPARAM)> onMessage;
    // A command entry (message 0): the code, the range of ids, and the
    // handler, which answers whether it handled the command (extra: the
    // CCmdUI of an update request).
    int code = CN_COMMAND;
    UINT firstId = 0;
    UINT lastId = 0;
    std::function<BOOL(CCmdTarget&, UINT id, void* extra)> onCommand;

    bool IsCommand() const { return message == 0; }
    bool Handles(UINT m) const
    {
        return !IsCommand() && (m == message || (lastMessage && m >= message && m <= lastMessage));
    }
};

class MessageMap {
  public:
    using BaseAccessor = const MessageMap& (*)();

    // base nullptr for the root class.
    MessageMap(BaseAccessor base, std::initializer_list<MessageEntry> entries);

    const MessageMap* Base() const { return base_ ? &base_() : nullptr; }

    // The first entry for the window message in this map or its bases.
    const MessageEntry* FindMessage(UINT message) const;
    // The first command entry for id and code in this map or its bases.
    const MessageEntry* FindCommand(UINT id, int code) const;

  private:
    BaseAccessor base_;
    std::vector<MessageEntry> entries_;
};
