"""Meshes, models, materials and animations: drawn as raylib draws them (the same scene in C
gives the same pixels), and owned safely: a model owns its meshes and materials, views of
them keep the model alive and read as empty once it is released, textures set on a
material stay the caller's, and GL objects are never used in a later window."""
import base64
import json
import re
import os
import struct
import zlib

import pytest

import pelkin as rl
from conftest import DATA_DIR
from support.file_seeds import _iqm, _m3d
from pelkin.image.image import Image
from pelkin.material.material import Material
from pelkin.mesh.mesh import Mesh
from pelkin.model.model import Model
from pelkin.model_animation.model_animation import ModelAnimation
from pelkin.texture.texture import Texture

MODELS = DATA_DIR.parent.parent / "src" / "pelkin" / "data"
BAR, CRATE = str(MODELS / "bar.glb"), str(MODELS / "crate.glb")
PNG = str(DATA_DIR / "red_blue_16x8.png")
IDENTITY = (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)

CAMERA_C = """
Camera3D cam = {0};
cam.position = (Vector3){5, 4, 6}; cam.target = (Vector3){0, 0.5f, 0}; cam.up = (Vector3){0, 1, 0};
cam.fovy = 45; cam.projection = CAMERA_PERSPECTIVE;
"""
CAMERA_PY = "cam = rl.Camera3D((5, 4, 6), (0, 0.5, 0), (0, 1, 0), 45, 0)\n"


# ---- pixels against raylib's own ------------------------------------------------------

def test_generated_meshes_with_a_texture(conformance):
    conformance.check(
        c_setup=CAMERA_C + """
            Texture2D tex = LoadTexture(DATA "red_blue_16x8.png");
            Model cube = LoadModelFromMesh(GenMeshCube(1.5f, 1, 1));
            SetMaterialTexture(&cube.materials[0], MATERIAL_MAP_DIFFUSE, tex);
            Model sphere = LoadModelFromMesh(GenMeshSphere(0.7f, 12, 16));
            SetMaterialTexture(&sphere.materials[0], MATERIAL_MAP_DIFFUSE, tex);
            Model torus = LoadModelFromMesh(GenMeshTorus(0.3f, 1.2f, 16, 24));
            Image hm = LoadImage(DATA "red_blue_16x8.png");
            Model terrain = LoadModelFromMesh(GenMeshHeightmap(hm, (Vector3){4, 1, 2}));
            SetMaterialTexture(&terrain.materials[0], MATERIAL_MAP_DIFFUSE, tex);
            Mesh knot = GenMeshKnot(0.5f, 1, 16, 32);
            Material mat = LoadMaterialDefault();
            SetMaterialTexture(&mat, MATERIAL_MAP_DIFFUSE, tex);
            mat.maps[MATERIAL_MAP_DIFFUSE].color = (Color){255, 200, 200, 255};
        """,
        c_draw="""
            ClearBackground(RAYWHITE);
            BeginMode3D(cam);
            DrawModel(cube, (Vector3){-2, 0, 0}, 1.0f, WHITE);
            DrawModel(sphere, (Vector3){0, 0, -2}, 1.0f, (Color){200, 255, 200, 255});
            DrawModelEx(torus, (Vector3){2, 0, 0}, (Vector3){1, 0, 0}, 60.0f, (Vector3){1, 0.5f, 1}, ORANGE);
            DrawModel(terrain, (Vector3){-2, -1, 1}, 1.0f, WHITE);
            DrawMesh(knot, mat, MatrixTranslate(0, 1.5f, 1));
            DrawModelWires(cube, (Vector3){0, 0, 2}, 0.8f, DARKBLUE);
            DrawModelWiresEx(sphere, (Vector3){1, 1, 1}, (Vector3){0, 1, 0}, 30.0f, (Vector3){0.5f, 1, 0.5f}, RED);
            DrawBoundingBox(GetModelBoundingBox(torus), GREEN);
            EndMode3D();
        """,
        py_setup=CAMERA_PY + """
tex = rl.Texture.load(str(DATA / "red_blue_16x8.png"))
cube = rl.Model.load_from_mesh(rl.Mesh.gen_cube(1.5, 1, 1))
cube.materials[0].set_texture(rl.MaterialMapIndex.Diffuse, tex)
sphere = rl.Model.load_from_mesh(rl.Mesh.gen_sphere(0.7, 12, 16))
sphere.materials[0].set_texture(rl.MaterialMapIndex.Diffuse, tex)
torus = rl.Model.load_from_mesh(rl.Mesh.gen_torus(0.3, 1.2, 16, 24))
terrain = rl.Model.load_from_mesh(rl.Mesh.gen_heightmap(rl.Image.load(str(DATA / "red_blue_16x8.png")), (4, 1, 2)))
terrain.materials[0].set_texture(0, tex)
knot = rl.Mesh.gen_knot(0.5, 1, 16, 32)
mat = rl.Material.default()
mat.set_texture(rl.MaterialMapIndex.Diffuse, tex)
mat.set_map_color(0, (255, 200, 200))
""",
        py_draw="""
    rl.clear_background(rl.RAYWHITE)
    rl.begin_mode_3d(cam)
    cube.draw((-2, 0, 0), 1.0, rl.WHITE)
    sphere.draw((0, 0, -2), 1.0, (200, 255, 200))
    torus.draw_ex((2, 0, 0), (1, 0, 0), 60.0, (1, 0.5, 1), rl.ORANGE)
    terrain.draw((-2, -1, 1))
    knot.draw(mat, rl.Matrix.translate(0, 1.5, 1))
    cube.draw_wires((0, 0, 2), 0.8, rl.DARKBLUE)
    sphere.draw_wires_ex((1, 1, 1), (0, 1, 0), 30.0, (0.5, 1, 0.5), rl.RED)
    rl.draw_bounding_box(torus.bounding_box, rl.GREEN)
    rl.end_mode_3d()
""",
    )


@pytest.mark.parametrize("frame_c, frame_py", [
    ("UpdateModelAnimation(bar, anims[0], 30.0f);", "bar.update_animation(anims[0], 30.0)"),
    # Frames wrap around the keyframes: 121 keyframes, -91 is frame 30.
    ("UpdateModelAnimation(bar, anims[0], 30.0f);", "bar.update_animation(anims[0], -91.0)"),
    ("UpdateModelAnimation(bar, anims[0], 70.5f);", "bar.update_animation(anims[0], 70.5)"),
    ("UpdateModelAnimationEx(bar, anims[0], 10.0f, anims[0], 60.0f, 0.25f);",
     "bar.update_animation_ex(anims[0], 10.0, anims[0], 60.0, 0.25)"),
    # Two animations of the file, one turning the root bone and one the tip.
    ("UpdateModelAnimationEx(bar, anims[1], 30.0f, anims[2], 60.0f, 0.5f);",
     "bar.update_animation_ex(anims[1], 30.0, anims[2], 60.0, 0.5)"),
])
def test_loaded_models_with_their_animation(conformance, frame_c, frame_py):
    conformance.check(
        c_setup=CAMERA_C + f"""
            Model bar = LoadModel("{BAR}");
            Model crate = LoadModel("{CRATE}");
            int count = 0;
            ModelAnimation *anims = LoadModelAnimations("{BAR}", &count);
            {frame_c}
        """,
        c_draw="""
            ClearBackground(RAYWHITE);
            BeginMode3D(cam);
            DrawModel(bar, (Vector3){0, 0, 0}, 1.0f, WHITE);
            DrawModelEx(crate, (Vector3){-1.5f, 0.5f, 0}, (Vector3){0, 1, 0}, 35.0f, (Vector3){0.8f, 0.8f, 0.8f}, WHITE);
            DrawModelWires(crate, (Vector3){1.5f, 0.5f, -1}, 0.6f, BLACK);
            EndMode3D();
        """,
        py_setup=CAMERA_PY + f"""
bar = rl.Model.load({BAR!r})
crate = rl.Model.load({CRATE!r})
anims = rl.ModelAnimation.load({BAR!r})
{frame_py}
""",
        py_draw="""
    rl.clear_background(rl.RAYWHITE)
    rl.begin_mode_3d(cam)
    bar.draw((0, 0, 0))
    crate.draw_ex((-1.5, 0.5, 0), (0, 1, 0), 35.0, (0.8, 0.8, 0.8))
    crate.draw_wires((1.5, 0.5, -1), 0.6, rl.BLACK)
    rl.end_mode_3d()
""",
    )


