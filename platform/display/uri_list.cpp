// The files of a text/uri-list, as dragged from file managers.

#include "platform/display/uri_list.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace display_detail {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path of a file:// URI; empty for anything else.
std::string PathOfUri(std::string_view uri)
{
    constexpr std::string_view kScheme = "file://";
    if (uri.size() < kScheme.size()) return {};
    std::string scheme(uri.substr(0, kScheme.size()));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (scheme != kScheme) return {};
    uri.remove_prefix(kScheme.size());
    // "file:///p" and "file://localhost/p" name this machine; other hosts are not ours to open.
    const auto slash = uri.find('/');
    if (slash == std::string_view::npos) return {};
    const std::string_view host = uri.substr(0, slash);
    if (!host.empty() && host != "localhost") return {};
    std::string path;
    for (std::size_t i = slash; i < uri.size(); ++i) {
        if (uri[i] == '%' && i + 2 < uri.size() && HexValue(uri[i + 1]) >= 0 && HexValue(uri[i + 2]) >= 0) {
            path += static_cast<char>(HexValue(uri[i + 1]) * 16 + HexValue(uri[i + 2]));
            i += 2;
        } else {
            path += uri[i];
        }
    }
    // A name with a NUL in it names no file.
    if (path.find('\0') != std::string::npos) return {};
    return path;
}

} // namespace

std::vector<std::string> PathsOfUriList(const std::string& list)
{
    std::vector<std::string> paths;
    std::string_view rest(list);
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue; // comments, as the list's format allows
        if (std::string path = PathOfUri(line); !path.empty()) paths.push_back(std::move(path));
    }
    return paths;
}

} // namespace display_detail
