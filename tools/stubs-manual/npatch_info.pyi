@final
class NPatchInfo:
    def __new__(cls, source: _RectangleLike = (0.0, 0.0, 0.0, 0.0), left: SupportsInt = 0, top: SupportsInt = 0,
                right: SupportsInt = 0, bottom: SupportsInt = 0, layout: SupportsInt = 0) -> Self: ...
