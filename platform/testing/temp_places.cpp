/*
 * Gives each test case its own temporary root folder, with home and run folders inside it, and
 * points ZARN_HOME and ZARN_RUNTIME at those two. The destructor puts both variables back as they
 * were, or unsets them if they were unset, and then deletes the whole tree.
 */
#include "platform/testing/temp_places.h"

#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>

namespace testing_support {

TempPlaces::TempPlaces()
{
    // mkdtemp replaces the trailing XXXXXX in the buffer itself, so afterwards the string holds
    // the name of the folder it created.
    std::string tmpl = (std::filesystem::temp_directory_path() / "zarn-test-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary test folder");
    root_ = tmpl;
    ::mkdir(home().c_str(), 0700);
    ::mkdir(runtime().c_str(), 0700);

    if (const char* h = std::getenv("ZARN_HOME")) {
        hadHome_ = true;
        oldHome_ = h;
    }
    if (const char* r = std::getenv("ZARN_RUNTIME")) {
        hadRuntime_ = true;
        oldRuntime_ = r;
    }
    ::setenv("ZARN_HOME", home().c_str(), 1);
    ::setenv("ZARN_RUNTIME", runtime().c_str(), 1);
}

TempPlaces::~TempPlaces()
{
    if (hadHome_)
        ::setenv("ZARN_HOME", oldHome_.c_str(), 1);
    else
        ::unsetenv("ZARN_HOME");
    if (hadRuntime_)
        ::setenv("ZARN_RUNTIME", oldRuntime_.c_str(), 1);
    else
        ::unsetenv("ZARN_RUNTIME");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

} // namespace testing_support
