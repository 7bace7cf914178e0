#pragma once
// What a dialog asks of whoever browses for a file on its behalf (a bank
// file slot): the file-open dialog with a filter in the framework's form,
// starting from `path`. 1 with the chosen file in path, else 0 with path
// unchanged.

#include <string>

class IFileBrowser {
  public:
    virtual int Browse(const std::string& filter, std::string& path) = 0;

  protected:
    ~IFileBrowser() = default;
};
