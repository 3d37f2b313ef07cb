"""Vertex buffers, index buffers and vertex arrays: data reaches GL as given, attributes
read what their keywords say, and every draw, update and attribute is checked against
the buffers it would reach, so none reads or writes past them."""
import array
import pickle

import pytest

import pelkin as rl

VERTEX = """#version 330
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 shift;
out vec4 tint;
void main() { tint = colour; gl_Position = vec4(position + shift, 0.0, 1.0); }
"""
FRAGMENT = """#version 330
in vec4 tint;
out vec4 result;
void main() { result = tint; }
"""
# A triangle covering the left half of the target, and one covering the right half.
LEFT = [-1, -1, 0, -1, -1, 1]
RIGHT = [0, -1, 1, -1, 1, 1]


def floats(values):
    return array.array("f", values)


@pytest.fixture(scope="module")
def shader(window):
    sh = rl.Shader.load_from_memory(VERTEX, FRAGMENT)
    assert sh.valid
    return sh


@pytest.fixture
def target(window):
    rt = rl.RenderTexture.load(32, 32)
    yield rt
    rt.unload()


@pytest.fixture
def triangles(window):
    """A vertex array of the two triangles, red then green, by vertex, and indices 0-5."""
    positions = rl.VertexBuffer.load(floats(LEFT + RIGHT))
    colours = rl.VertexBuffer.load(bytes([255, 0, 0, 255] * 3 + [0, 255, 0, 255] * 3))
    va = rl.VertexArray.load()
    va.set_attribute(0, positions, size=2)
    va.set_attribute(1, colours, size=4, type=rl.VertexAttribType.UnsignedByte, normalized=True)
    va.set_indices(rl.IndexBuffer.load(array.array("H", range(6))))
    return va


def drawn(window, target, draw):
    """Left and right pixels of the target after `draw`, on black."""
    window.begin_drawing()
    with rl.texture_mode(target):
        window.clear((0, 0, 0, 255))
        draw()
    window.end_drawing()
    image = rl.Image.load_from_texture(target.texture)
    return tuple(image.get_pixel(4, 16)), tuple(image.get_pixel(27, 16))


BLACK, RED, GREEN = (0, 0, 0, 255), (255, 0, 0, 255), (0, 255, 0, 255)


@pytest.mark.parametrize("draw, expected", [
    (lambda va, sh: va.draw(0, 6, sh), (RED, GREEN)),
    (lambda va, sh: va.draw(3, 3, sh), (BLACK, GREEN)),
    (lambda va, sh: va.draw_elements(0, 3, sh), (RED, BLACK)),
    (lambda va, sh: va.draw_elements(3, 3, sh), (BLACK, GREEN)),
    (lambda va, sh: va.draw_instanced(0, 3, 2, sh), (RED, BLACK)),
    (lambda va, sh: va.draw_elements_instanced(0, 6, 1, sh), (RED, GREEN)),
    (lambda va, sh: va.draw(0, 0, sh), (BLACK, BLACK)),
])
def test_draws_what_the_buffers_hold(window, target, shader, triangles, draw, expected):
    assert drawn(window, target, lambda: draw(triangles, shader)) == expected


def test_updates_reach_the_gpu(window, target, shader, triangles):
    triangles.buffers[1].update(bytes([0, 0, 255, 255] * 3))
    triangles.indices.update(array.array("H", [3, 4, 5]), offset=0)
    triangles.indices.update(array.array("H", [0, 1, 2]), offset=6)
    assert drawn(window, target, lambda: triangles.draw_elements(0, 3, shader)) == (BLACK, GREEN)
    assert drawn(window, target, lambda: triangles.draw_elements(3, 3, shader)) == ((0, 0, 255, 255), BLACK)


def test_instanced_attribute_moves_each_instance(window, target, shader, triangles):
    shifts = rl.VertexBuffer.load(floats([0, 0, 1.5, 0]))
    triangles.set_attribute(2, shifts, size=2, divisor=1)
    assert drawn(window, target, lambda: triangles.draw_instanced(0, 3, 2, shader)) == (RED, RED)
    with pytest.raises(ValueError, match="instances 0 to 2 are beyond the 2"):
        triangles.draw_instanced(0, 3, 3, shader)
    triangles.disable_attribute(2)
    assert triangles.buffers[2] is None
    triangles.draw_instanced(0, 3, 3, shader)


def test_interleaved_attributes_with_stride_and_offset(window, target, shader):
    # x, y, r, g, b, a per vertex as floats
    data = []
    for x, y in zip(RIGHT[::2], RIGHT[1::2]):
        data += [x, y, 0.0, 0.0, 1.0, 1.0]
    buffer = rl.VertexBuffer.load(floats(data))
    va = rl.VertexArray.load()
    va.set_attribute(0, buffer, size=2, stride=24)
    va.set_attribute(1, buffer, size=4, stride=24, offset=8)
    assert drawn(window, target, lambda: va.draw(0, 3, shader)) == (BLACK, (0, 0, 255, 255))
    with pytest.raises(ValueError, match="vertices 0 to 3 are beyond the 3"):
        va.draw(0, 4, shader)


