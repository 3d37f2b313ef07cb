// Window: its state flags, icons, title, position, size and opacity.
#include "window/window_internal.hpp"
#include "image/image.hpp"
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace pelkin::win {

namespace {

// raylib's X11 layer copies an icon into 8 bytes per pixel (2 GiB for the largest image
// side); icons are kept to sizes a window manager can use.
constexpr int max_icon_side = 4096;

bool valid_flags(long long flags, unsigned& out) {
    if (flags < 0 || flags > UINT_MAX) {
        PyErr_SetString(PyExc_ValueError, "flags must be between 0 and 2**32 - 1");
        return false;
    }
    out = static_cast<unsigned>(flags);
    return true;
}

}  // namespace

// ---- Python-visible methods

PyObject* win_is_state(WindowObject*, long long flag) {
    unsigned f;
    if (!valid_flags(flag, f)) return nullptr;
    return to_python(IsWindowState(f));
}

template <void (*Apply)(unsigned)>
Status win_apply_state(WindowObject*, long long flags) {
    unsigned f;
    if (!valid_flags(flags, f)) return Status::error;
    Apply(f);
    return Status::ok;
}

Status win_set_icon(WindowObject*, Object image) {
    if (!image_type_ready()) return Status::error;
    if (!is_instance<ImageObject>(image.obj)) return argument_type_error("Image", image.obj), Status::error;
    const Image& raw = reinterpret_cast<ImageObject*>(image.obj)->_raw;
    if (raw.width > max_icon_side || raw.height > max_icon_side)
        return side_error("an icon's width and height", 1, max_icon_side), Status::error;
    // raylib skips, with a warning, an icon that is not 8-bit RGBA (an unloaded image too).
    if (raw.data != nullptr) SetWindowIcon(raw);
    return Status::ok;
}

// The images stay referenced by the snapshot of the sequence until raylib has copied them.
Status win_set_icons(WindowObject*, Object images) {
    if (!image_type_ready()) return Status::error;
    Ref items = steal(PySequence_Fast(images.obj, "icons must be a sequence of Image objects"));
    if (!items) return Status::error;
    std::vector<Image> records;
    Py_ssize_t n = PySequence_Fast_GET_SIZE(items.get());
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject* item = PySequence_Fast_GET_ITEM(items.get(), i);
        if (!is_instance<ImageObject>(item)) return argument_type_error("Image", item), Status::error;
        const Image& raw = reinterpret_cast<ImageObject*>(item)->_raw;
        if (raw.width > max_icon_side || raw.height > max_icon_side)
            return side_error("an icon's width and height", 1, max_icon_side), Status::error;
        if (raw.data != nullptr) records.push_back(raw);
    }
    SetWindowIcons(records.data(), static_cast<int>(records.size()));
    return Status::ok;
}

Status win_set_title(WindowObject*, Str title) {
    if (title.obj == Py_None) return argument_type_error("str", title.obj), Status::error;
    Ref encoded = encode_text(title.obj);
    if (!encoded) return Status::error;
    SetWindowTitle(PyBytes_AS_STRING(encoded.get()));
    replace_field(window_title, encoded.release());
    return Status::ok;
}

void win_set_position(WindowObject*, int x, int y) { SetWindowPosition(x, y); }

template <void (*Apply)(int, int), int Low>
Status win_set_size(WindowObject*, int width, int height) {
    if (width < Low || width > max_window_side || height < Low || height > max_window_side)
        return side_error("width and height", Low, max_window_side), Status::error;
    Apply(width, height);
    return Status::ok;
}

Status win_set_opacity(WindowObject*, float opacity) {
    if (std::isnan(opacity)) {
        PyErr_SetString(PyExc_ValueError, "opacity must be a number between 0.0 and 1.0");
        return Status::error;
    }
    SetWindowOpacity(std::clamp(opacity, 0.0f, 1.0f));
    return Status::ok;
}

// ---- module functions

Status rl_set_config_flags(long long flags) {
    unsigned f;
    if (!valid_flags(flags, f)) return Status::error;
    SetConfigFlags(f);
    return Status::ok;
}

// The instances the declaration table names.
template Status win_apply_state<SetWindowState>(WindowObject*, long long);
template Status win_apply_state<ClearWindowState>(WindowObject*, long long);
template Status win_set_size<SetWindowMinSize, 0>(WindowObject*, int, int);
template Status win_set_size<SetWindowMaxSize, 0>(WindowObject*, int, int);
template Status win_set_size<SetWindowSize, 1>(WindowObject*, int, int);

}  // namespace pelkin::win
