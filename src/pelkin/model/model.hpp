// Model: meshes, materials and a skeleton, in raylib's Model record. Shared by the module
// that defines the type and the modules that draw or pose models.
#pragma once
#include "_frame/frame.hpp"
#include <raylib.h>

namespace pelkin {

struct ModelTable {
    PyObject* (*new_)(Model record);  // takes ownership, in the open window's session
};

struct ModelObject {
    PyObject_HEAD
    const ModelTable* vtab;
    Model _raw;
    unsigned _context;       // the window session of its GL objects; 0 for none
    unsigned* _loaded;       // per material and map: the GL textures its file made, released with it
    PyObject* _textures;     // {(material index, map index): Texture} shared through set_texture

    static inline PyTypeObject* type = nullptr;
    static inline const ModelTable* table = nullptr;
    static constexpr auto object_fields() { return std::array{&ModelObject::_textures}; }
};

static_assert(sizeof(Model) == 136);
static_assert(sizeof(ModelObject) == sizeof(PyObject) + 8 + 136 + 8 + 8 + 8);

}  // namespace pelkin
