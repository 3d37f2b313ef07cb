from collections.abc import Buffer, Sequence
from os import PathLike
from typing import NoReturn, SupportsFloat, SupportsIndex, TypeAlias, final

from pelkin.bounding_box.bounding_box import BoundingBox
from pelkin.image.image import Image
from pelkin.material.material import Material
from pelkin.matrix.matrix import Matrix
from pelkin.ray.ray import Ray
from pelkin.ray_collision.ray_collision import RayCollision
from pelkin.vector3.vector3 import Vector3

_Float: TypeAlias = SupportsFloat | SupportsIndex
_Vector3Like: TypeAlias = Vector3 | Sequence[_Float]
_MatrixLike: TypeAlias = Matrix | Sequence[_Float]
_RayLike: TypeAlias = Ray | Sequence[object]
_Path: TypeAlias = str | PathLike[str]

@final
class Mesh:
    """A mesh: vertex data and its GPU buffers."""

    @staticmethod
    def gen_poly(sides: SupportsIndex, radius: _Float) -> Mesh:
        """A regular polygon mesh (GenMeshPoly)."""
    @staticmethod
    def gen_plane(width: _Float, length: _Float, res_x: SupportsIndex, res_z: SupportsIndex) -> Mesh:
        """A subdivided plane mesh (GenMeshPlane)."""
    @staticmethod
    def gen_cube(width: _Float, height: _Float, length: _Float) -> Mesh:
        """A cuboid mesh (GenMeshCube)."""
    @staticmethod
    def gen_sphere(radius: _Float, rings: SupportsIndex, slices: SupportsIndex) -> Mesh:
        """A sphere mesh (GenMeshSphere)."""
    @staticmethod
    def gen_hemi_sphere(radius: _Float, rings: SupportsIndex, slices: SupportsIndex) -> Mesh:
        """A half-sphere mesh without base (GenMeshHemiSphere)."""
    @staticmethod
    def gen_cylinder(radius: _Float, height: _Float, slices: SupportsIndex) -> Mesh:
        """A cylinder mesh (GenMeshCylinder)."""
    @staticmethod
    def gen_cone(radius: _Float, height: _Float, slices: SupportsIndex) -> Mesh:
        """A cone mesh (GenMeshCone)."""
    @staticmethod
    def gen_torus(radius: _Float, size: _Float, rad_seg: SupportsIndex, sides: SupportsIndex) -> Mesh:
        """A torus mesh (GenMeshTorus)."""
    @staticmethod
    def gen_knot(radius: _Float, size: _Float, rad_seg: SupportsIndex, sides: SupportsIndex) -> Mesh:
        """A trefoil knot mesh (GenMeshKnot)."""
    @staticmethod
    def gen_heightmap(heightmap: Image, size: _Vector3Like) -> Mesh:
        """A terrain mesh from an image's brightness (GenMeshHeightmap)."""
    @staticmethod
    def gen_cubicmap(cubicmap: Image, cube_size: _Vector3Like) -> Mesh:
        """A mesh of cubes from an image's white pixels (GenMeshCubicmap)."""
    def upload(self, dynamic: object) -> None:
        """Uploads vertex data not yet on the GPU (UploadMesh)."""
    def update_buffer(self, index: SupportsIndex, data: Buffer, offset: SupportsIndex = 0) -> None:
        """Replaces bytes of vertex buffer index (UpdateMeshBuffer)."""
    def gen_tangents(self) -> None:
        """Computes the tangents (GenMeshTangents)."""
    def export(self, file_name: _Path) -> bool:
        """Writes the mesh as .obj; True on success (ExportMesh)."""
    def export_as_code(self, file_name: _Path) -> bool:
        """Writes the mesh as a C header; True on success (ExportMeshAsCode)."""
    def draw(self, material: Material, transform: _MatrixLike) -> None:
        """Draws the mesh with a material (DrawMesh)."""
    def draw_instanced(self, material: Material, transforms: Sequence[_MatrixLike]) -> None:
        """Draws the mesh once per transform (DrawMeshInstanced)."""
    def unload(self) -> None:
        """Releases the mesh now; a Model's mesh is released by its model."""
    @property
    def valid(self) -> bool:
        """Whether the mesh's buffers are loaded in the open window."""
    @property
    def vertex_count(self) -> int:
        """The number of vertices."""
    @property
    def triangle_count(self) -> int:
        """The number of triangles."""
    @property
    def bone_count(self) -> int:
        """The number of bones of its skin."""
    @property
    def bounding_box(self) -> BoundingBox:
        """The box around its vertices (GetMeshBoundingBox)."""
    @property
    def owned_by_model(self) -> bool:
        """Whether the mesh is a view of a Model's mesh."""
    @property
    def vertices(self) -> memoryview:
        """A copy of the positions, x y z per vertex."""
    @property
    def texcoords(self) -> memoryview:
        """A copy of the texture coordinates, u v per vertex."""
    @property
    def normals(self) -> memoryview:
        """A copy of the normals, x y z per vertex."""
    @property
    def tangents(self) -> memoryview:
        """A copy of the tangents, x y z w per vertex."""
    @property
    def colors(self) -> memoryview:
        """A copy of the vertex colours, r g b a per vertex."""
    @property
    def indices(self) -> memoryview:
        """A copy of the indices, three per triangle."""
    def __reduce__(self) -> NoReturn: ...
    def __setstate__(self, __pyx_state: object) -> NoReturn: ...

def get_ray_collision_mesh(ray: _RayLike, mesh: Mesh, transform: _MatrixLike) -> RayCollision:
    """Where a ray hits a mesh (GetRayCollisionMesh)."""
