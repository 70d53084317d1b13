#pragma once

// The base of every in-house interface: a query by id, answering the requested interface or
// null. There is no reference counting; an object is freed by the library that made it, so
// no interface can be deleted through this base.
class IGeneric {
public:
    virtual void* QueryInterface(int id) = 0;

protected:
    IGeneric() = default;
    IGeneric(const IGeneric&) = default;
    IGeneric& operator=(const IGeneric&) = default;
    ~IGeneric() = default;
};
