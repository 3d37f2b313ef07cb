# callback(buffer, frames): the buffer holds frames * channels interleaved samples.
_Callback: TypeAlias = Callable[[memoryview, int], object]