def test_billboards(conformance):
    conformance.check(
        c_setup=CAMERA_C + 'Texture2D tex = LoadTexture(DATA "red_blue_16x8.png");',
        c_draw="""
            ClearBackground(RAYWHITE);
            BeginMode3D(cam);
            DrawBillboard(cam, tex, (Vector3){0, 1, 0}, 2.0f, WHITE);
            DrawBillboardRec(cam, tex, (Rectangle){4, 0, 8, 8}, (Vector3){-2, 0, 1}, (Vector2){1.5f, 1}, SKYBLUE);
            DrawBillboardPro(cam, tex, (Rectangle){0, 0, 16, 8}, (Vector3){2, 0, -1}, (Vector3){0, 1, 0},
                             (Vector2){2, 1}, (Vector2){1, 0.5f}, 45.0f, WHITE);
            EndMode3D();
        """,
        py_setup=CAMERA_PY + 'tex = rl.Texture.load(str(DATA / "red_blue_16x8.png"))',
        py_draw="""
    rl.clear_background(rl.RAYWHITE)
    rl.begin_mode_3d(cam)
    rl.draw_billboard(cam, tex, (0, 1, 0), 2.0)
    rl.draw_billboard_rec(cam, tex, (4, 0, 8, 8), (-2, 0, 1), (1.5, 1), rl.SKYBLUE)
    rl.draw_billboard_pro(cam, tex, (0, 0, 16, 8), (2, 0, -1), (0, 1, 0), (2, 1), (1, 0.5), 45.0)
    rl.end_mode_3d()
""",
    )


# A material's shader: texture times colDiffuse, striped with a uniform colour; the
# instancing stage places each instance by its own transform.
STRIPES_FS = """#version 330
in vec2 fragTexCoord;
out vec4 finalColor;
uniform sampler2D texture0;
uniform vec4 colDiffuse;
uniform vec4 tint;
uniform float stripes;
void main() {
    vec4 base = texture(texture0, fragTexCoord) * colDiffuse;
    finalColor = mix(base, tint, 0.8 * step(0.5, fract(fragTexCoord.x * stripes)));
}
"""
INSTANCED_VS = """#version 330
in vec3 vertexPosition;
in vec2 vertexTexCoord;
in mat4 instanceTransform;
uniform mat4 mvp;
out vec2 fragTexCoord;
void main() {
    fragTexCoord = vertexTexCoord;
    gl_Position = mvp * instanceTransform * vec4(vertexPosition, 1.0);
}
"""


def test_materials_draw_with_their_shader(conformance):
    # The same shader on a model's material, a loaded model's material and an own material;
    # an instancing shader; and a material whose shader was unloaded, drawn as the default.
    conformance.check(
        c_setup=CAMERA_C + f"""
            Texture2D tex = LoadTexture(DATA "red_blue_16x8.png");
            Shader sh = LoadShaderFromMemory(0, {json.dumps(STRIPES_FS)});
            SetShaderValue(sh, GetShaderLocation(sh, "tint"), (float[]){{0.1f, 0.8f, 0.2f, 1.0f}}, SHADER_UNIFORM_VEC4);
            SetShaderValue(sh, GetShaderLocation(sh, "stripes"), (float[]){{4.0f}}, SHADER_UNIFORM_FLOAT);
            Shader inst = LoadShaderFromMemory({json.dumps(INSTANCED_VS)}, {json.dumps(STRIPES_FS)});
            SetShaderValue(inst, GetShaderLocation(inst, "tint"), (float[]){{0.9f, 0.5f, 0.0f, 1.0f}}, SHADER_UNIFORM_VEC4);
            SetShaderValue(inst, GetShaderLocation(inst, "stripes"), (float[]){{8.0f}}, SHADER_UNIFORM_FLOAT);
            Model cube = LoadModelFromMesh(GenMeshCube(1.5f, 1, 1));
            SetMaterialTexture(&cube.materials[0], MATERIAL_MAP_DIFFUSE, tex);
            cube.materials[0].shader = sh;
            Model crate = LoadModel("{CRATE}");
            crate.materials[crate.meshMaterial[0]].shader = sh;
            Model plain = LoadModelFromMesh(GenMeshTorus(0.3f, 1.0f, 16, 24));
            Mesh knot = GenMeshKnot(0.5f, 1, 16, 32);
            Material mat = LoadMaterialDefault();
            mat.maps[MATERIAL_MAP_DIFFUSE].color = (Color){{255, 200, 200, 255}};
            mat.shader = sh;
            Mesh ball = GenMeshSphere(0.3f, 8, 12);
            Material many = LoadMaterialDefault();
            many.shader = inst;
            Matrix at[3] = {{MatrixTranslate(-2, 1.5f, -1), MatrixTranslate(-1, 1.8f, -1.5f), MatrixTranslate(0, 2, -2)}};
            Material fallen = LoadMaterialDefault();
            fallen.maps[MATERIAL_MAP_DIFFUSE].color = (Color){{90, 90, 250, 255}};
        """,
        c_draw="""
            ClearBackground(RAYWHITE);
            BeginMode3D(cam);
            DrawModel(cube, (Vector3){-2, 0, 0}, 1.0f, WHITE);
            DrawModelEx(crate, (Vector3){0, 0.5f, -1.5f}, (Vector3){0, 1, 0}, 35.0f, (Vector3){0.8f, 0.8f, 0.8f}, SKYBLUE);
            DrawModel(plain, (Vector3){2, 0, 0}, 1.0f, ORANGE);
            DrawMesh(knot, mat, MatrixTranslate(0, 1.5f, 1));
            DrawMeshInstanced(ball, many, at, 3);
            DrawMesh(ball, fallen, MatrixTranslate(1.5f, 0, 1.5f));
            EndMode3D();
        """,
        py_setup=CAMERA_PY + f"""
tex = rl.Texture.load(str(DATA / "red_blue_16x8.png"))
sh = rl.Shader.load_from_memory(None, {STRIPES_FS!r})
sh.set_value(sh.get_location("tint"), (0.1, 0.8, 0.2, 1.0), rl.ShaderUniformDataType.Vec4)
sh.set_value(sh.get_location("stripes"), 4.0, rl.ShaderUniformDataType.Float)
inst = rl.Shader.load_from_memory({INSTANCED_VS!r}, {STRIPES_FS!r})
inst.set_value(inst.get_location("tint"), (0.9, 0.5, 0.0, 1.0), rl.ShaderUniformDataType.Vec4)
inst.set_value(inst.get_location("stripes"), 8.0, rl.ShaderUniformDataType.Float)
cube = rl.Model.load_from_mesh(rl.Mesh.gen_cube(1.5, 1, 1))
cube.materials[0].set_texture(rl.MaterialMapIndex.Diffuse, tex)
cube.materials[0].shader = sh
crate = rl.Model.load({CRATE!r})
crate.materials[crate.mesh_material[0]].shader = sh
plain = rl.Model.load_from_mesh(rl.Mesh.gen_torus(0.3, 1.0, 16, 24))
knot = rl.Mesh.gen_knot(0.5, 1, 16, 32)
mat = rl.Material.default()
mat.set_map_color(rl.MaterialMapIndex.Diffuse, (255, 200, 200))
mat.shader = sh
ball = rl.Mesh.gen_sphere(0.3, 8, 12)
many = rl.Material.default()
many.shader = inst
at = [rl.Matrix.translate(-2, 1.5, -1), rl.Matrix.translate(-1, 1.8, -1.5), rl.Matrix.translate(0, 2, -2)]
fallen = rl.Material.default()
fallen.set_map_color(rl.MaterialMapIndex.Diffuse, (90, 90, 250))
fallen.shader = rl.Shader.load_from_memory(None, {STRIPES_FS!r})
fallen.shader.unload()
""",
        py_draw="""
    rl.clear_background(rl.RAYWHITE)
    with rl.mode_3d(cam):
        cube.draw((-2, 0, 0))
        crate.draw_ex((0, 0.5, -1.5), (0, 1, 0), 35.0, (0.8, 0.8, 0.8), rl.SKYBLUE)
        plain.draw((2, 0, 0), 1.0, rl.ORANGE)
        knot.draw(mat, rl.Matrix.translate(0, 1.5, 1))
        ball.draw_instanced(many, at)
        ball.draw(fallen, rl.Matrix.translate(1.5, 0, 1.5))
""",
    )


# ---- what the objects report ------------------------------------------------------------

GENERATORS = [
    ("gen_poly", (6, 1.0), 18, 6),
    ("gen_plane", (2.0, 3.0, 2, 3), 12, 12),
    ("gen_cube", (1.0, 2.0, 3.0), 24, 12),
    ("gen_sphere", (1.0, 8, 8), None, None),
    ("gen_hemi_sphere", (1.0, 8, 8), None, None),
    ("gen_cylinder", (1.0, 2.0, 8), None, None),
    ("gen_cone", (1.0, 2.0, 8), None, None),
    ("gen_torus", (1.0, 0.5, 8, 8), None, None),
    ("gen_knot", (1.0, 0.5, 8, 8), None, None),
]


@pytest.mark.parametrize("name, args, vertices, triangles", GENERATORS)
def test_generators_give_uploaded_meshes(window, name, args, vertices, triangles):
    mesh = getattr(Mesh, name)(*args)
    assert mesh.valid and not mesh.owned_by_model
    assert mesh.vertex_count > 0 and mesh.triangle_count > 0
    if vertices is not None:
        assert (mesh.vertex_count, mesh.triangle_count) == (vertices, triangles)
    assert len(mesh.vertices) == 3 * mesh.vertex_count
    assert len(mesh.normals) == 3 * mesh.vertex_count
    mesh.unload()
    assert not mesh.valid and mesh.vertex_count == 0 and len(mesh.vertices) == 0
    mesh.unload()


