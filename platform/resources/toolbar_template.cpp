/*
 * Turns a toolbar into its resource bytes and back. Encoding writes the version, the image size,
 * the count and each command as a WORD. Decoding reads the same four header words and checks them
 * before it takes exactly `count` command words. Loading hands the decoder to LoadTyped, so a
 * failed decode becomes ERROR_RESOURCE_FAILED with its reason.
 */
#include "platform/resources/toolbar_template.h"

#include "platform/resources/byte_io.h"
#include "platform/resources/typed_resource.h"

namespace {

constexpr WORD kToolbarVersion = 1;

} // namespace

std::vector<BYTE> EncodeToolbarTemplate(const ToolbarTemplate& toolbar)
{
    ByteWriter w;
    w.U16(kToolbarVersion);
    w.U16(toolbar.imageWidth);
    w.U16(toolbar.imageHeight);
    // The count and each command id are cut to 16 bits, so an id above 0xFFFF does not come back
    // the same from a decode.
    w.U16(static_cast<WORD>(toolbar.commands.size()));
    for (UINT command : toolbar.commands)
        w.U16(static_cast<WORD>(command));
    return w.Take();
}

std::optional<ToolbarTemplate> DecodeToolbarTemplate(std::span<const BYTE> bytes, std::string* why)
{
    ByteReader r(bytes);
    const WORD version = r.U16();
    ToolbarTemplate toolbar;
    toolbar.imageWidth = r.U16();
    toolbar.imageHeight = r.U16();
    const WORD count = r.U16();
    // One Ok check covers all four reads, so no value is used unless every read found its bytes.
    if (!r.Ok() || version != kToolbarVersion) {
        *why = "not a toolbar of the known layout";
        return std::nullopt;
    }
    if (toolbar.imageWidth == 0 || toolbar.imageHeight == 0) {
        *why = "toolbar images of no size";
        return std::nullopt;
    }
    // What is left must be exactly two bytes per button: with count 3, six bytes must remain, and
    // extra trailing bytes fail as well.
    if (count > kMaxToolbarButtons || r.Remaining() != 2u * count) {
        *why = "toolbar button count does not match its data";
        return std::nullopt;
    }
    for (WORD i = 0; i < count; ++i)
        toolbar.commands.push_back(r.U16());
    return toolbar;
}

std::optional<ToolbarTemplate> LoadToolbarTemplate(HINSTANCE module, UINT id)
{
    return resources_detail::LoadTyped(module, id, RT_TOOLBAR, "toolbar", DecodeToolbarTemplate);
}
