/*
 * Raises the ValueError that SequenceItems reports when a sequence shrinks mid-read.
 */
#include "sequence.hpp"

namespace pelkin {

void sequence_shrunk(Py_ssize_t index, Py_ssize_t size) {
    PyErr_Format(PyExc_ValueError, "the sequence shrank while it was read: item %zd of %zd is gone", index, size);
}

}  // namespace pelkin
