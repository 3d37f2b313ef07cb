// The structural check of glTF files (pelkin/_gltf.py) that raylib's glTF loaders need
// before they see a file: shared by the model and animation loaders.
#pragma once
#include "_frame/frame.hpp"

namespace pelkin {

inline bool is_gltf(const char* path) { return IsFileExtension(path, ".gltf;.glb"); }

// Whether `check` (a function of pelkin._gltf taking the encoded path) accepts the file;
// false with an exception set when the check cannot run.
inline bool gltf_accepts(const char* check, PyObject* encoded_path) {
    Ref module = steal(PyImport_ImportModule("pelkin._gltf"));
    if (!module) return false;
    Ref answer = steal(PyObject_CallMethod(module.get(), check, "O", encoded_path));
    return answer && answer.get() == Py_True;
}

}  // namespace pelkin
