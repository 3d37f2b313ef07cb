@final
class Camera2D:
    def __new__(cls, offset: _Vector2Like = (0.0, 0.0), target: _Vector2Like = (0.0, 0.0), rotation: _Float = 0.0,
                 zoom: _Float = 1.0) -> Self: ...
