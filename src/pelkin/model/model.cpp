// Model: meshes, materials, the mesh-to-material links and a skeleton, in raylib's Model
// record. A Model owns all of them and releases them once, on unload() or at
// destruction, together with the textures its file made; `meshes` and `materials` give
// views that keep the model alive and read its record, so after unload() they read as
// empty and invalid instead of pointing into freed memory. A Mesh given to
// load_from_mesh becomes such a view (the model now owns its buffers); Textures given to
// a material are shared: the model keeps the Texture objects alive and never releases
// them. GL work happens only in the window session that loaded the model.
#include "model/model.hpp"
#include "bounding_box/bounding_box.hpp"
#include "camera3d/camera3d.hpp"
#include "color/color.hpp"
#include "material/material.hpp"
#include "matrix/matrix.hpp"
#include "mesh/mesh.hpp"
#include "model_animation/model_animation.hpp"
#include "model_animation/gltf.hpp"
#include "rectangle/rectangle.hpp"
#include "texture/texture.hpp"
#include "vector2/record.hpp"
#include "vector2/vector2.hpp"
#include "vector3/record.hpp"
#include "window/window.hpp"
#include <cmath>
#include <rlgl.h>

namespace pelkin {
namespace {

PyTypeObject model_type{};
constexpr char model_refused[] = "Model() cannot be called: use Model.load() or Model.load_from_mesh()";
ModelTable model_table{};

// Record helpers.

ModelObject* as_model(PyObject* owner) { return reinterpret_cast<ModelObject*>(owner); }

// The lookup each Mesh view runs on every use. The session is written before the check, so a view
// of a released model gets 0 together with the null record. The bound is meshCount; the views that
// model_get_meshes makes ask for indices 0 to meshCount-1.
Mesh* model_find_mesh(PyObject* owner, int index, unsigned& session) {
    Model& m = as_model(owner)->_raw;
    session = as_model(owner)->_context;
    return m.meshes != nullptr && index < m.meshCount ? &m.meshes[index] : nullptr;
}

// The same lookup for Material views. It reads materialCount and _context on each call, so after
// release_once a view sees a null record and session 0.
Material* model_find_material(PyObject* owner, int index, unsigned& session) {
    Model& m = as_model(owner)->_raw;
    session = as_model(owner)->_context;
    return m.materials != nullptr && index < m.materialCount ? &m.materials[index] : nullptr;
}

// Material views reach the model's dict of shared Texture objects through this; release_once
// clears that dict.
PyObject* model_shared_textures(PyObject* owner) { return as_model(owner)->_textures; }

// These tables are handed to new_view and become_view, which keep the pointers. Being
// namespace-scope constants, they stay valid for as long as the module is loaded.
constexpr MeshOwnerOps mesh_ops{model_find_mesh};
constexpr MaterialOwnerOps material_ops{model_find_material, model_shared_textures};

// raylib's UnloadModel leaves the textures of the materials to their owner (here the
// model, for those its file made) and the animation pose buffers behind. Shaders set on
// the materials stay their Shader objects'.
void release_once(ModelObject* self) {
    // Works on the record in place, and every path ends by resetting it. A second call (unload()
    // and later dealloc) therefore finds null pointers and zero counts and frees nothing again.
    Model& m = self->_raw;
    reset_shaders(m.materials, m.materialCount);
    // GL names are only meaningful in the session that made them. If the window has been reopened,
    // gpu is false and only CPU memory is freed, by the block below.
    bool gpu = made_in_current_session(self->_context);
    AnyThreadLock lock;
    // here is true only when the lock is held and this is the window's thread; GL calls are made
    // directly only in that case.
    bool here = lock && on_window_thread();
    if (gpu && lock) {
        // Another thread queues the GL names (textures, meshes) for the window's thread and
        // frees the rest below.
        int n = m.materialCount * material_map_count;
        // _loaded has one slot per material map and holds the texture ids the file made; it is
        // null for load_from_mesh and for empty loads. A repeated id is unloaded once: for {5, 0,
        // 5, 7}, slot 0 unloads 5, slot 1 is skipped as 0, slot 2 finds 5 at j=0 and is skipped,
        // and slot 3 unloads 7.
        for (int i = 0; self->_loaded != nullptr && i < n; ++i) {
            unsigned id = self->_loaded[i];
            bool first = true;
            for (int j = 0; j < i && first; ++j) first = self->_loaded[j] != id;
            if (id == 0 || !first) continue;
            if (here) rlUnloadTexture(id);
            else defer_release(id, self->_context, rlUnloadTexture, nullptr);
        }
        // On the window thread UnloadModel frees meshes, maps and arrays together with their GL
        // objects, which is why the free block below is skipped in this case.
        if (here) UnloadModel(m);
        // Off the window thread, each Mesh record is queued with UnloadMesh for the window's
        // thread and with discard_mesh, which frees only CPU memory.
        for (int i = 0; !here && m.meshes != nullptr && i < m.meshCount; ++i)
            defer_release(m.meshes[i], self->_context, UnloadMesh, discard_mesh);
        // Zeroing the count stops the loop below from freeing buffers the queue now holds; the
        // meshes array itself is still freed there.
        if (!here) m.meshCount = 0;
    }
    if (!(gpu && here)) {
        // Reached without GL work, or off the window thread. Here each mesh's CPU buffers and each
        // material's maps are freed one by one.
        for (int i = 0; m.meshes != nullptr && i < m.meshCount; ++i) free_mesh_memory(m.meshes[i]);
        for (int i = 0; m.materials != nullptr && i < m.materialCount; ++i) MemFree(m.materials[i].maps);
        for (void* p : {static_cast<void*>(m.meshes), static_cast<void*>(m.materials),
                        static_cast<void*>(m.meshMaterial), static_cast<void*>(m.skeleton.bones),
                        static_cast<void*>(m.skeleton.bindPose)})
            MemFree(p);
    }
    // UnloadModel leaves the pose buffers, so they are freed on every path.
    MemFree(m.currentPose);
    MemFree(m.boneMatrices);
    PyMem_Free(self->_loaded);
    self->_loaded = nullptr;
    // Clearing the record and the session makes every view read null, and makes usable() refuse
    // the model.
    m = Model{};
    self->_context = 0;
    // The scratch object in model_new carries None here, hence the type check. Clearing the dict
    // drops the references to the shared Texture objects.
    if (PyDict_Check(self->_textures)) PyDict_Clear(self->_textures);
}

// The record when its GL objects belong to the open window, with every mesh uploaded.
Model* usable(ModelObject* self) {
    // Drawing reads materials[meshMaterial[i]], so a model with no materials, or one from another
    // session, is refused here.
    Model& m = self->_raw;
    if (m.meshes == nullptr || m.materials == nullptr || m.meshMaterial == nullptr || m.materialCount <= 0 ||
        !made_in_current_session(self->_context))
        return nullptr;
    return &m;
}

// Native slots.

PyObject* model_new(Model record, unsigned session, bool textures_are_own) {
    ModelObject* self = make<ModelObject>();
    // The dict is only created once the object exists, and the record is only stored in the object
    // after this succeeds.
    PyObject* shared = self == nullptr ? nullptr : PyDict_New();
    if (shared == nullptr) {
        // The caller has handed over the record, so it is still released, by way of a stack
        // object. The pending exception is kept across release_once and then raised again.
        PyObject* pending = PyErr_GetRaisedException();
        // A zeroed scratch object has _loaded null and _context set to the caller's session, so
        // release_once frees the record like any model of that session.
        ModelObject scratch{};
        scratch._raw = record;
        scratch._context = session;
        scratch._textures = Py_None;
        release_once(&scratch);
        Py_XDECREF(self);
        PyErr_SetRaisedException(pending);
        return nullptr;
    }
    replace_field(self->_textures, shared);
    // A file may name a material it does not have (an OBJ's usemtl): drawing would read past
    // the materials, so such a mesh takes the first one.
    for (int i = 0; record.meshMaterial != nullptr && i < record.meshCount; ++i)
        if (record.meshMaterial[i] < 0 || record.meshMaterial[i] >= record.materialCount) record.meshMaterial[i] = 0;
    // The record is stored after the remapping. With materialCount 2, meshMaterial {1, 3, -1}
    // becomes {1, 0, 0}.
    self->_raw = record;
    self->_context = session;
    int n = record.materials == nullptr ? 0 : record.materialCount * material_map_count;
    // Only a file's own textures are recorded; load_from_mesh and empty loads pass false, and
    // release_once then unloads no textures.
    if (textures_are_own && n > 0) {
        self->_loaded = static_cast<unsigned*>(PyMem_Calloc(static_cast<size_t>(n), sizeof(unsigned)));
        // The record is already in self, so the Py_DECREF lets dealloc run release_once on it.
        if (self->_loaded == nullptr) {
            Py_DECREF(self);
            return PyErr_NoMemory();
        }
        // raylib fills maps that have no texture with its default texture. That id is never
        // recorded, so the texture shared by every default material is never unloaded. Material i,
        // map j goes to slot i * material_map_count + j.
        unsigned default_id = rlGetTextureIdDefault();
        for (int i = 0; i < record.materialCount; ++i)
            for (int j = 0; record.materials[i].maps != nullptr && j < material_map_count; ++j)
                if (unsigned id = record.materials[i].maps[j].texture.id; id != default_id)
                    self->_loaded[i * material_map_count + j] = id;
    }
    return reinterpret_cast<PyObject*>(self);
}

// The dealloc hook given to define_type: destroying a model runs the same release as unload().
void model_dealloc_release(ModelObject* self) { release_once(self); }

[[gnu::cold]] PyObject* not_usable(const char* what) {
    PyErr_Format(PyExc_ValueError, "%s is not loaded in the open window", what);
    return nullptr;
}

// Python-visible methods.

// Without a window raylib would upload through GL entry points not loaded yet: the model
// is then the empty one (valid False), as a Texture loaded without a window.
PyObject* model_load(const Path& path) {
    GraphicsLock lock;
    if (!lock) return nullptr;
    unsigned session = current_session();
    // Session 0 means no open window. Both this and an unreadable path give the empty model rather
    // than an error.
    if (session == 0 || !readable_by_raylib(path.c_str())) return model_new(Model{}, 0, false);
    // raylib's glTF and OBJ loaders crash on some files (see pelkin/_gltf.py): those load empty.
    const char* check = is_gltf(path.c_str())                ? "model_readable"
                        : IsFileExtension(path.c_str(), ".obj") ? "obj_readable"
                                                                       : nullptr;
    // gltf_accepts reports a refusal and a failure of the check itself the same way;
    // PyErr_Occurred tells them apart, and only a refusal loads empty.
    if (check != nullptr && !gltf_accepts(check, path.encoded.get())) {
        if (PyErr_Occurred()) return nullptr;
        return model_new(Model{}, 0, false);
    }
    // Only this path marks the textures as the model's own, so _loaded is filled.
    return model_new(LoadModel(path.c_str()), session, true);
}

PyObject* model_load_from_mesh(Inst<MeshObject> mesh) {
    GraphicsLock lock;
    if (!lock) return nullptr;
    MeshObject* source = mesh.obj;
    // A non-null _ops marks a view. Its record is empty and belongs to another model.
    if (source->_ops != nullptr) {
        PyErr_SetString(PyExc_ValueError, "the mesh already belongs to a Model");
        return nullptr;
    }
    // A null vboId means the mesh was never uploaded. A mesh from another session cannot be drawn
    // in this one either.
    if (source->_raw.vboId == nullptr || !made_in_current_session(source->_context)) return not_usable("the mesh");
    // LoadModelFromMesh copies the Mesh record into the model, so both records point at the same
    // buffers until become_view empties the source.
    Ref model = steal(model_new(LoadModelFromMesh(source->_raw), source->_context, false));
    if (!model) {
        // The model released the buffers with itself: the mesh must not release them again.
        source->_raw = Mesh{};
        source->_context = 0;
        return nullptr;
    }
    // The model has exactly one mesh, at index 0, which the former own mesh now reads.
    MeshObject::table->become_view(source, model.get(), 0, &mesh_ops);
    return model.release();
}

Status model_unload(ModelObject* self) {
    // Unlike a draw, this takes no GraphicsLock here. release_once takes its own AnyThreadLock and
    // defers GL work when it is not on the window thread.
    release_once(self);
    return Status::ok;
}

Status model_set_mesh_material(ModelObject* self, int mesh_id, int material_id) {
    Model& m = self->_raw;
    // No session check is made: changing an index touches no GL object. A null meshMaterial means
    // the model is released or empty.
    if (m.meshMaterial == nullptr) return not_usable("the model"), Status::error;
    if (mesh_id < 0 || mesh_id >= m.meshCount || material_id < 0 || material_id >= m.materialCount) {
        PyErr_Format(PyExc_ValueError, "the model has %d meshes and %d materials, not mesh %d and material %d",
                     m.meshCount, m.materialCount, mesh_id, material_id);
        return Status::error;
    }
    // The bounds were checked above, so both indices are within the counts stored in the record.
    SetModelMeshMaterial(&m, mesh_id, material_id);
    return Status::ok;
}

// Every draw runs with the window open, on a model of its session, with the shared
// textures' and shaders' current records in the materials.
template <class Draw>
Status draw_model(ModelObject* self, Draw&& draw) {
    GraphicsLock lock;
    // A closed window is an error, while an unusable model draws nothing and returns ok.
    if (!lock || !WindowOpen{}) return Status::error;
    Model* m = usable(self);
    if (m == nullptr) return Status::ok;
    // The shared textures' and shaders' current records are copied into the materials just before
    // drawing, so changes made to them since the last draw are seen.
    apply_shared(m->materials, m->materialCount, self->_textures, self->_context);
    draw(*m);
    return Status::ok;
}

// One body serves DrawModel and DrawModelWires; scale defaults to 1 and tint to WHITE.
template <void (*Draw)(Model, Vector3, float, Color)>
Status model_draw(ModelObject* self, Vector3 position, Optional<float, 1.0f> scale, Optional<Color, WHITE> tint) {
    return draw_model(self, [&](Model& m) { Draw(m, position, scale.value, tint.value); });
}

// One body serves DrawModelEx and DrawModelWiresEx.
template <void (*Draw)(Model, Vector3, Vector3, float, Vector3, Color)>
Status model_draw_ex(ModelObject* self, Vector3 position, Vector3 rotation_axis, float rotation_angle, Vector3 scale,
                     Optional<Color, WHITE> tint) {
    return draw_model(self, [&](Model& m) { Draw(m, position, rotation_axis, rotation_angle, scale, tint.value); });
}

// raylib reads the poses of the frame asked and the next one without a bound check (and
// indexes by a negative frame): frames wrap around the animation's keyframes.
float wrap_frame(float frame, int count) {
    // count is positive, because fits() runs first. With 10 keyframes, 12.5 gives 2.5 and -1 gives
    // 9. A tiny negative frame gives -1e-8 + 10, which rounds to 10.0f and is sent to 0 by the
    // last check.
    float wrapped = std::fmod(frame, static_cast<float>(count));
    if (wrapped < 0.0f) wrapped += static_cast<float>(count);
    return wrapped < static_cast<float>(count) ? wrapped : 0.0f;
}

// An animation raylib may apply: its poses hold a transform for each of the model's bones.
bool fits(Model& m, ModelAnimationObject* anim) {
    // A released or empty animation has no poses; without this check IsModelAnimationValid would
    // compare against nothing.
    if (anim->_raw.keyframePoses == nullptr || anim->_raw.keyframeCount <= 0) {
        PyErr_SetString(PyExc_ValueError, "the animation is not loaded");
        return false;
    }
    // A model with no skeleton fails here, even when the bone counts match.
    if (!IsModelAnimationValid(m, anim->_raw) || m.skeleton.bones == nullptr) {
        PyErr_Format(PyExc_ValueError, "the animation has %d bones, the model's skeleton %d",
                     anim->_raw.boneCount, m.skeleton.boneCount);
        return false;
    }
    return true;
}

Status model_update_animation(ModelObject* self, Inst<ModelAnimationObject> anim, FiniteFloat frame) {
    GraphicsLock lock;
    if (!lock) return Status::error;
    Model* m = usable(self);
    if (m == nullptr) return not_usable("the model"), Status::error;
    if (!fits(*m, anim.obj)) return Status::error;
    // fits() ran first, so keyframeCount is positive inside wrap_frame.
    UpdateModelAnimation(*m, anim.obj->_raw, wrap_frame(frame.value, anim.obj->_raw.keyframeCount));
    return Status::ok;
}

Status model_update_animation_ex(ModelObject* self, Inst<ModelAnimationObject> anim_a, FiniteFloat frame_a,
                                 Inst<ModelAnimationObject> anim_b, FiniteFloat frame_b, FiniteFloat blend) {
    // Checked before the lock, so a bad blend fails without waiting for the window. FiniteFloat
    // already excludes NaN.
    if (!(blend.value >= 0.0f && blend.value <= 1.0f)) {
        PyErr_SetString(PyExc_ValueError, "blend must be between 0 and 1");
        return Status::error;
    }
    GraphicsLock lock;
    if (!lock) return Status::error;
    Model* m = usable(self);
    if (m == nullptr) return not_usable("the model"), Status::error;
    // Both animations must fit; the first one that does not sets the error.
    if (!fits(*m, anim_a.obj) || !fits(*m, anim_b.obj)) return Status::error;
    const ModelAnimation& a = anim_a.obj->_raw;
    const ModelAnimation& b = anim_b.obj->_raw;
    UpdateModelAnimationEx(*m, a, wrap_frame(frame_a.value, a.keyframeCount), b,
                           wrap_frame(frame_b.value, b.keyframeCount), blend.value);
    return Status::ok;
}

bool model_animation_valid(ModelObject* self, Inst<ModelAnimationObject> anim) {
    // Answers False, without raising, for a model with no bones or an animation with no poses.
    return self->_raw.skeleton.bones != nullptr && anim.obj->_raw.keyframePoses != nullptr &&
           IsModelAnimationValid(self->_raw, anim.obj->_raw);
}

// Billboards and boxes: functions of the module.

const TextureObject* drawable_texture(const TextureObject* tex) {
    // A texture with id 0, or one that is not drawable, is skipped silently by the billboard
    // functions, which still return ok.
    return tex->_raw.id != 0 && texture_drawable(tex) ? tex : nullptr;
}

Status model_draw_billboard(Camera3D camera, Inst<TextureObject> texture, Vector3 position, float scale,
                            Optional<Color, WHITE> tint) {
    // These functions take no GraphicsLock of their own; the module table wraps each one in gated.
    if (!WindowOpen{}) return Status::error;
    if (auto tex = drawable_texture(texture.obj))
        DrawBillboard(camera, tex->_raw, position, scale, tint.value);
    return Status::ok;
}

Status model_draw_billboard_rec(Camera3D camera, Inst<TextureObject> texture, Rectangle source, Vector3 position,
                                Vector2 size, Optional<Color, WHITE> tint) {
    if (!WindowOpen{}) return Status::error;
    if (auto tex = drawable_texture(texture.obj))
        DrawBillboardRec(camera, tex->_raw, source, position, size, tint.value);
    return Status::ok;
}

Status model_draw_billboard_pro(Camera3D camera, Inst<TextureObject> texture, Rectangle source, Vector3 position,
                                Vector3 up, Vector2 size, Vector2 origin, float rotation, Optional<Color, WHITE> tint) {
    if (!WindowOpen{}) return Status::error;
    if (auto tex = drawable_texture(texture.obj))
        DrawBillboardPro(camera, tex->_raw, source, position, up, size, origin, rotation, tint.value);
    return Status::ok;
}

// Takes no textures or models, so only the window is checked.
Status model_draw_bounding_box(BoundingBox box, Color color) {
    if (!WindowOpen{}) return Status::error;
    DrawBoundingBox(box, color);
    return Status::ok;
}

// Properties.

// raylib 6.0's IsModelValid looks for bone buffers where its GPU skinning does not put
// them, and calls every skinned model invalid: each mesh's vertex buffer is checked here.
bool model_get_valid(ModelObject* self) {
    // Tests each mesh's vertex buffer instead of calling IsModelValid. A mesh with vertices but
    // vboId[0] == 0 was never uploaded.
    Model* m = usable(self);
    if (m == nullptr || m->meshCount <= 0 || m->materialCount <= 0) return false;
    for (int i = 0; i < m->meshCount; ++i)
        if (m->meshes[i].vboId == nullptr || (m->meshes[i].vertices != nullptr && m->meshes[i].vboId[0] == 0))
            return false;
    return true;
}

BoundingBox model_get_bounding_box(ModelObject* self) {
    // After unload() the meshes pointer is null, and the box is empty instead of a read of freed
    // memory.
    return self->_raw.meshes == nullptr ? BoundingBox{} : GetModelBoundingBox(self->_raw);
}

PyObject* model_get_meshes(ModelObject* self) {
    // A released model has null meshes and a zero count, and gives an empty tuple.
    int count = self->_raw.meshes == nullptr ? 0 : self->_raw.meshCount;
    Ref tuple = steal(PyTuple_New(count));
    // Each access makes new view objects. If PyTuple_New fails, the loop is skipped and release()
    // returns null with the error set.
    for (int i = 0; tuple && i < count; ++i) {
        PyObject* view = MeshObject::table->new_view(reinterpret_cast<PyObject*>(self), i, &mesh_ops);
        // Returning here drops the partly filled tuple through Ref, and the error from new_view
        // stays set.
        if (view == nullptr) return nullptr;
        PyTuple_SET_ITEM(tuple.get(), i, view);
    }
    return tuple.release();
}

PyObject* model_get_materials(ModelObject* self) {
    // The same as meshes: views read the model's record on each use, so after unload() they show
    // as invalid.
    int count = self->_raw.materials == nullptr ? 0 : self->_raw.materialCount;
    Ref tuple = steal(PyTuple_New(count));
    for (int i = 0; tuple && i < count; ++i) {
        PyObject* view = MaterialObject::table->new_view(reinterpret_cast<PyObject*>(self), i, &material_ops);
        if (view == nullptr) return nullptr;
        PyTuple_SET_ITEM(tuple.get(), i, view);
    }
    return tuple.release();
}

PyObject* model_get_mesh_material(ModelObject* self) {
    const Model& m = self->_raw;
    // Plain integers, copied now: later calls to set_mesh_material do not change a tuple already
    // returned.
    int count = m.meshMaterial == nullptr ? 0 : m.meshCount;
    Ref tuple = steal(PyTuple_New(count));
    for (int i = 0; tuple && i < count; ++i) {
        PyObject* item = PyLong_FromLong(m.meshMaterial[i]);
        if (item == nullptr) return nullptr;
        PyTuple_SET_ITEM(tuple.get(), i, item);
    }
    return tuple.release();
}

// Kept in the record even when the model has no bones array; reads 0 after release.
int model_get_bone_count(ModelObject* self) { return self->_raw.skeleton.boneCount; }

Matrix model_get_transform(ModelObject* self) { return self->_raw.transform; }
// No session check: the matrix is plain CPU data that the draw functions read.
void model_set_transform(ModelObject* self, Matrix value) { self->_raw.transform = value; }

// The type object and its tables.

PyGetSetDef model_properties[] = {
    property<model_get_valid>("valid", "Whether the model and its meshes are loaded in the open window (IsModelValid)."),
    property<model_get_bounding_box>("bounding_box", "The box around all its meshes (GetModelBoundingBox)."),
    property<model_get_meshes>("meshes", "Its meshes, as views that keep the model alive."),
    property<model_get_materials>("materials", "Its materials, as views that keep the model alive."),
    property<model_get_mesh_material>("mesh_material", "The material index of each mesh."),
    property<model_get_bone_count>("bone_count", "The number of bones of its skeleton."),
    property<model_get_transform, model_set_transform>("transform", "The model's local transform."),
    {},
};

// Installed last in model_exec, once every sibling type is imported.
constexpr FunctionDef model_methods[] = {
    static_method<model_load>("load", "path", Doc{"A model from a file: OBJ, glTF/GLB, IQM, VOX, M3D (LoadModel)."}),
    static_method<model_load_from_mesh>("load_from_mesh", "mesh",
                                        Doc{"A model of one mesh, which it takes over (LoadModelFromMesh)."}),
    method<model_set_mesh_material>("set_mesh_material", "mesh_id, material_id",
                                    Doc{"Links a mesh to a material (SetModelMeshMaterial)."}),
    method<model_draw<DrawModel>>("draw", "position, scale, tint", Doc{"Draws the model (DrawModel)."}),
    method<model_draw_ex<DrawModelEx>>("draw_ex", "position, rotation_axis, rotation_angle, scale, tint",
                                       Doc{"Draws the model rotated and scaled (DrawModelEx)."}),
    method<model_draw<DrawModelWires>>("draw_wires", "position, scale, tint",
                                       Doc{"Draws the model's edges (DrawModelWires)."}),
    method<model_draw_ex<DrawModelWiresEx>>("draw_wires_ex", "position, rotation_axis, rotation_angle, scale, tint",
                                            Doc{"Draws the model's edges rotated and scaled (DrawModelWiresEx)."}),
    method<model_update_animation>("update_animation", "anim, frame",
                                   Doc{"Poses the model at a frame of an animation (UpdateModelAnimation)."}),
    method<model_update_animation_ex>("update_animation_ex", "anim_a, frame_a, anim_b, frame_b, blend",
                                      Doc{"Poses the model between two animations (UpdateModelAnimationEx)."}),
    method<model_animation_valid>("animation_valid", "anim",
                                  Doc{"Whether an animation fits the model's skeleton (IsModelAnimationValid)."}),
    method<model_unload>("unload", "", Doc{"Releases the model, its meshes and materials now (UnloadModel)."}),
};

// The module-level drawing functions, each wrapped in gated.
constexpr FunctionDef model_functions[] = {
    function<gated<model_draw_billboard>>("draw_billboard", "camera, texture, position, scale, tint",
                                          "Draws a texture facing the camera (DrawBillboard)."),
    function<gated<model_draw_billboard_rec>>("draw_billboard_rec", "camera, texture, source, position, size, tint",
                                              "Draws part of a texture facing the camera (DrawBillboardRec)."),
    function<gated<model_draw_billboard_pro>>(
        "draw_billboard_pro", "camera, texture, source, position, up, size, origin, rotation, tint",
        "Draws part of a texture facing the camera, rotated (DrawBillboardPro)."),
    function<gated<model_draw_bounding_box>>("draw_bounding_box", "box, color",
                                             "Draws the edges of a box (DrawBoundingBox)."),
};

// Module initialisation.

bool model_exec(PyObject*) {
    // Other modules build a Model from a raw record through this entry point; the record is tied
    // to the current session, and its textures are marked as its own.
    model_table.new_ = [](Model record) { return model_new(record, current_session(), true); };
    ModelObject::table = &model_table;
    define_type<ModelObject, model_dealloc_release>(model_type, "pelkin.model.model.Model", 0);
    model_type.tp_getset = model_properties;
    // Direct construction is refused; load() and load_from_mesh() are the only constructors.
    model_type.tp_new = tp_new_refused<model_refused>;
    model_type.tp_doc = "Model()\n--\n\nA model: meshes, materials and a skeleton.";
    // The type is readied and bound with its table before the sibling imports; a failure stops
    // module creation.
    if (!ready_and_bind_type(model_type, "Model", &model_table) ||
        !install_pickle_refusal(model_type, "Model", "Model objects cannot be pickled"))
        return false;
    // Short-circuits: the first failed import stops the rest and leaves the methods uninstalled.
    return import_mesh() && import_material() && import_model_animation() &&
           import_sibling<TextureObject, false>("pelkin.texture.texture", "Texture") && import_vector3() &&
           import_vector2() && import_matrix() && import_bounding_box() && import_camera3d() &&
           install_methods(model_type, "Model", model_methods);
}

const Builtin model_builtins[] = {{"staticmethod", &staticmethod_builtin}};

const ModuleDef model_module = {
    .short_name = "model",
    .full_name = "pelkin.model.model",
    .type_name = "pelkin.model.model.Model",
    .source_file = __FILE__,
    .builtins = model_builtins,
    .exec = model_exec,
    .functions = model_functions,
};

}  // namespace
}  // namespace pelkin

// The single export of the extension; module_init builds the module from model_module.
PyMODINIT_FUNC PyInit_model() { return pelkin::module_init(pelkin::model_module); }
