"""Child side of the file-format fuzzer: loads files with pelkin's loaders and uses what
loaded, one file after another, in a process of its own (started by tests/test_file_fuzz.py).

    python file_fuzz_child.py JOB.json

JOB.json: {"cases": [[loader, path], ...], "progress": path, "results": path,
"timeout": seconds, "memory": bytes or 0}; memory is the address space the child may add to
what it holds once the window and the audio device are open.. Before each case the child appends the case's
index to the progress file with one unbuffered write, so whatever ends the process (a
signal, exit() inside a decoder, the time limit) leaves the culprit's index last there.
A case that runs past the time limit ends the process through faulthandler's watchdog
thread, which needs no interpreter lock, so a decoder looping in C cannot hold it off.
At the end the child writes each case's outcome ("valid", "invalid" or "refused" for a
loader that raised) and the seconds it took to the results file and exits with status 0; any other way out is a
failure of the case last started.
"""
import faulthandler
import json
import os
import resource
import shutil
import sys
import tempfile
import time

from pelkin.audio.audio import audio
from pelkin.font.font import Font
from pelkin.image.image import Image
from pelkin.music.music import Music
from pelkin.sound.sound import Sound
from pelkin.text.text import draw_text_ex
from pelkin.texture.texture import Texture
from pelkin.wave.wave import Wave
import pelkin as rl
from pelkin.window.window import window

WHITE, BLACK = (255, 255, 255, 255), (0, 0, 0, 255)


def use_sound(sound):
    sound.volume, sound.pitch, sound.pan = 0.5, 1.5, 0.25
    sound.play()
    sound.playing
    sound.pause()
    sound.resume()
    sound.stop()


def use_music(music):
    music.looping = True
    music.length
    music.play()
    for _ in range(6):
        music.update()
    music.time_played
    music.seek(music.length / 2)
    music.pitch = 2.0
    for _ in range(3):
        music.update()
    music.seek(0.0)
    music.update()
    music.stop()


def draw(texture):
    window.begin_drawing()
    window.clear(BLACK)
    window.draw_texture(texture, 0, 0, WHITE)
    window.end_drawing()
    shot = Image.from_screen()
    shot.get_pixel(0, 0)
    shot.unload()


# raylib's first compressed pixel format (DXT1): its pixels cannot be read one by one.
FIRST_COMPRESSED = 14