@pytest.mark.parametrize("call, message", [
    (lambda: Mesh.gen_poly(2, 1.0), "sides must be between 3 and 256"),
    (lambda: Mesh.gen_poly(100000, 1.0), "sides must be between 3 and 256"),
    (lambda: Mesh.gen_sphere(1.0, 1 << 20, 8), "rings"),
    (lambda: Mesh.gen_plane(1.0, 1.0, 0, 4), "res_x"),
    (lambda: Mesh.gen_torus(1.0, 1.0, 8, -1), "sides"),
    # par_shapes' welding crashes on a knot this fine; the product of the counts is bounded.
    (lambda: Mesh.gen_knot(1.0, 0.5, 250, 250), r"\(rad_seg \+ 1\) \* \(sides \+ 1\) must be between 16 and 32768"),
    (lambda: Mesh.gen_torus(1.0, 0.5, 256, 256), r"\(rad_seg \+ 1\) \* \(sides \+ 1\)"),
    (lambda: Mesh.gen_plane(1.0, 1.0, 256, 256), r"\(res_x \+ 1\) \* \(res_z \+ 1\) must be between 4 and 65536"),
    (lambda: Mesh.gen_cube(float("nan"), 1, 1), "finite"),
    (lambda: Mesh.gen_heightmap(Image.gen_color(2048, 1024, (1, 2, 3, 255)), (1, 1, 1)), "pixel count"),
    (lambda: Mesh.gen_cubicmap(Image.gen_color(512, 512, (1, 2, 3, 255)), (1, 1, 1)), "pixel count"),
])
def test_generators_refuse_sizes_raylib_would_allocate_by(window, call, message):
    with pytest.raises(ValueError, match=message):
        call()


@pytest.mark.parametrize("name, args", [("gen_knot", (1.0, 0.5, 180, 180)), ("gen_torus", (1.0, 0.5, 255, 127)),
                                        ("gen_plane", (1.0, 1.0, 256, 254))])
def test_generators_take_counts_up_to_their_bounds(window, name, args):
    mesh = getattr(Mesh, name)(*args)
    assert mesh.valid and mesh.triangle_count > 0
    if mesh.indices:
        assert max(mesh.indices) < mesh.vertex_count


def test_mesh_data_bounds_and_collisions(window):
    cube = Mesh.gen_cube(2, 2, 2)
    box = cube.bounding_box
    assert (tuple(box.min), tuple(box.max)) == ((-1, -1, -1), (1, 1, 1))
    assert len(cube.indices) == 3 * cube.triangle_count and max(cube.indices) < cube.vertex_count
    hit = rl.get_ray_collision_mesh(rl.Ray((0, 5, 0), (0, -1, 0)), cube, rl.Matrix.translate(0, 1, 0))
    assert hit.hit and hit.distance == pytest.approx(3.0) and tuple(hit.normal) == (0, 1, 0)
    miss = rl.get_ray_collision_mesh(rl.Ray((5, 5, 0), (0, -1, 0)), cube, IDENTITY)
    assert not miss.hit
    cube.gen_tangents()
    assert len(cube.tangents) == 4 * cube.vertex_count


@pytest.mark.parametrize("generate", [lambda: Mesh.gen_cube(2, 1, 3), lambda: Mesh.gen_sphere(1, 8, 8),
                                      lambda: Mesh.gen_plane(2, 2, 3, 3)], ids=["cube", "sphere", "plane"])
def test_from_arrays_rebuilds_a_generated_mesh(window, generate):
    # GenMeshCustom's pattern: the program's arrays, here a generated mesh's own data.
    source = generate()
    arrays = dict(texcoords=source.texcoords, normals=source.normals, colors=source.colors or None,
                  indices=source.indices or None)
    mesh = Mesh.from_arrays(source.vertices, **arrays)
    assert mesh.valid and (mesh.vertex_count, mesh.triangle_count) == (source.vertex_count, source.triangle_count)
    for name in ("vertices", "texcoords", "normals", "indices"):
        assert bytes(getattr(mesh, name)) == bytes(getattr(source, name)), name
    assert mesh.bounding_box == source.bounding_box
    ray = rl.Ray((0.1, 5, 0.2), (0, -1, 0))
    assert rl.get_ray_collision_mesh(ray, mesh, IDENTITY) == rl.get_ray_collision_mesh(ray, source, IDENTITY)
    shots = []
    material, cam = rl.Material.default(), rl.Camera3D((4, 3, 5), (0, 0, 0), (0, 1, 0), 45, 0)
    for m in (source, mesh):
        with rl.drawing():
            rl.clear_background(rl.RAYWHITE)
            with rl.mode_3d(cam):
                m.draw(material, IDENTITY)
        shots.append(bytes(rl.Image.from_screen()))
    assert shots[0] == shots[1]


def test_from_arrays_without_indices_and_with_every_attribute(window):
    np = pytest.importorskip("numpy")
    vertices = np.array([[0, 0, 0], [1, 0, 0], [0, 1, 0], [1, 1, 1], [2, 1, 1], [1, 2, 1]], np.float32)
    mesh = Mesh.from_arrays(vertices, np.zeros((6, 2), np.float32), np.ones((6, 2), np.float32),
                            np.tile([0, 0, 1], (6, 1)).astype(np.float32), np.zeros((6, 4), np.float32),
                            np.full((6, 4), 200, np.uint8))
    assert (mesh.vertex_count, mesh.triangle_count, len(mesh.indices)) == (6, 2, 0)
    assert list(mesh.colors) == [200] * 24 and list(mesh.normals)[:3] == [0, 0, 1]
    vertices[0] = 9   # copied once: the array may change afterwards
    assert list(mesh.vertices)[:3] == [0, 0, 0]


FROM_ARRAYS_ERRORS = [
    (lambda np, v: dict(vertices=v.astype(np.float64)), ValueError, "'vertices' must be a float32 array, not \\(4, 3\\) float64"),
    (lambda np, v: dict(vertices=v[:, :2].copy()), ValueError, "'vertices' must hold 1 to 4194304 vertices of x, y, z, not 8"),
    (lambda np, v: dict(vertices=v[:0]), ValueError, "'vertices' must hold 1 to"),
    (lambda np, v: dict(vertices=v.T), ValueError, "'vertices' must be C-contiguous"),
    (lambda np, v: dict(vertices=v.tolist()), TypeError, "'vertices' must be an array"),
    (lambda np, v: dict(vertices=v, normals=np.zeros((3, 3), np.float32)), ValueError,
     "'normals' must hold 3 items per vertex, 12 for the 4 vertices, not 9"),
    (lambda np, v: dict(vertices=v, colors=np.zeros((4, 4), np.float32)), ValueError, "'colors' must be a uint8 array"),
    (lambda np, v: dict(vertices=v, indices=np.array([0, 1, 2], np.int64)), ValueError, "'indices' must be a uint16 array"),
    (lambda np, v: dict(vertices=v, indices=np.array([0, 1, 4], np.uint16)), ValueError,
     "'indices' holds 4 at 2, beyond the 4 vertices"),
    (lambda np, v: dict(vertices=v, indices=np.array([0, 1], np.uint16)), ValueError, "three indices per triangle, not 2"),
    (lambda np, v: dict(vertices=v), ValueError, "without indices, the vertices make triangles three by three, not 4"),
    (lambda np, v: dict(vertices=v, tangents=b"\0" * 64), ValueError, "'tangents' must be a float32 array"),
]


@pytest.mark.parametrize("arrays, error, message", FROM_ARRAYS_ERRORS)
def test_from_arrays_checks_the_arrays_against_each_other(window, arrays, error, message):
    np = pytest.importorskip("numpy")
    v = np.array([[0, 0, 0], [1, 0, 0], [0, 1, 0], [1, 1, 0]], np.float32)
    with pytest.raises(error, match=message):
        Mesh.from_arrays(**arrays(np, v))


def test_update_buffer_is_checked_against_the_buffer(window):
    cube = Mesh.gen_cube(1, 1, 1)
    size = cube.vertex_count * 3 * 4
    cube.update_buffer(0, bytes(size))
    cube.update_buffer(0, bytes(12), size - 12)
    for index, data, offset, message in [
        (0, bytes(size + 4), 0, "do not fit"), (0, bytes(12), size - 8, "do not fit"),
        (0, bytes(4), -4, "do not fit"), (9, bytes(4), 0, "index"), (4, bytes(4), 0, "no vertex buffer 4"),
    ]:
        with pytest.raises(ValueError, match=message):
            cube.update_buffer(index, data, offset)
    with pytest.raises(TypeError):
        cube.update_buffer(0, "text")


def test_export_writes_files(window, tmp_path):
    cube = Mesh.gen_cube(1, 1, 1)
    assert cube.export(tmp_path / "cube.obj") is True
    assert cube.export_as_code(str(tmp_path / "cube.h")) is True
    assert (tmp_path / "cube.obj").read_text().count("\nv ") == cube.vertex_count
    assert Model.load(tmp_path / "cube.obj").valid
    cube.unload()
    with pytest.raises(ValueError):
        cube.export(tmp_path / "again.obj")


