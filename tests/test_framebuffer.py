"""Framebuffers and depth buffers: what is attached is what GL draws into and reads back,
an attachment is checked against the slot it goes to, and a framebuffer or depth buffer
that is released, or belongs to a closed window, never reaches GL."""
import pickle

import pytest

import pelkin as rl

SIZE = (320, 240)  # the session window's: a framebuffer drawn into keeps the window's viewport
CAMERA = rl.Camera3D((0, 0, 10), (0, 0, 0), (0, 1, 0), 45.0, 0)


def centre(texture):
    image = rl.Image.load_from_texture(texture)
    return tuple(image.get_pixel(image.width // 2, image.height // 2))


def draw_cubes(fb, window):
    """A near red cube, then a far blue one behind it: only a depth buffer keeps the red."""
    window.begin_drawing()
    with rl.framebuffer_mode(fb):
        window.clear((0, 0, 0, 255))
        with rl.mode_3d(CAMERA):
            rl.draw_cube((0, 0, 2), 2, 2, 2, rl.RED)
            rl.draw_cube((0, 0, -2), 4, 4, 4, rl.BLUE)
    window.end_drawing()


@pytest.fixture
def colour(window):
    target = rl.RenderTexture.load(*SIZE)
    yield target
    target.unload()


@pytest.mark.parametrize("depth, expected", [
    ("texture", (230, 41, 55, 255)),
    ("renderbuffer", (230, 41, 55, 255)),
    (None, (0, 121, 241, 255)),
])
def test_depth_attachment_keeps_the_nearer_surface(window, colour, depth, expected):
    fb = rl.Framebuffer.load()
    fb.attach(colour, rl.FramebufferAttachType.ColorChannel0)
    if depth:
        buffer = rl.DepthTexture.load(*SIZE, renderbuffer=depth == "renderbuffer")
        fb.attach(buffer, rl.FramebufferAttachType.Depth)
        assert buffer.renderbuffer == (depth == "renderbuffer")
    assert fb.complete and (fb.width, fb.height) == SIZE
    draw_cubes(fb, window)
    assert centre(colour.texture) == expected


def test_attached_objects_live_with_the_framebuffer_and_outlive_it(window, colour):
    fb = rl.Framebuffer.load()
    depth = rl.DepthTexture.load(*SIZE)
    fb.attach(colour.texture, 0)
    fb.attach(depth, rl.FramebufferAttachType.Depth)
    assert fb.attachments[0] is not None and fb.attachments[8] is depth
    # raylib's unload deletes the depth attachment with the framebuffer: here it stays the
    # DepthTexture's, and draws in the next framebuffer.
    fb.unload()
    assert depth.valid and fb.attachments == ()
    again = rl.Framebuffer.load()
    again.attach(colour, 0)
    again.attach(depth, 100)
    assert again.complete
    draw_cubes(again, window)
    assert centre(colour.texture) == (230, 41, 55, 255)
    again.detach(100)
    assert again.attachments[8] is None
    draw_cubes(again, window)
    assert centre(colour.texture) == (0, 121, 241, 255)


def test_an_empty_framebuffer_is_incomplete_and_sizeless(window):
    fb = rl.Framebuffer.load()
    assert fb.valid and not fb.complete and (fb.width, fb.height) == (0, 0)


def test_a_released_attachment_makes_the_framebuffer_incomplete(window):
    fb = rl.Framebuffer.load()
    target = rl.RenderTexture.load(16, 16)
    fb.attach(target, 0)
    assert fb.complete
    target.unload()
    assert not fb.complete and fb.width == 0
    with pytest.raises(RuntimeError, match="attachment has been released"):
        fb.blit(0, 0, 1, 1, 0, 0, 1, 1, rl.BlitMask.Color)


def make_attach_case(name):
    tex = rl.Texture.load_from_image(rl.Image.gen_color(8, 8, rl.RED))
    cases = {
        "texture as depth": (tex, 100, {}, ValueError, "colour texture attaches to a colour channel"),
        "depth as colour": (rl.DepthTexture.load(8, 8), 0, {}, ValueError, "DepthTexture attaches as"),
        "stencil": (rl.DepthTexture.load(8, 8), 200, {}, ValueError, "no stencil buffer"),
        "unknown slot": (tex, 8, {}, ValueError, "must be a FramebufferAttachType"),
        "missing level": (tex, 0, {"mip_level": 1}, ValueError, "between 0 and 0, not 1"),
        "cubemap type on a plane": (tex, 0, {"texture_type": 0}, ValueError, "must be 100 for this target"),
        "renderbuffer type on a texture": (rl.DepthTexture.load(8, 8), 100, {"texture_type": 200}, ValueError,
                                           "must be 100"),
        "not attachable": (rl.Image.gen_color(8, 8, rl.RED), 0, {}, TypeError, "Texture, RenderTexture or"),
    }
    if name == "released":
        tex.unload()
        return tex, 0, {}, RuntimeError, "released or belongs to another window"
    return cases[name]


@pytest.mark.parametrize("name", ["texture as depth", "depth as colour", "stencil", "unknown slot", "missing level",
                                  "cubemap type on a plane", "renderbuffer type on a texture", "not attachable",
                                  "released"])
def test_attach_refuses(window, name):
    target, slot, kwargs, error, message = make_attach_case(name)
    fb = rl.Framebuffer.load()
    with pytest.raises(error, match=message):
        fb.attach(target, slot, **kwargs)
    assert fb.attachments == (None,) * 10


def test_a_cubemap_attaches_one_face(window):
    cube = rl.Texture.load_cubemap(rl.Image.gen_color(8, 48, rl.RED), rl.CubemapLayout.LineVertical)
    fb = rl.Framebuffer.load()
    with pytest.raises(ValueError, match="one face"):
        fb.attach(cube, 0)
    fb.attach(cube, 0, rl.FramebufferAttachTextureType.CubemapNegativeY)
    assert fb.complete and (fb.width, fb.height) == (8, 8)


def test_blit_copies_into_the_window(window, colour):
    fb = rl.Framebuffer.load()
    fb.attach(colour, 0)
    window.begin_drawing()
    window.clear((0, 0, 0, 255))
    with rl.framebuffer_mode(fb):
        window.clear((10, 200, 30, 255))
    fb.blit(0, 0, 160, 240, 0, 0, 160, 240, rl.BlitMask.Color)
    shot = rl.Image.from_screen()
    window.end_drawing()
    assert tuple(shot.get_pixel(40, 100)) == (10, 200, 30, 255)
    assert tuple(shot.get_pixel(280, 100)) == (0, 0, 0, 255)


@pytest.mark.parametrize("args, message", [
    ((0, 0, 321, 10, 0, 0, 10, 10, 0x4000), "source rectangle"),
    ((-1, 0, 10, 10, 0, 0, 10, 10, 0x4000), "source rectangle"),
    ((10, 0, -11, 10, 0, 0, 10, 10, 0x4000), "source rectangle"),
    ((0, 0, 10, 10, 0, 235, 10, 10, 0x4000), "destination rectangle"),
    ((0, 0, 10, 10, 0, 0, 2**31 - 1, 10, 0x4000), "destination rectangle"),
    ((0, 0, 10, 10, 0, 0, 10, 10, 0), "buffer_mask"),
    ((0, 0, 10, 10, 0, 0, 10, 10, 0x4001), "buffer_mask"),
])
def test_blit_refuses_rectangles_outside_and_unknown_buffers(window, colour, args, message):
    fb = rl.Framebuffer.load()
    fb.attach(colour, 0)
    with pytest.raises(ValueError, match=message):
        fb.blit(*args)


def test_blit_into_another_framebuffer_is_bounded_by_its_size(window, colour):
    small = rl.RenderTexture.load(8, 8)
    source, target = rl.Framebuffer.load(), rl.Framebuffer.load()
    source.attach(colour, 0)
    target.attach(small, 0)
    target.blit(0, 0, 8, 8, 0, 0, 8, 8, rl.BlitMask.Color, target=source)
    with pytest.raises(ValueError, match="source rectangle .* 8 x 8"):
        target.blit(0, 0, 9, 9, 0, 0, 9, 9, rl.BlitMask.Color, target=source)
    with pytest.raises(ValueError, match="destination rectangle .* 8 x 8"):
        source.blit(0, 0, 9, 9, 0, 0, 9, 9, rl.BlitMask.Color, target=target)


@pytest.mark.parametrize("kind", ["Framebuffer", "DepthTexture"])
def test_resource_manners(window, kind):
    cls = getattr(rl, kind)
    obj = rl.Framebuffer.load() if kind == "Framebuffer" else rl.DepthTexture.load(4, 4)
    with pytest.raises(TypeError, match="load"):
        cls(1)
    with pytest.raises(TypeError, match="pickled"):
        pickle.dumps(obj)
    assert obj.valid and obj.id != 0
    obj.unload()
    obj.unload()
    assert not obj.valid and obj.id == 0


@pytest.mark.parametrize("call", [
    "fb.enable()", "fb.attach(tex, 0)", "fb.detach(0)", "fb.complete",
    "fb.blit(0, 0, 1, 1, 0, 0, 1, 1, 0x4000)", "rl.framebuffer_mode(fb).__enter__()",
])
@pytest.mark.parametrize("state, message", [("released", "released"), ("window closed", "no window"),
                                            ("next window", "window that has closed")])
def test_a_framebuffer_not_in_the_open_window_raises(run_python, call, state, message):
    run_python(f"""
        import pelkin as rl
        from pelkin.window.window import window
        window.init(64, 64, "t")
        fb = rl.Framebuffer.load()
        rt = rl.RenderTexture.load(8, 8)
        fb.attach(rt, 0)
        state = {state!r}
        if state == "released":
            fb.unload()
        else:
            window.close()
            if state == "next window":
                window.init(64, 64, "t")
        tex = rl.Texture.load_from_image(rl.Image.gen_color(8, 8, rl.RED)) if window.ready else rt.texture
        try:
            {call}
        except RuntimeError as e:
            assert {message!r} in str(e), e
        else:
            raise AssertionError("no error")
        fb.unload()
        rl.disable_framebuffer() if window.ready else None
    """)


def test_depth_textures_of_a_closed_window_are_not_released_into_the_next(run_python):
    run_python("""
        import pelkin as rl
        from pelkin.window.window import window
        window.init(64, 64, "t")
        old = [rl.DepthTexture.load(8, 8, renderbuffer=r) for r in (False, True)]
        window.close()
        window.init(64, 64, "t")
        rt = rl.RenderTexture.load(64, 64)
        fresh = rl.DepthTexture.load(64, 64)
        assert not any(d.valid for d in old)
        for d in old:
            d.unload()
        del old
        fb = rl.Framebuffer.load()
        fb.attach(rt, 0)
        fb.attach(fresh, 100)
        assert fb.complete
        window.close()
    """)


@pytest.mark.parametrize("side", [0, -1, 16385, 2**31 - 1])
def test_depth_texture_sides_are_bounded(window, side):
    with pytest.raises(ValueError, match="width and height must be between 1 and"):
        rl.DepthTexture.load(side, 8)


def test_loaders_need_a_window(run_python):
    run_python("""
        import pelkin as rl
        for load in (rl.Framebuffer.load, lambda: rl.DepthTexture.load(4, 4)):
            try:
                load()
            except RuntimeError as e:
                assert "no window" in str(e)
            else:
                raise AssertionError("no error")
    """)