def test_numpy_arrays_load_and_update(window, target, shader):
    np = pytest.importorskip("numpy")
    positions = rl.VertexBuffer.load(np.array(LEFT, dtype=np.float32), dynamic=True)
    assert positions.size == 24 and positions.dynamic
    positions.update(np.array(RIGHT, dtype=np.float32))
    va = rl.VertexArray.load()
    va.set_attribute(0, positions, size=2)
    va.set_indices(rl.IndexBuffer.load(np.arange(3, dtype=np.uint16)))
    assert va.indices.count == 3
    with pytest.raises(ValueError, match="contiguous"):
        positions.update(np.zeros(8, dtype=np.float32)[::2])
    # the colour attribute is left to its default (0, 0, 0, 1): black on black, but drawn
    va.draw_elements(0, 3, shader)


@pytest.mark.parametrize("draw, message", [
    ("va.draw(0, 7, sh)", "vertices 0 to 6 are beyond the 6"),
    ("va.draw(5, 2, sh)", "vertices 5 to 6 are beyond the 6"),
    ("va.draw(2**31 - 1, 2, sh)", "beyond the 6"),
    ("va.draw(-1, 3, sh)", "must not be negative"),
    ("va.draw(0, -3, sh)", "must not be negative"),
    ("va.draw_instanced(0, 3, -1, sh)", "must not be negative"),
    ("va.draw_elements(4, 3, sh)", "indices 4 to 6 are beyond the 6"),
    ("va.draw_elements_instanced(0, 7, 1, sh)", "indices 0 to 6 are beyond the 6"),
    ("va.draw_instanced(0, 6, 2**24, sh)", "more than"),
])
def test_draws_past_the_buffers_are_refused(window, shader, triangles, draw, message):
    with pytest.raises(ValueError, match=message):
        eval(draw, {"va": triangles, "sh": shader})


def test_an_index_past_the_vertices_is_refused(window, shader, triangles):
    triangles.indices.update(array.array("H", [6]), offset=10)
    triangles.draw_elements(0, 5, shader)
    with pytest.raises(ValueError, match="vertices 0 to 6 are beyond the 6"):
        triangles.draw_elements(0, 6, shader)
    triangles.indices.update(array.array("H", [65535]), offset=0)
    with pytest.raises(ValueError, match="vertices 0 to 65535"):
        triangles.draw_elements(0, 1, shader)


def test_a_short_attribute_buffer_bounds_the_draw(window, shader, triangles):
    short = rl.VertexBuffer.load(floats([0.0] * 5))
    triangles.set_attribute(2, short, size=2)  # two whole vec2 and a half
    with pytest.raises(ValueError, match="beyond the 2"):
        triangles.draw(0, 3, shader)
    triangles.set_attribute(2, short, size=2, offset=16)  # only the half
    with pytest.raises(ValueError, match="beyond the 0"):
        triangles.draw(0, 1, shader)


@pytest.mark.parametrize("kwargs, error, message", [
    ({"index": 16}, ValueError, "at most 15"),
    ({"index": -1}, ValueError, "must not be negative"),
    ({"size": 5}, ValueError, "at most 4"),
    ({"size": 0}, ValueError, "at least 1"),
    ({"type": 0x1407}, ValueError, "VertexAttribType"),
    ({"stride": 2049}, ValueError, "'stride'"),
    ({"stride": -4}, ValueError, "'stride'"),
    ({"offset": 24}, ValueError, "'offset': must be between 0 and 23"),
    ({"offset": -1}, ValueError, "'offset'"),
    ({"divisor": -1}, ValueError, "'divisor'"),
    ({"buffer": b"1234"}, TypeError, "VertexBuffer"),
])
def test_set_attribute_refuses(window, kwargs, error, message):
    va = rl.VertexArray.load()
    args = {"index": 0, "buffer": rl.VertexBuffer.load(bytes(24)), "size": 2} | kwargs
    with pytest.raises(error, match=message):
        va.set_attribute(**args)
    assert va.buffers == (None,) * 16


@pytest.mark.parametrize("kind, data, offset, message", [
    ("VertexBuffer", bytes(4), 21, "4 bytes at offset 21 do not fit the buffer's 24 bytes"),
    ("VertexBuffer", bytes(25), 0, "25 bytes at offset 0"),
    ("VertexBuffer", bytes(1), -1, "offset -1"),
    ("VertexBuffer", bytes(1), 2**62, "do not fit"),
    ("IndexBuffer", bytes(2), 24, "do not fit"),
    ("IndexBuffer", bytes(2), 1, "whole indices"),
    ("IndexBuffer", bytes(3), 0, "whole indices"),
])
def test_update_refuses_ranges_outside_the_buffer(window, kind, data, offset, message):
    buffer = getattr(rl, kind).load(bytes(24))
    with pytest.raises(ValueError, match=message):
        buffer.update(data, offset)


