// Feeds the program image reader arbitrary bytes, and (so that the fuzzer
// reaches deep into the format without a seed corpus) mutations of real
// program images: the input then says which image, where to cut it and which
// bytes to overwrite. The reader must refuse or accept without reading outside
// the buffer, and what it accepts must keep every reference inside what it
// declares.

#include "effects/mixer/mixer_program.h"
#include "effects/peakmeter/peakmeter_program.h"
#include "effects/reverb/reverb_program.h"
#include "effects/stereoecho/stereoecho_program.h"
#include "platform/card/fximage_reader.h"
#include "platform/com/module.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void CheckAccepted(const FxImage& image)
{
    const size_t count = image.code.size();
    if (count == 0 || image.rsrc[0] != count) std::abort();
    for (WORD location : image.inputs)
        if ((location & kFxLocationIndexMask) >= count) std::abort();
    for (const FxDelayLine& line : image.tram) {
        if (line.memory > 1 || line.address >= image.delayMemory[line.memory]) std::abort();
        if (!line.IsWrite() && !IsFxRegister(line.TapRegister())) std::abort();
    }
}

void Read(const BYTE* data, size_t size)
{
    FxImage image;
    if (ReadFxImage(data, static_cast<DWORD>(size), &image) == S_OK) CheckAccepted(image);
}

}  // namespace

// The program's COM module. The reader comes with the effects host's library,
// whose objects count on the module that holds them (its unity batches bring
// them in with the reader), though this program makes none.
ComModule& ThisModule()
{
    static ComModule module;
    return module;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x100000) return 0;
    if (size < 3 || (data[0] & 1) == 0) {
        // Raw bytes, copied so that a read past the end is caught exactly.
        std::vector<BYTE> raw(data, data + size);
        Read(raw.data(), raw.size());
        return 0;
    }
    const FxProgramView programs[] = {MixerProgram(), ReverbProgram(), StereoEchoProgram(), PeakMeterProgram()};
    const FxProgramView& base = programs[data[1] % 4];
    std::vector<BYTE> image(base.image, base.image + base.hostSize);
    // Then (offset hi, offset lo, value) triples overwrite bytes.
    for (size_t i = 3; i + 2 < size; i += 3) {
        const size_t at = ((size_t(data[i]) << 8) | data[i + 1]) % image.size();
        image[at] = data[i + 2];
    }
    // data[2] cuts the tail off (0: keep everything).
    image.resize(image.size() - data[2] % image.size());
    Read(image.data(), image.size());
    return 0;
}