# A face's corners name only what the mesh has: v/vt/vn, v//vn, v/vt or v alone.
CORNERS = {(True, True): r"(\d+)/\1/\1", (False, True): r"(\d+)//\1", (True, False): r"(\d+)/\1",
           (False, False): r"\d+"}


@pytest.mark.parametrize("name, dropped, texcoords, normals", [
    ("positions.glb", ("NORMAL", "TEXCOORD_0"), False, False),
    ("normals.glb", ("TEXCOORD_0",), False, True),
    ("texcoords.glb", ("NORMAL",), True, False),
    ("voxels.vox", None, False, True),
], ids=["positions", "normals", "texcoords", "voxels"])
def test_obj_export_of_a_mesh_without_texcoords_or_normals(run_python, tmp_path, name, dropped, texcoords, normals):
    # raylib wrote every vertex's texture coordinates and normal, through null pointers.
    def drop(doc, at):
        for attribute in dropped:
            del doc["meshes"][0]["primitives"][0]["attributes"][attribute]
    (tmp_path / name).write_bytes(vox(vox_size(4, 4, 4), voxels((0, 0, 0), (3, 3, 3))) if dropped is None else edited_bar(drop))
    out = tmp_path / "out.obj"
    run_python(f"""
        import pelkin as rl
        rl.window.init(64, 64, "export")
        mesh = rl.Model.load({str(tmp_path / name)!r}).meshes[0]
        assert mesh.vertex_count > 0 and mesh.export({str(out)!r}) is True
        back = rl.Model.load({str(out)!r}).meshes[0]
        assert back.triangle_count == mesh.triangle_count and back.vertex_count == 3 * mesh.triangle_count
        rl.window.close()
    """)
    lines = out.read_text().splitlines()
    counts = {kind: sum(line.split(" ", 1)[0] == kind for line in lines) for kind in ("v", "vt", "vn", "f")}
    assert counts["vt"] == counts["v"] * texcoords and counts["vn"] == counts["v"] * normals and counts["f"] > 0
    corners = [corner for line in lines if line.startswith("f ") for corner in line.split()[1:]]
    assert all(re.fullmatch(CORNERS[texcoords, normals], corner) for corner in corners)


# A float of 39 digits in every coordinate: raylib sized the OBJ text for coordinates
# under 10000, and the C header at a fixed 64 MiB.
@pytest.mark.parametrize("method, file_name, triangles", [
    ("export", "huge.obj", 10_000),
    ("export_as_code", "huge.h", 130_000),
], ids=["obj", "code"])
def test_exports_hold_a_large_mesh_of_huge_coordinates(run_python, tmp_path, method, file_name, triangles):
    source = tmp_path / "source.obj"
    source.write_text("v -3e38 -3e38 -3e38\nv 3e38 -3e38 -3e38\nv -3e38 3e38 -3e38\n" + "f 1 2 3\n" * triangles)
    out = tmp_path / file_name
    run_python(f"""
        import pelkin as rl
        rl.window.init(64, 64, "export")
        mesh = rl.Model.load({str(source)!r}).meshes[0]
        assert mesh.vertex_count == {3 * triangles}
        assert mesh.{method}({str(out)!r}) is True
        if {method!r} == "export":
            assert rl.Model.load({str(out)!r}).meshes[0].vertex_count == {3 * triangles}
        rl.window.close()
    """, timeout=120)
    text = out.read_text()
    if method == "export_as_code":
        vertices = text.split("HUGE_VERTEX_DATA[")[1].split("};")[0]
        assert vertices.count("f") == 9 * triangles and text.rstrip().endswith("};")


def test_a_heightmap_of_one_pixel_has_no_vertices_and_draws(window):
    flat = Mesh.gen_heightmap(Image.gen_color(1, 1, (255, 255, 255, 255)), (1, 1, 1))
    assert flat.valid and flat.vertex_count == 0 and flat.triangle_count == 0
    model = Model.load_from_mesh(flat)
    window.begin_drawing()
    model.draw((0, 0, 0))
    flat.draw(Material.default(), IDENTITY)
    window.end_drawing()


# ---- ownership ---------------------------------------------------------------------------

def test_a_mesh_handed_to_a_model_becomes_its_view(window):
    mesh = Mesh.gen_cube(1, 1, 1)
    model = Model.load_from_mesh(mesh)
    assert model.valid and mesh.owned_by_model and mesh.valid and mesh.vertex_count == 24
    with pytest.raises(ValueError, match="already belongs to a Model"):
        Model.load_from_mesh(mesh)
    with pytest.raises(TypeError, match="belongs to a Model"):
        mesh.unload()
    view = model.meshes[0]
    del model                      # the views keep it alive
    assert view.valid and mesh.valid
    assert view.bounding_box == mesh.bounding_box


def test_views_of_an_unloaded_model_read_empty(window):
    model = Model.load(CRATE)
    mesh, material = model.meshes[0], model.materials[0]
    model.unload()
    assert not model.valid and model.meshes == () and model.materials == ()
    assert not mesh.valid and mesh.vertex_count == 0 and len(mesh.vertices) == 0
    assert not material.valid
    with pytest.raises(ValueError):
        material.map_color(0)
    window.begin_drawing()
    model.draw((0, 0, 0))
    mesh.draw(Material.default(), IDENTITY)
    window.end_drawing()
    model.unload()


def test_a_shared_texture_stays_the_callers(window):
    tex = Texture.load(PNG)
    model = Model.load_from_mesh(Mesh.gen_cube(1, 1, 1))
    material = Material.default()
    for target in (model.materials[0], material):
        target.set_texture(rl.MaterialMapIndex.Diffuse, tex)
        assert target.map_texture(0) is tex and target.map_texture(1) is None
    material.unload()
    model.unload()
    assert tex.valid                 # neither released it
    model = Model.load_from_mesh(Mesh.gen_cube(1, 1, 1))
    model.materials[0].set_texture(0, tex)
    tex.unload()                     # drawn as raylib's default texture from now on
    window.begin_drawing()
    model.draw((0, 0, 0))
    window.end_drawing()
    with pytest.raises(ValueError, match="texture is not loaded"):
        Material.default().set_texture(0, tex)
    with pytest.raises(ValueError, match="map_type"):
        Material.default().set_texture(12, Texture.load(PNG))


# A material's shader is shared as its textures are: the holder keeps the Shader alive, a
# release never reaches its program, and a Shader that cannot draw now gives the default.
RED_FS = """#version 330
out vec4 finalColor;
uniform vec4 tint;
void main() { finalColor = tint; }
"""

SHADER_SCENE = f"""
import ctypes, gc
import pytest
import pelkin as rl
from pelkin.window.window import window
gl = ctypes.CDLL("libGL.so.1")
gl.glIsProgram.restype = ctypes.c_ubyte
window.init(64, 48, "material shader")
cam = rl.Camera3D((0, 0, 5), (0, 0, 0), (0, 1, 0), 60, 0)
cube = rl.Mesh.gen_cube(3, 3, 3)
def red_shader():
    sh = rl.Shader.load_from_memory(None, {RED_FS!r})
    sh.set_value(sh.get_location("tint"), (1, 0, 0, 1), rl.ShaderUniformDataType.Vec4)
    return sh
def centre(draw):
    window.begin_drawing()
    rl.clear_background((0, 0, 0, 255))
    with rl.mode_3d(cam):
        draw()
    window.end_drawing()
    return tuple(rl.Image.from_screen().get_pixel(32, 24))
RED, WHITE = (255, 0, 0, 255), (255, 255, 255, 255)
"""


def test_a_shader_set_on_materials_stays_the_callers(run_python):
    run_python(SHADER_SCENE + f"""
sh = red_shader()
own = rl.Material.default()
own.shader = sh
crate = rl.Model.load({CRATE!r})
view = crate.materials[crate.mesh_material[0]]
view.shader = sh
single = rl.Model.load_from_mesh(rl.Mesh.gen_cube(3, 3, 3))
single.materials[0].shader = sh
assert own.shader is sh and view.shader is sh and crate.materials[crate.mesh_material[0]].shader is sh
assert crate.materials[1 - crate.mesh_material[0]].shader is None
assert centre(lambda: cube.draw(own, rl.Matrix.identity())) == RED
assert centre(lambda: single.draw((0, 0, 0))) == RED
assert centre(lambda: cube.draw(single.materials[0], rl.Matrix.identity())) == RED
centre(lambda: crate.draw((0, 0, 0)))
# The material, and a model through its views, keep the Shader alive.
kept = rl.Material.default()
kept.shader = red_shader()
del view
gc.collect()
assert kept.shader.valid and crate.materials[crate.mesh_material[0]].shader is sh
assert centre(lambda: cube.draw(kept, rl.Matrix.identity())) == RED
# Releasing the materials and models lets go of the Shader without releasing its program.
program = sh.id
own.unload(); crate.unload(); del single, kept
gc.collect()
assert own.shader is None and crate.materials == ()
assert sh.valid and gl.glIsProgram(program)
again = rl.Material.default()
again.shader = sh
assert centre(lambda: cube.draw(again, rl.Matrix.identity())) == RED
again.shader = None
assert again.shader is None and centre(lambda: cube.draw(again, rl.Matrix.identity())) == WHITE
# raylib's own default shader, as a Shader, is never released with a material either.
default = rl.Shader.load(None, None)
again.shader = default
assert centre(lambda: cube.draw(again, rl.Matrix.identity())) == WHITE
again.unload(); del default
gc.collect()
assert centre(lambda: cube.draw(rl.Material.default(), rl.Matrix.identity())) == WHITE
window.close()
""")


