"""raylib's basic 3D shape drawing and 3D collision functions."""
from collections.abc import Buffer, Sequence
from typing import Any, SupportsFloat, SupportsIndex, SupportsInt, TypeAlias

from pelkin.bounding_box.bounding_box import BoundingBox
from pelkin.color.color import _ColorLike as _Color
from pelkin.ray.ray import Ray
from pelkin.ray_collision.ray_collision import RayCollision
from pelkin.vector2.vector2 import Vector2
from pelkin.vector3.vector3 import Vector3

_Float: TypeAlias = SupportsFloat | SupportsIndex
_V2: TypeAlias = Vector2 | Sequence[_Float]
_V3: TypeAlias = Vector3 | Sequence[_Float]
_Points: TypeAlias = Sequence[_V3] | Buffer
_RayLike: TypeAlias = Ray | Sequence[Any]
_BoxLike: TypeAlias = BoundingBox | Sequence[Any]

# Drawing
def draw_line_3d(start_pos: _V3, end_pos: _V3, color: _Color) -> None:
    """Draws a line in 3D (DrawLine3D)."""
def draw_point_3d(position: _V3, color: _Color) -> None:
    """Draws a point in 3D (DrawPoint3D)."""
def draw_circle_3d(center: _V3, radius: _Float, rotation_axis: _V3, rotation_angle: _Float, color: _Color) -> None:
    """Draws a circle in 3D, turned about an axis (DrawCircle3D)."""
def draw_triangle_3d(v1: _V3, v2: _V3, v3: _V3, color: _Color) -> None:
    """Draws a filled triangle, corners counter-clockwise (DrawTriangle3D)."""
def draw_triangle_strip_3d(points: _Points, color: _Color) -> None:
    """Draws a strip of triangles through the points (DrawTriangleStrip3D)."""
def draw_cube(position: _V3, width: _Float, height: _Float, length: _Float, color: _Color) -> None:
    """Draws a cube (DrawCube)."""
def draw_cube_v(position: _V3, size: _V3, color: _Color) -> None:
    """Draws a cube of a Vector3 size (DrawCubeV)."""
def draw_cube_wires(position: _V3, width: _Float, height: _Float, length: _Float, color: _Color) -> None:
    """Draws a cube's edges (DrawCubeWires)."""
def draw_cube_wires_v(position: _V3, size: _V3, color: _Color) -> None:
    """Draws the edges of a cube of a Vector3 size (DrawCubeWiresV)."""
def draw_sphere(center_pos: _V3, radius: _Float, color: _Color) -> None:
    """Draws a sphere (DrawSphere)."""
def draw_sphere_ex(center_pos: _V3, radius: _Float, rings: SupportsInt, slices: SupportsInt, color: _Color) -> None:
    """Draws a sphere of the given rings and slices (DrawSphereEx)."""
def draw_sphere_wires(center_pos: _V3, radius: _Float, rings: SupportsInt, slices: SupportsInt, color: _Color) -> None:
    """Draws a sphere's edges (DrawSphereWires)."""
def draw_cylinder(position: _V3, radius_top: _Float, radius_bottom: _Float, height: _Float, slices: SupportsInt,
                  color: _Color) -> None:
    """Draws a cylinder or cone (DrawCylinder)."""
def draw_cylinder_ex(start_pos: _V3, end_pos: _V3, start_radius: _Float, end_radius: _Float, sides: SupportsInt,
                     color: _Color) -> None:
    """Draws a cylinder from one point to another (DrawCylinderEx)."""
def draw_cylinder_wires(position: _V3, radius_top: _Float, radius_bottom: _Float, height: _Float,
                        slices: SupportsInt, color: _Color) -> None:
    """Draws a cylinder's or cone's edges (DrawCylinderWires)."""
def draw_cylinder_wires_ex(start_pos: _V3, end_pos: _V3, start_radius: _Float, end_radius: _Float,
                           sides: SupportsInt, color: _Color) -> None:
    """Draws the edges of a cylinder from one point to another (DrawCylinderWiresEx)."""
def draw_capsule(start_pos: _V3, end_pos: _V3, radius: _Float, slices: SupportsInt, rings: SupportsInt,
                 color: _Color) -> None:
    """Draws a capsule between two cap centres (DrawCapsule)."""
def draw_capsule_wires(start_pos: _V3, end_pos: _V3, radius: _Float, slices: SupportsInt, rings: SupportsInt,
                       color: _Color) -> None:
    """Draws a capsule's edges (DrawCapsuleWires)."""
def draw_plane(center_pos: _V3, size: _V2, color: _Color) -> None:
    """Draws a plane in XZ (DrawPlane)."""
def draw_ray(ray: _RayLike, color: _Color) -> None:
    """Draws a ray as a line (DrawRay)."""
def draw_grid(slices: SupportsInt, spacing: _Float) -> None:
    """Draws a grid centred at the origin (DrawGrid)."""

# Collisions
def check_collision_spheres(center1: _V3, radius1: _Float, center2: _V3, radius2: _Float) -> bool:
    """Whether two spheres touch (CheckCollisionSpheres)."""
def check_collision_boxes(box1: _BoxLike, box2: _BoxLike) -> bool:
    """Whether two bounding boxes touch (CheckCollisionBoxes)."""
def check_collision_box_sphere(box: _BoxLike, center: _V3, radius: _Float) -> bool:
    """Whether a bounding box and a sphere touch (CheckCollisionBoxSphere)."""
def get_ray_collision_sphere(ray: _RayLike, center: _V3, radius: _Float) -> RayCollision:
    """Where a ray hits a sphere (GetRayCollisionSphere)."""
def get_ray_collision_box(ray: _RayLike, box: _BoxLike) -> RayCollision:
    """Where a ray hits a bounding box (GetRayCollisionBox)."""
def get_ray_collision_triangle(ray: _RayLike, p1: _V3, p2: _V3, p3: _V3) -> RayCollision:
    """Where a ray hits a triangle (GetRayCollisionTriangle)."""
def get_ray_collision_quad(ray: _RayLike, p1: _V3, p2: _V3, p3: _V3, p4: _V3) -> RayCollision:
    """Where a ray hits a quad (GetRayCollisionQuad)."""
