// Material: a shader and its maps (texture, colour, value per map), in raylib's Material
// record. A Material is either its own (default or loaded from a file) or a view of a
// material that a Model owns. Textures handed to set_texture and a Shader assigned to
// `shader` stay the caller's: the material (or its model) keeps the object alive and
// reads its record at each draw, so a texture or shader unloaded meanwhile is drawn as
// raylib's default one, and only the Texture or Shader releases its GL object.
#pragma once
#include "_frame/frame.hpp"
#include "shader/shader.hpp"
#include "texture/texture.hpp"
#include <raylib.h>
#include <rlgl.h>

namespace pelkin {

struct MaterialObject;

inline constexpr int material_map_count = 12;  // raylib's MAX_MATERIAL_MAPS

// In the dict of shared objects, a material's Shader sits under (material index, shader_slot)
// and its textures under (material index, map index).
inline constexpr int shader_slot = -1;

struct MaterialOwnerOps {
    Material* (*find)(PyObject* owner, int index, unsigned& session);
    // The owner's dict {(material index, map index): Texture, (material index, shader_slot):
    // Shader} of the objects it shares.
    PyObject* (*shared_textures)(PyObject* owner);
};

struct MaterialTable {
    PyObject* (*new_view)(PyObject* owner, int index, const MaterialOwnerOps* ops);
    Material* (*record)(MaterialObject* self, unsigned& session);
    // The dict of shared objects that applies to the record (the owner's for a view).
    PyObject* (*shared_textures)(MaterialObject* self);
};

struct MaterialObject {
    PyObject_HEAD
    const MaterialTable* vtab;
    Material _raw;              // the material's own record; empty in a view
    unsigned _context;
    int _index;
    const MaterialOwnerOps* _ops;
    PyObject* _owner;           // a view: the owner it keeps alive; None otherwise
    PyObject* _textures;        // own material: {(0, map): Texture, (0, shader_slot): Shader}
    unsigned _loaded[material_map_count];  // GL textures the material loaded itself

    static inline PyTypeObject* type = nullptr;
    static inline const MaterialTable* table = nullptr;
    static constexpr auto object_fields() {
        return std::array{&MaterialObject::_owner, &MaterialObject::_textures};
    }
};

static_assert(sizeof(Material) == 40);
static_assert(sizeof(MaterialObject) == sizeof(PyObject) + 8 + 40 + 8 + 8 + 8 + 8 + 48);

inline Shader default_shader() { return Shader{rlGetShaderIdDefault(), rlGetShaderLocsDefault()}; }

// Puts the current record of every shared texture and shader into the maps and materials
// it was set on, in the array `materials` (count of them; only material `only` unless it is
// -1): a Texture or Shader unloaded since, or of another window session, is drawn as
// raylib's default one. Called before each draw.
inline void apply_shared(Material* materials, int count, PyObject* shared, unsigned session, int only = -1) {
    if (shared == nullptr || !PyDict_Check(shared) || PyDict_GET_SIZE(shared) == 0) return;
    Py_ssize_t pos = 0;
    PyObject *key, *value;
    while (PyDict_Next(shared, &pos, &key, &value)) {
        int material = static_cast<int>(PyLong_AsLong(PyTuple_GET_ITEM(key, 0)));
        int map = static_cast<int>(PyLong_AsLong(PyTuple_GET_ITEM(key, 1)));
        if (material < 0 || material >= count || (only >= 0 && material != only)) continue;
        if (materials[material].maps == nullptr) continue;
        if (map == shader_slot) {
            const ShaderObject* shader = reinterpret_cast<ShaderObject*>(value);
            bool usable = shader->_context == session && shader_usable(shader);
            materials[material].shader = usable ? shader->_raw : default_shader();
            continue;
        }
        if (map < 0 || map >= material_map_count) continue;
        const TextureObject* tex = reinterpret_cast<TextureObject*>(value);
        bool usable = tex->_raw.id != 0 && tex->_context == session && texture_drawable(tex);
        materials[material].maps[map].texture =
            usable ? tex->_raw : Texture2D{rlGetTextureIdDefault(), 1, 1, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    }
}

// raylib's UnloadMaterial releases a material's shader unless it is raylib's default one, and
// a record keeps the last Shader drawn with: before records are released, their shaders go
// back to the default one, so that only a Shader object ever releases its program.
inline void reset_shaders(Material* materials, int count) {
    for (int i = 0; materials != nullptr && i < count; ++i) materials[i].shader = default_shader();
}

inline bool import_material() {
    return import_sibling<MaterialObject, true>("pelkin.material.material", "Material");
}

}  // namespace pelkin
