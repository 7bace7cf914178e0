#include "platform/os/module_names.h"

#include "platform/os/errors.h"
#include "platform/os/places.h"

#include "platform/base/ascii.h"

#include <cstdlib>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace os_detail {
namespace {

bool IsDrivePath(std::string_view name)
{
    if (name.size() < 3 || (name[1] != ':') || (name[2] != '\\' && name[2] != '/')) return false;
    char d = name[0];
    return (d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z');
}

std::optional<fs::path> RealPath(const fs::path& p, int* err)
{
    char* real = ::realpath(p.c_str(), nullptr);
    if (!real) {
        *err = errno;
        return std::nullopt;
    }
    fs::path out(real);
    std::free(real);
    return out;
}

bool IsInside(const fs::path& inner, const fs::path& folder)
{
    const std::string& f = folder.native();
    const std::string& i = inner.native();
    if (f == "/") return i.size() > 1;
    return i.size() > f.size() + 1 && i.compare(0, f.size(), f) == 0 && i[f.size()] == '/';
}

} // namespace

std::optional<std::string> MapBareName(std::string_view bareName, ModuleKind kind)
{
    if (bareName.empty() || bareName == "." || bareName == "..") return std::nullopt;
    if (bareName.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return std::nullopt;

    std::string lower = AsciiLower(bareName);
    size_t dot = lower.rfind('.');
    std::string stem = dot == std::string::npos ? lower : lower.substr(0, dot);
    std::string ext = dot == std::string::npos ? std::string() : lower.substr(dot + 1);
    if (stem.empty()) return std::nullopt;

    if (kind == ModuleKind::Library) {
        if (ext == "so") return std::string(bareName);
        if (ext.empty() || ext == "dll" || ext == "ocx" || ext == "drv") return "lib" + stem + ".so";
        if (ext == "exe") return stem;
        return std::nullopt;
    }
    if (ext.empty() || ext == "exe") return stem;
    return std::nullopt;
}

std::optional<fs::path> ResolveInInstallDir(std::string_view name, ModuleKind kind, DWORD notFoundCode,
                                            DWORD* error, struct stat* status)
{
    auto fail = [&](DWORD code) -> std::optional<fs::path> {
        *error = code;
        return std::nullopt;
    };
    if (name.empty()) return fail(ERROR_INVALID_PARAMETER);
    if (name.find('\0') != std::string_view::npos) return fail(ERROR_ACCESS_DENIED);

    int err = 0;
    // Already a real path (places.h), looked up once per process.
    const fs::path install = places::InstallDir();

    fs::path candidate;
    if (name.front() == '/') {
        candidate = fs::path(std::string(name));
    } else {
        std::string_view bare = name;
        if (IsDrivePath(name)) {
            // Only the file name of a Windows path counts: it can name nothing
            // but a file of the install folder.
            bare = name.substr(name.find_last_of("\\/") + 1);
        } else if (name.find_first_of("/\\") != std::string_view::npos) {
            return fail(ERROR_ACCESS_DENIED);
        }
        if (bare == "." || bare == "..") return fail(ERROR_ACCESS_DENIED);
        auto mapped = MapBareName(bare, kind);
        if (!mapped) return fail(notFoundCode);
        candidate = install / *mapped;
    }

    // A file of the install folder that is not a link is its own real path:
    // one lstat instead of resolving every folder on the way again.
    struct stat st {};
    if (candidate.parent_path() == install && ::lstat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        if (status) *status = st;
        return candidate;
    }
    auto real = RealPath(candidate, &err);
    if (!real) {
        // A missing file inside the folder is "not found"; any other path is refused
        // without telling whether it exists.
        if (IsInside(candidate.lexically_normal(), install)) return fail(notFoundCode);
        return fail(ERROR_ACCESS_DENIED);
    }
    if (!IsInside(*real, install)) return fail(ERROR_ACCESS_DENIED);
    if (::stat(real->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return fail(notFoundCode);
    if (status) *status = st;
    return real;
}

} // namespace os_detail