def test_a_shader_that_cannot_draw_gives_the_default_one(run_python):
    run_python(SHADER_SCENE + f"""
sh, other = red_shader(), red_shader()
own = rl.Material.default()
own.shader = sh
single = rl.Model.load_from_mesh(rl.Mesh.gen_cube(3, 3, 3))
single.materials[0].shader = other
assert centre(lambda: cube.draw(own, rl.Matrix.identity())) == RED
sh.unload(); other.unload()
assert own.shader is sh and not sh.valid      # still the one set, drawn as the default
assert centre(lambda: cube.draw(own, rl.Matrix.identity())) == WHITE
assert centre(lambda: cube.draw_instanced(own, [rl.Matrix.identity()])) != RED
assert centre(lambda: single.draw((0, 0, 0))) == WHITE
with pytest.raises(ValueError, match="shader is not loaded in the open window"):
    own.shader = sh
# A window closed: its shaders and materials are of no use in the next one.
old_shader, old_material = red_shader(), rl.Material.default()
old_material.shader = old_shader
window.close()
window.init(64, 48, "second")
cam_cube = rl.Mesh.gen_cube(3, 3, 3)
fresh = rl.Material.default()
with pytest.raises(ValueError, match="shader is not loaded in the open window"):
    fresh.shader = old_shader
with pytest.raises(ValueError, match="material is not loaded in the open window"):
    old_material.shader = red_shader()
old_material.shader = None                      # letting go is always possible
assert old_material.shader is None and fresh.shader is None
assert centre(lambda: cam_cube.draw(fresh, rl.Matrix.identity())) == WHITE
window.close()
""")


@pytest.mark.parametrize("value, error, message", [
    (3, TypeError, "Material.shader must be Shader or None, not int"),
    ("shader.fs", TypeError, "Material.shader must be Shader or None, not str"),
    (Material, TypeError, "Material.shader must be Shader or None, not type"),
    (lambda rl: rl.Shader.load_from_memory(None, "#version 330\nvoid main() { oops }"), ValueError,
     "shader is not loaded in the open window"),
    (lambda rl: rl.Shader(), ValueError, "shader is not loaded in the open window"),
])
def test_material_shader_takes_a_usable_shader_or_none(window, value, error, message):
    if callable(value) and not isinstance(value, type):
        value = value(rl)
    material = Material.default()
    with pytest.raises(error, match=message):
        material.shader = value
    assert material.shader is None


def test_material_shader_reads_none_until_one_is_set(window, tmp_path):
    (tmp_path / "one.mtl").write_text("newmtl red\nKd 1 0 0\n")
    (loaded,) = Material.load(tmp_path / "one.mtl")
    crate = Model.load(CRATE)
    assert loaded.shader is None and all(m.shader is None for m in crate.materials)
    sh = rl.Shader.load_from_memory(None, RED_FS)
    for target in (loaded, crate.materials[0]):
        target.shader = sh
        assert target.shader is sh
    with pytest.raises(NotImplementedError):
        del loaded.shader
    loaded.unload()
    assert loaded.shader is None
    with pytest.raises(ValueError, match="material is not loaded"):
        loaded.shader = sh
    loaded.shader = None


def test_materials_load_from_a_material_file(window, tmp_path):
    (tmp_path / "two.mtl").write_text("newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\n")
    materials = Material.load(tmp_path / "two.mtl")
    assert len(materials) == 2 and all(m.valid for m in materials)
    assert materials[0].map_color(0) == (255, 0, 0, 255)
    assert Material.load(tmp_path / "missing.mtl") == []
    for m in materials:
        m.unload()
        assert not m.valid


def test_set_mesh_material_is_checked(window):
    crate = Model.load(CRATE)
    assert crate.mesh_material == (1,) and len(crate.materials) == 2
    crate.set_mesh_material(0, 0)
    assert crate.mesh_material == (0,)
    with pytest.raises(ValueError, match="1 meshes and 2 materials"):
        crate.set_mesh_material(0, 2)
    with pytest.raises(ValueError):
        crate.set_mesh_material(-1, 0)


# ---- animations --------------------------------------------------------------------------

def test_animation_reports_its_skeleton(window):
    bar = Model.load(BAR)
    bend, *others = ModelAnimation.load(BAR)
    assert [anim.name for anim in others] == ["sway", "nod"]
    assert (bend.name, bend.bone_count, bend.keyframe_count, bend.valid) == ("bend", 2, bend.frame_count, True)
    assert bar.valid and bar.bone_count == 2 and bar.animation_valid(bend)
    for frame in (0, 1e9, -1e9, bend.keyframe_count, -0.0001):
        bar.update_animation(bend, frame)
    with pytest.raises(ValueError, match="finite"):
        bar.update_animation(bend, float("inf"))
    with pytest.raises(ValueError, match="blend"):
        bar.update_animation_ex(bend, 0, bend, 0, 1.5)
    bend.unload()
    assert not bend.valid and bend.keyframe_count == 0
    with pytest.raises(ValueError, match="not loaded"):
        bar.update_animation(bend, 0)


@pytest.mark.parametrize("animations, error", [
    (lambda anims: anims, None), (lambda anims: tuple(anims) + tuple(anims), None), (lambda anims: [], None),
    (lambda anims: anims[:1] + [None], "animations\\[1\\] must be a ModelAnimation, not NoneType"),
    (lambda anims: 5, "animations must be a sequence of ModelAnimation"),
], ids=["list", "twice", "empty", "bad item", "not a sequence"])
def test_unload_model_animations_releases_the_list_load_gave(animations, error):
    anims = ModelAnimation.load(BAR)
    if error is None:
        assert rl.unload_model_animations(animations(anims)) is None
        assert not any(anim.valid for anim in animations(anims))
    else:
        with pytest.raises(TypeError, match=error):
            rl.unload_model_animations(animations(anims))
        assert all(anim.valid for anim in anims)  # checked before any is released


@pytest.mark.parametrize("index, point", [
    (0, (-0.75, 1.0, 0.25)),    # bend ends turned 90 degrees: the tip lies to the left
    (1, (0.0, 1.9, 0.25)),      # sway and nod end upright again
    (2, (0.0, 1.9, 0.25)),
], ids=["bend", "sway", "nod"])
def test_the_last_frame_of_an_animation_is_its_last_key(window, index, point):
    # The last frame samples the animation exactly at its last key time.
    bar = Model.load(BAR)
    anim = ModelAnimation.load(BAR)[index]
    bar.update_animation(anim, anim.keyframe_count - 1)
    cam = rl.Camera3D((0, 1, 6), (0, 1, 0), (0, 1, 0), 45, 0)
    window.begin_drawing()
    rl.clear_background(rl.RAYWHITE)
    with rl.mode_3d(cam):
        bar.draw((0, 0, 0))
    shot = Image.from_screen()
    window.end_drawing()
    r, g, b, _ = shot.get_pixel(*map(int, rl.get_world_to_screen(point, cam)))
    assert r > 200 and g < 120, (r, g, b)


def test_an_animation_of_other_bones_is_refused(window):
    crate = Model.load(CRATE)
    bend = ModelAnimation.load(BAR)[0]
    assert not crate.animation_valid(bend)
    with pytest.raises(ValueError, match="2 bones, the model's skeleton 0"):
        crate.update_animation(bend, 1)
    with pytest.raises(ValueError, match="bones"):
        crate.update_animation_ex(bend, 0, bend, 1, 0.5)


def edited_bar(edit, extra=b"", replace=(b"", b"")):
    """The bar's GLB with its JSON document changed by edit(doc, at), `at` being where `extra`
    starts, appended to the binary chunk, and then its text by `replace` (old, new)."""
    data = open(BAR, "rb").read()
    length = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(data[20:20 + length])
    binary = data[28 + length:28 + length + struct.unpack_from("<I", data, 20 + length)[0]]
    edit(doc, len(binary))
    binary += extra
    doc["buffers"][0]["byteLength"] = len(binary)
    binary += bytes(-len(binary) % 4)
    text = json.dumps(doc).encode().replace(*replace)
    text += b" " * (-len(text) % 4)
    body = struct.pack("<II", len(text), 0x4E4F534A) + text + struct.pack("<II", len(binary), 0x004E4942) + binary
    return b"glTF" + struct.pack("<II", 2, 12 + len(body)) + body


def without_vertices(doc, at):
    """The bar's mesh with its attributes and indices cut to a count of 0."""
    primitive = doc["meshes"][0]["primitives"][0]
    for accessor in [*primitive["attributes"].values(), primitive["indices"]]:
        doc["accessors"][accessor]["count"] = 0


def root_joint(doc, at):
    for node in doc["nodes"]:
        node.pop("children", None)


