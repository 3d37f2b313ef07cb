@final
class Camera3D:
    def __new__(cls, position: _Vector3Like = (0.0, 0.0, 0.0), target: _Vector3Like = (0.0, 0.0, 0.0),
                 up: _Vector3Like = (0.0, 1.0, 0.0), fovy: _Float = 45.0, projection: SupportsInt = 0) -> Self: ...
