/*
 * Converts dialog templates between DialogTemplate and their little-endian bytes, and loads one
 * from a module. Both directions use one field order: the frame's styles and rectangle, caption,
 * class, menu, font, then a control count and each control. An extended template puts the version,
 * signature and help id in front, font weight, italic flag and charset after the point size, and a
 * help id before each control. Decoding accepts only bytes that end exactly after the last
 * control.
 */
#include "platform/resources/dialog_template.h"

#include "platform/resources/byte_io.h"
#include "platform/resources/typed_resource.h"

namespace {

// The words an extended template starts with.
constexpr WORD kExtendedVersion = 1;
constexpr WORD kExtendedSignature = 0xFFFF;

void EncodeRect(ByteWriter& w, SHORT x, SHORT y, SHORT cx, SHORT cy)
{
    w.I16(x);
    w.I16(y);
    w.I16(cx);
    w.I16(cy);
}

} // namespace

std::vector<BYTE> EncodeDialogTemplate(const DialogTemplate& d)
{
    ByteWriter w;
    if (d.extended) {
        w.U16(kExtendedVersion);
        w.U16(kExtendedSignature);
        w.U32(d.helpId);
    }
    w.U32(d.style);
    w.U32(d.exStyle);
    EncodeRect(w, d.x, d.y, d.cx, d.cy);
    w.Text(d.caption);
    w.Text(d.className);
    w.U32(d.menuId);
    w.U16(d.fontPointSize);
    if (d.extended) {
        w.U16(d.fontWeight);
        w.U8(d.fontItalic ? 1 : 0);
        w.U8(d.fontCharset);
    }
    w.Text(d.fontFace);
    w.U16(static_cast<WORD>(d.items.size()));
    for (const DialogItemTemplate& item : d.items) {
        if (d.extended) w.U32(item.helpId);
        w.Text(item.className);
        w.Text(item.text);
        w.U32(item.id);
        w.U32(item.style);
        w.U32(item.exStyle);
        EncodeRect(w, item.x, item.y, item.cx, item.cy);
    }
    return w.Take();
}

std::optional<DialogTemplate> DecodeDialogTemplate(std::span<const BYTE> bytes, std::string* why)
{
    ByteReader r(bytes);
    DialogTemplate d;
    // The first four bytes 01 00 FF FF are the words 1 and 0xFFFF in little-endian order, as the
    // encoder writes them; any other start is read as a plain template whose first DWORD is the
    // style.
    if (bytes.size() >= 4 && bytes[0] == kExtendedVersion && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF) {
        r.U32();
        d.extended = true;
        d.helpId = r.U32();
    }
    d.style = r.U32();
    d.exStyle = r.U32();
    d.x = r.I16();
    d.y = r.I16();
    d.cx = r.I16();
    d.cy = r.I16();
    d.caption = r.Text();
    d.className = r.Text();
    d.menuId = r.U32();
    d.fontPointSize = r.U16();
    if (d.extended) {
        d.fontWeight = r.U16();
        const BYTE italic = r.U8();
        // The encoder writes only 0 or 1, so any other byte is rejected rather than read as true.
        if (italic > 1) {
            *why = "dialog font with an italic flag other than 0 or 1";
            return std::nullopt;
        }
        d.fontItalic = italic == 1;
        d.fontCharset = r.U8();
    }
    d.fontFace = r.Text();
    WORD count = r.U16();
    if (count > kMaxDialogItems) {
        *why = "dialog with too many controls";
        return std::nullopt;
    }
    // The loop stops at the first failed read; the AtEnd check below then reports it, so one test
    // covers every control's fields.
    for (WORD i = 0; i < count && r.Ok(); ++i) {
        DialogItemTemplate item;
        if (d.extended) item.helpId = r.U32();
        item.className = r.Text();
        item.text = r.Text();
        item.id = r.U32();
        item.style = r.U32();
        item.exStyle = r.U32();
        item.x = r.I16();
        item.y = r.I16();
        item.cx = r.I16();
        item.cy = r.I16();
        d.items.push_back(std::move(item));
    }
    if (!r.AtEnd()) {
        *why = "dialog data truncated or with trailing bytes";
        return std::nullopt;
    }
    return d;
}

std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE module, UINT id)
{
    return resources_detail::LoadTyped(module, id, RT_DIALOG, "dialog", DecodeDialogTemplate);
}
