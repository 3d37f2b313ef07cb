@final
class RayCollision:
    def __new__(cls, hit: object = False, distance: _Float = 0.0, point: _Vector3Like = (0.0, 0.0, 0.0),
                 normal: _Vector3Like = (0.0, 0.0, 0.0)) -> Self: ...
