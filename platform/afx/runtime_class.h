#pragma once
// Runtime classes: the framework's classes and the programs' own name their
// class and base class at run time, and the classes the document template
// makes (document, frame, view) are created by class name from a
// process-wide registry of creatable classes.
//
// A class takes part by defining a static Class() that returns its
// CRuntimeClass and overriding GetRuntimeClass(); a creatable class passes a
// factory (CreatorOf<T>) and registers itself at start-up with
// RegisterCreatableClass<T>() in its source file.

#include <memory>

class CObject;

class CRuntimeClass {
  public:
    using Factory = std::unique_ptr<CObject> (*)();
    using BaseAccessor = const CRuntimeClass* (*)();

    // base nullptr for CObject itself; factory nullptr for a class that
    // cannot be created by name.
    constexpr CRuntimeClass(const char* name, BaseAccessor base, Factory factory)
        : name_(name), base_(base), factory_(factory)
    {
    }

    const char* Name() const { return name_; }
    const CRuntimeClass* Base() const { return base_ ? base_() : nullptr; }
    bool IsCreatable() const { return factory_ != nullptr; }
    // A new object of the class; nullptr when it cannot be created by name.
    std::unique_ptr<CObject> CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // Adds the class to the registry of creatable classes (by name; a second
    // class of the same name replaces the first).
    void Register() const;
    // The registered creatable class of that name (exact spelling); nullptr
    // when there is none.
    static const CRuntimeClass* FromName(const char* name);

  private:
    const char* name_;
    BaseAccessor base_;
    Factory factory_;
};

class CObject {
  public:
    virtual ~CObject() = default;
    static const CRuntimeClass* Class();
    virtual const CRuntimeClass* GetRuntimeClass() const { return Class(); }
    bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
};

template <class T> std::unique_ptr<CObject> CreatorOf()
{
    return std::make_unique<T>();
}

// Registers T::Class() by name; the answer lets a source file do it from a
// namespace-scope initialiser: `const bool kRegistered = RegisterCreatableClass<CMyView>();`.
template <class T> bool RegisterCreatableClass()
{
    T::Class()->Register();
    return true;
}

// A new object of a creatable class, as T; nullptr when the class cannot be
// created or is not a T.
template <class T> std::unique_ptr<T> CreateObjectAs(const CRuntimeClass* cls)
{
    if (!cls) return nullptr;
    std::unique_ptr<CObject> object = cls->CreateObject();
    if (auto* typed = dynamic_cast<T*>(object.get())) {
        object.release();
        return std::unique_ptr<T>(typed);
    }
    return nullptr;
}
