#include "platform/resources/module_resources.h"

#include "platform/os/errors.h"
#include "platform/resources/elf_section.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace {

thread_local std::string t_errorText;

struct LoadedObject {
    bool found = false;
    ElfW(Addr) base = 0;
    std::string name;
    std::vector<std::pair<ElfW(Addr), ElfW(Addr)>> fileBackedRanges; // loaded bytes that come from the file
};

const link_map* ProgramLinkMap()
{
    static const link_map* program = [] {
        link_map* lm = nullptr;
        void* self = ::dlopen(nullptr, RTLD_NOW);
        if (self) ::dlinfo(self, RTLD_DI_LINKMAP, &lm);
        return lm;
    }();
    return program;
}

struct FindState {
    const void* wanted;
    LoadedObject* out;
    bool looked = false;
};

// Runs under the loader's lock: the link map cannot change while it walks it,
// and the wanted handle is only compared, never dereferenced, until found.
int VisitObject(dl_phdr_info* info, size_t, void* data)
{
    auto* state = static_cast<FindState*>(data);
    if (!state->looked) {
        state->looked = true;
        for (const link_map* lm = ProgramLinkMap(); lm; lm = lm->l_next) {
            if (lm == state->wanted) {
                state->out->found = true;
                state->out->base = lm->l_addr;
                state->out->name = lm->l_name ? lm->l_name : "";
                break;
            }
        }
        if (!state->out->found) return 1;
    }
    const char* name = info->dlpi_name ? info->dlpi_name : "";
    if (info->dlpi_addr != state->out->base || state->out->name != name) return 0;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type == PT_LOAD)
            state->out->fileBackedRanges.emplace_back(ph.p_vaddr, ph.p_vaddr + ph.p_filesz);
    }
    return 1;
}

struct CachedImage {
    std::optional<ResourceImage> image;
    DWORD error = 0;
    std::string errorText;
};

// A loaded module by its handle, load base, file name and the file's
// identity. A freed module's handle, base and descriptor name can all come
// back for the next module loaded (the same size of file maps at the same
// place, through the same descriptor number), so the file's device and inode
// tell that module apart from the one whose image was checked before.
using ImageKey = std::tuple<const void*, ElfW(Addr), std::string, dev_t, ino_t>;

// The loader's count of objects added and removed so far: while it stands
// still, every handle names the module it named at the last look-up.
struct LoadGeneration {
    unsigned long long adds = 0, subs = 0;
    bool operator==(const LoadGeneration&) const = default;
};

LoadGeneration CurrentLoadGeneration()
{
    LoadGeneration generation;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t size, void* data) {
            auto* out = static_cast<LoadGeneration*>(data);
            if (size >= offsetof(dl_phdr_info, dlpi_subs) + sizeof info->dlpi_subs)
                *out = {info->dlpi_adds, info->dlpi_subs};
            return 1; // the counts are the same in every entry
        },
        &generation);
    return generation;
}

struct ImageCache {
    std::mutex lock;
    // Entries are kept, as the pointers given out for their resources may
    // still be held.
    std::map<ImageKey, std::unique_ptr<CachedImage>> images;
    // The entries found for each handle since the loader last added or
    // removed an object: a repeated look-up (every string and bitmap a
    // window loads as it paints) needs neither the link map walk nor the
    // file's identity.
    LoadGeneration generation;
    std::map<const void*, const CachedImage*> current;
};

ImageCache& Cache()
{
    static ImageCache* cache = new ImageCache; // outlives static destructors that load strings
    return *cache;
}

std::unique_ptr<CachedImage> OpenImage(const LoadedObject& object)
{
    auto cached = std::make_unique<CachedImage>();
    std::error_code ec;
    std::filesystem::path path = object.name.empty() ? std::filesystem::read_symlink("/proc/self/exe", ec)
                                                     : std::filesystem::path(object.name);
    std::string why;
    bool missing = false;
    auto place = FindElfSectionInFile(path, kResourceSectionName, &why, &missing);
    if (!place) {
        cached->error = missing ? ERROR_RESOURCE_DATA_NOT_FOUND : ERROR_RESOURCE_FAILED;
        cached->errorText = path.string() + ": " + why;
        return cached;
    }
    bool inside = false;
    for (auto [from, to] : object.fileBackedRanges)
        inside =
            inside || (place->address >= from && place->address <= to && place->size <= to - place->address);
    if (!inside) {
        cached->error = ERROR_RESOURCE_FAILED;
        cached->errorText = path.string() + ": resource section is not part of the loaded module";
        return cached;
    }
    std::span<const BYTE> bytes(reinterpret_cast<const BYTE*>(object.base + place->address), place->size);
    cached->image = ResourceImage::Open(bytes, &why);
    if (!cached->image) {
        cached->error = ERROR_RESOURCE_FAILED;
        cached->errorText = path.string() + ": " + why;
    }
    return cached;
}

} // namespace

namespace resources_detail {
void SetResourceError(DWORD code, std::string text)
{
    SetLastError(code);
    t_errorText = std::move(text);
}
} // namespace resources_detail

std::string LastResourceErrorText()
{
    return t_errorText;
}

namespace {

const ResourceImage* ImageOrError(const CachedImage& cached)
{
    if (!cached.image) {
        resources_detail::SetResourceError(cached.error, cached.errorText);
        return nullptr;
    }
    return &*cached.image;
}

} // namespace

const ResourceImage* ModuleResourceImage(HMODULE module)
{
    const void* wanted = module ? static_cast<const void*>(module) : ProgramLinkMap();
    ImageCache& cache = Cache();
    // Read before the module is looked up: a load or unload that happens
    // meanwhile leaves the entry filed under a generation that has passed.
    const LoadGeneration generation = CurrentLoadGeneration();
    {
        std::lock_guard<std::mutex> hold(cache.lock);
        if (cache.generation == generation) {
            auto known = cache.current.find(wanted);
            if (known != cache.current.end()) return ImageOrError(*known->second);
        }
    }
    LoadedObject object;
    FindState state{wanted, &object};
    ::dl_iterate_phdr(&VisitObject, &state);
    if (!object.found) {
        resources_detail::SetResourceError(ERROR_INVALID_HANDLE, "not a loaded module");
        return nullptr;
    }
    struct stat file {};
    if (::stat(object.name.empty() ? "/proc/self/exe" : object.name.c_str(), &file) != 0) {
        resources_detail::SetResourceError(ERROR_RESOURCE_FAILED,
                                           object.name + ": the module's file is gone");
        return nullptr;
    }
    std::lock_guard<std::mutex> hold(cache.lock);
    auto& slot = cache.images[{wanted, object.base, object.name, file.st_dev, file.st_ino}];
    if (!slot) slot = OpenImage(object);
    if (!(cache.generation == generation)) {
        cache.current.clear();
        cache.generation = generation;
    }
    cache.current[wanted] = slot.get();
    return ImageOrError(*slot);
}

HMODULE ModuleHandleOfAddress(const void* address)
{
    Dl_info info{};
    link_map* lm = nullptr;
    if (!address || !::dladdr1(address, &info, reinterpret_cast<void**>(&lm), RTLD_DL_LINKMAP) || !lm ||
        lm == ProgramLinkMap())
        return nullptr;
    return reinterpret_cast<HMODULE>(lm);
}
