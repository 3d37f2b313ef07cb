#include "file.hpp"
#include <climits>
#include <cstring>
#include <sys/stat.h>

namespace pelkin {

// A name that cannot be looked up is left to raylib, which fails to open it and says so.
bool readable_by_raylib(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0) return true;
    return S_ISREG(info.st_mode) && info.st_size <= INT_MAX;
}

bool writable_by_raylib(const char* path) {
    struct stat info;
    return stat(path, &info) != 0 || S_ISREG(info.st_mode);
}

bool read_memory_file(PyObject* file_type, PyObject* data, MemoryFile& out) {
    if (file_type == Py_None) return argument_type_error("str", file_type), false;
    out.type = PyUnicode_AsUTF8AndSize(file_type, &out.type_length);
    if (out.type == nullptr) return false;
    if (static_cast<size_t>(out.type_length) != std::strlen(out.type)) {
        PyErr_SetString(PyExc_ValueError, "embedded null character");
        return false;
    }
    if (PyObject_GetBuffer(data, out.view.get(), PyBUF_SIMPLE) != 0) return false;
    if (out.view.size() > INT_MAX) {
        PyErr_SetString(PyExc_ValueError, "data is larger than raylib can read (2 GiB)");
        return false;
    }
    return true;
}

}  // namespace pelkin
