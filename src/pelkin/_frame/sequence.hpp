// The items of a sequence argument, for every conversion that reads one item by item.
// Reading an item may run Python code (__float__, __index__, a nested sequence's
// __len__) that shrinks the list being read or drops its last reference to the item, so
// no item pointer is kept past one read: each item is held while it converts, and the
// size is checked again before every read.
//
//   SequenceItems items;
//   if (!items.open(o, "must be a sequence")) return false;
//   return items.each([&](Py_ssize_t i, PyObject* item) { return to_float(item, out[i]); });
#pragma once
#include "ref.hpp"

namespace pelkin {

// ValueError "the sequence shrank while it was read: item <index> of <size> is gone".
[[gnu::cold]] void sequence_shrunk(Py_ssize_t index, Py_ssize_t size);

class SequenceItems {
public:
    // A list or tuple as it is, any other iterable copied into a list; TypeError
    // `message` for an object that is not iterable.
    bool open(PyObject* o, const char* message) {
        items_ = steal(PySequence_Fast(o, message));
        if (!items_) return false;
        size_ = PySequence_Fast_GET_SIZE(items_.get());
        return true;
    }

    // The number of items when opened; that many are read.
    Py_ssize_t size() const noexcept { return size_; }

    // Calls read(index, item) for each item, holding the item meanwhile, and stops at the
    // first false. A sequence that shrank below the next index fails through
    // shrunk(index, size); items appended meanwhile are not read.
    template <class Read, class Shrunk = decltype(&sequence_shrunk)>
    bool each(Read&& read, Shrunk&& shrunk = sequence_shrunk) const {
        for (Py_ssize_t i = 0; i < size_; ++i) {
            if (i >= PySequence_Fast_GET_SIZE(items_.get())) [[unlikely]] return shrunk(i, size_), false;
            Ref item = borrow(PySequence_Fast_GET_ITEM(items_.get(), i));
            if (!read(i, item.get())) return false;
        }
        return true;
    }

    // The i-th item (i < size()), held by the caller; null with the shrunk error when the
    // sequence no longer has it.
    Ref at(Py_ssize_t i) const {
        if (i >= PySequence_Fast_GET_SIZE(items_.get())) [[unlikely]] return sequence_shrunk(i, size_), Ref();
        return borrow(PySequence_Fast_GET_ITEM(items_.get(), i));
    }

private:
    Ref items_;
    Py_ssize_t size_ = 0;
};

}  // namespace pelkin
