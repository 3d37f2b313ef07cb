from collections.abc import Sequence
from os import PathLike
from typing import NoReturn, SupportsFloat, SupportsIndex, TypeAlias, final

from pelkin.bounding_box.bounding_box import BoundingBox
from pelkin.camera3d.camera3d import Camera3D
from pelkin.color.color import _ColorLike
from pelkin.material.material import Material
from pelkin.matrix.matrix import Matrix
from pelkin.mesh.mesh import Mesh
from pelkin.model_animation.model_animation import ModelAnimation
from pelkin.rectangle.rectangle import _RectangleLike
from pelkin.texture.texture import Texture
from pelkin.vector2.vector2 import _Vector2Like
from pelkin.vector3.vector3 import Vector3

_Float: TypeAlias = SupportsFloat | SupportsIndex
_Vector3Like: TypeAlias = Vector3 | Sequence[_Float]
_MatrixLike: TypeAlias = Matrix | Sequence[_Float]
_Camera3DLike: TypeAlias = Camera3D | Sequence[object]
_BoundingBoxLike: TypeAlias = BoundingBox | Sequence[object]
_Path: TypeAlias = str | PathLike[str]

@final
class Model:
    """A model: meshes, materials and a skeleton."""

    @staticmethod
    def load(file_name: _Path) -> Model:
        """A model from a file: OBJ, glTF/GLB, IQM, VOX, M3D (LoadModel)."""
    @staticmethod
    def load_from_mesh(mesh: Mesh) -> Model:
        """A model of one mesh, which it takes over (LoadModelFromMesh)."""
    def set_mesh_material(self, mesh_id: SupportsIndex, material_id: SupportsIndex) -> None:
        """Links a mesh to a material (SetModelMeshMaterial)."""
    def draw(self, position: _Vector3Like, scale: _Float = 1.0, tint: _ColorLike = ...) -> None:
        """Draws the model (DrawModel)."""
    def draw_ex(self, position: _Vector3Like, rotation_axis: _Vector3Like, rotation_angle: _Float,
                scale: _Vector3Like, tint: _ColorLike = ...) -> None:
        """Draws the model rotated and scaled (DrawModelEx)."""
    def draw_wires(self, position: _Vector3Like, scale: _Float = 1.0, tint: _ColorLike = ...) -> None:
        """Draws the model's edges (DrawModelWires)."""
    def draw_wires_ex(self, position: _Vector3Like, rotation_axis: _Vector3Like, rotation_angle: _Float,
                      scale: _Vector3Like, tint: _ColorLike = ...) -> None:
        """Draws the model's edges rotated and scaled (DrawModelWiresEx)."""
    def update_animation(self, anim: ModelAnimation, frame: _Float) -> None:
        """Poses the model at a frame of an animation (UpdateModelAnimation)."""
    def update_animation_ex(self, anim_a: ModelAnimation, frame_a: _Float, anim_b: ModelAnimation,
                            frame_b: _Float, blend: _Float) -> None:
        """Poses the model between two animations (UpdateModelAnimationEx)."""
    def animation_valid(self, anim: ModelAnimation) -> bool:
        """Whether an animation fits the model's skeleton (IsModelAnimationValid)."""
    def unload(self) -> None:
        """Releases the model, its meshes and materials now (UnloadModel)."""
    @property
    def valid(self) -> bool:
        """Whether the model and its meshes are loaded in the open window (IsModelValid)."""
    @property
    def bounding_box(self) -> BoundingBox:
        """The box around all its meshes (GetModelBoundingBox)."""
    @property
    def meshes(self) -> tuple[Mesh, ...]:
        """Its meshes, as views that keep the model alive."""
    @property
    def materials(self) -> tuple[Material, ...]:
        """Its materials, as views that keep the model alive."""
    @property
    def mesh_material(self) -> tuple[int, ...]:
        """The material index of each mesh."""
    @property
    def bone_count(self) -> int:
        """The number of bones of its skeleton."""
    @property
    def transform(self) -> Matrix:
        """The model's local transform."""
    @transform.setter
    def transform(self, value: _MatrixLike) -> None: ...
    def __reduce__(self) -> NoReturn: ...
    def __setstate__(self, __pyx_state: object) -> NoReturn: ...

def draw_billboard(camera: _Camera3DLike, texture: Texture, position: _Vector3Like, scale: _Float,
                   tint: _ColorLike = ...) -> None:
    """Draws a texture facing the camera (DrawBillboard)."""
def draw_billboard_rec(camera: _Camera3DLike, texture: Texture, source: _RectangleLike, position: _Vector3Like,
                       size: _Vector2Like, tint: _ColorLike = ...) -> None:
    """Draws part of a texture facing the camera (DrawBillboardRec)."""
def draw_billboard_pro(camera: _Camera3DLike, texture: Texture, source: _RectangleLike, position: _Vector3Like,
                       up: _Vector3Like, size: _Vector2Like, origin: _Vector2Like, rotation: _Float,
                       tint: _ColorLike = ...) -> None:
    """Draws part of a texture facing the camera, rotated (DrawBillboardPro)."""
def draw_bounding_box(box: _BoundingBoxLike, color: _ColorLike) -> None:
    """Draws the edges of a box (DrawBoundingBox)."""
