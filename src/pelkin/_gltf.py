"""A look at a model file's structure (glTF, OBJ) before raylib reads it.

raylib 6.0 parses glTF with cgltf but never asks cgltf to validate what it parsed, and its
loaders follow optional pointers without checking them: an accessor without a buffer view
(or one reaching past its buffer view, or a view past its buffer) makes it read through
NULL or out of bounds, and the animation loader takes the parent node of the first joint
of the first skin without checking that there is one; it reads each animation's output
at the key it finds, of the size its path needs, whatever the output holds. The model
loader goes on when a buffer fails to load (a missing file, a data URI too short) and
takes an external file of any size for the buffer; it keeps index and joint values as
the file gives them, for draws, collisions and skinning to read vertices and bone
matrices at; it reads an image held in a buffer view by its type without checking it has
one. Animations whose frames and poses would take gigabytes, and skeletons so large that
raylib's search for their parents takes minutes, are refused too. Such files, and files
whose JSON cannot be read at all, are kept from it.
"""
import base64
import json
import os
import re
import stat
import struct
import urllib.parse

_GLB_MAGIC = b"glTF"
_JSON_CHUNK = 0x4E4F534A


def _document(data):
    if data[:4] == _GLB_MAGIC:
        if len(data) < 20:
            return None
        length, kind = struct.unpack_from("<II", data, 12)
        if kind != _JSON_CHUNK or 20 + length > len(data):
            return None
        data = data[20:20 + length]
    return json.loads(data, object_pairs_hook=_unique_keys)


def _unique_keys(pairs):
    """An object of the JSON, refused when it names a key twice: cgltf reads every copy
    (two POSITION attributes, say) where json keeps the last one only."""
    names = dict(pairs)
    if len(names) != len(pairs):
        raise ValueError("a key named twice")
    return names


_COMPONENT_SIZES = {5120: 1, 5121: 1, 5122: 2, 5123: 2, 5125: 4, 5126: 4}
_TYPE_COUNTS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT2": 4, "MAT3": 9, "MAT4": 16}


def _natural(value):
    return type(value) is int and value >= 0


def _buffers_fit(document, buffers):
    """Every buffer loads with at least its length, every accessor reads inside its buffer
    view, every view inside its buffer."""
    buffers_declared = document.get("buffers") or []
    views = document.get("bufferViews") or []
    for declared, data in zip(buffers_declared, buffers):
        length = declared.get("byteLength")
        if not _natural(length) or data is None or length > len(data):
            return False
    buffers = buffers_declared
    for view in views:
        index, offset, length = view.get("buffer"), view.get("byteOffset", 0), view.get("byteLength")
        stride = view.get("byteStride", 0)
        if not (_natural(index) and index < len(buffers) and _natural(offset) and _natural(length)
                and _natural(stride) and offset + length <= buffers[index]["byteLength"]):
            return False
    for accessor in document.get("accessors") or []:
        if "sparse" in accessor:
            return False
        view, offset, count = accessor.get("bufferView"), accessor.get("byteOffset", 0), accessor.get("count")
        size = _COMPONENT_SIZES.get(accessor.get("componentType"), 0) * _TYPE_COUNTS.get(accessor.get("type"), 0)
        if not (_natural(view) and view < len(views) and _natural(offset) and _natural(count) and size):
            return False
        stride = views[view].get("byteStride") or size
        if count and offset + stride * (count - 1) + size > views[view]["byteLength"]:
            return False
    return True


def _read(path):
    """The document of the file at `path` and the bytes of each of its buffers as cgltf
    loads them, None for one it cannot load."""
    with open(path, "rb") as f:
        data = f.read()
    chunk = None
    if data[:4] == _GLB_MAGIC and len(data) >= 20:
        length = struct.unpack_from("<I", data, 12)[0]
        rest = data[20 + length:]
        if len(rest) >= 8:
            chunk = rest[8:8 + min(struct.unpack_from("<I", rest, 0)[0], len(rest) - 8)]
    document = _document(data)
    if not isinstance(document, dict):
        raise ValueError("not a glTF document")
    buffers = []
    for n, buffer in enumerate(document.get("buffers") or []):
        uri = buffer.get("uri")
        if uri is None:
            # cgltf gives the binary chunk to the first buffer only.
            buffers.append(chunk if n == 0 else None)
        else:
            buffers.append(_load_uri(uri, buffer.get("byteLength"), path))
    return document, buffers


