#include "platform/formats/riff_form.h"

#include "platform/os/safe_open.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr std::size_t kHeaderBytes = 12;

} // namespace

RiffForm RiffFormOf(std::span<const BYTE> bytes)
{
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), "RIFF", 4) != 0) return RiffForm::Other;
    const BYTE* form = bytes.data() + 8;
    // Exactly these spellings: a form type is case-sensitive, and the upper
    // case one is what older SoundFont tools wrote.
    if (std::memcmp(form, "sfbk", 4) == 0 || std::memcmp(form, "SFBK", 4) == 0) return RiffForm::SoundFont;
    if (std::memcmp(form, "WAVE", 4) == 0) return RiffForm::Wave;
    return RiffForm::Other;
}

RiffForm ReadRiffForm(const std::string& path)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenFileStream(path, false, "rb"), &std::fclose);
    if (!file) return RiffForm::Other;
    BYTE header[kHeaderBytes];
    const std::size_t read = std::fread(header, 1, sizeof header, file.get());
    return RiffFormOf(std::span<const BYTE>(header, read));
}
