// Mesh: vertex data in CPU memory and its GL buffers. A generated Mesh owns its record
// and releases it on unload() and at destruction; once handed to Model.load_from_mesh it
// becomes a view of the model's mesh (the model releases the buffers, once) and keeps
// the model alive. A view of a released model reads as an empty, invalid mesh. GL work
// happens only in the window session that made the buffers.
#include "mesh/mesh.hpp"
#include "bounding_box/bounding_box.hpp"
#include "image/image.hpp"
#include "material/material.hpp"
#include "matrix/matrix.hpp"
#include "ray/ray.hpp"
#include "ray_collision/ray_collision.hpp"
#include "vector3/record.hpp"
#include "window/window.hpp"
#include "_frame/array.hpp"
#include <cstring>
#include <vector>

namespace pelkin {
namespace {

PyTypeObject mesh_type{};
constexpr char mesh_refused[] =
    "Mesh() cannot be called: use Mesh.from_arrays(vertices, ...), Mesh.gen_cube() or another Mesh.gen_* generator";
MeshTable mesh_table{};

// Generators allocate by their counts: each is bounded, and the bounds keep the vertex
// count within raylib's int arithmetic and 16-bit indices.
constexpr int max_segments = 256;
constexpr long long max_heightmap_pixels = 1 << 20;
constexpr long long max_cubicmap_pixels = 1 << 16;
constexpr Py_ssize_t max_instances = 1 << 16;
// A plane's grid of (res_x + 1) * (res_z + 1) vertices is indexed in 16 bits. Tori and
// knots come from par_shapes, whose welding of a surface of (rad_seg + 1) * (sides + 1)
// points crashes raylib's optimised build from about 63000 points on: they keep to half
// of the 16-bit range.
constexpr long long max_plane_vertices = 1 << 16;
constexpr long long max_ring_points = 1 << 15;

// Record helpers.

void release_once(MeshObject* self) {
    // A view owns nothing: its record lives in the model, which releases the buffers itself, so
    // releasing here would free them twice.
    if (self->_ops != nullptr) return;
    // Only a record made in the open window session has GL buffers that this context can delete.
    if (made_in_current_session(self->_context)) {
        release_gpu_once(self->_raw, self->_context, UnloadMesh, discard_mesh);
        return;
    }
    // Otherwise only the CPU arrays are freed. The record and context are then cleared so that a
    // later call, or the destructor after unload(), finds no pointers left to free.
    free_mesh_memory(self->_raw);
    self->_raw = Mesh{};
    self->_context = 0;
}

// The size in bytes of vertex buffer `index` as UploadMesh made it; 0 for none.
long long buffer_size(const Mesh& m, int index) {
    // Sizes follow UploadMesh's layouts, as 4-byte floats, 1-byte colour channels and 2-byte
    // indices. For 24 vertices, buffer 0 is 24 * 3 * 4 = 288 bytes and buffer 3 is 96 bytes. With
    // 12 triangles, buffer 6 is 12 * 3 * 2 = 72 bytes.
    long long v = m.vertexCount;
    switch (index) {
        case 0: return v * 3 * 4;
        case 1: return m.texcoords ? v * 2 * 4 : 0;
        case 2: return m.normals ? v * 3 * 4 : 0;
        case 3: return m.colors ? v * 4 : 0;
        case 4: return m.tangents ? v * 4 * 4 : 0;
        case 5: return m.texcoords2 ? v * 2 * 4 : 0;
        case 6: return m.indices ? static_cast<long long>(m.triangleCount) * 3 * 2 : 0;
        case 7: return m.boneIndices ? v * 4 : 0;
        case 8: return m.boneWeights ? v * 4 * 4 : 0;
        default: return 0;
    }
}

// Native slots.

PyObject* mesh_new(Mesh record, unsigned session) {
    // The new Mesh takes ownership of `record` and its session, whether it came from a generator
    // or from the empty case of generate().
    MeshObject* self = make<MeshObject>();
    // When the object cannot be made, the record is released through a scratch object instead, so
    // its arrays and buffers are not leaked. The Python error from make stays set.
    if (self == nullptr) {
        MeshObject scratch{};
        scratch._raw = record;
        scratch._context = session;
        release_once(&scratch);
        return nullptr;
    }
    self->_raw = record;
    self->_context = session;
    return reinterpret_cast<PyObject*>(self);
}

// The view holds a reference to `owner`, which keeps the model alive as long as the view exists.
// Its record is looked up anew on each use through `ops`.
PyObject* mesh_new_view(PyObject* owner, int index, const MeshOwnerOps* ops) {
    MeshObject* self = make<MeshObject>();
    if (self == nullptr) return nullptr;
    replace_field(self->_owner, Py_NewRef(owner));
    self->_index = index;
    self->_ops = ops;
    return reinterpret_cast<PyObject*>(self);
}

// Every access goes through here, which gives the record and the session it was made in. For a
// view, `find` may return null, which happens when the model has been released. Callers then treat
// the mesh as empty.
Mesh* mesh_record(MeshObject* self, unsigned& session) {
    if (self->_ops == nullptr) {
        session = self->_context;
        return &self->_raw;
    }
    // Reset first, so a view whose record is not found reports session 0.
    session = 0;
    return self->_ops->find(self->_owner, self->_index, session);
}

// Called once a generated mesh has been handed to a model. The record is cleared without being
// released, because the model now owns those arrays and buffers. Clearing _raw and setting _ops
// means release_once will no longer touch them.
void mesh_become_view(MeshObject* self, PyObject* owner, int index, const MeshOwnerOps* ops) {
    self->_raw = Mesh{};
    self->_context = 0;
    self->_index = index;
    self->_ops = ops;
    replace_field(self->_owner, Py_NewRef(owner));
}

// The destructor's hook: a generated mesh still holding its record releases it here, and a view
// does nothing.
void mesh_dealloc_release(MeshObject* self) { release_once(self); }

// The record in the current window session, or null: GL calls on it are safe.
Mesh* usable(MeshObject* self) {
    // A null vboId means the mesh was never uploaded, so it has no buffers to draw or update.
    unsigned session;
    Mesh* m = mesh_record(self, session);
    if (m == nullptr || m->vboId == nullptr || !made_in_current_session(session)) return nullptr;
    return m;
}

[[gnu::cold]] PyObject* not_usable(const char* what) {
    PyErr_Format(PyExc_ValueError, "%s is not loaded in the open window", what);
    return nullptr;
}

// A shared ValueError for any range check; the limits appear in the message as given.
[[gnu::cold]] PyObject* out_of_bounds(const char* parameter, long long value, long long low, long long high) {
    PyErr_Format(PyExc_ValueError, "%s must be between %lld and %lld, not %lld", parameter, low, high, value);
    return nullptr;
}

// Generators: without a window raylib would upload through GL entry points not loaded
// yet; the mesh is then the empty one (valid False), as a Texture loaded without a window.
template <class Generate>
PyObject* generate(Generate&& gen) {
    // Generators upload through GL, so they run under the graphics lock like every other GL call
    // here.
    GraphicsLock lock;
    if (!lock) return nullptr;
    unsigned session = current_session();
    // Session 0 means no window is open. The generator is not called at all, and the result is an
    // empty mesh whose `valid` is False.
    if (session == 0) return mesh_new(Mesh{}, 0);
    return mesh_new(gen(), session);
}

// Segment counts lie in [low, 256]. The default low of 3 is the fewest sides of a closed shape;
// planes pass 1. For example, sides=2 and rings=300 are both refused.
bool segments_ok(const char* name, int value, int low = 3) {
    if (value >= low && value <= max_segments) return true;
    out_of_bounds(name, value, low, max_segments);
    return false;
}

// A grid of (a + 1) * (b + 1) vertices or points, both counts checked already.
bool grid_ok(const char* name, int a, int b, long long low, long long high) {
    // Computed in 64 bits, so 256 * 256 cannot overflow. Plane example: res_x = res_z = 255 gives
    // 256 * 256 = 65536, which is accepted, but 256 segments give 257 * 257 = 66049, which is
    // refused. `low` is used only in the message: 4 for the smallest plane (2 * 2) and 16 for the
    // smallest ring (4 * 4).
    long long count = (static_cast<long long>(a) + 1) * (static_cast<long long>(b) + 1);
    if (count <= high) return true;
    out_of_bounds(name, count, low, high);
    return false;
}

// Python-visible methods.

PyObject* mesh_gen_poly(int sides, FiniteFloat radius) {
    // Radius has been checked as finite by its parameter type; only the side count needs a range
    // here.
    if (!segments_ok("sides", sides)) return nullptr;
    return generate([&] { return GenMeshPoly(sides, radius.value); });
}

PyObject* mesh_gen_plane(FiniteFloat width, FiniteFloat length, int res_x, int res_z) {
    // Both resolutions are checked one by one before their product, so grid_ok only ever sees
    // values of at most 256.
    if (!segments_ok("res_x", res_x, 1) || !segments_ok("res_z", res_z, 1) ||
        !grid_ok("(res_x + 1) * (res_z + 1)", res_x, res_z, 4, max_plane_vertices))
        return nullptr;
    return generate([&] { return GenMeshPlane(width.value, length.value, res_x, res_z); });
}

PyObject* mesh_gen_cube(FiniteFloat width, FiniteFloat height, FiniteFloat length) {
    return generate([&] { return GenMeshCube(width.value, height.value, length.value); });
}

// Sphere and hemisphere share a signature, so one body serves both through the template parameter.
template <Mesh (*Gen)(float, int, int)>
PyObject* mesh_gen_rings_slices(FiniteFloat radius, int rings, int slices) {
    if (!segments_ok("rings", rings) || !segments_ok("slices", slices)) return nullptr;
    return generate([&] { return Gen(radius.value, rings, slices); });
}

template <Mesh (*Gen)(float, float, int)>
PyObject* mesh_gen_round(FiniteFloat radius, FiniteFloat height, int slices) {
    if (!segments_ok("slices", slices)) return nullptr;
    return generate([&] { return Gen(radius.value, height.value, slices); });
}

template <Mesh (*Gen)(float, float, int, int)>
PyObject* mesh_gen_ring(FiniteFloat radius, FiniteFloat size, int rad_seg, int sides) {
    // Ring example: rad_seg = sides = 180 gives 181 * 181 = 32761 points, within 1 << 15 = 32768,
    // while 181 each gives 33124 and is refused.
    if (!segments_ok("rad_seg", rad_seg) || !segments_ok("sides", sides) ||
        !grid_ok("(rad_seg + 1) * (sides + 1)", rad_seg, sides, 16, max_ring_points))
        return nullptr;
    return generate([&] { return Gen(radius.value, size.value, rad_seg, sides); });
}

// raylib reads every pixel of the image as colours; compressed formats have none to read.
template <Mesh (*Gen)(Image, Vector3), long long MaxPixels>
PyObject* mesh_gen_from_image(Inst<ImageObject> image, Vector3 size) {
    // The image is borrowed for the call and passed by value to raylib, which reads its pixels but
    // neither keeps nor frees them.
    const Image& raw = image.obj->_raw;
    // raylib's PixelFormat lists every uncompressed format before PIXELFORMAT_COMPRESSED_DXT1_RGB,
    // so this single comparison refuses all compressed ones.
    if (raw.data == nullptr || raw.width < 1 || raw.height < 1 || raw.format >= PIXELFORMAT_COMPRESSED_DXT1_RGB) {
        PyErr_SetString(PyExc_ValueError, "image must be a loaded, uncompressed image");
        return nullptr;
    }
    // Heightmaps allow up to 1 << 20 pixels (such as 1024 x 1024) and cubicmaps up to 1 << 16
    // (such as 256 x 256). The product is taken in 64 bits before it is compared.
    long long pixels = static_cast<long long>(raw.width) * raw.height;
    if (pixels > MaxPixels) return out_of_bounds("image's pixel count", pixels, 1, MaxPixels);
    return generate([&] { return Gen(raw, size); });
}

// A mesh of the program's own arrays (GenMeshCustom's pattern): at most this many vertices.
constexpr long long max_array_vertices = 1 << 22;

// One array of Mesh.from_arrays: its item type, its items per vertex (per triangle for
// indices), and the record field its copy goes to.
struct MeshArray {
    // The argument name, used only in error messages.
    const char* name;
    // The buffer item kind the array must have: 'f' for float, 'B' for unsigned byte, 'H' for
    // unsigned short.
    char kind;
    // Items per vertex, or per triangle for indices. The vertex and index checks below use their
    // own factor of 3, so only the other arrays read this field.
    int per_vertex;
    // Stores the copied array into its Mesh field, cast to that field's pointer type.
    void (*store)(Mesh& m, void* copy);
    // Holds the caller's buffer open from the check until the copy, so the data cannot change
    // shape in between.
    BufferView view;
    bool given = false;
};

template <auto Member>
void store_array(Mesh& m, void* copy) { m.*Member = static_cast<std::remove_reference_t<decltype(m.*Member)>>(copy); }

[[gnu::cold]] bool mesh_array_type_error(MeshArray& a) {
    PyErr_Format(PyExc_ValueError, "Mesh.from_arrays() argument '%s' must be a %s array, not %s", a.name,
                 array_item_name(a.kind), array_description(*a.view.get()).c_str());
    return false;
}

PyObject* mesh_from_arrays(Object vertices, Optional<NoneOr<Object>> texcoords, Optional<NoneOr<Object>> texcoords2,
                           Optional<NoneOr<Object>> normals, Optional<NoneOr<Object>> tangents,
                           Optional<NoneOr<Object>> colors, Optional<NoneOr<Object>> indices) {
    // Vertices come first, so vertex_count is known before any other array is checked. Indices
    // come last, which is where `indexed` looks for them.
    MeshArray arrays[] = {
        {"vertices", 'f', 3, store_array<&Mesh::vertices>},     {"texcoords", 'f', 2, store_array<&Mesh::texcoords>},
        {"texcoords2", 'f', 2, store_array<&Mesh::texcoords2>}, {"normals", 'f', 3, store_array<&Mesh::normals>},
        {"tangents", 'f', 4, store_array<&Mesh::tangents>},     {"colors", 'B', 4, store_array<&Mesh::colors>},
        {"indices", 'H', 3, store_array<&Mesh::indices>},
    };
    // An argument that was not given, or was given as None, becomes null and is skipped.
    PyObject* given[] = {vertices.obj,
                         texcoords.given ? texcoords.value.obj : nullptr,
                         texcoords2.given ? texcoords2.value.obj : nullptr,
                         normals.given ? normals.value.obj : nullptr,
                         tangents.given ? tangents.value.obj : nullptr,
                         colors.given ? colors.value.obj : nullptr,
                         indices.given ? indices.value.obj : nullptr};
    // Every array is checked against the others before anything is copied.
    long long vertex_count = 0;
    for (size_t i = 0; i < std::size(arrays); ++i) {
        MeshArray& a = arrays[i];
        if (given[i] == nullptr) continue;
        std::string name = std::string("Mesh.from_arrays() argument '") + a.name + "'";
        if (!open_array(given[i], a.view, name.c_str())) return nullptr;
        a.given = true;
        // Items come from bytes divided by item size, with a floor of 1 so that a zero item size
        // cannot divide by zero. For example, 36 bytes of 'f' make 9 floats, or 3 vertices.
        long long items = a.view.size() / std::max<Py_ssize_t>(a.view.get()->itemsize, 1);
        if (array_item_kind(*a.view.get()) != a.kind) return mesh_array_type_error(a), nullptr;
        if (i == 0) {
            if (items == 0 || items % 3 != 0 || items / 3 > max_array_vertices) {
                PyErr_Format(PyExc_ValueError,
                             "Mesh.from_arrays() argument 'vertices' must hold 1 to %lld vertices of x, y, z, not %lld "
                             "floats",
                             max_array_vertices, items);
                return nullptr;
            }
            vertex_count = items / 3;
        } else if (a.kind == 'H') {
            if (items == 0 || items % 3 != 0) {
                PyErr_Format(PyExc_ValueError,
                             "Mesh.from_arrays() argument 'indices' must hold three indices per triangle, not %lld", items);
                return nullptr;
            }
            // Each index must name an existing vertex. With 3 vertices, the indices 0, 1, 2 pass,
            // and a 3 is refused along with its position.
            const auto* values = static_cast<const unsigned short*>(a.view.data());
            for (long long k = 0; k < items; ++k)
                if (values[k] >= vertex_count) {
                    PyErr_Format(PyExc_ValueError,
                                 "Mesh.from_arrays() argument 'indices' holds %d at %lld, beyond the %lld vertices",
                                 values[k], k, vertex_count);
                    return nullptr;
                }
        } else if (items != vertex_count * a.per_vertex) {
            PyErr_Format(PyExc_ValueError,
                         "Mesh.from_arrays() argument '%s' must hold %d items per vertex, %lld for the %lld vertices, "
                         "not %lld",
                         a.name, a.per_vertex, vertex_count * a.per_vertex, vertex_count, items);
            return nullptr;
        }
    }
    bool indexed = arrays[std::size(arrays) - 1].given;
    // Without indices, consecutive vertices form triangles, so 6 vertices make 2 triangles and 7
    // are refused.
    if (!indexed && vertex_count % 3 != 0) {
        PyErr_Format(PyExc_ValueError,
                     "Mesh.from_arrays(): without indices, the vertices make triangles three by three, not %lld vertices",
                     vertex_count);
        return nullptr;
    }
    return generate([&] {
        Mesh m{};
        m.vertexCount = static_cast<int>(vertex_count);
        // A count of index bytes divided by 6 (three 2-byte indices per triangle) gives the
        // triangle count: 72 bytes make 12 triangles.
        m.triangleCount = static_cast<int>(indexed ? arrays[std::size(arrays) - 1].view.size() / 6 : vertex_count / 3);
        for (MeshArray& a : arrays) {
            if (!a.given) continue;
            // Every array is copied into raylib's allocator, so the record owns its arrays and the
            // caller's buffers may change or be freed afterwards.
            void* copy = MemAlloc(static_cast<unsigned>(a.view.size()));
            // On a failed allocation, the copies made so far are freed and an empty mesh is
            // returned, which reads as invalid instead of raising.
            if (copy == nullptr) {
                free_mesh_memory(m);
                return Mesh{};
            }
            std::memcpy(copy, a.view.data(), static_cast<size_t>(a.view.size()));
            a.store(m, copy);
        }
        // The upload is static (dynamic=false); update_buffer can still rewrite its bytes.
        UploadMesh(&m, false);
        return m;
    });
}

// Needs CPU vertex data made in this window session; a mesh from an earlier window is refused.
Status mesh_upload(MeshObject* self, Truth dynamic) {
    GraphicsLock lock;
    if (!lock) return Status::error;
    unsigned session;
    Mesh* m = mesh_record(self, session);
    if (m == nullptr || m->vertices == nullptr || !made_in_current_session(session))
        return not_usable("the mesh"), Status::error;
    if (m->vboId == nullptr) UploadMesh(m, dynamic.value);  // a mesh already uploaded keeps its buffers
    return Status::ok;
}

// `index` selects one of raylib's nine vertex buffers, 0 to 8, in the same order as buffer_size.
Status mesh_update_buffer(MeshObject* self, int index, Object data, Optional<int, 0> offset) {
    GraphicsLock lock;
    if (!lock) return Status::error;
    Mesh* m = usable(self);
    if (m == nullptr) return not_usable("the mesh"), Status::error;
    if (index < 0 || index > 8) return out_of_bounds("index", index, 0, 8), Status::error;
    long long size = buffer_size(*m, index);
    // Size 0 means the record has no CPU array for that slot; a zero vboId means no GL buffer was
    // made for it.
    if (size == 0 || m->vboId[index] == 0) {
        PyErr_Format(PyExc_ValueError, "the mesh has no vertex buffer %d", index);
        return Status::error;
    }
    BufferView view;
    if (PyObject_GetBuffer(data.obj, view.get(), PyBUF_SIMPLE) < 0) return Status::error;
    // The write must fit inside the buffer. Example: for a 288-byte buffer, 100 bytes at offset
    // 200 end at 300 and are refused, while the same bytes at offset 188 fit exactly.
    if (offset.value < 0 || offset.value + view.size() > size) {
        PyErr_Format(PyExc_ValueError, "%zd bytes at offset %d do not fit vertex buffer %d of %lld bytes",
                     view.size(), offset.value, index, size);
        return Status::error;
    }
    UpdateMeshBuffer(*m, index, view.data(), static_cast<int>(view.size()), offset.value);
    return Status::ok;
}

// Runs GenMeshTangents on the record's CPU arrays, which must include texture coordinates and
// normals. A usable mesh is required, so the mesh has already been uploaded.
Status mesh_gen_tangents(MeshObject* self) {
    GraphicsLock lock;
    if (!lock) return Status::error;
    Mesh* m = usable(self);
    if (m == nullptr) return not_usable("the mesh"), Status::error;
    if (m->texcoords == nullptr || m->normals == nullptr) {
        PyErr_SetString(PyExc_ValueError, "tangents need the mesh's texture coordinates and normals");
        return Status::error;
    }
    GenMeshTangents(m);
    return Status::ok;
}

// Exports read the CPU copy only.
template <bool (*Export)(Mesh, const char*)>
PyObject* mesh_export(MeshObject* self, const Path& path) {
    // No session check is made: export works from the CPU arrays even when the GL buffers belong
    // to another window session or none.
    unsigned session;
    Mesh* m = mesh_record(self, session);
    if (m == nullptr || m->vertices == nullptr) return not_usable("the mesh");
    // An unwritable path gives False, as a failed export does, rather than an exception.
    if (!writable_by_raylib(path.c_str())) Py_RETURN_FALSE;
    return PyBool_FromLong(Export(*m, path.c_str()));
}

// A material and a mesh both usable here, the material's shared textures and shader in place.
Material* drawable_material(MaterialObject* material) {
    // The material must have maps and a shader location table and be made in this window session;
    // otherwise null is returned and the draw is skipped.
    unsigned session;
    Material* mat = MaterialObject::table->record(material, session);
    if (mat == nullptr || mat->maps == nullptr || mat->shader.locs == nullptr || !made_in_current_session(session))
        return nullptr;
    return mat;
}

void apply_shared_objects(MaterialObject* material, Material* mat) {
    // For a view, `mat` points at entry _index of the model's material array, so mat - index
    // recovers the array's start, and index + 1 entries reach this one. A plain material is a
    // single entry at index 0.
    int index = material->_ops == nullptr ? 0 : material->_index;
    apply_shared(mat - index, index + 1, MaterialObject::table->shared_textures(material), current_session(), index);
}

Status mesh_draw(MeshObject* self, Inst<MaterialObject> material, Matrix transform) {
    GraphicsLock lock;
    // Drawing needs an open window, not just the lock; when the window is closed, an error is
    // returned.
    if (!lock || !WindowOpen{}) return Status::error;
    Mesh* m = usable(self);
    Material* mat = drawable_material(material.obj);
    // A mesh or material that is empty or from another window session is not an error: the call
    // draws nothing.
    if (m == nullptr || mat == nullptr) return Status::ok;  // nothing of this window to draw
    apply_shared_objects(material.obj, mat);
    DrawMesh(*m, *mat, transform);
    return Status::ok;
}

Status mesh_draw_instanced(MeshObject* self, Inst<MaterialObject> material, Object transforms) {
    // All transforms are read and converted before the graphics lock is taken, so a bad item fails
    // without any GL state being touched.
    SequenceItems items;
    if (!items.open(transforms.obj, "transforms must be a sequence of Matrix")) return Status::error;
    Py_ssize_t n = items.size();
    // At most 1 << 16 = 65536 instances, so the count fits DrawMeshInstanced's int, and the
    // temporary array stays at 4 MiB or less.
    if (n > max_instances) return out_of_bounds("the number of transforms", n, 0, max_instances), Status::error;
    std::vector<Matrix> matrices(static_cast<size_t>(n));
    if (!items.each([&](Py_ssize_t i, PyObject* item) { return Converter<Matrix>::convert(item, matrices[i]); }))
        return Status::error;
    GraphicsLock lock;
    if (!lock || !WindowOpen{}) return Status::error;
    Mesh* m = usable(self);
    Material* mat = drawable_material(material.obj);
    // An empty sequence is accepted and draws nothing.
    if (m == nullptr || mat == nullptr || n == 0) return Status::ok;
    apply_shared_objects(material.obj, mat);
    DrawMeshInstanced(*m, *mat, matrices.data(), static_cast<int>(n));
    return Status::ok;
}

Status mesh_unload(MeshObject* self) {
    // A view's record belongs to its model; freeing it here would leave the model with dangling
    // pointers.
    if (self->_ops != nullptr) {
        PyErr_SetString(PyExc_TypeError, "the mesh belongs to a Model: unload the model");
        return Status::error;
    }
    // Repeated unload() calls do no further work, because release_once clears the record.
    release_once(self);
    return Status::ok;
}

RayCollision mesh_get_ray_collision_mesh(Ray ray, Inst<MeshObject> mesh, Matrix transform) {
    unsigned session;
    // Collision reads only the CPU vertices, so it works without a window. A released or empty
    // mesh gives a zero RayCollision, whose hit is false.
    Mesh* m = mesh_record(mesh.obj, session);
    if (m == nullptr || m->vertices == nullptr) return RayCollision{};
    return GetRayCollisionMesh(ray, *m, transform);
}

// Properties.

bool mesh_get_valid(MeshObject* self) { return usable(self) != nullptr; }

template <int Mesh::*Field>
int mesh_get_count(MeshObject* self) {
    unsigned session;
    Mesh* m = mesh_record(self, session);
    // A view of a released model reports 0.
    return m == nullptr ? 0 : m->*Field;
}

BoundingBox mesh_get_bounding_box(MeshObject* self) {
    unsigned session;
    Mesh* m = mesh_record(self, session);
    return m == nullptr ? BoundingBox{} : GetMeshBoundingBox(*m);
}

// Vertex data as a read-only buffer of its items ('f', 'B' or 'H'): a copy, so it stays
// valid after the mesh is released.
template <auto Field, int Components, char Format>
PyObject* mesh_get_data(MeshObject* self) {
    unsigned session;
    Mesh* m = mesh_record(self, session);
    // Data is null for an absent array or a released model; the count is then 0 and the result is
    // an empty buffer of that format.
    const void* data = m == nullptr ? nullptr : m->*Field;
    // Indices are counted per triangle and other arrays per vertex. Example: normals of 24
    // vertices give 72 floats (288 bytes), and indices of 12 triangles give 36 shorts (72 bytes).
    long long count = data == nullptr ? 0
                      : Format == 'H'  ? static_cast<long long>(m->triangleCount) * 3
                                       : static_cast<long long>(m->vertexCount) * Components;
    size_t item = Format == 'f' ? 4 : Format == 'H' ? 2 : 1;
    // Copying into immutable bytes makes the view read-only and independent of the mesh's memory.
    Ref bytes = steal(PyBytes_FromStringAndSize(static_cast<const char*>(data), count * item));
    if (!bytes) return nullptr;
    Ref view = steal(PyMemoryView_FromObject(bytes.get()));
    if (!view) return nullptr;
    const char format[2] = {Format, '\0'};
    // The cast turns the byte view into items of the field's format, such as floats for 'f'.
    return PyObject_CallMethod(view.get(), "cast", "s", format);
}

// True from the moment mesh_become_view or mesh_new_view sets _ops.
bool mesh_get_owned_by_model(MeshObject* self) { return self->_ops != nullptr; }

// The type object and its tables.

PyGetSetDef mesh_properties[] = {
    property<mesh_get_valid>("valid", "Whether the mesh's buffers are loaded in the open window."),
    property<mesh_get_count<&Mesh::vertexCount>>("vertex_count", "The number of vertices."),
    property<mesh_get_count<&Mesh::triangleCount>>("triangle_count", "The number of triangles."),
    property<mesh_get_count<&Mesh::boneCount>>("bone_count", "The number of bones of its skin."),
    property<mesh_get_bounding_box>("bounding_box", "The box around its vertices (GetMeshBoundingBox)."),
    property<mesh_get_owned_by_model>("owned_by_model", "Whether the mesh is a view of a Model's mesh."),
    property<mesh_get_data<&Mesh::vertices, 3, 'f'>>("vertices", "A copy of the positions, x y z per vertex."),
    property<mesh_get_data<&Mesh::texcoords, 2, 'f'>>("texcoords", "A copy of the texture coordinates, u v per vertex."),
    property<mesh_get_data<&Mesh::normals, 3, 'f'>>("normals", "A copy of the normals, x y z per vertex."),
    property<mesh_get_data<&Mesh::tangents, 4, 'f'>>("tangents", "A copy of the tangents, x y z w per vertex."),
    property<mesh_get_data<&Mesh::colors, 4, 'B'>>("colors", "A copy of the vertex colours, r g b a per vertex."),
    property<mesh_get_data<&Mesh::indices, 3, 'H'>>("indices", "A copy of the indices, three per triangle."),
    {},
};

// Generators are static methods that return a new Mesh. The remaining methods act on an existing
// one.
constexpr FunctionDef mesh_methods[] = {
    static_method<mesh_gen_poly>("gen_poly", "sides, radius", Doc{"A regular polygon mesh (GenMeshPoly)."}),
    static_method<mesh_gen_plane>("gen_plane", "width, length, res_x, res_z",
                                  Doc{"A subdivided plane mesh (GenMeshPlane)."}),
    static_method<mesh_gen_cube>("gen_cube", "width, height, length", Doc{"A cuboid mesh (GenMeshCube)."}),
    static_method<mesh_gen_rings_slices<GenMeshSphere>>("gen_sphere", "radius, rings, slices",
                                                         Doc{"A sphere mesh (GenMeshSphere)."}),
    static_method<mesh_gen_rings_slices<GenMeshHemiSphere>>("gen_hemi_sphere", "radius, rings, slices",
                                                             Doc{"A half-sphere mesh without base (GenMeshHemiSphere)."}),
    static_method<mesh_gen_round<GenMeshCylinder>>("gen_cylinder", "radius, height, slices",
                                                   Doc{"A cylinder mesh (GenMeshCylinder)."}),
    static_method<mesh_gen_round<GenMeshCone>>("gen_cone", "radius, height, slices", Doc{"A cone mesh (GenMeshCone)."}),
    static_method<mesh_gen_ring<GenMeshTorus>>("gen_torus", "radius, size, rad_seg, sides",
                                               Doc{"A torus mesh (GenMeshTorus)."}),
    static_method<mesh_gen_ring<GenMeshKnot>>("gen_knot", "radius, size, rad_seg, sides",
                                              Doc{"A trefoil knot mesh (GenMeshKnot)."}),
    static_method<mesh_gen_from_image<GenMeshHeightmap, max_heightmap_pixels>>(
        "gen_heightmap", "heightmap, size", Doc{"A terrain mesh from an image's brightness (GenMeshHeightmap)."}),
    static_method<mesh_gen_from_image<GenMeshCubicmap, max_cubicmap_pixels>>(
        "gen_cubicmap", "cubicmap, cube_size", Doc{"A mesh of cubes from an image's white pixels (GenMeshCubicmap)."}),
    static_method<mesh_from_arrays>("from_arrays", "vertices, texcoords, texcoords2, normals, tangents, colors, indices",
        Doc{"A mesh of the program's arrays, checked against each other, copied and uploaded once (GenMeshCustom's pattern, then UploadMesh)."}),
    method<mesh_upload>("upload", "dynamic", Doc{"Uploads vertex data not yet on the GPU (UploadMesh)."}),
    method<mesh_update_buffer>("update_buffer", "index, data, offset",
                               Doc{"Replaces bytes of vertex buffer index (UpdateMeshBuffer)."}),
    method<mesh_gen_tangents>("gen_tangents", "", Doc{"Computes the tangents (GenMeshTangents)."}),
    method<mesh_export<ExportMesh>>("export", "path", Doc{"Writes the mesh as .obj; True on success (ExportMesh)."}),
    method<mesh_export<ExportMeshAsCode>>("export_as_code", "path",
                                          Doc{"Writes the mesh as a C header; True on success (ExportMeshAsCode)."}),
    method<mesh_draw>("draw", "material, transform", Doc{"Draws the mesh with a material (DrawMesh)."}),
    method<mesh_draw_instanced>("draw_instanced", "material, transforms",
                                Doc{"Draws the mesh once per transform (DrawMeshInstanced)."}),
    method<mesh_unload>("unload", "", Doc{"Releases the mesh now; a Model's mesh is released by its model (UnloadMesh)."}),
};

// A module-level function, taking the mesh as its second argument.
constexpr FunctionDef mesh_functions[] = {
    function<mesh_get_ray_collision_mesh>("get_ray_collision_mesh", "ray, mesh, transform",
                                          "Where a ray hits a mesh (GetRayCollisionMesh)."),
};

// Module initialisation.

bool mesh_exec(PyObject*) {
    // The table is filled before the type is bound with it, so other modules importing Mesh get
    // these functions, which let Model make and convert views.
    mesh_table.new_view = mesh_new_view;
    mesh_table.record = mesh_record;
    mesh_table.become_view = mesh_become_view;
    MeshObject::table = &mesh_table;
    define_type<MeshObject, mesh_dealloc_release>(mesh_type, "pelkin.mesh.mesh.Mesh", 0);
    mesh_type.tp_getset = mesh_properties;
    // Construction is refused; Mesh objects come only from the generators and from_arrays.
    mesh_type.tp_new = tp_new_refused<mesh_refused>;
    mesh_type.tp_doc = "Mesh()\n--\n\nA mesh: vertex data and its GPU buffers.";
    // Pickling is refused because a mesh's GL buffers cannot be rebuilt from pickled data.
    if (!ready_and_bind_type(mesh_type, "Mesh", &mesh_table) ||
        !install_pickle_refusal(mesh_type, "Mesh", "Mesh objects cannot be pickled"))
        return false;
    // Sibling types are imported after Mesh is ready; these are the parameter and return types
    // used by the methods installed last.
    return import_sibling<ImageObject, false>("pelkin.image.image", "Image") && import_material() &&
           import_vector3() && import_matrix() && import_bounding_box() && import_ray() &&
           import_ray_collision() && install_methods(mesh_type, "Mesh", mesh_methods);
}

// Maps the name "staticmethod" to its builtin, in the module definition's table of builtins.
const Builtin mesh_builtins[] = {{"staticmethod", &staticmethod_builtin}};

// Ties the short and full module names, the type name and exec together; module_init reads this at
// import.
const ModuleDef mesh_module = {
    .short_name = "mesh",
    .full_name = "pelkin.mesh.mesh",
    .type_name = "pelkin.mesh.mesh.Mesh",
    .source_file = __FILE__,
    .builtins = mesh_builtins,
    .exec = mesh_exec,
    .functions = mesh_functions,
};

}  // namespace
}  // namespace pelkin

// The extension's entry point, named for the module "mesh".
PyMODINIT_FUNC PyInit_mesh() { return pelkin::module_init(pelkin::mesh_module); }