# The most raylib reads of one file (its sizes are ints).
_LARGEST_FILE = (1 << 31) - 1
_BASE64 = re.compile("[A-Za-z0-9+/]*")


def _load_uri(uri, length, model_path):
    """A buffer's bytes as cgltf loads them from its URI: a base64 data URI decoded to the
    buffer's length, or a file named relative to the model's directory."""
    # cgltf reads the URI as a C string, JSON escapes decoded.
    uri = uri.split("\0")[0]
    if any(ord(c) > 0xFFFF for c in uri):
        return None  # cgltf encodes a surrogate pair as two characters, not as Python does
    if uri.startswith("data:"):
        comma = uri.find(",")
        if comma < 7 or uri[comma - 7:comma] != ";base64" or not _natural(length):
            return None
        needed = (length * 8 + 5) // 6
        text = _BASE64.match(uri, comma + 1, comma + 1 + needed).group()
        if len(text) < needed:
            return None
        return base64.b64decode(text + "A" * (-len(text) % 4))[:length]
    if "://" in uri:
        return None
    path = os.fsencode(model_path)
    directory = path[:max(path.rfind(b"/"), path.rfind(b"\\")) + 1]
    name = urllib.parse.unquote_to_bytes(uri.encode("utf-8", "surrogatepass"))
    return _regular_file(directory + name.split(b"\0")[0])


def _regular_file(path):
    """The bytes of a regular file raylib can read, else None: opened without blocking, as
    a FIFO would block the open."""
    try:
        fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK | os.O_CLOEXEC)
    except OSError:
        return None
    with open(fd, "rb") as f:
        info = os.fstat(fd)
        if not stat.S_ISREG(info.st_mode) or info.st_size > _LARGEST_FILE:
            return None
        return f.read()


# raylib makes an animation of (duration * 60 + 1) frames, the duration being the last
# time of any channel: a huge, negative or non-finite time overflows that count. Every
# frame holds a pose of every joint of the skin, in one block per frame.
_LONGEST_ANIMATION = 3600.0
_FRAME_RATE = 60
_MOST_POSES = 1 << 21


def _durations_sane(document, buffers):
    accessors, views = document.get("accessors") or [], document.get("bufferViews") or []
    skins = document.get("skins") or []
    joints = len(skins[0].get("joints") or []) if skins else 0
    poses = 0
    for animation in document.get("animations") or []:
        duration = 0.0
        for sampler in animation.get("samplers") or []:
            accessor = accessors[sampler["input"]]
            if accessor.get("componentType") != 5126 or not accessor.get("count"):
                return False
            view = views[accessor["bufferView"]]
            stride = view.get("byteStride") or 4
            at = view.get("byteOffset", 0) + accessor.get("byteOffset", 0) + stride * (accessor["count"] - 1)
            data = buffers[view["buffer"]]
            if at + 4 > len(data):
                return False
            time = struct.unpack_from("<f", data, at)[0]
            if not (0.0 <= time <= _LONGEST_ANIMATION):
                return False
            duration = max(duration, time)
        poses += (int(duration * _FRAME_RATE) + 1) * joints
    return poses <= _MOST_POSES


# What each target path animates, as the accessor type of its sampler's output. raylib
# reads a translation or scale as three floats and a rotation as four, as many as the
# output's type holds, into a variable of the path's own size.
_PATH_TYPES = {"translation": "VEC3", "rotation": "VEC4", "scale": "VEC3", "weights": "SCALAR"}


def _samplers_whole(document):
    """Every channel's sampler has key times (float scalars) and an output of its path's
    type with a value for every key (three for a cubic spline: tangents around it): raylib
    reads the output at the key it finds without checking its count."""
    accessors = document.get("accessors") or []
    for animation in document.get("animations") or []:
        samplers = animation.get("samplers") or []
        for channel in animation.get("channels") or []:
            index = channel.get("sampler")
            if not (_natural(index) and index < len(samplers)):
                return False
            sampler = samplers[index]
            keys, output = sampler.get("input"), sampler.get("output")
            if not (_natural(keys) and keys < len(accessors) and _natural(output) and output < len(accessors)):
                return False
            keys, output = accessors[keys], accessors[output]
            path = (channel.get("target") or {}).get("path")
            per_key = 3 if sampler.get("interpolation") == "CUBICSPLINE" else 1
            if (keys.get("type") != "SCALAR" or keys.get("componentType") != 5126
                    or output.get("type") != _PATH_TYPES.get(path)
                    or output.get("count") < keys.get("count") * per_key):
                return False
    return True