def long_animation(keys, seconds, joints=0):
    """The bar's bend as `keys` key times spread over `seconds`, on a skin of `joints`
    more joints: an edit of edited_bar and its extra bytes."""
    times = struct.pack(f"<{keys}f", *(seconds * i / (keys - 1) for i in range(keys)))
    turns = struct.pack("<4f", 0, 0, 0, 1) * keys

    def edit(doc, at):
        doc["bufferViews"] += [{"buffer": 0, "byteOffset": at, "byteLength": len(times)},
                               {"buffer": 0, "byteOffset": at + len(times), "byteLength": len(turns)}]
        views = len(doc["bufferViews"])
        doc["accessors"][7].update(bufferView=views - 2, count=keys, max=[seconds])
        doc["accessors"][8].update(bufferView=views - 1, count=keys)
        doc["skins"][0]["joints"] += [3] * joints
    return edit, times + turns


def set_in(*path_and_value):
    *path, key, value = path_and_value

    def edit(doc, at):
        for step in path:
            doc = doc[step]
        doc[key] = value
    return edit


# Accessors 7 and 8 are the key times and the turns of the bar's one animation sampler.
@pytest.mark.parametrize("edit, extra, model_loads", [
    # raylib 6.0 dereferences the parent of the first joint.
    (root_joint, b"", True),
    # It reads the output at the key it finds (three values a key for a cubic spline)...
    (set_in("animations", 0, "samplers", 0, "interpolation", "CUBICSPLINE"), b"", True),
    (set_in("accessors", 8, "count", 2), b"", True),
    # ...of the size the path needs: four floats into a translation of three.
    (set_in("animations", 0, "channels", 0, "target", "path", "translation"), b"", True),
    # An hour of poses of 202 joints, 60 a second: gigabytes in small blocks.
    (*long_animation(2, 3600.0, joints=200), True),
    # Each joint's parent is searched among all the joints.
    (set_in("skins", 0, "joints", [2, 3] * 2500), b"", False),
], ids=["root joint", "cubic spline without tangents", "fewer turns than keys", "turns as translations",
        "poses of gigabytes", "5000 joints"])
def test_animations_raylib_cannot_read_are_none(run_python, tmp_path, edit, extra, model_loads):
    broken = tmp_path / "broken.glb"
    broken.write_bytes(edited_bar(edit, extra))
    run_python(f"""
        import pelkin as rl
        from pelkin.model_animation.model_animation import ModelAnimation
        assert ModelAnimation.load({str(broken)!r}) == []
        assert ModelAnimation.load({str(tmp_path / "missing.glb")!r}) == []
        assert len(ModelAnimation.load({BAR!r})) == 3
        rl.window.init(64, 64, "broken")
        assert rl.Model.load({str(broken)!r}).valid is {model_loads}
        rl.window.close()
    """)


def test_an_hour_long_animation_of_many_keys_loads(run_python, tmp_path):
    # raylib looked for each frame's keys through all of them: this took a minute.
    path = tmp_path / "long.glb"
    path.write_bytes(edited_bar(*long_animation(50000, 3600.0)))
    run_python(f"""
        import pelkin as rl
        bend = rl.ModelAnimation.load({str(path)!r})[0]
        assert (bend.keyframe_count, bend.bone_count) == (3600 * 60 + 1, 2)
        rl.window.init(64, 64, "long")
        bar = rl.Model.load({str(path)!r})
        for frame in (0, 1000, 3600 * 60):
            bar.update_animation(bend, frame)
        rl.window.close()
    """, timeout=30)


def positions_from(accessor, **changes):
    def edit(doc, at):
        doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = accessor
        doc["accessors"][accessor].update(changes)
    return edit


def joints_of_192(doc, at):
    # Bytes of the weights read as 192 joint quadruples.
    doc["accessors"].append({"bufferView": 4, "componentType": 5121, "count": 192, "type": "VEC4"})


