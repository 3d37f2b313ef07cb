// Material: a shader and its maps. An own Material (default, or loaded from a file)
// releases its maps and the textures it loaded itself; a view of a Model's material
// keeps the model alive, and the model releases it. Textures handed to set_texture and
// Shaders assigned to `shader` are shared, never released here: the holder of the record
// keeps the Texture or Shader object alive.
#include "material/material.hpp"
#include "color/color.hpp"
#include "window/window.hpp"

namespace pelkin {
namespace {

PyTypeObject material_type{};
constexpr char material_refused[] = "Material() cannot be called: use Material.default() or Material.load()";
MaterialTable material_table{};

// Record helpers.

// raylib's default texture and shader belong to raylib; the textures a loaded material
// made are released once, and only in their window session.
void release_once(MaterialObject* self) {
    if (self->_ops != nullptr) return;
    if (made_in_current_session(self->_context)) {
        AnyThreadLock lock;
        bool here = on_window_thread();
        for (int i = 0; lock && i < material_map_count; ++i) {
            unsigned id = self->_loaded[i];
            bool first = true;
            for (int j = 0; j < i; ++j) first = first && self->_loaded[j] != id;
            if (id == 0 || id == rlGetTextureIdDefault() || !first) continue;
            if (here) rlUnloadTexture(id);
            else defer_release(id, self->_context, rlUnloadTexture, nullptr);
        }
    }
    reset_shaders(&self->_raw, 1);
    MemFree(self->_raw.maps);
    self->_raw = Material{};
    self->_context = 0;
    for (unsigned& id : self->_loaded) id = 0;
    if (PyDict_Check(self->_textures)) PyDict_Clear(self->_textures);
}

// Native slots.

PyObject* mat_new(Material record, unsigned session) {
    MaterialObject* self = make<MaterialObject>();
    if (self != nullptr) {
        self->_raw = record;
        self->_context = session;
        for (int i = 0; record.maps != nullptr && i < material_map_count; ++i)
            if (record.maps[i].texture.id != rlGetTextureIdDefault()) self->_loaded[i] = record.maps[i].texture.id;
        PyObject* shared = PyDict_New();
        if (shared != nullptr) {
            replace_field(self->_textures, shared);
            return reinterpret_cast<PyObject*>(self);
        }
        Py_DECREF(self);
        return nullptr;
    }
    MaterialObject scratch{};
    scratch._raw = record;
    scratch._context = session;
    scratch._textures = Py_None;
    release_once(&scratch);
    return nullptr;
}

PyObject* mat_new_view(PyObject* owner, int index, const MaterialOwnerOps* ops) {
    MaterialObject* self = make<MaterialObject>();
    if (self == nullptr) return nullptr;
    replace_field(self->_owner, Py_NewRef(owner));
    self->_index = index;
    self->_ops = ops;
    return reinterpret_cast<PyObject*>(self);
}

Material* mat_record(MaterialObject* self, unsigned& session) {
    if (self->_ops == nullptr) {
        session = self->_context;
        return &self->_raw;
    }
    session = 0;
    return self->_ops->find(self->_owner, self->_index, session);
}

PyObject* mat_shared_textures(MaterialObject* self) {
    return self->_ops == nullptr ? self->_textures : self->_ops->shared_textures(self->_owner);
}

void mat_dealloc_release(MaterialObject* self) { release_once(self); }

Material* usable(MaterialObject* self) {
    unsigned session;
    Material* m = mat_record(self, session);
    if (m == nullptr || m->maps == nullptr || !made_in_current_session(session)) return nullptr;
    return m;
}

[[gnu::cold]] void not_usable() {
    PyErr_SetString(PyExc_ValueError, "the material is not loaded in the open window");
}

// The key of a map's texture (map_type) or of the shader (shader_slot) in the dict of
// shared objects.
Ref shared_key(MaterialObject* self, int slot) {
    return steal(Py_BuildValue("(ii)", self->_ops == nullptr ? 0 : self->_index, slot));
}

bool map_index_ok(int map_type) {
    if (map_type >= 0 && map_type < material_map_count) return true;
    PyErr_Format(PyExc_ValueError, "map_type must be between 0 and %d, not %d", material_map_count - 1, map_type);
    return false;
}

// Python-visible methods.

// Without a window raylib's default shader does not exist yet: the material is empty.
PyObject* mat_default() {
    GraphicsLock lock;
    if (!lock) return nullptr;
    unsigned session = current_session();
    return mat_new(session == 0 ? Material{} : LoadMaterialDefault(), session);
}

PyObject* mat_load(const Path& path) {
    GraphicsLock lock;
    if (!lock) return nullptr;
    Ref result = steal(PyList_New(0));
    unsigned session = current_session();
    if (!result || session == 0 || !readable_by_raylib(path.c_str())) return result.release();
    int count = 0;
    Material* loaded = LoadMaterials(path.c_str(), &count);
    // Each record goes to its object (which releases it even when a later one fails).
    bool ok = true;
    for (int i = 0; loaded != nullptr && i < count; ++i) {
        if (!ok) {
            MaterialObject scratch{};
            scratch._raw = loaded[i];
            scratch._context = session;
            scratch._textures = Py_None;
            release_once(&scratch);
            continue;
        }
        Ref material = steal(mat_new(loaded[i], session));
        ok = material && PyList_Append(result.get(), material.get()) == 0;
    }
    MemFree(loaded);
    return ok ? result.release() : nullptr;
}

Status mat_set_texture(MaterialObject* self, int map_type, Inst<TextureObject> texture) {
    if (!map_index_ok(map_type)) return Status::error;
    GraphicsLock lock;
    if (!lock) return Status::error;
    Material* m = usable(self);
    if (m == nullptr) return not_usable(), Status::error;
    const TextureObject* tex = texture.obj;
    if (tex->_raw.id == 0 || !texture_drawable(tex)) {
        PyErr_SetString(PyExc_ValueError, "the texture is not loaded in the open window");
        return Status::error;
    }
    Ref key = shared_key(self, map_type);
    if (!key || PyDict_SetItem(mat_shared_textures(self), key.get(), reinterpret_cast<PyObject*>(texture.obj)) < 0)
        return Status::error;
    SetMaterialTexture(m, map_type, tex->_raw);
    return Status::ok;
}

// The object shared under a slot, or None.
PyObject* shared_object(MaterialObject* self, int slot) {
    PyObject* shared = mat_shared_textures(self);
    if (!PyDict_Check(shared)) Py_RETURN_NONE;
    Ref key = shared_key(self, slot);
    if (!key) return nullptr;
    PyObject* found = PyDict_GetItemWithError(shared, key.get());
    if (found == nullptr && PyErr_Occurred()) return nullptr;
    return Py_NewRef(found != nullptr ? found : Py_None);
}

PyObject* mat_map_texture(MaterialObject* self, int map_type) {
    return map_index_ok(map_type) ? shared_object(self, map_type) : nullptr;
}

// Colours and values live in CPU memory: readable for any material that still has maps.
MaterialMap* map_of(MaterialObject* self, int map_type) {
    if (!map_index_ok(map_type)) return nullptr;
    unsigned session;
    Material* m = mat_record(self, session);
    if (m == nullptr || m->maps == nullptr) {
        PyErr_SetString(PyExc_ValueError, "the material has no maps");
        return nullptr;
    }
    return &m->maps[map_type];
}

PyObject* mat_map_color(MaterialObject* self, int map_type) {
    MaterialMap* map = map_of(self, map_type);
    return map == nullptr ? nullptr : ToPython<Color>::convert(map->color);
}

Status mat_set_map_color(MaterialObject* self, int map_type, Color color) {
    MaterialMap* map = map_of(self, map_type);
    if (map == nullptr) return Status::error;
    map->color = color;
    return Status::ok;
}

PyObject* mat_map_value(MaterialObject* self, int map_type) {
    MaterialMap* map = map_of(self, map_type);
    return map == nullptr ? nullptr : PyFloat_FromDouble(map->value);
}

Status mat_set_map_value(MaterialObject* self, int map_type, float value) {
    MaterialMap* map = map_of(self, map_type);
    if (map == nullptr) return Status::error;
    map->value = value;
    return Status::ok;
}

Status mat_unload(MaterialObject* self) {
    if (self->_ops != nullptr) {
        PyErr_SetString(PyExc_TypeError, "the material belongs to a Model: unload the model");
        return Status::error;
    }
    release_once(self);
    return Status::ok;
}

// Properties.

bool mat_get_valid(MaterialObject* self) {
    Material* m = usable(self);
    return m != nullptr && IsMaterialValid(*m);
}

bool mat_get_owned_by_model(MaterialObject* self) { return self->_ops != nullptr; }

// None while the material draws with raylib's default shader: materials from a file or a
// model start so, and every material goes back to it once released.
PyObject* mat_get_shader(MaterialObject* self) { return shared_object(self, shader_slot); }

// None always lets go of the Shader (even for a material of a closed window, so that the
// Shader can go); a Shader must be usable in the open window, as the material.
Status mat_set_shader(MaterialObject* self, InstOrNone<ShaderObject> shader) {
    GraphicsLock lock;
    if (!lock) return Status::error;
    Material* m = usable(self);
    const ShaderObject* sh = shader.get();
    if (sh != nullptr && m == nullptr) return not_usable(), Status::error;
    if (sh != nullptr && !shader_usable(sh)) {
        PyErr_SetString(PyExc_ValueError, "the shader is not loaded in the open window");
        return Status::error;
    }
    PyObject* shared = mat_shared_textures(self);
    Ref key = shared_key(self, shader_slot);
    if (!key) return Status::error;
    // The Shader set before is let go only after the record is written: its finaliser may
    // run Python code that releases the record's owner.
    PyObject* previous = nullptr;
    if (PyDict_Pop(shared, key.get(), &previous) < 0) return Status::error;
    Ref kept = steal(previous);
    bool stored = sh == nullptr || PyDict_SetItem(shared, key.get(), shader.obj) == 0;
    if (m != nullptr) m->shader = stored && sh != nullptr ? sh->_raw : default_shader();
    return stored ? Status::ok : Status::error;
}

// The type object and its tables.

PyGetSetDef mat_properties[] = {
    property<mat_get_valid>("valid", "Whether the material is loaded in the open window (IsMaterialValid)."),
    property<mat_get_owned_by_model>("owned_by_model", "Whether the material is a view of a Model's material."),
    property<mat_get_shader, mat_set_shader>(
        "shader", "The Shader it draws with, shared and kept alive; None for raylib's default shader."),
    {},
};

constexpr FunctionDef mat_methods[] = {
    static_method<mat_default>("default", "", Doc{"raylib's default material (LoadMaterialDefault)."}),
    static_method<mat_load>("load", "path", Doc{"The materials of a material file, as a list (LoadMaterials)."}),
    method<mat_set_texture>("set_texture", "map_type, texture",
                            Doc{"Shares a texture with one of the maps (SetMaterialTexture)."}),
    method<mat_map_texture>("map_texture", "map_type", Doc{"The Texture shared with a map, or None."}),
    method<mat_map_color>("map_color", "map_type", Doc{"The colour of a map."}),
    method<mat_set_map_color>("set_map_color", "map_type, color", Doc{"Sets the colour of a map."}),
    method<mat_map_value>("map_value", "map_type", Doc{"The value of a map."}),
    method<mat_set_map_value>("set_map_value", "map_type, value", Doc{"Sets the value of a map."}),
    method<mat_unload>("unload", "", Doc{"Releases the material now; a Model's material is released by its model (UnloadMaterial)."}),
};

// Module initialisation.

bool mat_exec(PyObject*) {
    material_table.new_view = mat_new_view;
    material_table.record = mat_record;
    material_table.shared_textures = mat_shared_textures;
    MaterialObject::table = &material_table;
    define_type<MaterialObject, mat_dealloc_release>(material_type, "pelkin.material.material.Material", 0);
    material_type.tp_getset = mat_properties;
    material_type.tp_new = tp_new_refused<material_refused>;
    material_type.tp_doc = "Material()\n--\n\nA material: a shader and its maps.";
    if (!ready_and_bind_type(material_type, "Material", &material_table) ||
        !install_pickle_refusal(material_type, "Material", "Material objects cannot be pickled"))
        return false;
    return import_sibling<TextureObject, false>("pelkin.texture.texture", "Texture") &&
           import_sibling<ShaderObject, false>("pelkin.shader.shader", "Shader") &&
           import_from("pelkin.enums", {"MaterialMapIndex"}) &&
           install_methods(material_type, "Material", mat_methods);
}

const Builtin mat_builtins[] = {{"staticmethod", &staticmethod_builtin}};

const ModuleDef mat_module = {
    .short_name = "material",
    .full_name = "pelkin.material.material",
    .type_name = "pelkin.material.material.Material",
    .source_file = __FILE__,
    .builtins = mat_builtins,
    .exec = mat_exec,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_material() { return pelkin::module_init(pelkin::mat_module); }
