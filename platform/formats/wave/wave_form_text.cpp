/*
 * Turns a WAV format chunk into a short phrase. The sample kind comes from the format tag; for the
 * extensible tag it comes from the sub-format tag instead. The channel count follows, with a
 * singular or plural noun.
 */
#include "platform/formats/wave/wave_form_text.h"

#include <cstdio>

namespace {

// "24-bit PCM", "32-bit float"; empty for a tag of coded samples.
std::string SampleKind(std::uint16_t tag, std::uint16_t bits)
{
    if (tag == kWaveTagPcm) return std::to_string(bits) + "-bit PCM";
    if (tag == kWaveTagFloat) return std::to_string(bits) + "-bit float";
    return {};
}

} // namespace

std::string DescribeWaveForm(const WaveFormatChunk& format)
{
    std::string form;
    if (format.formatTag == kWaveTagExtensible) {
        const std::string kind = SampleKind(format.subFormatTag, format.bitsPerSample);
        form =
            (kind.empty() ? std::string("samples of an unknown kind") : kind) + " in the extensible format";
    } else {
        form = SampleKind(format.formatTag, format.bitsPerSample);
        if (form.empty()) {
            // "0x", four hex digits and the terminator fill the 8 bytes exactly, and a 16-bit tag
            // never needs more than four digits.
            char tag[8];
            std::snprintf(tag, sizeof tag, "0x%04X", static_cast<unsigned>(format.formatTag));
            form = std::string("samples coded as format ") + tag;
        }
    }
    return form + ", " + std::to_string(format.channels) + (format.channels == 1 ? " channel" : " channels");
}
