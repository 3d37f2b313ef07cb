// Texture: an image held by the graphics device, in raylib's Texture record. Shared by
// the module that defines the type and the modules that draw it.
#pragma once
#include "_frame/frame.hpp"
#include "window/window.hpp"
#include <raylib.h>

namespace pelkin {

struct TextureObject;

// What the record names on the GPU: a 2D texture, a cubemap, or (the depth buffer of a
// render texture) a renderbuffer, which is no texture at all and never reaches GL as one.
enum class TextureKind : int { plane, cubemap, renderbuffer };

struct TextureTable {
    PyObject* (*new_)(Texture2D record);
    PyObject* (*c_load)(PyObject* file_name);
    PyObject* (*c_load_from_image)(PyObject* image);
    void (*c_unload)(TextureObject* self);
    // A Texture that views a GPU texture `owner` holds and releases: it keeps `owner`
    // alive, and counts as loaded while `*owner_id` still names its texture.
    PyObject* (*c_view)(Texture2D record, PyObject* owner, const unsigned* owner_id, unsigned session,
                        TextureKind kind);
};

struct TextureObject {
    PyObject_HEAD
    const TextureTable* vtab;
    Texture2D _raw;
    int _filter;
    int _wrap;
    unsigned _context;  // the window session whose GL context holds the texture; 0 for none
    PyObject* _owner;   // a view's owner (strong), null for a texture that owns itself
    const unsigned* _owner_id;  // inside _owner's storage: the name the owner holds now
    TextureKind _kind;

    static inline PyTypeObject* type = nullptr;
    static inline const TextureTable* table = nullptr;
};

// Importers check this size against the type they find.
static_assert(sizeof(Texture2D) == 20);
static_assert(sizeof(TextureObject) == 80);

// A view is alive while its owner still holds the texture it views.
inline bool texture_owner_holds(const TextureObject* t) {
    return t->_owner_id == nullptr || *t->_owner_id == t->_raw.id;
}

// Whether GL may be told about the texture now (a release, a filter): made in the open
// window's session, or empty (raylib ignores name 0), and still held by its owner.
inline bool texture_in_session(const TextureObject* t) {
    return in_current_session(t->_context) && texture_owner_holds(t);
}

// Whether a drawing call draws the texture. A texture of an earlier window, a released
// view, or a renderbuffer draws nothing: their names may belong to another texture now.
inline bool texture_drawable(const TextureObject* t) {
    return t->_context != 0 && t->_context == current_session() && t->_kind != TextureKind::renderbuffer &&
           texture_owner_holds(t);
}

}  // namespace pelkin
