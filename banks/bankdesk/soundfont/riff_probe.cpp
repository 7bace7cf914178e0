#include "banks/bankdesk/soundfont/riff_probe.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr std::size_t kHeaderBytes = 12;

} // namespace

RiffFileKind ProbeRiffBytes(std::span<const BYTE> bytes)
{
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), "RIFF", 4) != 0) return RiffOther;
    const BYTE* form = bytes.data() + 8;
    // Exactly these spellings: a form type is case-sensitive, and the upper
    // case one is what older SoundFont tools wrote.
    if (std::memcmp(form, "sfbk", 4) == 0 || std::memcmp(form, "SFBK", 4) == 0) return RiffSoundFont;
    if (std::memcmp(form, "WAVE", 4) == 0) return RiffWave;
    return RiffOther;
}

RiffFileKind ProbeRiffFile(const std::string& path)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return RiffOther;
    BYTE header[kHeaderBytes];
    const std::size_t read = std::fread(header, 1, sizeof header, file.get());
    return ProbeRiffBytes(std::span<const BYTE>(header, read));
}
