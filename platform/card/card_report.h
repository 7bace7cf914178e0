#pragma once
// Trouble the card libraries meet with no caller to tell (their results are
// plain numbers): written to standard error, each distinct text once in a
// row, so a damaged state file read by every call does not flood the log.

#include <string>

void CardReportError(const std::string& text);
