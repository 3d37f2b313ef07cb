// Owning reference handle. Ownership changes are spelled out where they happen:
// steal(p) adopts a new reference, borrow(p) takes one more, release() hands it on.
#pragma once
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <utility>

namespace pelkin {

class Ref {
public:
    Ref() noexcept = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            PyObject* old = p_;
            p_ = other.p_;
            other.p_ = nullptr;
            Py_XDECREF(old);
        }
        return *this;
    }
    ~Ref() { Py_XDECREF(p_); }

    static Ref steal(PyObject* p) noexcept { return Ref(p); }
    static Ref borrow(PyObject* p) noexcept { Py_XINCREF(p); return Ref(p); }

    PyObject* get() const noexcept { return p_; }
    PyObject* release() noexcept { return std::exchange(p_, nullptr); }
    explicit operator bool() const noexcept { return p_ != nullptr; }

private:
    explicit Ref(PyObject* p) noexcept : p_(p) {}
    PyObject* p_ = nullptr;
};

inline Ref steal(PyObject* p) noexcept { return Ref::steal(p); }
inline Ref borrow(PyObject* p) noexcept { return Ref::borrow(p); }

// Stores a new reference into an object field and drops the old one afterwards,
// so a destructor triggered by the old value never sees a half-updated field.
inline void replace_field(PyObject*& field, PyObject* new_ref) noexcept {
    PyObject* old = field;
    field = new_ref;
    Py_XDECREF(old);
}

// A buffer view that is released when the handle goes out of scope.
class BufferView {
public:
    BufferView() noexcept { view_.obj = nullptr; }
    BufferView(const BufferView&) = delete;
    BufferView& operator=(const BufferView&) = delete;
    ~BufferView() { if (view_.obj) PyBuffer_Release(&view_); }
    Py_buffer* get() noexcept { return &view_; }
    const void* data() const noexcept { return view_.buf; }
    Py_ssize_t size() const noexcept { return view_.len; }
private:
    Py_buffer view_;
};

}  // namespace pelkin
