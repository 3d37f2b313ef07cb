// Files handed to raylib. raylib opens what it is given and blocks on a FIFO without a
// writer, reads a device without end, and measures files in int bytes (a file over 4 GiB
// reads as its first few bytes). Loaders ask here first, before raylib opens anything.
#pragma once
#include "args.hpp"
#include <optional>

namespace pelkin {

// Not a FIFO, directory or device, and of a size raylib can represent.
bool readable_by_raylib(const char* path);

// Routes every file raylib reads through LoadFileData and LoadFileText (the files a model,
// a material library or a font names, besides the one a loader is given) through the same
// check. The callbacks are process-wide: the module that makes the process state installs
// them, once, before any loader runs.
void guard_raylib_file_reads();

// A name that does not exist yet, or a regular file: opening anything else to write can
// block (a FIFO without a reader) or reach a device.
bool writable_by_raylib(const char* path);

// Loads an exact str file name with a raylib loader: nullopt with the error set for a name
// that cannot be encoded or holds a NUL; the empty record (valid False) for a file raylib
// cannot use; otherwise what raylib loaded.
template <class Record>
std::optional<Record> load_file(PyObject* file_name, Record (*load)(const char*)) {
    Ref encoded = encode_file_name(file_name);
    if (!encoded) return std::nullopt;
    const char* path = PyBytes_AS_STRING(encoded.get());
    if (!readable_by_raylib(path)) return Record{};
    return load(path);
}

// A file name given as str or os.PathLike (whose path is a str), encoded for raylib:
// the kind of every loader's and writer's name parameter since the first six types.
struct Path {
    Ref encoded;  // UTF-8 bytes without NUL
    const char* c_str() const { return PyBytes_AS_STRING(encoded.get()); }
};
template <> struct Converter<Path> {
    static constexpr bool always_named = true;
    static bool convert(PyObject* o, Path& out) {
        Ref path = steal(PyOS_FSPath(o));
        if (!path) return false;
        if (!PyUnicode_Check(path.get())) return argument_type_error("str or os.PathLike", o), false;
        out.encoded = encode_file_name(path.get());
        return static_cast<bool>(out.encoded);
    }
};

// What a from-memory loader is given: the file type raylib goes by (".wav"), an exact str
// without NUL, and the file's bytes, any bytes-like object within raylib's int sizes.
struct MemoryFile {
    const char* type = nullptr;  // the str's own UTF-8, alive while the str is
    Py_ssize_t type_length = 0;
    BufferView view;
    const unsigned char* bytes() const { return static_cast<const unsigned char*>(view.data()); }
    int size() const { return static_cast<int>(view.size()); }
};

// Reads a loader's (file_type, data) in that order; false with the loaders' error set:
// TypeError for a type of None or data without the buffer protocol, ValueError for a NUL
// in the type or data of 2 GiB or more.
bool read_memory_file(PyObject* file_type, PyObject* data, MemoryFile& out);

// The same for a Path with any loader callable on the name (extra arguments bound by the caller).
template <class Load>
auto load_file(const Path& file_name, Load&& load) -> std::optional<decltype(load(""))> {
    using Record = decltype(load(""));
    if (!readable_by_raylib(file_name.c_str())) return Record{};
    return load(file_name.c_str());
}

// A file name given as str or os.PathLike, encoded for the file system; an embedded NUL is
// refused (ValueError), as Python's own file functions refuse it.
struct FilePath {
    Ref bytes;
    const char* c_str() const { return PyBytes_AS_STRING(bytes.get()); }
};

template <> struct Converter<FilePath> {
    static constexpr bool always_named = true;
    static bool convert(PyObject* o, FilePath& out) {
        PyObject* encoded = nullptr;
        if (!PyUnicode_FSConverter(o, &encoded)) return false;
        out.bytes = steal(encoded);
        return true;
    }
};

}  // namespace pelkin
