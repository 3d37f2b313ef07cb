_Number = SupportsFloat | SupportsIndex

_UniformValue = _Number | Sequence[_Number] | Sequence[Sequence[_Number]] | Buffer
