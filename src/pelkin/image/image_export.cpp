// Image: the pixels written to a file or to bytes.
#include "image/image_internal.hpp"
#include <cstring>

namespace pelkin::img {

// Python-visible methods: export.

namespace {

[[gnu::cold]] PyObject* not_written(const Path& file_name) {
    PyErr_Format(PyExc_OSError, "could not export the image to '%s'", file_name.c_str());
    return nullptr;
}

}  // namespace

// ExportImage writes what this raylib build supports: PNG, BMP, QOI (8-bit RGB and RGBA
// pixels) and raw pixel data, chosen by the file's extension.
PyObject* img_export(ImageObject* self, const Path& file_name) {
    if (!readable(self->_raw)) return nullptr;
    const char* path = file_name.c_str();
    if (!extension_fits(path) || !writable_by_raylib(path) || !ExportImage(self->_raw, path))
        return not_written(file_name);
    Py_RETURN_NONE;
}

// ExportImageToMemory reads 8-bit pixels only (other formats past their end): those go
// through an 8-bit RGBA copy, as ExportImage itself does for files.
PyObject* img_export_to_memory(ImageObject* self, Str file_type) {
    if (file_type.obj == Py_None) return argument_type_error("str", file_type.obj), nullptr;
    const Image& raw = self->_raw;
    if (!readable(raw)) return nullptr;
    Ref type = encode_text(file_type.obj);
    if (!type) return nullptr;
    const char* name = PyBytes_AS_STRING(type.get());
    if (std::strcmp(name, ".png") != 0 && std::strcmp(name, ".PNG") != 0)
        return value_error("images are exported to memory as '.png' only");
    Image source = raw;
    source.mipmaps = 1;
    bool converted = raw.format != PIXELFORMAT_UNCOMPRESSED_GRAYSCALE &&
                     raw.format != PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA &&
                     raw.format != PIXELFORMAT_UNCOMPRESSED_R8G8B8 && raw.format != PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
    if (converted) {
        source = ImageCopy(source);
        if (source.data == nullptr) return PyErr_NoMemory();
        ImageFormat(&source, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    }
    int size = 0;
    unsigned char* data = ExportImageToMemory(source, name, &size);
    if (converted) UnloadImage(source);
    if (data == nullptr) return PyErr_NoMemory();
    PyObject* bytes = PyBytes_FromStringAndSize(reinterpret_cast<const char*>(data), size);
    MemFree(data);
    return bytes;
}

// The code file spells each byte in up to six characters, counted in an int, and gets
// 2000 characters more for the rest, where the file's name (without directory and
// extension) appears four times: a longer name writes past raylib's text buffer.
constexpr size_t max_code_name = 128;

PyObject* img_export_as_code(ImageObject* self, const Path& file_name) {
    const Image& raw = self->_raw;
    if (!readable(raw)) return nullptr;
    if (base_level_bytes(raw) > (INT_MAX - 2000) / 6) return value_error("the image is too large to export as code");
    if (std::strlen(GetFileNameWithoutExt(file_name.c_str())) > max_code_name)
        return value_error("the file's name is too long to name the image's data in C (128 bytes at most)");
    Image base = raw;
    base.mipmaps = 1;
    if (!writable_by_raylib(file_name.c_str()) || !ExportImageAsCode(base, file_name.c_str()))
        return not_written(file_name);
    Py_RETURN_NONE;
}

}  // namespace pelkin::img
