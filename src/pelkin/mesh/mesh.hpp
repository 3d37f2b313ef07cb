// Mesh: vertex data in CPU memory and its GL buffers, in raylib's Mesh record. A Mesh is
// either its own (generated: it releases the record) or a view of a mesh that a Model
// owns (it keeps the model alive and reads the model's record on every use). Shared by
// the module that defines the type and the model module that makes the views.
#pragma once
#include "_frame/frame.hpp"
#include <raylib.h>

namespace pelkin {

struct MeshObject;

// How a view finds its record in the object that owns it: null once the owner has
// released its meshes (or for an index it no longer has). `session` receives the window
// session of the owner's GL objects.
struct MeshOwnerOps {
    Mesh* (*find)(PyObject* owner, int index, unsigned& session);
};

struct MeshTable {
    PyObject* (*new_view)(PyObject* owner, int index, const MeshOwnerOps* ops);
    // The record and its session, for reading or drawing: null for a view of a released
    // model (then `session` is 0).
    Mesh* (*record)(MeshObject* self, unsigned& session);
    // Hands the mesh's own record over to `owner` (which now releases it) and makes the
    // object a view of the owner's mesh `index`.
    void (*become_view)(MeshObject* self, PyObject* owner, int index, const MeshOwnerOps* ops);
};

struct MeshObject {
    PyObject_HEAD
    const MeshTable* vtab;
    Mesh _raw;                  // the mesh's own record; empty in a view
    unsigned _context;          // the window session of its GL buffers; 0 for none
    int _index;                 // a view: the owner's mesh it reads
    const MeshOwnerOps* _ops;   // a view: how to find it; null for an own mesh
    PyObject* _owner;           // a view: the owner it keeps alive; None otherwise

    static inline PyTypeObject* type = nullptr;
    static inline const MeshTable* table = nullptr;
    static constexpr auto object_fields() { return std::array{&MeshObject::_owner}; }
};

// Importers check this size against the type they find.
static_assert(sizeof(Mesh) == 120);
static_assert(sizeof(MeshObject) == sizeof(PyObject) + 8 + 120 + 8 + 8 + 8);

// What UnloadMesh frees, without its GL calls: for a mesh whose window has gone.
inline void free_mesh_memory(Mesh& mesh) {
    for (void* p : {static_cast<void*>(mesh.vertices), static_cast<void*>(mesh.texcoords),
                    static_cast<void*>(mesh.texcoords2), static_cast<void*>(mesh.normals),
                    static_cast<void*>(mesh.tangents), static_cast<void*>(mesh.colors),
                    static_cast<void*>(mesh.indices), static_cast<void*>(mesh.boneIndices),
                    static_cast<void*>(mesh.boneWeights), static_cast<void*>(mesh.animVertices),
                    static_cast<void*>(mesh.animNormals), static_cast<void*>(mesh.vboId)})
        MemFree(p);
}

inline void discard_mesh(Mesh mesh) { free_mesh_memory(mesh); }

inline bool import_mesh() { return import_sibling<MeshObject, true>("pelkin.mesh.mesh", "Mesh"); }

}  // namespace pelkin
