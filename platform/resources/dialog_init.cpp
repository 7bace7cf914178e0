/*
 * Converts a dialog-init list between DialogInitEntry values and its bytes, and loads one from a
 * module through the shared typed loader. Encoding writes each entry and then the WORD 0 end mark;
 * decoding walks the entries until that mark and rejects what the encoder would not write.
 */
#include "platform/resources/dialog_init.h"

#include "platform/resources/byte_io.h"
#include "platform/resources/typed_resource.h"

#include <cstring>

std::vector<BYTE> EncodeDialogInit(const std::vector<DialogInitEntry>& entries)
{
    ByteWriter w;
    for (const DialogInitEntry& e : entries) {
        w.U16(static_cast<WORD>(e.controlId));
        w.U16(static_cast<WORD>(e.message));
        // The length counts the NUL, so "OK" is stored as 3 followed by 'O', 'K', 0.
        w.U32(static_cast<DWORD>(e.text.size() + 1));
        for (char c : e.text)
            w.U8(static_cast<BYTE>(c));
        w.U8(0);
    }
    w.U16(0);
    return w.Take();
}

std::optional<std::vector<DialogInitEntry>> DecodeDialogInit(std::span<const BYTE> bytes, std::string* why)
{
    ByteReader r(bytes);
    std::vector<DialogInitEntry> entries;
    for (;;) {
        DialogInitEntry e;
        e.controlId = r.U16();
        if (!r.Ok()) break;
        // A zero control id ends the list only when it is the last two bytes; anything after it
        // fails as trailing bytes.
        if (e.controlId == 0) {
            if (r.AtEnd()) return entries;
            break;
        }
        e.message = r.U16();
        const DWORD length = r.U32();
        if (!r.Ok() || length == 0 || length > r.Remaining()) break;
        if (e.message != kDialogInitListBoxAdd && e.message != kDialogInitComboBoxAdd) {
            *why = "dialog-init entry with a message other than adding a string";
            return std::nullopt;
        }
        // The text is read in place at the reader's position, already bounded by Remaining above;
        // the U8 loop below then moves the reader past it.
        const std::size_t at = bytes.size() - r.Remaining();
        const char* text = reinterpret_cast<const char*>(bytes.data() + at);
        if (text[length - 1] != '\0' || std::memchr(text, '\0', length - 1)) break;
        e.text.assign(text, length - 1);
        for (DWORD i = 0; i < length; ++i)
            r.U8();
        entries.push_back(std::move(e));
        // The check follows the push, so exactly kMaxDialogInitEntries entries still decode.
        if (entries.size() > kMaxDialogInitEntries) {
            *why = "dialog-init list with too many entries";
            return std::nullopt;
        }
    }
    *why = "dialog-init data truncated, malformed or with trailing bytes";
    return std::nullopt;
}

std::optional<std::vector<DialogInitEntry>> LoadDialogInit(HINSTANCE module, UINT id)
{
    return resources_detail::LoadTyped(module, id, RT_DLGINIT, "dialog-init list", DecodeDialogInit);
}