def textured_by(view):
    """The bar's material textured by a PNG held in the buffer view `view` adds to the
    bar's own (its extra bytes: the PNG)."""
    def edit(doc, at):
        doc["bufferViews"].append({"buffer": 0, "byteOffset": at, "byteLength": len(TEXTURE_PNG), **view})
        doc["images"] = [{"bufferView": len(doc["bufferViews"]) - 1, "mimeType": "image/png"}]
        doc["textures"] = [{"source": 0}]
        doc["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {"index": 0}
    return edit


TEXTURE_PNG = open(PNG, "rb").read()


# raylib reads positions of three floats or shorts, and no others: it leaves the mesh without
# vertices, then writes the joints into room for none. A key named twice is read twice by
# cgltf and once by json. An image in a buffer view is read by its type, whether the file
# gives one or not, and copied from its view a stride apart.
@pytest.mark.parametrize("edit, extra, replace", [
    (positions_from(2), b"", (b"", b"")),
    (positions_from(0, componentType=5121), b"", (b"", b"")),
    (joints_of_192, b"", (b'"JOINTS_0": 3', b'"JOINTS_0": 9, "JOINTS_0": 3')),
    (textured_by({}), TEXTURE_PNG, (b'"mimeType": "image/png"', b'"name": "image/png"')),
    (textured_by({"byteStride": 200}), TEXTURE_PNG, (b"", b"")),
], ids=["two floats", "three bytes", "joints named twice", "image without its type", "image a stride apart"])
def test_gltf_meshes_raylib_cannot_read_load_empty(run_python, tmp_path, edit, extra, replace):
    broken = tmp_path / "broken.glb"
    broken.write_bytes(edited_bar(edit, extra, replace=replace))
    run_python(f"""
        import pelkin as rl
        rl.window.init(64, 64, "broken")
        assert not rl.Model.load({str(broken)!r}).valid
        rl.window.close()
    """)


def bar_parts():
    """The bar's JSON document and its binary chunk."""
    data = open(BAR, "rb").read()
    length = struct.unpack_from("<I", data, 12)[0]
    binary = data[28 + length:28 + length + struct.unpack_from("<I", data, 20 + length)[0]]
    return json.loads(data[20:20 + length]), binary


def value_of(accessor, fmt, value):
    """A change of the bar's binary: the first value of an accessor set to `value`."""
    def change(doc, binary):
        view = doc["bufferViews"][doc["accessors"][accessor]["bufferView"]]
        struct.pack_into(fmt, binary, view["byteOffset"], value)
    return change


def cut_to(length):
    def change(doc, binary):
        del binary[length:]
    return change


# The bar as a glTF text file whose buffer is a file beside it, a data URI, or a file not
# there. raylib went on with a buffer that failed to load, read a short file as if it held
# the whole buffer, and kept index and joint values past the vertices and the skeleton.
# Accessor 5 holds the bar's indices (into 48 vertices), accessor 3 its joints (of 2).
@pytest.mark.parametrize("buffer, change, model_loads, animations", [
    ("file", None, True, 3),
    ("data", None, True, 3),
    ("missing", None, False, 0),
    ("file", cut_to(100), False, 0),
    ("data", cut_to(100), False, 0),
    ("plain data", None, False, 0),
    ("file", value_of(5, "<H", 60000), False, 3),
    ("file", value_of(5, "<H", 48), False, 3),
    ("data", value_of(3, "<B", 255), False, 3),
    ("file", value_of(3, "<B", 2), False, 3),
], ids=["file", "data URI", "missing file", "short file", "short data URI", "data URI not base64",
        "index 60000", "index one past", "joint 255", "joint one past"])
def test_gltf_buffers_and_values_raylib_cannot_read_load_empty(run_python, tmp_path, buffer, change,
                                                                model_loads, animations):
    doc, binary = bar_parts()
    binary = bytearray(binary)
    if change:
        change(doc, binary)
    encoded = base64.b64encode(binary).decode()
    doc["buffers"][0]["uri"] = {"file": "bar.bin", "missing": "gone.bin",
                                "data": "data:application/octet-stream;base64," + encoded,
                                "plain data": "data:application/octet-stream," + encoded}[buffer]
    (tmp_path / "bar.bin").write_bytes(binary)
    path = str(tmp_path / "bar.gltf")
    (tmp_path / "bar.gltf").write_text(json.dumps(doc))
    run_python(f"""
        import pelkin as rl
        assert len(rl.ModelAnimation.load({path!r})) == {animations}
        rl.window.init(64, 64, "gltf")
        model = rl.Model.load({path!r})
        assert model.valid is {model_loads}
        bend = rl.ModelAnimation.load({BAR!r})[0]
        if model.valid:
            model.update_animation(bend, 1)
            hit = rl.get_ray_collision_mesh(rl.Ray((0, 1, 5), (0, 0, -1)), model.meshes[0], {IDENTITY!r})
            assert hit.hit
        rl.window.close()
    """)


def vox(*chunks):
    """A MagicaVoxel file: its chunks as children of the MAIN chunk."""
    body = b"".join(chunks)
    return b"VOX " + struct.pack("<I", 150) + b"MAIN" + struct.pack("<II", 0, len(body)) + body


def vox_chunk(name, content):
    return name + struct.pack("<II", len(content), 0) + content


def voxels(*places, count=None):
    return vox_chunk(b"XYZI", struct.pack("<I", len(places) if count is None else count)
                     + b"".join(bytes([*place, 1]) for place in places))


def vox_size(x, y, z):
    return vox_chunk(b"SIZE", struct.pack("<III", x, y, z))


PALETTE = vox_chunk(b"RGBA", bytes(range(256)) * 4)


# Two voxels that share no face: 24 vertices each. raylib read the file without looking at
# its size and wrote voxels where their coordinates said, SIZE or not.
@pytest.mark.parametrize("data, vertices", [
    (vox(vox_size(2, 2, 2), voxels((0, 0, 0), (1, 1, 1)), PALETTE), 48),
    (vox(vox_size(9, 9, 9), voxels((0, 0, 0)), vox_size(2, 2, 2), voxels((0, 0, 0), (1, 1, 1))), 48),
    (vox(vox_size(2, 2, 2), voxels((0, 0, 0), (200, 100, 250))), None),
    (vox(vox_size(2, 2, 2), voxels((0, 0, 0), (0, 2, 0))), None),
    (vox(voxels((0, 0, 0), (1, 1, 1)), vox_size(2, 2, 2)), None),
    (vox(vox_size(2, 2, 2), voxels((0, 0, 0), count=1 << 28)), None),
    (vox(vox_size(2, 2, 2), voxels((0, 0, 0)))[:-2], None),
    (vox(vox_size(2, 2, 2), vox_chunk(b"RGBA", bytes(16))), None),
    (vox(vox_size(0, 2, 2)), None),
    (vox(vox_size(2, 2, 1 << 31)), None),
    (b"VOX ", None),
], ids=["two voxels", "a second model", "voxel far outside", "voxel one past", "voxels before the size",
        "count past the end", "cut short", "short palette", "size 0", "size 2**31", "header only"])
def test_vox_files_raylib_cannot_read_load_empty(run_python, tmp_path, data, vertices):
    (tmp_path / "model.vox").write_bytes(data)
    out = run_python(f"""
        import pelkin as rl
        rl.window.init(64, 64, "vox")
        model = rl.Model.load({str(tmp_path / "model.vox")!r})
        print("vertices", model.meshes[0].vertex_count if model.valid else None)
        rl.window.close()
    """)
    assert f"vertices {vertices}" in out.stdout.splitlines()


QUAD = b"v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
RING = b"".join(b"v %d %d 0\n" % (i % 5, i // 5) for i in range(20))


@pytest.mark.parametrize("text, triangles", [
    # tinyobj separates words by spaces and tabs only, and starts a line at a lone CR too:
    # read otherwise, these faces name positions tinyobj never read.
    (b"v 0 0 0\nv 1 0 0\nv\x0c1 1 0\nf 1 2 3\n", None),
    (b"v 0 0 0\nv 1 0 0\n\x0bv 1 1 0\nf 1 2 3\n", None),
    (QUAD + b"# note\rf 1 2 9\n", None),
    (QUAD.replace(b"\n", b"\r\n") + b"f 1 2 3\r\n", 1),
    # Lines were copied into a stack buffer of 4096 bytes.
    (QUAD + b"# " + b"x" * 5000 + b"\nf 1 2 3\n", None),
    (QUAD + b"f 1 2 3" + b" " * 4090 + b"\n", None),
    # Corners were kept in an array of 16, and the triangles of 8 or more corners
    # overflowed theirs: now faces keep 16 corners.
    (RING + b"f " + b" ".join(b"%d" % i for i in range(1, 9)) + b"\n", 6),
    (RING + b"f " + b" ".join(b"%d" % i for i in range(1, 21)) + b"\n", 14),
], ids=["form feed", "vertical tab", "lone CR", "CRLF", "long comment", "long face", "8 corners", "20 corners"])
def test_obj_lines_are_read_as_tinyobj_reads_them(run_python, tmp_path, text, triangles):
    (tmp_path / "shape.obj").write_bytes(text)
    out = run_python(f"""
        import pelkin as rl
        rl.window.init(64, 64, "obj")
        model = rl.Model.load({str(tmp_path / "shape.obj")!r})
        print("triangles", model.meshes[0].triangle_count if model.valid else None)
        rl.window.close()
    """)
    assert f"triangles {triangles}" in out.stdout.splitlines()


@pytest.mark.parametrize("mtl", [
    # A name was scanned into a stack buffer of 4096 bytes; a line of no name left it unset.
    b"newmtl " + b"m" * 6000 + b"\nKd 1 0 0\nnewmtl \nKd 0 1 0\n",
    # A NUL hid the newline: the reader doubled its buffer at every line that followed.
    b"newmtl m\x00x\nKd 1 0 0\n" + b"Ns 10\n" * 40 + b"newmtl other\nKd 0 1 0\n",
], ids=["long name", "NUL"])
def test_material_files_tinyobj_misread_load(run_python, tmp_path, mtl):
    (tmp_path / "two.mtl").write_bytes(mtl)
    (tmp_path / "shape.obj").write_bytes(b"mtllib two.mtl\n" + QUAD + b"usemtl m\nf 1 2 3\n")
    run_python(f"""
        import pelkin as rl
        rl.window.init(64, 64, "mtl")
        assert len(rl.Material.load({str(tmp_path / "two.mtl")!r})) == 2
        model = rl.Model.load({str(tmp_path / "shape.obj")!r})
        assert model.valid and model.meshes[0].triangle_count == 1
        rl.window.close()
    """)


def gltf_text(image):
    """A textured triangle in glTF's text form, its buffer in a data URI, its image in a file."""
    import base64

    data = struct.pack("<9f", 0, 0, 0, 1, 0, 0, 0, 1, 0) + struct.pack("<6f", 0, 0, 1, 0, 0, 1)
    return json.dumps({
        "asset": {"version": "2.0"},
        "buffers": [{"byteLength": len(data), "uri": "data:application/octet-stream;base64,"
                     + base64.b64encode(data).decode()}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                        {"buffer": 0, "byteOffset": 36, "byteLength": 24}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                       "min": [0, 0, 0], "max": [1, 1, 0]},
                      {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC2"}],
        "images": [{"uri": image}], "textures": [{"source": 0}],
        "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "material": 0}]}],
        "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}], "scene": 0,
    }).encode()


# raylib opens the files a model names itself; a FIFO there blocked the load forever.
@pytest.mark.parametrize("files, load", [
    ({"scene.gltf": gltf_text("fifo.png")}, "len(Model.load(DIR / 'scene.gltf').meshes)"),
    ({"shape.obj": b"mtllib fifo.mtl\n" + QUAD + b"f 1 2 3\n"}, "len(Model.load(DIR / 'shape.obj').meshes)"),
    ({"shape.obj": b"mtllib paint.mtl\n" + QUAD + b"usemtl m\nf 1 2 3\n", "paint.mtl": b"newmtl m\nmap_Kd fifo.png\n"},
     "len(Model.load(DIR / 'shape.obj').meshes)"),
    # Material.load reads texture names from the working directory: this one is absolute.
    ({"paint.mtl": b"newmtl m\nmap_Kd DIR/fifo.png\n"}, "len(Material.load(DIR / 'paint.mtl'))"),
], ids=["gltf image", "obj mtllib", "mtl map_Kd of an obj", "mtl map_Kd"])
def test_files_a_model_names_are_checked_like_the_model(run_python, tmp_path, files, load):
    for name, data in files.items():
        (tmp_path / name).write_bytes(data.replace(b"DIR", bytes(tmp_path)))
    for name in ("fifo.png", "fifo.mtl"):
        os.mkfifo(tmp_path / name)
    out = run_python(f"""
        import faulthandler, pathlib
        import pelkin as rl
        from pelkin.material.material import Material
        from pelkin.model.model import Model
        DIR = pathlib.Path({str(tmp_path)!r})
        rl.window.init(64, 64, "named files")
        faulthandler.dump_traceback_later(20, exit=True)
        print({load})
        rl.window.close()
    """, timeout=60)
    *log, count = out.stdout.splitlines()
    assert count == "1"
    assert any("FILEIO" in line and "fifo" in line for line in log)


@pytest.mark.parametrize("name, data", [
    ("comment.obj", b"#"),
    ("no_faces.obj", b"v 0 0 0\nv 1 2 3\nvn 0 0 1\n"),
    ("no_vertices.glb", edited_bar(without_vertices)),
])
def test_a_model_file_without_vertices_gives_empty_meshes(run_python, tmp_path, name, data):
    # raylib's bounding box read the first vertex of a mesh that has none.
    (tmp_path / name).write_bytes(data)
    run_python(f"""
        import pelkin as rl
        from pelkin.image.image import Image
        rl.window.init(64, 64, "no vertices")
        zero = rl.BoundingBox((0, 0, 0), (0, 0, 0))
        model = rl.Model.load({str(tmp_path / name)!r})
        assert model.valid and model.bounding_box == zero
        for mesh in model.meshes:
            assert (mesh.vertex_count, mesh.triangle_count, len(mesh.vertices)) == (0, 0, 0)
            assert mesh.bounding_box == zero
        flat = rl.Mesh.gen_heightmap(Image.gen_color(1, 1, (255, 255, 255, 255)), (1, 1, 1))
        assert flat.vertex_count == 0 and flat.bounding_box == zero
        # The C header wrote the last element of each array, the one before an empty array.
        assert flat.export_as_code({str(tmp_path / "flat.h")!r}) is True
        assert flat.export({str(tmp_path / "flat.obj")!r}) is True
        rl.window.begin_drawing()
        rl.begin_mode_3d(((3, 3, 3), (0, 0, 0), (0, 1, 0), 45, 0))
        model.draw((0, 0, 0), 1.0, rl.WHITE)
        model.draw_wires((0, 0, 0), 1.0, rl.WHITE)
        rl.end_mode_3d()
        rl.window.end_drawing()
        model.unload()
        rl.window.close()
    """)


# ---- IQM and M3D: files whose offsets, counts and indices raylib follows unchecked ----------

def word(data, offset):
    return struct.unpack_from("<I", data, offset)[0]


def put(data, offset, fmt, value):
    out = bytearray(data)
    struct.pack_into(fmt, out, offset, value)
    return bytes(out)


def iqm_array(data, kind):
    """Where the IQM seed's vertex array of `kind` starts (4 blend indexes, 5 weights)."""
    records = word(data, 52)
    return next(word(data, records + 20 * i + 16) for i in range(word(data, 44)) if word(data, records + 20 * i) == kind)


def iqm_still_poses(data):
    # Poses of no animated channel: frames cost no bytes of frame data.
    for pose in range(2):
        data = put(data, word(data, 80) + 88 * pose + 4, "<I", 0)
    return put(put(data, 96, "<I", 0), 100, "<I", 0)


IQM = _iqm()[0]
IQM_BREAKS = {
    # The header alone: every table it names lies past the end of the file.
    "header only": lambda d: d[:124],
    "meshes past the end": lambda d: put(d, 40, "<I", len(d) - 8),
    "triangle corner outside its mesh": lambda d: put(d, word(d, 60) + 4, "<I", 9),
    "vertex array past the end": lambda d: put(d, word(d, 52) + 16, "<I", 0x7FFFFFF0),
    "frame data past the end": lambda d: put(d, 92, "<I", 4000),
    "joint parented to a later one": lambda d: put(d, word(d, 72) + 4, "<i", 1),
    "pose channels past the frame": lambda d: put(d, 96, "<I", 5),
    "weighted bone past the joints": lambda d: put(d, iqm_array(d, 4) + 8, "<B", 7),
    "animation frames past the frames": lambda d: put(d, word(d, 88) + 8, "<I", 4),
    "billions of still frames": lambda d: put(put(iqm_still_poses(d), 92, "<I", 1 << 31), word(d, 88) + 8, "<I", 1 << 31),
}


def m3d_chunk(data, magic):
    at = 8 + word(data, 12)
    while data[at:at + 4] != magic:
        at += word(data, at + 4)
    return at + 8


M3D = _m3d()[0]
M3D_BREAKS = {
    # The declared length of 0 made the loader read 4 GiB on.
    "declared length 0": (lambda d: b"3DMO" + struct.pack("<I", 0) + b"HEAD" + struct.pack("<IfI", 16, 1.0, 0)
                          + b"OMD3", False),
    "declared length past the end": (lambda d: put(d, 4, "<I", 2 * len(d)), False),
    "header past the end": (lambda d: put(d, 12, "<I", 4 * len(d)), False),
    "face corner past the vertices": (lambda d: put(d, m3d_chunk(d, b"MESH") + 3, "<B", 60), False),
    "texture coordinate past the map": (lambda d: put(d, m3d_chunk(d, b"MESH") + 4, "<B", 60), False),
    "material name past the strings": (lambda d: put(d, m3d_chunk(d, b"MTRL"), "<B", 200), False),
    "skin of a missing bone": (lambda d: put(d, m3d_chunk(d, b"BONE") + 6, "<B", 3), False),
    "bone parented to itself": (lambda d: put(d, m3d_chunk(d, b"BONE") + 2, "<B", 0), False),
    "action on a missing bone": (lambda d: put(d, m3d_chunk(d, b"ACTN") + 12, "<B", 3), False),
    # Poses every 17 ms of a 49-day action: the model stands, its animation is refused.
    "49 days of action": (lambda d: put(d, m3d_chunk(d, b"ACTN") + 3, "<I", 0xFFFFFFFF), True),
    "inflates past 64 MiB": (lambda d: deflated(d[8:-4] + b"XTRA" + struct.pack("<I", 80 << 20) + bytes((80 << 20) - 8)
                                                 + b"OMD3"), False),
}


def deflated(body):
    body = zlib.compress(body, 9)
    return b"3DMO" + struct.pack("<I", 8 + len(body)) + body


@pytest.mark.parametrize("name, data", [("quad.iqm", IQM), ("quad.m3d", M3D), ("deflated.m3d", _m3d(deflated=True)[0])])
def test_iqm_and_m3d_models_load_with_their_animations(run_python, tmp_path, name, data):
    (tmp_path / name).write_bytes(data)
    run_python(f"""
        import pelkin as rl
        path = {str(tmp_path / name)!r}
        anims = rl.ModelAnimation.load(path)
        assert len(anims) == 1 and anims[0].keyframe_count > 1, anims
        rl.window.init(64, 64, "models")
        model = rl.Model.load(path)
        assert model.valid and sum(mesh.triangle_count for mesh in model.meshes) == 2
        assert model.animation_valid(anims[0])
        for frame in range(anims[0].keyframe_count + 2):
            model.update_animation(anims[0], frame)
        model.unload()
        rl.window.close()
    """)


def run_broken_model(run_python, path, model_loads):
    run_python(f"""
        import pelkin as rl
        assert rl.ModelAnimation.load({path!r}) == []
        rl.window.init(64, 64, "broken")
        model = rl.Model.load({path!r})
        assert model.valid is {model_loads}
        model.unload()
        rl.window.close()
    """)


@pytest.mark.parametrize("edit", IQM_BREAKS.values(), ids=IQM_BREAKS.keys())
def test_iqm_files_raylib_cannot_follow_load_empty(run_python, tmp_path, edit):
    (tmp_path / "broken.iqm").write_bytes(edit(IQM))
    run_broken_model(run_python, str(tmp_path / "broken.iqm"), False)


@pytest.mark.parametrize("edit, model_loads", M3D_BREAKS.values(), ids=M3D_BREAKS.keys())
def test_m3d_files_raylib_cannot_follow_load_empty(run_python, tmp_path, edit, model_loads):
    (tmp_path / "broken.m3d").write_bytes(edit(M3D))
    run_broken_model(run_python, str(tmp_path / "broken.m3d"), model_loads)


# ---- windows: none, closed, reopened ------------------------------------------------------

def test_without_a_window_nothing_reaches_gl(run_python):
    run_python(f"""
        import pytest
        import pelkin as rl
        mesh = rl.Mesh.gen_cube(1, 1, 1)
        model = rl.Model.load({CRATE!r})
        assert not mesh.valid and not model.valid and not rl.Material.default().valid
        material = rl.Material.default()
        with pytest.raises(ValueError, match="material is not loaded"):
            material.shader = rl.Shader.load(None, None)
        material.shader = None
        assert material.shader is None
        assert rl.Material.load({CRATE!r}) == []
        with pytest.raises(ValueError):
            rl.Model.load_from_mesh(mesh)
        with pytest.raises(RuntimeError, match="no window is open"):
            model.draw((0, 0, 0))
        assert len(rl.ModelAnimation.load({BAR!r})) == 3    # CPU only
        mesh.unload(); model.unload()
    """)


def test_models_of_a_closed_window_are_not_released_into_the_next(run_python):
    run_python(f"""
        import pytest
        import pelkin as rl
        from pelkin.window.window import window
        window.init(64, 48, "first")
        model = rl.Model.load({CRATE!r})
        mesh = rl.Mesh.gen_sphere(1, 8, 8)
        material = rl.Material.default()
        view = rl.Model.load_from_mesh(rl.Mesh.gen_cube(1, 1, 1)).meshes[0]
        bar = rl.Model.load({BAR!r})
        bend = rl.ModelAnimation.load({BAR!r})[0]
        window.close()
        window.init(64, 48, "second")
        fresh = rl.Model.load({CRATE!r})
        assert fresh.valid
        assert not any(x.valid for x in (model, mesh, material, view))
        with pytest.raises(ValueError):
            bar.update_animation(bend, 1)
        with pytest.raises(ValueError):
            mesh.gen_tangents()
        window.begin_drawing()
        model.draw((0, 0, 0)); mesh.draw(material, {IDENTITY}); view.draw(rl.Material.default(), {IDENTITY})
        fresh.draw((0, 0, 0))
        window.end_drawing()
        del model, mesh, material, view, bar   # CPU memory only: no GL call into this window
        assert fresh.valid and fresh.meshes[0].valid
        window.close()
    """)


@pytest.mark.parametrize("cls, loader", [(Mesh, "Mesh.gen_cube"), (Model, "Model.load"),
                                         (Material, "Material.default"), (ModelAnimation, "ModelAnimation.load")])
def test_types_name_their_loaders(window, cls, loader):
    assert cls.__doc__ and cls.unload.__doc__
    with pytest.raises(TypeError, match=f"{cls.__name__}\\(\\) cannot be called: use .*{loader}"):
        cls()