def use_image(image):
    w, h = image.width, image.height
    if image.format < FIRST_COMPRESSED:
        for x, y in ((0, 0), (w - 1, h - 1), (w // 2, h // 2)):
            image.get_pixel(x, y)
    texture = Texture.load_from_image(image)
    if texture.valid:
        draw(texture)
    texture.unload()


def use_texture(texture):
    texture.filter = 1
    texture.wrap = 1
    draw(texture)


def use_wave(wave):
    wave.copy().unload()
    sound = Sound.load_from_wave(wave)
    if sound.valid:
        use_sound(sound)
    sound.unload()
    wave.format(11025, 16, 1)
    wave.crop(0, min(wave.frame_count, 64))
    wave.load_samples()


def use_font(font):
    font.glyph_count
    font.get_glyph_info(ord("A")).image
    window.begin_drawing()
    window.clear(BLACK)
    draw_text_ex(font, "Ag?\u00e9", (0, 0), 16.0, 1.0, WHITE)
    window.end_drawing()
    shot = Image.from_screen()
    shot.get_pixel(0, 0)
    shot.unload()


class Glyphs(list):
    """The glyphs Font.load_data gives, with the interface of the other loaders' objects."""
    valid = property(lambda self: len(self) > 0)

    def unload(self):
        for glyph in self:
            glyph.image.unload()


def load_glyphs(path):
    # The default codepoints as signed distance fields, then a few as a bitmap font.
    with open(path, "rb") as f:
        data = f.read()
    return Glyphs(Font.load_data(data, 16, None, 2) + Font.load_data(data, 20, "Ag?\u00e9\u4e2d", 1))


def use_glyphs(glyphs):
    for glyph in glyphs:
        image = glyph.image
        if image.width > 0 and image.height > 0:
            image.get_pixel(image.width - 1, image.height - 1)
    atlas, recs = rl.gen_image_font_atlas(glyphs, 16, 2, 0)
    use_image(atlas)
    atlas.unload()


def from_memory(load, *extra):
    """A loader of buffers, given the file's extension and bytes as a file loader is its path."""
    def load_buffer(path):
        with open(path, "rb") as f:
            return load(os.path.splitext(path)[1], f.read(), *extra)
    return load_buffer


def first_frame(load):
    """load_anim's image of all the frames, dropping their count."""
    return lambda path: load(path)[0]


CAMERA = ((3, 3, 3), (0, 0, 0), (0, 1, 0), 45, 0)


def bar_animations():
    """The bar's animations, loaded once: they pose every model of its skeleton."""
    if not BAR_ANIMATIONS:
        from importlib.resources import files
        BAR_ANIMATIONS.extend(rl.ModelAnimation.load(str(files("pelkin") / "data" / "bar.glb")))
    return BAR_ANIMATIONS


BAR_ANIMATIONS = []
RAY = ((0.1, 0.5, 5), (0, 0, -1))


def use_model(model):
    model.bounding_box, model.mesh_material, model.bone_count
    for mesh in model.meshes:
        mesh.vertex_count, mesh.bounding_box, len(mesh.vertices), len(mesh.indices)
        # Collisions read every triangle's vertices through the indices.
        rl.get_ray_collision_mesh(RAY, mesh, IDENTITY)
    for anim in bar_animations():
        # Skinning reads a bone matrix for every joint value of every vertex.
        if model.animation_valid(anim):
            model.update_animation(anim, 1.5)
    window.begin_drawing()
    window.clear(BLACK)
    rl.begin_mode_3d(CAMERA)
    model.draw((0, 0, 0), 1.0, WHITE)
    model.draw_wires((0, 0, 0), 1.0, WHITE)
    rl.end_mode_3d()
    window.end_drawing()


class Animations(list):
    """The list ModelAnimation.load gives, with the interface of the other loaders' objects."""
    valid = property(lambda self: any(a.valid for a in self))

    def unload(self):
        for anim in self:
            anim.unload()


def use_animations(anims):
    # Poses the package's bar with every animation that fits it, at frames in and out of range.
    from importlib.resources import files
    bar = rl.Model.load(str(files("pelkin") / "data" / "bar.glb"))
    for anim in anims:
        anim.name, anim.bone_count, anim.keyframe_count
        if bar.animation_valid(anim):
            for frame in (0, 1.5, -3, anim.keyframe_count * 2 + 0.5):
                bar.update_animation(anim, frame)
            bar.update_animation_ex(anim, 1, anim, 2, 0.5)
    bar.unload()


# The glTF text file the .bin row writes beside its mutants, and the name it gives its
# buffer (file_seeds.GLTF_OF_BUFFER and BUFFER_OF_GLTF).
GLTF_OF_BUFFER, BUFFER_OF_GLTF = "buffer.gltf", "buffer.bin"


def through_gltf(load):
    """A loader of a glTF buffer: the mutant takes the name the glTF file beside it gives its
    buffer, and that file is loaded."""
    def load_buffer(path):
        directory = os.path.dirname(path)
        shutil.copyfile(path, os.path.join(directory, BUFFER_OF_GLTF))
        return load(os.path.join(directory, GLTF_OF_BUFFER))
    return load_buffer


class Materials(list):
    """The list Material.load gives, with the interface of the other loaders' objects."""
    valid = property(lambda self: any(m.valid for m in self))

    def unload(self):
        for material in self:
            material.unload()


def use_materials(materials):
    # Draws a cube with each material: its colours, values and textures reach GL.
    cube = rl.Mesh.gen_cube(1, 1, 1)
    window.begin_drawing()
    rl.begin_mode_3d(CAMERA)
    for material in materials:
        for map_type in (0, 1, 2):
            material.map_color(map_type), material.map_value(map_type), material.map_texture(map_type)
        cube.draw(material, IDENTITY)
    rl.end_mode_3d()
    window.end_drawing()
    cube.unload()


IDENTITY = (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)


def use_shader(shader):
    shader.locs
    location = shader.get_location("shift")
    window.begin_drawing()
    window.clear(BLACK)
    rl.begin_shader_mode(shader)
    if location >= 0:
        shader.set_value(location, 0.5, rl.ShaderUniformDataType.Float)
    rl.draw_rectangle(0, 0, 32, 24, WHITE)
    rl.end_shader_mode()
    window.end_drawing()


def load_shader(path):
    """A .vs file as the vertex stage, anything else as the fragment stage."""
    return rl.Shader.load(path, None) if path.endswith(".vs") else rl.Shader.load(None, path)


def load_shader_code(path):
    with open(path, "rb") as f:
        code = f.read().decode("utf-8", "replace")
    return rl.Shader.load_from_memory(code, None) if path.endswith(".vs") else rl.Shader.load_from_memory(None, code)


class Events:
    """A loaded AutomationEventList, valid when it holds events."""
    def __init__(self, events):
        self.events = events

    valid = property(lambda self: self.events.count > 0)

    def unload(self):
        self.events.unload()


# The window and action events would close, resize or shoot the fuzzer's own window.
LAST_INPUT_EVENT = 17


def use_events(loaded):
    events = loaded.events
    events.count, events.capacity
    for event in events.events:
        if event[1] <= LAST_INPUT_EVENT:
            try:
                rl.play_automation_event(event)
            except ValueError:
                pass  # a parameter out of raylib's range, refused
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "back.rae")
        events.export(path)
        again = rl.AutomationEventList.load(path)
        assert again.events == events.events
        again.unload()


# One row per loader: its name in the job, the call that loads a file, the use of what
# loaded. A loader added later is one more row here and a name in file_seeds.FORMATS.
LOADERS = {
    "Sound.load": (Sound.load, use_sound),
    "Music.load": (Music.load, use_music),
    "Music.load_from_memory": (from_memory(Music.load_from_memory), use_music),
    "Wave.load": (Wave.load, use_wave),
    "Wave.load_from_memory": (from_memory(Wave.load_from_memory), use_wave),
    "Image.load": (Image.load, use_image),
    "Image.load_from_memory": (from_memory(Image.load_from_memory), use_image),
    "Image.load_anim": (first_frame(Image.load_anim), use_image),
    "Image.load_anim_from_memory": (first_frame(from_memory(Image.load_anim_from_memory)), use_image),
    "Texture.load": (Texture.load, use_texture),
    "Font.load": (Font.load, use_font),
    "Font.load_ex": (lambda path: Font.load_ex(path, 20, "Ag?\u00e9\u4e2d"), use_font),
    "Font.load_from_memory": (from_memory(Font.load_from_memory, 12, None), use_font),
    "Font.load_data": (load_glyphs, use_glyphs),
    "Model.load": (rl.Model.load, use_model),
    "ModelAnimation.load": (lambda path: Animations(rl.ModelAnimation.load(path)), use_animations),
    "Model.load (buffer of a .gltf)": (through_gltf(rl.Model.load), use_model),
    "ModelAnimation.load (buffer of a .gltf)": (through_gltf(lambda path: Animations(rl.ModelAnimation.load(path))),
                                                use_animations),
    "Material.load": (lambda path: Materials(rl.Material.load(path)), use_materials),
    "Shader.load": (load_shader, use_shader),
    "Shader.load_from_memory": (load_shader_code, use_shader),
    "AutomationEventList.load": (lambda path: Events(rl.AutomationEventList.load(path)), use_events),
}


def run_case(loader, path):
    load, use = LOADERS[loader]
    try:
        loaded = load(path)
    except (ValueError, OSError):
        return "refused"
    if not loaded.valid:
        return "invalid"
    use(loaded)
    loaded.unload()
    return "valid"


def address_space():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmSize:"):
                return int(line.split()[1]) * 1024
    raise RuntimeError("no VmSize in /proc/self/status")


def main():
    job = json.loads(open(sys.argv[1]).read())
    window.init(64, 48, "file fuzz")
    audio.init()
    if job["memory"]:
        limit = address_space() + job["memory"]
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    progress = os.open(job["progress"], os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o644)
    outcomes, seconds = [], []
    for index, (loader, path) in enumerate(job["cases"]):
        os.write(progress, b"%d\n" % index)
        faulthandler.dump_traceback_later(job["timeout"], exit=True)
        start = time.perf_counter()
        outcomes.append(run_case(loader, path))
        seconds.append(time.perf_counter() - start)
        faulthandler.cancel_dump_traceback_later()
    os.close(progress)
    with open(job["results"], "w") as out:
        json.dump({"outcomes": outcomes, "seconds": seconds}, out)
    audio.close()
    window.close()


if __name__ == "__main__":
    main()