@pytest.mark.parametrize("kind, data, error, message", [
    ("VertexBuffer", b"", ValueError, "1 to 2147483647 bytes"),
    ("IndexBuffer", b"", ValueError, "1 to 2147483647 bytes"),
    ("IndexBuffer", b"abc", ValueError, "whole 16-bit indices"),
    ("VertexBuffer", [1.0, 2.0], TypeError, "bytes-like"),
])
def test_load_refuses(window, kind, data, error, message):
    with pytest.raises(error, match=message):
        getattr(rl, kind).load(data)


@pytest.mark.parametrize("release, draws, message", [
    ("va.unload()", "va.draw, va.draw_elements", "vertex array is released"),
    ("va.buffers[0].unload()", "va.draw, va.draw_elements", "vertex buffer of attribute 0 is released"),
    ("va.indices.unload()", "va.draw_elements,", "index buffer is released"),
    ("sh.unload()", "va.draw, va.draw_elements", "shader is released"),
])
def test_a_released_part_stops_the_draws_that_read_it(run_python, release, draws, message):
    run_python(f"""
        import array, pelkin as rl
        from pelkin.window.window import window
        window.init(64, 64, "t")
        sh = rl.Shader.load_from_memory({VERTEX!r}, {FRAGMENT!r})
        va = rl.VertexArray.load()
        va.set_attribute(0, rl.VertexBuffer.load(array.array("f", [0] * 6)), size=2)
        va.set_indices(rl.IndexBuffer.load(array.array("H", [0, 1, 2])))
        va.draw_elements(0, 3, sh)
        {release}
        for draw in ({draws}):
            try:
                draw(0, 3, sh)
            except RuntimeError as e:
                assert {message!r} in str(e), e
            else:
                raise AssertionError("no error")
    """)


@pytest.mark.parametrize("state, message", [("window closed", "no window"), ("next window", "closed")])
def test_objects_of_a_closed_window_raise_and_release_nothing(run_python, state, message):
    run_python(f"""
        import array, pelkin as rl
        from pelkin.window.window import window
        window.init(64, 64, "t")
        sh = rl.Shader.load_from_memory({VERTEX!r}, {FRAGMENT!r})
        vb = rl.VertexBuffer.load(array.array("f", [0] * 6))
        ib = rl.IndexBuffer.load(array.array("H", [0, 1, 2]))
        va = rl.VertexArray.load()
        va.set_attribute(0, vb, size=2)
        window.close()
        if {state!r} == "next window":
            window.init(64, 64, "t")
            sh = rl.Shader.load_from_memory({VERTEX!r}, {FRAGMENT!r})
            fresh = rl.VertexBuffer.load(array.array("f", [1] * 6))
        calls = [lambda: va.draw(0, 3, sh), lambda: va.set_attribute(1, vb, size=2), lambda: va.set_indices(ib),
                 lambda: vb.update(b"1234"), lambda: ib.update(b"12"), lambda: va.disable_attribute(0)]
        for call in calls:
            try:
                call()
            except RuntimeError as e:
                assert {message!r} in str(e), e
            else:
                raise AssertionError("no error")
        assert not (vb.valid or ib.valid or va.valid)
        for obj in (va, vb, ib):
            obj.unload()
        if window.ready:
            assert fresh.valid
            window.close()
    """)


@pytest.mark.parametrize("kind", ["VertexBuffer", "IndexBuffer", "VertexArray"])
def test_resource_manners(window, kind):
    cls = getattr(rl, kind)
    obj = cls.load() if kind == "VertexArray" else cls.load(bytes(8))
    with pytest.raises(TypeError, match="load"):
        cls()
    with pytest.raises(TypeError, match="pickled"):
        pickle.dumps(obj)
    assert obj.valid and obj.id != 0
    obj.unload()
    obj.unload()
    assert not obj.valid and obj.id == 0


def test_buffers_stay_alive_while_an_array_reads_them(window, shader):
    va = rl.VertexArray.load()
    va.set_attribute(0, rl.VertexBuffer.load(floats(LEFT)), size=2)
    va.set_indices(rl.IndexBuffer.load(array.array("H", [0, 1, 2])))
    assert va.buffers[0].valid and va.indices.valid
    va.draw_elements(0, 3, shader)
    va.set_indices(None)
    assert va.indices is None
    with pytest.raises(RuntimeError, match="no index buffer"):
        va.draw_elements(0, 3, shader)
