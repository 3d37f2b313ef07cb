// NPatchInfo: raylib's NPatchInfo record: the source rectangle in a texture, the borders
// that keep their size (left, top, right, bottom) and the layout (NPatchLayout). Shared by
// the module that defines the type and the modules that draw n-patches.
#pragma once
#include "_frame/value.hpp"
#include "rectangle/record.hpp"

namespace pelkin {

struct NPatchInfoTable {
    PyObject* (*make)(NPatchInfo value);
};

struct NPatchInfoObject {
    PyObject_HEAD
    const NPatchInfoTable* vtab;
    NPatchInfo data;

    using Record = NPatchInfo;
    static inline PyTypeObject* type = nullptr;
    static inline const NPatchInfoTable* table = nullptr;
    static constexpr bool repr_keywords = true;
    static constexpr FieldDef fields[] = {
        field<&NPatchInfo::source>("source", "The area of the texture, in pixels."),
        field<&NPatchInfo::left>("left", "The left border's width."),
        field<&NPatchInfo::top>("top", "The top border's height."),
        field<&NPatchInfo::right>("right", "The right border's width."),
        field<&NPatchInfo::bottom>("bottom", "The bottom border's height."),
        field<&NPatchInfo::layout>("layout", "How the area is cut: an NPatchLayout."),
    };
    static NPatchInfo initial(PyTypeObject*) { return NPatchInfo{}; }
};
static_assert(sizeof(NPatchInfoObject) == 64, "NPatchInfo's storage layout");

// An NPatchInfo parameter: an NPatchInfo, or a (source, left, top, right, bottom, layout) sequence.
template <> struct RecordKind<NPatchInfo> : ValueKind<NPatchInfoObject> {};

inline bool import_npatch_info() {
    return import_rectangle() && import_sibling<NPatchInfoObject, true>("pelkin.npatch_info.npatch_info", "NPatchInfo");
}

}  // namespace pelkin
