// rlgl: the layer under raylib's drawing, as functions: immediate-mode vertices, the
// matrix stack, render state and rlgl's matrices and limits. Every call needs the open
// window and its thread (rlgl's batch and GL live with it). What rlgl would do past its
// own storage is refused first: a primitive other than lines, triangles or quads (its
// batch only flushes for those), a 33rd matrix on the stack, a stereo eye other than 0
// and 1.
#include "_frame/context.hpp"
#include "color/color.hpp"
#include "matrix/matrix.hpp"
#include "texture/texture.hpp"
#include "window/window.hpp"
#include <raymath.h>

namespace pelkin {
namespace {

// An int from a fixed set of rlgl's values; `Set` names them for the error.
struct Primitives {
    // Converter<OneOf<Primitives>> checks an int against this list. TRIANGLES, which gl_exec binds
    // to RL_TRIANGLES, matches the second entry and is accepted. Any other int is refused with
    // ValueError before rlBegin sees it.
    static constexpr int values[] = {RL_LINES, RL_TRIANGLES, RL_QUADS};
    // Inserted verbatim into the "must be %s, not %d" message, so it has to read as the object of
    // "must be", here "must be LINES, TRIANGLES or QUADS, not 7".
    static constexpr const char* names = "LINES, TRIANGLES or QUADS";
};
struct MatrixModes {
    // These are the modes gl_matrix_mode passes to rlMatrixMode. Any other int is refused with
    // ValueError by the OneOf converter.
    static constexpr int values[] = {RL_MODELVIEW, RL_PROJECTION, RL_TEXTURE};
    static constexpr const char* names = "MODELVIEW, PROJECTION or TEXTURE";
};
struct BlendFactors {
    // The source and destination arguments of set_blend_factors and set_blend_factors_separate all
    // share this list. A value accepted in one factor slot is therefore accepted in every factor
    // slot.
    static constexpr int values[] = {RL_ZERO, RL_ONE, RL_SRC_COLOR, RL_ONE_MINUS_SRC_COLOR, RL_SRC_ALPHA,
                                     RL_ONE_MINUS_SRC_ALPHA, RL_DST_ALPHA, RL_ONE_MINUS_DST_ALPHA, RL_DST_COLOR,
                                     RL_ONE_MINUS_DST_COLOR, RL_SRC_ALPHA_SATURATE, RL_CONSTANT_COLOR,
                                     RL_ONE_MINUS_CONSTANT_COLOR, RL_CONSTANT_ALPHA, RL_ONE_MINUS_CONSTANT_ALPHA};
    // Unlike the other sets, this message gives examples rather than the whole list, since fifteen
    // names would crowd the error.
    static constexpr const char* names = "a blend factor (ZERO, ONE, SRC_ALPHA, ...)";
};
struct BlendEquations {
    // Both the single equation of set_blend_factors and the two equations of
    // set_blend_factors_separate are checked against these five values.
    static constexpr int values[] = {RL_FUNC_ADD, RL_MIN, RL_MAX, RL_FUNC_SUBTRACT, RL_FUNC_REVERSE_SUBTRACT};
    static constexpr const char* names = "a blend equation (FUNC_ADD, MIN, MAX, FUNC_SUBTRACT, FUNC_REVERSE_SUBTRACT)";
};

// This wrapper lets a parameter's type carry the set it must belong to, so the Converter
// specialisation below can pick Set from the signature. After a successful conversion, `value`
// holds an int that appears in Set::values.
template <class Set> struct OneOf { int value; };

}  // namespace

// This specialisation is declared in pelkin, outside the unnamed namespace, because an explicit
// specialisation has to be declared in a namespace that encloses its primary template.
template <class Set> struct Converter<OneOf<Set>> {
    static constexpr bool always_named = true;
    static bool convert(PyObject* o, OneOf<Set>& out) {
        // The argument is converted as an int first, so a non-integer argument fails with
        // Converter<int>'s own error. Only a well-formed int reaches the membership test.
        if (!Converter<int>::convert(o, out.value)) return false;
        // This is a linear scan over at most fifteen entries. Returning at the first match leaves
        // out.value as the caller's int, unchanged.
        for (int v : Set::values)
            if (v == out.value) return true;
        // out.value still holds the refused int, which is what %d prints. The caller only sees it
        // together with a false return.
        PyErr_Format(PyExc_ValueError, "must be %s, not %d", Set::names, out.value);
        return false;
    }
};

namespace {

using Primitive = OneOf<Primitives>;
using BlendFactor = OneOf<BlendFactors>;
using BlendEquation = OneOf<BlendEquations>;
using Eye = Bounded<int, 0, 1>;

// ---- immediate mode

// The session whose window a begin() is open in, 0 for none: vertices outside a
// begin/end pair, and pairs inside pairs, are refused. A closed window ends its pair.
unsigned begun_session = 0;

// Comparing with current_session makes a pair begun in a window that has since closed count as
// ended, without any call to rlEnd. For example, begin in session 3, then the window closes and a
// new one opens as session 4: begun() is false, so vertex2() is refused and begin() is allowed
// again. The nonzero test keeps "no pair" (0) from matching "no window" (0).
bool begun() { return begun_session != 0 && begun_session == current_session(); }

// Returns void so that callers can write `return not_begun(...), Status::error;`, which sets the
// Python error and yields the status in one statement.
[[gnu::cold]] void not_begun(const char* what) {
    PyErr_Format(PyExc_RuntimeError, "%s outside begin() and end()", what);
}

// rlgl flushes its batch when a vertex would not fit, but only at the boundary of a
// primitive of its three modes: any other mode writes past the batch's buffers.
Status gl_begin(Primitive mode) {
    // The check runs before rlBegin, so a refused nested begin leaves rlgl's open primitive and
    // its mode untouched.
    if (begun()) [[unlikely]] {
        PyErr_SetString(PyExc_RuntimeError, "begin() inside begin(): end() first");
        return Status::error;
    }
    rlBegin(mode.value);
    // The session is recorded only after rlBegin has run, so end() and the vertex functions refer
    // to the window where the pair was opened.
    begun_session = current_session();
    return Status::ok;
}

Status gl_end() {
    // If end() ran without an open pair, rlEnd would close a primitive this module never began.
    // Refusing it keeps begun_session and rlgl in step.
    if (!begun()) [[unlikely]] return not_begun("end()"), Status::error;
    rlEnd();
    // The marker is cleared after rlEnd. From then on begun() is false, so vertices are refused
    // and a new begin() is allowed.
    begun_session = 0;
    return Status::ok;
}

Status gl_vertex2(float x, float y) {
    if (!begun()) [[unlikely]] return not_begun("vertex2()"), Status::error;
    // This is reached only inside an open pair of the current session, where rlgl's mode is one of
    // the three Primitives values. rlgl's batch flushing is sound only for those three modes.
    rlVertex2f(x, y);
    return Status::ok;
}

Status gl_vertex3(float x, float y, float z) {
    if (!begun()) [[unlikely]] return not_begun("vertex3()"), Status::error;
    rlVertex3f(x, y, z);
    return Status::ok;
}

// No begun() check here. The colour is state that rlgl applies to the vertices that follow, so it
// may be set before begin() as well as between vertices.
void gl_color(Color color) { rlColor4ub(color.r, color.g, color.b, color.a); }

// The Texture given to set_texture, kept alive while the batch may draw with its name
// (for the process: no destructor runs after the interpreter is gone).
PyObject* batch_texture = nullptr;

// rlgl keeps the name until the batch draws: a texture this window does not hold is
// refused rather than drawn as whatever its name means now.
Status gl_set_texture(InstOrNone<TextureObject> texture) {
    // get() gives null for None, which the code below treats as "no texture".
    const TextureObject* tex = texture.get();
    // Only a texture given by the caller is tested. None always passes, since name 0 needs no
    // window to hold it.
    if (tex != nullptr && !texture_drawable(tex)) {
        PyErr_SetString(PyExc_ValueError, "the texture is not loaded in the open window");
        return Status::error;
    }
    // None becomes name 0, which rlSetTexture takes as no texture for the primitives that follow.
    rlSetTexture(tex != nullptr ? tex->_raw.id : 0);
    // The new reference is taken before the old one is dropped. If set_texture is called twice
    // with the same Texture, its count therefore never falls to zero in between.
    PyObject* old = batch_texture;
    batch_texture = tex != nullptr ? Py_NewRef(texture.obj) : nullptr;
    // The previous Texture is released only after rlgl's name has been switched away from it.
    // Passing None drops it with no replacement.
    Py_XDECREF(old);
    return Status::ok;
}

// ---- the matrix stack

// The matrices push_matrix() keeps on rlgl's stack; the package's count of all it keeps
// there (3D modes too) is shared, in the process record.
int pushed = 0;

// The message reports the process-wide depth rather than `pushed`, because a 3D mode's matrices
// also fill the stack and the user needs to see the whole count.
[[gnu::cold]] void stack_full() {
    PyErr_Format(PyExc_RuntimeError, "the matrix stack is full (%d matrices kept): pop_matrix() or end a 3D mode first",
                 process_state->matrix_depth);
}

Status gl_push_matrix() {
    // The shared depth is checked before rlPushMatrix, so rlgl is never asked to push past the
    // stack it holds.
    if (matrix_stack_full()) [[unlikely]] return stack_full(), Status::error;
    rlPushMatrix();
    // Both counters move together. `pushed` bounds this module's pops, and matrix_depth is the
    // total that matrix_stack_full reads for every user of the stack.
    ++pushed;
    ++process_state->matrix_depth;
    return Status::ok;
}

Status gl_pop_matrix() {
    // Pops are bounded by this module's own pushes, not by the shared depth, so pop_matrix()
    // cannot take a matrix a 3D mode pushed. For example, with one matrix from a 3D mode and none
    // from push_matrix, matrix_depth is 1 and pushed is 0, so the pop is refused.
    if (pushed == 0) [[unlikely]] {
        PyErr_SetString(PyExc_RuntimeError, "pop_matrix() without push_matrix()");
        return Status::error;
    }
    rlPopMatrix();
    --pushed;
    // Decremented in step with `pushed`, so the shared count again matches what rlgl holds after
    // the pop.
    --process_state->matrix_depth;
    return Status::ok;
}

// raymath's MatrixToFloatV lays the Matrix out as sixteen floats in OpenGL's column-major order,
// which is the order rlMultMatrixf reads.
void gl_mult_matrix(Matrix matrix) { rlMultMatrixf(MatrixToFloatV(matrix).v); }

// Eye limits the index to 0 or 1, the two eyes whose matrices rlgl keeps. Any other int is refused
// before rlgl indexes with it.
Matrix gl_get_matrix_projection_stereo(Eye eye) { return rlGetMatrixProjectionStereo(eye.value); }
Matrix gl_get_matrix_view_offset_stereo(Eye eye) { return rlGetMatrixViewOffsetStereo(eye.value); }

// ---- render state

void gl_set_cull_face(Bounded<int, RL_CULL_FACE_FRONT, RL_CULL_FACE_BACK> mode) { rlSetCullFace(mode.value); }
// The range is inclusive, so every rlgl blend mode from RL_BLEND_ALPHA through
// RL_BLEND_CUSTOM_SEPARATE is accepted.
void gl_set_blend_mode(Bounded<int, RL_BLEND_ALPHA, RL_BLEND_CUSTOM_SEPARATE> mode) { rlSetBlendMode(mode.value); }

void gl_set_blend_factors(BlendFactor source, BlendFactor destination, BlendEquation equation) {
    // Each factor and the equation have already passed their OneOf check, so rlgl stores only
    // values from the lists above.
    rlSetBlendFactors(source.value, destination.value, equation.value);
}

void gl_set_blend_factors_separate(BlendFactor source_rgb, BlendFactor destination_rgb, BlendFactor source_alpha,
                                   BlendFactor destination_alpha, BlendEquation equation_rgb,
                                   BlendEquation equation_alpha) {
    // The argument order follows rlSetBlendFactorsSeparate: the colour and alpha factors first,
    // then the colour and alpha equations.
    rlSetBlendFactorsSeparate(source_rgb.value, destination_rgb.value, source_alpha.value, destination_alpha.value,
                              equation_rgb.value, equation_alpha.value);
}

// Each Truth's value is passed straight on as that channel's write flag.
void gl_color_mask(Truth r, Truth g, Truth b, Truth a) { rlColorMask(r.value, g.value, b.value, a.value); }
void gl_clear_color(Color color) { rlClearColor(color.r, color.g, color.b, color.a); }
void gl_set_line_width(FiniteFloat width) { rlSetLineWidth(width.value); }
void gl_set_point_size(FiniteFloat size) { rlSetPointSize(size.value); }
void gl_matrix_mode(OneOf<MatrixModes> mode) { rlMatrixMode(mode.value); }

// A count rlgl adds to its vertex count in an int, and draws the batch if the sum passes
// what the batch holds: beyond this the sum would overflow.
bool gl_check_render_batch_limit(Bounded<int, 0, 1 << 24> count) { return rlCheckRenderBatchLimit(count.value); }

// Every entry wraps its function in on_window. Plain rlgl calls whose arguments need no check are
// bound directly, and the gl_ wrappers are used wherever a value must be checked or a pair
// tracked. Each context entry pairs a begin function with its end for a with block, so the block
// goes through the same checks as the separate calls.
constexpr FunctionDef gl_functions[] = {
    // Matrix operations
    function<on_window<gl_matrix_mode>>("matrix_mode", "mode",
                                        "Chooses the matrix the next operations change: MODELVIEW or PROJECTION (rlMatrixMode)."),
    function<on_window<gl_push_matrix>>("push_matrix", "", "Keeps the current matrix on the stack (rlPushMatrix)."),
    function<on_window<gl_pop_matrix>>("pop_matrix", "", "Restores the matrix last pushed (rlPopMatrix)."),
    context<on_window<gl_push_matrix>, on_window<gl_pop_matrix>>(
        "pushed_matrix", "", "A with block between push_matrix and pop_matrix."),
    function<on_window<rlLoadIdentity>>("load_identity", "", "Resets the current matrix to the identity (rlLoadIdentity)."),
    function<on_window<rlTranslatef>>("translate", "x, y, z", "Moves the current matrix (rlTranslatef)."),
    function<on_window<rlRotatef>>("rotate", "angle, x, y, z",
                                   "Turns the current matrix by degrees about an axis (rlRotatef)."),
    function<on_window<rlScalef>>("scale", "x, y, z", "Scales the current matrix (rlScalef)."),
    function<on_window<gl_mult_matrix>>("mult_matrix", "matrix", "Multiplies the current matrix by a Matrix (rlMultMatrixf)."),
    function<on_window<rlFrustum>>("frustum", "left, right, bottom, top, znear, zfar",
                                   "Multiplies the current matrix by a perspective projection (rlFrustum)."),
    function<on_window<rlOrtho>>("ortho", "left, right, bottom, top, znear, zfar",
                                 "Multiplies the current matrix by an orthographic projection (rlOrtho)."),
    function<on_window<rlViewport>>("viewport", "x, y, width, height", "Sets the viewport (rlViewport)."),
    function<on_window<rlSetClipPlanes>>("set_clip_planes", "near_plane, far_plane",
                                         "Sets the near and far planes of 3D modes (rlSetClipPlanes)."),
    function<on_window<rlGetCullDistanceNear>>("get_cull_distance_near", "", "The near plane's distance (rlGetCullDistanceNear)."),
    function<on_window<rlGetCullDistanceFar>>("get_cull_distance_far", "", "The far plane's distance (rlGetCullDistanceFar)."),
    // Vertex level operations
    function<on_window<gl_begin>>("begin", "mode", "Starts a primitive: LINES, TRIANGLES or QUADS (rlBegin)."),
    function<on_window<gl_end>>("end", "", "Ends the primitive begun (rlEnd)."),
    context<on_window<gl_begin>, on_window<gl_end>>("primitives", "mode", "A with block between begin and end."),
    function<on_window<gl_vertex2>>("vertex2", "x, y", "Adds a vertex at the current depth (rlVertex2f, rlVertex2i)."),
    function<on_window<gl_vertex3>>("vertex3", "x, y, z", "Adds a vertex (rlVertex3f)."),
    function<on_window<rlTexCoord2f>>("tex_coord", "x, y", "Sets the next vertices' texture coordinate (rlTexCoord2f)."),
    function<on_window<rlNormal3f>>("normal", "x, y, z", "Sets the next vertices' normal (rlNormal3f)."),
    function<on_window<gl_color>>("color", "color", "Sets the next vertices' colour (rlColor4ub)."),
    // Render state
    function<on_window<rlEnableColorBlend>>("enable_color_blend", "", "Blends colours (rlEnableColorBlend)."),
    function<on_window<rlDisableColorBlend>>("disable_color_blend", "", "Stops blending colours (rlDisableColorBlend)."),
    function<on_window<rlEnableDepthTest>>("enable_depth_test", "", "Tests depth (rlEnableDepthTest)."),
    function<on_window<rlDisableDepthTest>>("disable_depth_test", "", "Stops testing depth (rlDisableDepthTest)."),
    function<on_window<rlEnableDepthMask>>("enable_depth_mask", "", "Writes depth (rlEnableDepthMask)."),
    function<on_window<rlDisableDepthMask>>("disable_depth_mask", "", "Stops writing depth (rlDisableDepthMask)."),
    function<on_window<rlEnableBackfaceCulling>>("enable_backface_culling", "", "Culls faces (rlEnableBackfaceCulling)."),
    function<on_window<rlDisableBackfaceCulling>>("disable_backface_culling", "",
                                                  "Stops culling faces (rlDisableBackfaceCulling)."),
    function<on_window<gl_color_mask>>("color_mask", "r, g, b, a", "Chooses the colour channels written (rlColorMask)."),
    function<on_window<gl_set_cull_face>>("set_cull_face", "mode",
                                          "Chooses the faces culled: CULL_FACE_FRONT or CULL_FACE_BACK (rlSetCullFace)."),
    function<on_window<rlEnableScissorTest>>("enable_scissor_test", "", "Tests the scissor rectangle (rlEnableScissorTest)."),
    function<on_window<rlDisableScissorTest>>("disable_scissor_test", "",
                                              "Stops testing the scissor rectangle (rlDisableScissorTest)."),
    function<on_window<rlScissor>>("scissor", "x, y, width, height", "Sets the scissor rectangle (rlScissor)."),
    function<on_window<rlEnablePointMode>>("enable_point_mode", "", "Draws polygons as points (rlEnablePointMode)."),
    function<on_window<rlDisablePointMode>>("disable_point_mode", "", "Draws polygons filled again (rlDisablePointMode)."),
    function<on_window<gl_set_point_size>>("set_point_size", "size", "Sets the point size (rlSetPointSize)."),
    function<on_window<rlGetPointSize>>("get_point_size", "", "The point size (rlGetPointSize)."),
    function<on_window<rlEnableWireMode>>("enable_wire_mode", "", "Draws polygons as lines (rlEnableWireMode)."),
    function<on_window<rlDisableWireMode>>("disable_wire_mode", "", "Draws polygons filled again (rlDisableWireMode)."),
    function<on_window<gl_set_line_width>>("set_line_width", "width", "Sets the line width (rlSetLineWidth)."),
    function<on_window<rlGetLineWidth>>("get_line_width", "", "The line width (rlGetLineWidth)."),
    function<on_window<rlEnableSmoothLines>>("enable_smooth_lines", "", "Smooths lines (rlEnableSmoothLines)."),
    function<on_window<rlDisableSmoothLines>>("disable_smooth_lines", "", "Stops smoothing lines (rlDisableSmoothLines)."),
    function<on_window<rlEnableStereoRender>>("enable_stereo_render", "", "Draws for two eyes (rlEnableStereoRender)."),
    function<on_window<rlDisableStereoRender>>("disable_stereo_render", "", "Draws for one eye (rlDisableStereoRender)."),
    function<on_window<rlIsStereoRenderEnabled>>("is_stereo_render_enabled", "",
                                                 "Whether drawing is for two eyes (rlIsStereoRenderEnabled)."),
    function<on_window<gl_clear_color>>("clear_color", "color", "Clears the colour buffer to a colour (rlClearColor)."),
    function<on_window<rlClearScreenBuffers>>("clear_screen_buffers", "",
                                              "Clears the colour and depth buffers (rlClearScreenBuffers)."),
    function<on_window<rlCheckErrors>>("check_errors", "", "Logs OpenGL's pending errors (rlCheckErrors)."),
    function<on_window<gl_set_blend_mode>>("set_blend_mode", "mode", "Blends with a BlendMode (rlSetBlendMode)."),
    function<on_window<gl_set_blend_factors>>("set_blend_factors", "source, destination, equation",
                                              "Sets the factors and equation of BlendMode.Custom (rlSetBlendFactors)."),
    function<on_window<gl_set_blend_factors_separate>>(
        "set_blend_factors_separate",
        "source_rgb, destination_rgb, source_alpha, destination_alpha, equation_rgb, equation_alpha",
        "Sets the factors and equations of BlendMode.CustomSeparate (rlSetBlendFactorsSeparate)."),
    // rlgl's state
    function<on_window<rlGetVersion>>("get_version", "", "The OpenGL version rlgl draws with: one of the OPENGL_ values (rlGetVersion)."),
    function<on_window<rlSetFramebufferWidth>>("set_framebuffer_width", "width",
                                               "Sets the framebuffer width rlgl draws for (rlSetFramebufferWidth)."),
    function<on_window<rlGetFramebufferWidth>>("get_framebuffer_width", "",
                                               "The framebuffer width rlgl draws for (rlGetFramebufferWidth)."),
    function<on_window<rlSetFramebufferHeight>>("set_framebuffer_height", "height",
                                                "Sets the framebuffer height rlgl draws for (rlSetFramebufferHeight)."),
    function<on_window<rlGetFramebufferHeight>>("get_framebuffer_height", "",
                                                "The framebuffer height rlgl draws for (rlGetFramebufferHeight)."),
    function<on_window<rlDrawRenderBatchActive>>("draw_render_batch_active", "",
                                                 "Draws the vertices batched so far (rlDrawRenderBatchActive)."),
    function<on_window<gl_check_render_batch_limit>>(
        "check_render_batch_limit", "count",
        "Draws the batch if count more vertices would not fit; True if it did (rlCheckRenderBatchLimit)."),
    function<on_window<gl_set_texture>>("set_texture", "texture",
                                        "Textures the next primitives with a Texture, or None for none (rlSetTexture)."),
    // Matrices
    function<on_window<rlGetMatrixModelview>>("get_matrix_modelview", "", "The modelview matrix (rlGetMatrixModelview)."),
    function<on_window<rlGetMatrixProjection>>("get_matrix_projection", "", "The projection matrix (rlGetMatrixProjection)."),
    function<on_window<rlGetMatrixTransform>>("get_matrix_transform", "",
                                              "The transform of pushed matrices applied to vertices (rlGetMatrixTransform)."),
    function<on_window<gl_get_matrix_projection_stereo>>(
        "get_matrix_projection_stereo", "eye", "An eye's projection matrix, eye 0 or 1 (rlGetMatrixProjectionStereo)."),
    function<on_window<gl_get_matrix_view_offset_stereo>>(
        "get_matrix_view_offset_stereo", "eye", "An eye's view offset matrix, eye 0 or 1 (rlGetMatrixViewOffsetStereo)."),
    function<on_window<rlSetMatrixProjection>>("set_matrix_projection", "projection",
                                               "Replaces the projection matrix (rlSetMatrixProjection)."),
    function<on_window<rlSetMatrixModelview>>("set_matrix_modelview", "view",
                                              "Replaces the modelview matrix (rlSetMatrixModelview)."),
    function<on_window<rlSetMatrixProjectionStereo>>("set_matrix_projection_stereo", "right, left",
                                                     "Sets the eyes' projection matrices (rlSetMatrixProjectionStereo)."),
    function<on_window<rlSetMatrixViewOffsetStereo>>("set_matrix_view_offset_stereo", "right, left",
                                                     "Sets the eyes' view offset matrices (rlSetMatrixViewOffsetStereo)."),
    function<on_window<rlLoadDrawCube>>("load_draw_cube", "", "Draws a unit cube with the active shader now (rlLoadDrawCube)."),
    function<on_window<rlLoadDrawQuad>>("load_draw_quad", "", "Draws a screen quad with the active shader now (rlLoadDrawQuad)."),
};

// gl_exec binds each name as a module attribute holding rlgl's int. These are the values Python
// code passes to matrix_mode, begin, set_cull_face and the blend functions.
constexpr struct {
    const char* name;
    int value;
} gl_constants[] = {
    {"LINES", RL_LINES},
    {"TRIANGLES", RL_TRIANGLES},
    {"QUADS", RL_QUADS},
    {"MODELVIEW", RL_MODELVIEW},
    {"PROJECTION", RL_PROJECTION},
    {"TEXTURE", RL_TEXTURE},
    {"CULL_FACE_FRONT", RL_CULL_FACE_FRONT},
    {"CULL_FACE_BACK", RL_CULL_FACE_BACK},
    {"ZERO", RL_ZERO},
    {"ONE", RL_ONE},
    {"SRC_COLOR", RL_SRC_COLOR},
    {"ONE_MINUS_SRC_COLOR", RL_ONE_MINUS_SRC_COLOR},
    {"SRC_ALPHA", RL_SRC_ALPHA},
    {"ONE_MINUS_SRC_ALPHA", RL_ONE_MINUS_SRC_ALPHA},
    {"DST_ALPHA", RL_DST_ALPHA},
    {"ONE_MINUS_DST_ALPHA", RL_ONE_MINUS_DST_ALPHA},
    {"DST_COLOR", RL_DST_COLOR},
    {"ONE_MINUS_DST_COLOR", RL_ONE_MINUS_DST_COLOR},
    {"SRC_ALPHA_SATURATE", RL_SRC_ALPHA_SATURATE},
    {"CONSTANT_COLOR", RL_CONSTANT_COLOR},
    {"ONE_MINUS_CONSTANT_COLOR", RL_ONE_MINUS_CONSTANT_COLOR},
    {"CONSTANT_ALPHA", RL_CONSTANT_ALPHA},
    {"ONE_MINUS_CONSTANT_ALPHA", RL_ONE_MINUS_CONSTANT_ALPHA},
    {"FUNC_ADD", RL_FUNC_ADD},
    {"MIN", RL_MIN},
    {"MAX", RL_MAX},
    {"FUNC_SUBTRACT", RL_FUNC_SUBTRACT},
    {"FUNC_REVERSE_SUBTRACT", RL_FUNC_REVERSE_SUBTRACT},
    {"OPENGL_SOFTWARE", RL_OPENGL_SOFTWARE},
    {"OPENGL_11", RL_OPENGL_11},
    {"OPENGL_21", RL_OPENGL_21},
    {"OPENGL_33", RL_OPENGL_33},
    {"OPENGL_43", RL_OPENGL_43},
    {"OPENGL_ES_20", RL_OPENGL_ES_20},
    {"OPENGL_ES_30", RL_OPENGL_ES_30},
    {"MAX_MATRIX_STACK_SIZE", RL_MAX_MATRIX_STACK_SIZE},
    {"DEFAULT_BATCH_BUFFER_ELEMENTS", RL_DEFAULT_BATCH_BUFFER_ELEMENTS},
};

bool gl_exec(PyObject*) {
    // Texture is imported because set_texture converts its argument to a TextureObject, and Matrix
    // because several functions take or return one. Nothing is bound if either import fails.
    if (!(import_sibling<TextureObject>("pelkin.texture.texture", "Texture") && import_matrix())) return false;
    for (const auto& constant : gl_constants) {
        // PyLong_FromLong can fail, leaving the Ref empty. That case is caught before bind, and
        // init stops at the first constant that cannot be made or bound.
        Ref value = steal(PyLong_FromLong(constant.value));
        if (!value || !bind(constant.name, value.get())) return false;
    }
    return true;
}

// type_name is null because the module defines no type: it offers only the functions table and the
// constants bound in gl_exec.
const ModuleDef gl_module = {
    .short_name = "rlgl",
    .full_name = "pelkin.rlgl.rlgl",
    .type_name = nullptr,
    .source_file = __FILE__,
    .builtins = {},
    .exec = gl_exec,
    .functions = gl_functions,
};

}  // namespace
}  // namespace pelkin

// Python's import finds this initialiser by its name, PyInit_ followed by the module's last
// component, so the name has to stay "rlgl" to match short_name.
PyMODINIT_FUNC PyInit_rlgl() { return pelkin::module_init(pelkin::gl_module); }
