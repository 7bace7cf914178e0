#pragma once
// A system library the drawing layer opens the first time it needs it
// (FreeType at the first font realised, fontconfig at the first face looked
// for, libpng at the first PNG file), so that a program that has drawn no
// text and touched no PNG file has not paid for mapping them: the engine
// server listens for its clients before its tray shows any text, and the
// command-line tools never draw. Each user resolves its table of functions
// once, under a function-local static, and keeps the library for the
// process's life.

#include <string>

class OnDemandLibrary {
  public:
    // Opens the library by its shared-object name ("libfreetype.so.6").
    explicit OnDemandLibrary(std::string soname);
    ~OnDemandLibrary() = default; // never closed: the functions found stay in use
    OnDemandLibrary(const OnDemandLibrary&) = delete;
    OnDemandLibrary& operator=(const OnDemandLibrary&) = delete;

    // Sets fn to the library's function of that name; when the library did
    // not open or lacks the function, fn is null and the first such failure
    // is kept as the error.
    template <typename Function>
    void Find(Function*& fn, const char* name)
    {
        fn = reinterpret_cast<Function*>(FindSymbol(name));
    }

    // True when the library opened and every Find succeeded; otherwise says
    // on standard error what is missing and what that costs (`without`:
    // "text is not drawn") and answers false. Called once per library.
    bool Complete(const char* without) const;

    // What went wrong: empty while all is well.
    const std::string& error() const { return error_; }

  private:
    void* FindSymbol(const char* name);

    std::string soname_;
    void* handle_ = nullptr;
    std::string error_;
};
