#include "platform/card/bankengine/synth_bank_reader.h"

#include "platform/formats/riff_form.h"
#include "platform/formats/soundfont/sf2_structure.h"
#include "platform/formats/wave/wave_file.h"
#include "platform/os/safe_open.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

// A path is handed back in a text buffer of kZarnTextCapacity bytes, its
// terminating zero included: a longer one could only come back cut.
constexpr std::size_t kMaxPathBytes = kZarnTextCapacity - 1;

bool Readable(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

// What this process last read of each file, kept while the file is the same
// one unchanged (device, inode, size, modification and change times): the
// synthesizer takes the same banks again and again (a snapshot load clears
// and reloads them, instruments come out of one bank), and the structure of
// a bank that has not changed does not need reading again. Thread-safe.
class SynthReadCache {
  public:
    static SynthReadCache& Instance()
    {
        static auto* cache = new SynthReadCache; // outlives every static destructor
        return *cache;
    }

    // Answers `read` (path, out) from the cache while the file is unchanged;
    // banks and samples are kept apart (`wave`).
    template <class Reader> DWORD ReadThrough(const std::string& path, bool wave, SynthFile& out, Reader read)
    {
        const std::string key = (wave ? "wave:" : "bank:") + path;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return read(path, out);
        const Identity identity{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec,
                                st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
        {
            std::lock_guard lock(mutex_);
            const auto found = entries_.find(key);
            if (found != entries_.end() && found->second.identity == identity) {
                out = found->second.file;
                return ZMR_OK;
            }
        }
        const DWORD result = read(path, out);
        if (result != ZMR_OK) return result;
        std::lock_guard lock(mutex_);
        if (entries_.size() >= kMaxEntries) entries_.clear();
        entries_[key] = {identity, out};
        return result;
    }

  private:
    static constexpr std::size_t kMaxEntries = 256;
    struct Identity {
        dev_t device;
        ino_t inode;
        off_t size;
        time_t modified;
        long modifiedNs;
        time_t changed;
        long changedNs;
        bool operator==(const Identity&) const = default;
    };
    struct Entry {
        Identity identity;
        SynthFile file;
    };
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

DWORD ReadBankFromFile(const std::string& path, DWORD formatError, SynthFile& out)
{
    Sf2BankStructure bank;
    switch (ReadSf2Structure(path, bank)) {
    case Sf2ReadResult::CannotOpen:
        return ZMR_BAD_PATH;
    case Sf2ReadResult::NotSf2:
    case Sf2ReadResult::Malformed:
        return formatError;
    case Sf2ReadResult::RomSamples:
        return ZMR_ROM_SAMPLES;
    case Sf2ReadResult::Ok:
        break;
    }
    out = SynthFile{path, false, bank.sampleDataBytes, {}};
    out.presets.reserve(bank.presets.size());
    for (const Sf2PresetInfo& p : bank.presets)
        out.presets.push_back({p.bank, p.preset, p.sampleBytes, SynthPrintable(p.name)});
    return ZMR_OK;
}

DWORD ReadSampleFromFile(const std::string& path, SynthFile& out)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return ZMR_BAD_PATH;
    switch (ReadRiffForm(path)) {
    case RiffForm::Wave:
        break;
    case RiffForm::SoundFont:
        return ZMR_BAD_FORMAT;
    case RiffForm::Other:
        // A file that cannot be read probes as "other" too.
        return Readable(path) ? ZMR_BAD_FORMAT : ZMR_BAD_PATH;
    }
    CWaveFile wave;
    wave.SetPath(path);
    if (!wave.OpenRead()) return wave.LastError() == WaveError::CannotOpen ? ZMR_BAD_PATH : ZMR_BAD_SAMPLE;
    // The card plays 16-bit samples, whatever the file holds.
    const std::uint64_t bytes = 2ull * wave.Frames() * wave.Channels();
    wave.Close();
    if (bytes == 0) return ZMR_BAD_SAMPLE;
    out = SynthFile{path, true, bytes, {}};
    return ZMR_OK;
}

} // namespace

std::optional<std::string> SynthPathOf(const char* text, DWORD size)
{
    if (text == nullptr || size == 0) return std::nullopt;
    const std::size_t length = strnlen(text, std::min<std::size_t>(size, kMaxPathBytes + 1));
    if (length == 0 || length > kMaxPathBytes) return std::nullopt;
    const std::string path(text, length);
    std::error_code error;
    const fs::path absolute = AbsoluteAsTyped(path, error);
    if (error) return std::nullopt;
    std::string taken = absolute.string();
    if (taken.size() > kMaxPathBytes) return std::nullopt;
    return taken;
}

DWORD ReadSynthBank(const std::string& path, DWORD formatError, SynthFile& out)
{
    return SynthReadCache::Instance().ReadThrough(path, false, out, [&](const std::string& p, SynthFile& f) {
        return ReadBankFromFile(p, formatError, f);
    });
}

DWORD ReadSynthSample(const std::string& path, SynthFile& out)
{
    return SynthReadCache::Instance().ReadThrough(path, true, out, ReadSampleFromFile);
}
