#pragma once
// The per-thread reason behind the last failed registry or INI call (see
// RegLastErrorText in registry.h).

#include <string>

namespace registry_detail {

void ClearErrorText();
void SetErrorText(std::string text);
// Sets the text of a failed file access: the reason the home folder is
// refused when it is (the files then lie below no usable folder, and that
// reason, not the path's, is what the user can act on), else `text`.
void SetFileErrorText(std::string text);

// Sets the text and prints it to stderr, once per process for each distinct text.
void ReportErrorOnce(std::string text);

} // namespace registry_detail
