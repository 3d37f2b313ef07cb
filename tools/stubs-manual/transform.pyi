@final
class Transform:
    def __new__(cls, translation: _Vector3Like = (0.0, 0.0, 0.0),
                 rotation: _QuaternionLike = (0.0, 0.0, 0.0, 1.0), scale: _Vector3Like = (1.0, 1.0, 1.0)) -> Self: ...
