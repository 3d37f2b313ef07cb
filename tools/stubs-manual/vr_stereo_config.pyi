@final
class VrStereoConfig:
    def __new__(cls, projection: Sequence[_MatrixLike] = ..., view_offset: Sequence[_MatrixLike] = ..., left_lens_center: Sequence[_Float] = (0.0, 0.0),
                right_lens_center: Sequence[_Float] = (0.0, 0.0), left_screen_center: Sequence[_Float] = (0.0, 0.0),
                right_screen_center: Sequence[_Float] = (0.0, 0.0), scale: Sequence[_Float] = (0.0, 0.0),
                scale_in: Sequence[_Float] = (0.0, 0.0)) -> Self: ...
