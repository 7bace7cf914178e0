#pragma once
// What the batch window asks of a file before it converts it or writes over
// it: whether it is there, a folder, or read only, and the system's words for
// a lookup that failed. A file is read only when nobody may write it by its
// permission bits (as the attribute says it, whoever runs the program).

#include <string>
#include <system_error>

struct FileAttributes {
    std::error_code error; // the lookup's failure; none when the file is there
    bool directory = false;
    bool readOnly = false;

    bool Found() const { return !error; }
    // The lookup failed because nothing is at the path.
    bool NotFound() const { return error == std::errc::no_such_file_or_directory; }
    // The system's text for the failure.
    std::string ErrorText() const { return error.message(); }
};

FileAttributes FileAttributesOf(const std::string& path);

// Why the file layer would refuse to write a file at path (a link on its way
// or at its name that its rules do not follow, a folder it cannot open);
// empty when it would write there. Nothing is opened for writing or made.
std::string WriteRefusal(const std::string& path);

// Makes one folder (its parent must exist) as the file layer makes a folder
// the user names (CreateFolder): the links of its path followed only by the
// layer's rules. Why it failed in *error when it fails.
bool MakeFolder(const std::string& path, std::string* error);