# raylib finds each joint's parent among all the joints, for every joint.
_MOST_JOINTS = 4096


def _joints_bounded(document):
    return all(len(skin.get("joints") or []) <= _MOST_JOINTS for skin in document.get("skins") or [])


# The position formats raylib reads (three floats, unsigned or signed shorts); it
# leaves a mesh of any other without vertices, and its joints then without room.
_POSITION_COMPONENTS = {5126, 5123, 5122}


def _primitives_whole(document):
    """Every primitive has positions raylib reads, and every attribute as many elements as
    positions: raylib sizes a mesh's arrays by the position count and copies each
    attribute's own count into them."""
    accessors = document.get("accessors") or []
    for mesh in document.get("meshes") or []:
        for primitive in mesh.get("primitives") or []:
            attributes = primitive.get("attributes") or {}
            position = attributes.get("POSITION")
            if not (_natural(position) and position < len(accessors)
                    and accessors[position].get("type") == "VEC3"
                    and accessors[position].get("componentType") in _POSITION_COMPONENTS):
                return False
            count = accessors[position].get("count")
            for index in attributes.values():
                if not (_natural(index) and index < len(accessors) and accessors[index].get("count") == count):
                    return False
    return True


# The component types of indices and joints, as memoryview formats.
_UNSIGNED_FORMATS = {5121: "B", 5123: "H", 5125: "I"}


def _attribute_kind(name):
    """What cgltf takes a primitive's attribute for: its name up to the first underscore."""
    return name.partition("_")[0]


def _largest(document, buffers, index):
    """The largest component of an accessor of unsigned integers (0 for none), read where
    raylib reads them: it steps through the buffer in units of the component, rounding the
    offsets and the stride down to them."""
    accessor = document["accessors"][index]
    view = document["bufferViews"][accessor["bufferView"]]
    count, components = accessor["count"], _TYPE_COUNTS[accessor["type"]]
    size = _COMPONENT_SIZES[accessor["componentType"]]
    if not count:
        return 0
    data = buffers[view["buffer"]]
    values = memoryview(data)[:len(data) - len(data) % size].cast(_UNSIGNED_FORMATS[accessor["componentType"]])
    start = view.get("byteOffset", 0) // size + accessor.get("byteOffset", 0) // size
    step = (view.get("byteStride") or size * components) // size
    if step == components:
        return max(values[start:start + count * components])
    if step == 0:
        return max(values[start:start + components])
    return max(max(values[start + c:start + c + step * (count - 1) + 1:step]) for c in range(components))


def _values_in_range(document, buffers):
    """Every index names a vertex of its primitive, and on a skinned model every joint value
    names a joint of the first skin, the one raylib loads: raylib draws, collides and skins
    with the values as the file gives them."""
    accessors = document.get("accessors") or []
    skins = document.get("skins") or []
    joints = len(skins[0].get("joints") or []) if skins else None
    for mesh in document.get("meshes") or []:
        for primitive in mesh.get("primitives") or []:
            attributes = primitive["attributes"]
            vertices = accessors[attributes["POSITION"]]["count"]
            indices = primitive.get("indices")
            if indices is not None:
                if not (_natural(indices) and indices < len(accessors)):
                    return False
                accessor = accessors[indices]
                if (accessor.get("type") != "SCALAR" or accessor.get("componentType") not in _UNSIGNED_FORMATS
                        or (accessor["count"] and _largest(document, buffers, indices) >= vertices)):
                    return False
            if joints is None:
                continue
            for name, index in attributes.items():
                accessor = accessors[index]
                # raylib reads joints of these types only, and leaves others unskinned.
                if (_attribute_kind(name) == "JOINTS" and accessor.get("type") == "VEC4"
                        and accessor.get("componentType") in (5121, 5123) and accessor["count"]
                        and _largest(document, buffers, index) >= joints):
                    return False
    return True


