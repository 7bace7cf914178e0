#pragma once
// The files of a text/uri-list (RFC 2483), the form in which file managers
// hand dragged files over.

#include <string>
#include <vector>

namespace display_detail {

// The file paths of the list: its file:// URIs of this machine (no host or
// "localhost"), percent-decoded, in order. Comments, blank lines, other
// schemes, other hosts and names with a NUL in them are left out.
std::vector<std::string> PathsOfUriList(const std::string& list);

} // namespace display_detail
