#include "file.hpp"
#include <raylib.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelkin {

namespace {

bool usable(const struct stat& info, long long limit) { return S_ISREG(info.st_mode) && info.st_size <= limit; }

// The whole of a regular file of at most `limit` bytes, in raylib's allocator (its callers
// free it), with `extra` zero bytes after it; null for an empty file, as raylib gives.
// The name is looked up before it is opened (opening a FIFO waits for a writer, a device
// may act on being opened) and the open file checked again, in case the name changed.
unsigned char* read_whole(const char* path, long long limit, size_t extra, size_t& size) {
    struct stat info;
    if (stat(path, &info) != 0 || !usable(info, limit)) return nullptr;
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    unsigned char* data = nullptr;
    size = 0;
    if (fstat(fd, &info) == 0 && usable(info, limit) && info.st_size > 0) {
        size_t want = static_cast<size_t>(info.st_size);
        data = static_cast<unsigned char*>(RL_CALLOC(want + extra, 1));
        while (data != nullptr && size < want) {
            ssize_t got = read(fd, data + size, want - size);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            size += static_cast<size_t>(got);
        }
    }
    close(fd);
    if (data != nullptr && size == 0) {
        RL_FREE(data);
        data = nullptr;
    }
    return data;
}

unsigned char* load_file_data(const char* path, int* data_size) {
    size_t size = 0;
    unsigned char* data = read_whole(path, INT_MAX, 0, size);
    *data_size = static_cast<int>(size);
    if (data == nullptr) TraceLog(LOG_WARNING, "FILEIO: [%s] Failed to read file", path);
    return data;
}

char* load_file_text(const char* path) {
    size_t size = 0;
    char* text = reinterpret_cast<char*>(read_whole(path, INT_MAX - 1, 1, size));
    if (text == nullptr) TraceLog(LOG_WARNING, "FILEIO: [%s] Failed to read text file", path);
    return text;
}

}  // namespace

// A name that cannot be looked up is left to raylib, which fails to open it and says so.
bool readable_by_raylib(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0) return true;
    return usable(info, INT_MAX);
}

void guard_raylib_file_reads() {
    SetLoadFileDataCallback(load_file_data);
    SetLoadFileTextCallback(load_file_text);
}

bool writable_by_raylib(const char* path) {
    struct stat info;
    return stat(path, &info) != 0 || S_ISREG(info.st_mode);
}

void Converter<ExactName>::exact_name_error(PyObject* got) {
    bool path_like = PyObject_HasAttrStringWithError(reinterpret_cast<PyObject*>(Py_TYPE(got)), "__fspath__") > 0;
    PyErr_Clear();
    PyErr_Format(PyExc_TypeError, "Argument must be str, not %.200s%s", Py_TYPE(got)->tp_name,
                 path_like ? "; pass str(path)" : "");
}

bool to_path(PyObject* o, Path& out) {
    Ref path;
    if (PyUnicode_Check(o)) {
        path = borrow(o);
    } else if (!PyBytes_Check(o) &&
               PyObject_HasAttrStringWithError(reinterpret_cast<PyObject*>(Py_TYPE(o)), "__fspath__") > 0) {
        path = steal(PyOS_FSPath(o));
        if (!path) return false;
    }
    if (PyErr_Occurred()) return false;
    if (!path || !PyUnicode_Check(path.get())) {
        PyErr_Format(PyExc_TypeError, "Argument must be str or os.PathLike of str, not %.200s%s",
                     Py_TYPE(o)->tp_name, path ? " (its path is bytes)" : "");
        return false;
    }
    out.encoded = encode_file_name(path.get());
    return static_cast<bool>(out.encoded);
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