def _images_whole(document):
    """Every image held in a buffer view names its type, and its view has no stride: raylib
    compares the type's text without checking there is one, and copies the view's length
    in bytes a stride apart."""
    views = document.get("bufferViews") or []
    for image in document.get("images") or []:
        if "bufferView" in image:
            view = image["bufferView"]
            if not (isinstance(image.get("mimeType"), str) and _natural(view) and view < len(views)
                    and views[view].get("byteStride", 0) in (0, 1)):
                return False
    return True


def model_readable(path):
    """False when raylib's glTF model loader would read through a missing or short buffer,
    write past a mesh's arrays, leave indices or joints that point past them, or read an
    image out of its buffer view or without its type."""
    try:
        document, buffers = _read(path)
        return (_buffers_fit(document, buffers) and _primitives_whole(document) and _joints_bounded(document)
                and _values_in_range(document, buffers) and _images_whole(document))
    except (OSError, ValueError, TypeError, AttributeError, KeyError, IndexError, RecursionError,
            struct.error):
        return False


def animations_readable(path):
    """False when raylib's glTF animation loader would crash on the file at `path`."""
    try:
        document, buffers = _read(path)
        if not (_buffers_fit(document, buffers) and _joints_bounded(document) and _samplers_whole(document)
                and _durations_sane(document, buffers)):
            return False
        skins = document.get("skins") or []
        if not skins:
            return True
        joints = skins[0].get("joints") or []
        if not joints:
            return False
        first = joints[0]
        return any(first in (node.get("children") or []) for node in document.get("nodes") or [])
    except (OSError, ValueError, TypeError, AttributeError, KeyError, IndexError, RecursionError,
            struct.error):
        return False


# tinyobj's line buffer (4096 bytes with the terminating NUL); ASCII control characters
# but the tab, which Python would take for word or line breaks where tinyobj does not
# (raylib ends the text at a NUL).
_LONGEST_OBJ_LINE = 4095
_OBJ_CONTROL = re.compile(rb"[\x00-\x08\x0a-\x1f]")


def obj_readable(path):
    """False when raylib's OBJ loader would index its vertex arrays out of range: a face
    naming a position, texture coordinate or normal the file does not have, or a vertex
    of more than three indices, or a face that names one position twice (tinyobj's
    triangulation then gives fewer triangles than raylib counted). raylib takes tinyobj's
    indices as they are. The lines are read as tinyobj reads them, or refused: it ends a
    line at a lone carriage return too, separates words by spaces and tabs only, and
    skips a line of 4096 bytes or more."""
    counts = {"v": 0, "vt": 0, "vn": 0}
    faces = []
    try:
        with open(path, "rb") as f:
            for line in f:
                line = line.removesuffix(b"\n").removesuffix(b"\r")
                if len(line) >= _LONGEST_OBJ_LINE or _OBJ_CONTROL.search(line):
                    return False
                words = line.split()
                if not words:
                    continue
                key = words[0].decode("latin-1")
                if key in counts:
                    # tinyobj skips a line without its numbers; counted, it would pass a face.
                    try:
                        [float(word) for word in words[1:3 if key == "vt" else 4]]
                    except ValueError:
                        return False
                    if len(words) < (3 if key == "vt" else 4):
                        return False
                    counts[key] += 1
                elif key == "f":
                    faces.append((words[1:], counts["v"], counts["vt"], counts["vn"]))
    except OSError:
        return False
    for refs, v, vt, vn in faces:
        if len(refs) < 3:
            return False
        positions = [ref.split(b"/")[0] for ref in refs]
        if len(set(positions)) != len(positions):
            return False
        for ref in refs:
            parts = ref.split(b"/")
            if len(parts) > 3 or not parts[0]:
                return False
            for part, count in zip(parts, (v, vt, vn)):
                if not part:
                    continue
                try:
                    index = int(part)
                except ValueError:
                    return False
                # tinyobj resolves negative indices against the counts so far.
                if not (1 <= index <= count or -count <= index <= -1):
                    return False
    # raylib sizes its arrays by the totals and reads positions of faces given later.
    return counts["v"] > 0 or not faces
