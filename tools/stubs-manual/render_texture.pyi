@final
class RenderTexture:
    def __init__(self) -> None:
        """Takes no arguments: RenderTexture.load makes a render texture."""
