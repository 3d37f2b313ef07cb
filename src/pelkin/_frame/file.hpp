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

// The file name of the first six types' loaders (Sound, Music, Texture): exactly a str, or
// None, which the loader itself refuses. A path object is refused with a hint to pass
// str(path); every later loader takes a Path.
struct ExactName { PyObject* obj; };
template <> struct Converter<ExactName> {
    static bool convert(PyObject* o, ExactName& out) {
        if (!PyUnicode_CheckExact(o) && o != Py_None) [[unlikely]] return exact_name_error(o), false;
        out.obj = o;
        return true;
    }
    [[gnu::cold]] static void exact_name_error(PyObject* got);
};

// Loads an ExactName with a raylib loader: nullopt with the error set for a name that
// cannot be encoded or holds a NUL; the empty record (valid False) for a file raylib
// cannot use; otherwise what raylib loaded.
template <class Record>
std::optional<Record> load_file(PyObject* file_name, Record (*load)(const char*)) {
    Ref encoded = encode_file_name(file_name);
    if (!encoded) return std::nullopt;
    const char* path = PyBytes_AS_STRING(encoded.get());
    if (!readable_by_raylib(path)) return Record{};
    return load(path);
}

// The file name of every loader and writer: a str or an os.PathLike whose path is a str
// (os.fspath), encoded to UTF-8; NUL refused with ValueError as Python's file functions
// refuse it. bytes names are refused: raylib takes its names as UTF-8 text, and the names
// pelkin hands back (dropped files, directory listings) are str. NoneOr<Path> where a name
// is optional.
struct Path {
    Ref encoded;  // UTF-8 bytes without NUL
    const char* c_str() const { return PyBytes_AS_STRING(encoded.get()); }
};
bool to_path(PyObject* o, Path& out);
template <> struct Converter<Path> {
    static bool convert(PyObject* o, Path& out) { return to_path(o, out); }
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

}  // namespace pelkin
