@final
class VrDeviceInfo:
    def __new__(cls, h_resolution: SupportsInt = 0, v_resolution: SupportsInt = 0, h_screen_size: _Float = 0.0,
                v_screen_size: _Float = 0.0, eye_to_screen_distance: _Float = 0.0,
                lens_separation_distance: _Float = 0.0, interpupillary_distance: _Float = 0.0,
                lens_distortion_values: Sequence[_Float] = (0.0, 0.0, 0.0, 0.0),
                chroma_ab_correction: Sequence[_Float] = (0.0, 0.0, 0.0, 0.0)) -> Self: ...
