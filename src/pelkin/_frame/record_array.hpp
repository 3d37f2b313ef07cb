// Arrays of raylib records as arguments. raylib takes them as a pointer and a count
// (`const Vector2* points, int pointCount`); a body declares one parameter
//
//   Status shp_draw_line_strip(const RecordArray<::Vector2>& points, Color color)
//
// and receives `points.data` and `points.count`. The argument is any sequence of items
// that the record's own conversion accepts, or a C-contiguous buffer of the record's
// scalars (float32 for Vector2: array('f'), a numpy float32 array of shape (n, 2)),
// which is read in place. An empty array gives a count of 0 and a valid pointer.
//
// The value header names the array for the messages and gives its buffer scalar:
//   template <> struct RecordArrayInfo<::Vector2> {
//       static constexpr const char* expected = "a sequence of Vector2 or a float32 buffer";
//       using Scalar = float;
//   };
#pragma once
#include "record.hpp"
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

namespace pelkin {

template <class Record> struct RecordArrayInfo;

// raylib counts in ints, and loops over every item, often many times: a million items
// keeps one call within a fraction of a second.
inline constexpr Py_ssize_t max_record_array = 1 << 20;

[[gnu::cold]] void record_array_too_long(Py_ssize_t got);
[[gnu::cold]] void record_array_bad_buffer(const char* expected, Py_ssize_t scalars, Py_ssize_t per_record);
// Whether a buffer's struct format names exactly the native scalar `code` ('f', 'B', ...).
bool buffer_format_is(const char* format, char code);

template <class Record>
struct RecordArray {
    const Record* data = local;
    int count = 0;

    RecordArray() = default;
    RecordArray(const RecordArray&) = delete;
    RecordArray& operator=(const RecordArray&) = delete;

    // Room for `n` records, on the stack for short arrays.
    Record* reserve(Py_ssize_t n) {
        if (n <= static_cast<Py_ssize_t>(std::size(local))) return local;
        heap.reset(new Record[static_cast<size_t>(n)]);
        return heap.get();
    }

    Record local[16];
    std::unique_ptr<Record[]> heap;
    BufferView view;  // a buffer read in place stays exported for the call
};

namespace detail {

template <class Scalar> constexpr char scalar_code();
template <> constexpr char scalar_code<float>() { return 'f'; }
template <> constexpr char scalar_code<unsigned char>() { return 'B'; }

// A buffer of the record's scalars: true when `o` is one (read, or failed with the error
// set), false when it is not, for the sequence path to try.
template <class Record>
bool read_record_buffer(PyObject* o, RecordArray<Record>& out, bool& ok) {
    using Info = RecordArrayInfo<Record>;
    using Scalar = typename Info::Scalar;
    static_assert(sizeof(Record) % sizeof(Scalar) == 0, "a record made of its scalars only");
    if (!PyObject_CheckBuffer(o) || PyBytes_Check(o) || PyByteArray_Check(o)) return false;
    Py_buffer* view = out.view.get();
    if (PyObject_GetBuffer(o, view, PyBUF_RECORDS_RO) < 0) {
        ok = false;
        return true;
    }
    if (view->itemsize != sizeof(Scalar) || !buffer_format_is(view->format, scalar_code<Scalar>())) {
        // Released now: the sequence path may read the object's items.
        PyBuffer_Release(view);
        view->obj = nullptr;
        return false;
    }
    constexpr Py_ssize_t per_record = sizeof(Record) / sizeof(Scalar);
    Py_ssize_t scalars = view->len / static_cast<Py_ssize_t>(sizeof(Scalar));
    if (!PyBuffer_IsContiguous(view, 'C') || scalars % per_record != 0) {
        record_array_bad_buffer(Info::expected, scalars, per_record);
        ok = false;
        return true;
    }
    Py_ssize_t n = scalars / per_record;
    if (n > max_record_array) {
        record_array_too_long(n);
        ok = false;
        return true;
    }
    // Read in place when the records are aligned as raylib expects, copied otherwise.
    if (reinterpret_cast<uintptr_t>(view->buf) % alignof(Record) == 0) {
        out.data = static_cast<const Record*>(view->buf);
    } else {
        Record* copy = out.reserve(n);
        std::memcpy(static_cast<void*>(copy), view->buf, static_cast<size_t>(n) * sizeof(Record));
        out.data = copy;
    }
    out.count = static_cast<int>(n);
    ok = true;
    return true;
}

}  // namespace detail

template <class Record> struct Converter<RecordArray<Record>> : RecordConverter {
    static bool convert(PyObject* o, RecordArray<Record>& out) {
        const char* expected = RecordArrayInfo<Record>::expected;
        bool ok;
        if (!PyTuple_Check(o) && !PyList_Check(o) && detail::read_record_buffer(o, out, ok)) return ok;
        if (!PySequence_Check(o) || PyUnicode_Check(o) || PyBytes_Check(o) || PyByteArray_Check(o))
            return record_type_error(expected, o), false;
        // A list as it is, any other sequence copied into one (not before its length is known
        // to be within bounds: range(10**9) would take a while).
        if (!PyTuple_Check(o) && !PyList_Check(o)) {
            Py_ssize_t length = PySequence_Size(o);
            if (length < 0) return false;
            if (length > max_record_array) return record_array_too_long(length), false;
        }
        SequenceItems items;
        if (!items.open(o, expected)) return false;
        Py_ssize_t size = items.size();
        if (size > max_record_array) return record_array_too_long(size), false;
        Record* records = out.reserve(size);
        if (!items.each([&](Py_ssize_t i, PyObject* item) { return Converter<Record>::convert(item, records[i]); },
                        [&](Py_ssize_t left, Py_ssize_t) { record_length_error(expected, left); }))
            return false;
        out.data = records;
        out.count = static_cast<int>(size);
        return true;
    }
};

}  // namespace pelkin
