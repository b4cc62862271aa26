#pragma once
// The two sides of an observer relation as interfaces a host class can implement, and the
// library's classes iObserver and iObservable, which implement them doing nothing.
//
// The interfaces are header-only and exported, so a host object handed in by name is recognised
// across the libraries (the library's addObserver takes any object that implements the
// observer's interface, and refuses any other with 13):
//
//     class MiObservador : public qm::Dispatchable<MiObservador>, public qm::toolkit::InterfazObserver {...};

#include <cstdint>
#include <memory>

#include "platform/automation/object.h"

namespace qm::toolkit {

class __attribute__((visibility("default"))) InterfazObserver {
public:
    virtual ~InterfazObserver() = default;
    virtual void obsUpdate(Variant& p_varDatos) = 0;
};

class __attribute__((visibility("default"))) InterfazObservable {
public:
    virtual ~InterfazObservable() = default;
    virtual void addObserver(const std::shared_ptr<InterfazObserver>& p_obs, const Text& p_strClave) = 0;
    virtual void deleteObserver(const std::shared_ptr<InterfazObserver>& p_obj, const Text& p_strClave) = 0;
    virtual void deleteObservers() = 0;
    virtual int16_t countObserver() = 0;
    virtual void setChanged() = 0;
    virtual void clearChanged() = 0;
    virtual bool hasChanged() = 0;
    virtual void notifyObservers(Variant& p_varDatos) = 0;
};

class iObserver : public Dispatchable<iObserver>, public InterfazObserver {
public:
    static constexpr const wchar_t* kClassName = L"iObserver";
    static void describe(Members<iObserver>& m);

    void obsUpdate(Variant&) override {}
};

class iObservable : public Dispatchable<iObservable>, public InterfazObservable {
public:
    static constexpr const wchar_t* kClassName = L"iObservable";
    static void describe(Members<iObservable>& m);

    void addObserver(const std::shared_ptr<InterfazObserver>&, const Text&) override {}
    void deleteObserver(const std::shared_ptr<InterfazObserver>&, const Text&) override {}
    void deleteObservers() override {}
    int16_t countObserver() override { return 0; }
    void setChanged() override {}
    void clearChanged() override {}
    bool hasChanged() override { return false; }
    void notifyObservers(Variant&) override {}
};

}  // namespace qm::toolkit
