// Any bytes as the file that holds the card's synthesizer state (its header
// and two regions): reading gives a text only when the header names regions
// inside the file and the text matches its checksum, and says why otherwise;
// a file the writer takes (one of ours, or an empty one) reads back, after a
// write, exactly the text written, whatever regions its header named.

#include "platform/card/bankengine/synth_state_file.h"

#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMaxText = 1u << 20;

int FileOf(const unsigned char* data, std::size_t size)
{
    const int fd = ::memfd_create("synth-state-fuzz", MFD_CLOEXEC);
    if (fd < 0) std::abort();
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) std::abort();
        done += static_cast<std::size_t>(n);
    }
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const int fd = FileOf(data, size);
    std::string text, error;
    const SynthFileRead read = ReadSynthStateFrom(fd, "synth", kMaxText, &text, &error);
    if (read != SynthFileRead::Ok && error.empty()) std::abort();
    if (read == SynthFileRead::Ok && text.size() > size) std::abort();

    // Short texts and one longer than the file, so that regions are reused,
    // moved before and after the one in use, and made anew.
    for (const std::string& next : {std::string("format 2\n"), std::string(size + 100, 'x'), std::string()}) {
        if (!WriteSynthStateTo(fd, "synth", next, &error)) break;
        std::string back;
        if (ReadSynthStateFrom(fd, "synth", kMaxText, &back, &error) != SynthFileRead::Ok || back != next)
            std::abort();
    }
    ::close(fd);
    return 0;
}
