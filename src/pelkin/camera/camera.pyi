"""raylib's functions that take a camera: drawing modes, camera updates, screen space."""
from collections.abc import Sequence
from typing import Any, SupportsFloat, SupportsIndex, SupportsInt, TypeAlias

from pelkin.camera2d.camera2d import Camera2D
from pelkin.camera3d.camera3d import Camera3D
from pelkin.matrix.matrix import Matrix
from pelkin.ray.ray import Ray
from pelkin.vector2.vector2 import Vector2
from pelkin.vector3.vector3 import Vector3
from pelkin.window.window import _Context

_Float: TypeAlias = SupportsFloat | SupportsIndex
_V2: TypeAlias = Vector2 | Sequence[_Float]
_V3: TypeAlias = Vector3 | Sequence[_Float]
_Camera2DLike: TypeAlias = Camera2D | Sequence[Any]
_Camera3DLike: TypeAlias = Camera3D | Sequence[Any]

# Modes
def begin_mode_2d(camera: _Camera2DLike) -> None:
    """Starts drawing through a 2D camera (BeginMode2D)."""
def end_mode_2d() -> None:
    """Ends drawing through a 2D camera (EndMode2D)."""
def mode_2d(camera: _Camera2DLike) -> _Context:
    """A with block between begin_mode_2d and end_mode_2d."""
def begin_mode_3d(camera: _Camera3DLike) -> None:
    """Starts drawing in 3D through a camera (BeginMode3D)."""
def end_mode_3d() -> None:
    """Ends drawing in 3D (EndMode3D)."""
def mode_3d(camera: _Camera3DLike) -> _Context:
    """A with block between begin_mode_3d and end_mode_3d."""

# Camera updates, in place
def update_camera(camera: Camera3D, mode: SupportsInt) -> None:
    """Moves the Camera3D in place by the input of the last frame (UpdateCamera)."""
def update_camera_pro(camera: Camera3D, movement: _V3, rotation: _V3, zoom: _Float) -> None:
    """Moves and turns the Camera3D in place (UpdateCameraPro)."""

# Screen space
def get_screen_to_world_ray(position: _V2, camera: _Camera3DLike) -> Ray:
    """The ray from the camera through a point of the screen (GetScreenToWorldRay)."""
def get_screen_to_world_ray_ex(position: _V2, camera: _Camera3DLike, width: SupportsInt, height: SupportsInt) -> Ray:
    """The ray through a point of a viewport of the given size (GetScreenToWorldRayEx)."""
def get_world_to_screen(position: _V3, camera: _Camera3DLike) -> Vector2:
    """Where a 3D point appears on the screen (GetWorldToScreen)."""
def get_world_to_screen_ex(position: _V3, camera: _Camera3DLike, width: SupportsInt, height: SupportsInt) -> Vector2:
    """Where a 3D point appears in a viewport of the given size (GetWorldToScreenEx)."""
def get_world_to_screen_2d(position: _V2, camera: _Camera2DLike) -> Vector2:
    """Where a 2D world point appears on the screen (GetWorldToScreen2D)."""
def get_screen_to_world_2d(position: _V2, camera: _Camera2DLike) -> Vector2:
    """The 2D world point under a point of the screen (GetScreenToWorld2D)."""
def get_camera_matrix(camera: _Camera3DLike) -> Matrix:
    """The camera's view matrix (GetCameraMatrix)."""
def get_camera_matrix_2d(camera: _Camera2DLike) -> Matrix:
    """The 2D camera's transform (GetCameraMatrix2D)."""
