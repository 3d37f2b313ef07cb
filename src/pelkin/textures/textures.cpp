// Texture drawing: raylib's texture drawing functions, render-texture, blend and scissor
// modes as module functions and with blocks. Every call needs the open window and holds
// the graphics gate; a texture that the open window did not make (or whose owner released
// it) draws nothing, by the one rule of texture_drawable.
#include "_frame/context.hpp"
#include "color/color.hpp"
#include "npatch_info/npatch_info.hpp"
#include "rectangle/rectangle.hpp"
#include "render_texture/render_texture.hpp"
#include "texture/texture.hpp"
#include "vector2/vector2.hpp"
#include "window/window.hpp"

namespace pelkin {
namespace {

using Tint = Optional<Color, WHITE>;
using Drawn = Inst<TextureObject>;

// Drawing functions.

void tx_draw_texture(Drawn texture, int x, int y, Tint tint) {
    // Each drawing function tests texture_drawable first and otherwise returns without drawing or
    // raising. So a stale texture, a released view or a renderbuffer handed to any draw_texture
    // function is silently skipped, while the render target and tint are left as they were.
    if (texture_drawable(texture.obj)) DrawTexture(texture.obj->_raw, x, y, tint.value);
}

void tx_draw_texture_v(Drawn texture, Vector2 position, Tint tint) {
    if (texture_drawable(texture.obj)) DrawTextureV(texture.obj->_raw, position, tint.value);
}

void tx_draw_texture_ex(Drawn texture, Vector2 position, float rotation, float scale, Tint tint) {
    if (texture_drawable(texture.obj)) DrawTextureEx(texture.obj->_raw, position, rotation, scale, tint.value);
}

void tx_draw_texture_rec(Drawn texture, Rectangle source, Vector2 position, Tint tint) {
    if (texture_drawable(texture.obj)) DrawTextureRec(texture.obj->_raw, source, position, tint.value);
}

// source and dest are passed to raylib unchanged, so their sizes and any negative width or height
// (which raylib takes as a flip) reach DrawTexturePro as given.
void tx_draw_texture_pro(Drawn texture, Rectangle source, Rectangle dest, Vector2 origin, float rotation, Tint tint) {
    if (texture_drawable(texture.obj)) DrawTexturePro(texture.obj->_raw, source, dest, origin, rotation, tint.value);
}

void tx_draw_texture_npatch(Drawn texture, NPatchInfo info, Rectangle dest, Vector2 origin, float rotation,
                            Tint tint) {
    if (texture_drawable(texture.obj)) DrawTextureNPatch(texture.obj->_raw, info, dest, origin, rotation, tint.value);
}

// Modes.

// A render texture that is released, or of an earlier window, names no framebuffer of
// this context (or another one's): drawing into it is refused.
Status tx_begin_texture_mode(Inst<RenderTextureObject> target) {
    const RenderTextureObject* rt = target.obj;
    // A record that raylib calls valid is not enough on its own: its session must also be nonzero
    // and equal to the open window's. A render texture left from an earlier window still carries
    // its old framebuffer name, which this context may have given to another framebuffer.
    if (!(IsRenderTextureValid(rt->_raw) && rt->_context != 0 && rt->_context == current_session())) {
        PyErr_SetString(PyExc_ValueError, "the render texture is not loaded in the open window");
        return Status::error;
    }
    // BeginTextureMode is reached only after the check, so a refused target raises ValueError and
    // binds no framebuffer.
    BeginTextureMode(rt->_raw);
    return Status::ok;
}

// Ending takes no target and does no check: it goes back to the window's framebuffer whatever was
// bound.
void tx_end_texture_mode() { EndTextureMode(); }

// The mode int reaches raylib as given; no range check is made here.
void tx_begin_blend_mode(int mode) { BeginBlendMode(mode); }

void tx_end_blend_mode() { EndBlendMode(); }

// raylib adds y and height and subtracts them from the framebuffer's height in int.
constexpr int max_scissor = 1 << 29;

// With every value inside ±2^29, raylib's int sums stay in range. For example, y = 2^29 and height
// = 2^29 add to 2^30 = 1073741824, well under INT_MAX, and subtracting that from a framebuffer
// height cannot go below INT_MIN.
Status tx_begin_scissor_mode(int x, int y, int width, int height) {
    // All four values, width and height included, get the same bound, so a negative width or
    // height within it is passed on to raylib.
    for (int v : {x, y, width, height}) {
        if (v < -max_scissor || v > max_scissor) {
            PyErr_Format(PyExc_ValueError, "scissor coordinates must be between %d and %d", -max_scissor, max_scissor);
            return Status::error;
        }
    }
    BeginScissorMode(x, y, width, height);
    return Status::ok;
}

void tx_end_scissor_mode() { EndScissorMode(); }

// Each context entry pairs a begin function with its end function under one name, for use as a
// with block. Its argument string is that of the begin function; the end functions take no
// arguments.
constexpr FunctionDef tx_functions[] = {
    function<on_window<tx_draw_texture>>("draw_texture", "texture, x, y, tint", "Draws a texture (DrawTexture)."),
    function<on_window<tx_draw_texture_v>>("draw_texture_v", "texture, position, tint",
                                           "Draws a texture at a Vector2 (DrawTextureV)."),
    function<on_window<tx_draw_texture_ex>>("draw_texture_ex", "texture, position, rotation, scale, tint",
                                            "Draws a texture rotated and scaled (DrawTextureEx)."),
    function<on_window<tx_draw_texture_rec>>("draw_texture_rec", "texture, source, position, tint",
                                             "Draws a rectangle of a texture (DrawTextureRec)."),
    function<on_window<tx_draw_texture_pro>>("draw_texture_pro", "texture, source, dest, origin, rotation, tint",
                                             "Draws a rectangle of a texture into another (DrawTexturePro)."),
    function<on_window<tx_draw_texture_npatch>>(
        "draw_texture_npatch", "texture, npatch_info, dest, origin, rotation, tint",
        "Draws a texture stretched with fixed borders (DrawTextureNPatch)."),
    function<on_window<tx_begin_texture_mode>>("begin_texture_mode", "target",
                                               "Draws into a RenderTexture from here on (BeginTextureMode)."),
    function<on_window<tx_end_texture_mode>>("end_texture_mode", "", "Draws into the window again (EndTextureMode)."),
    context<on_window<tx_begin_texture_mode>, on_window<tx_end_texture_mode>>(
        "texture_mode", "target", "A with block that draws into a RenderTexture."),
    function<on_window<tx_begin_blend_mode>>("begin_blend_mode", "mode",
                                             "Blends with a BlendMode from here on (BeginBlendMode)."),
    function<on_window<tx_end_blend_mode>>("end_blend_mode", "", "Blends by alpha again (EndBlendMode)."),
    context<on_window<tx_begin_blend_mode>, on_window<tx_end_blend_mode>>("blend_mode", "mode",
                                                                          "A with block that blends with a BlendMode."),
    function<on_window<tx_begin_scissor_mode>>("begin_scissor_mode", "x, y, width, height",
                                               "Draws only inside a rectangle from here on (BeginScissorMode)."),
    function<on_window<tx_end_scissor_mode>>("end_scissor_mode", "", "Draws everywhere again (EndScissorMode)."),
    context<on_window<tx_begin_scissor_mode>, on_window<tx_end_scissor_mode>>(
        "scissor_mode", "x, y, width, height", "A with block that draws only inside a rectangle."),
};

// The && chain stops at the first import that fails and returns false from exec. Texture and
// RenderTexture are the types that the Drawn and Inst<RenderTextureObject> parameters are checked
// against.
bool tx_exec(PyObject*) {
    return import_sibling<TextureObject>("pelkin.texture.texture", "Texture") &&
           import_sibling<RenderTextureObject>("pelkin.render_texture.render_texture", "RenderTexture") &&
           import_npatch_info();
}

// type_name is null because the module defines no type of its own, only the functions in
// tx_functions.
const ModuleDef tx_module = {
    .short_name = "textures",
    .full_name = "pelkin.textures.textures",
    .type_name = nullptr,
    .source_file = __FILE__,
    .builtins = {},
    .exec = tx_exec,
    .functions = tx_functions,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_textures() { return pelkin::module_init(pelkin::tx_module); }
