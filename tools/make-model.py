#!/usr/bin/env python3
"""Builds pelkin's own small glTF models: a skinned, animated bar and a plain crate.

`bar.glb`: a square column two units high, made of two stacked boxes, skinned to two
bones (the lower box to the root bone, the upper one to a child bone one unit up), with
three animations of two seconds: "bend" turns the child bone about Z by 0, 45 and 90
degrees at 0, 1 and 2 seconds, "sway" rocks the root bone about Z by 30 degrees either
way, "nod" tips the child bone about X by 60 degrees and back. `crate.glb`: one unit
cube with a coloured material and no skin.

Everything is written from numbers here (no outside file); the models ship in the
package (pelkin/data) and serve the tests and the examples.

    python tools/make-model.py [OUT_DIR]
"""
import json
import math
import pathlib
import struct
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

FLOAT, USHORT, UBYTE = 5126, 5123, 5121
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963


class Builder:
    def __init__(self):
        self.bin = bytearray()
        self.gltf = {"asset": {"version": "2.0", "generator": "pelkin make-model"},
                     "buffers": [], "bufferViews": [], "accessors": []}

    def accessor(self, fmt, rows, component, kind, target=None, bounds=False):
        data = b"".join(struct.pack("<" + fmt, *row) for row in rows)
        while len(self.bin) % 4:
            self.bin.append(0)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target is not None:
            view["target"] = target
        self.bin += data
        self.gltf["bufferViews"].append(view)
        acc = {"bufferView": len(self.gltf["bufferViews"]) - 1, "componentType": component,
               "count": len(rows), "type": kind}
        if bounds:
            acc["min"] = [min(r[i] for r in rows) for i in range(len(rows[0]))]
            acc["max"] = [max(r[i] for r in rows) for i in range(len(rows[0]))]
        self.gltf["accessors"].append(acc)
        return len(self.gltf["accessors"]) - 1

    def glb(self):
        while len(self.bin) % 4:
            self.bin.append(0)
        self.gltf["buffers"] = [{"byteLength": len(self.bin)}]
        text = json.dumps(self.gltf, separators=(",", ":")).encode()
        text += b" " * (-len(text) % 4)
        body = (struct.pack("<I4s", len(text), b"JSON") + text +
                struct.pack("<I4s", len(self.bin), b"BIN\0") + bytes(self.bin))
        return struct.pack("<4sII", b"glTF", 2, 12 + len(body)) + body


FACES = [  # normal, and the four corners of a unit face as (u, v) -> offsets
    ((1, 0, 0), lambda u, v: (1, v, 1 - u)), ((-1, 0, 0), lambda u, v: (0, v, u)),
    ((0, 1, 0), lambda u, v: (u, 1, 1 - v)), ((0, -1, 0), lambda u, v: (u, 0, v)),
    ((0, 0, 1), lambda u, v: (u, v, 1)), ((0, 0, -1), lambda u, v: (1 - u, v, 0)),
]


def box(x0, y0, z0, sx, sy, sz, first_index):
    """Positions, normals, uvs and indices of an axis-aligned box, counter-clockwise outward."""
    positions, normals, uvs, indices = [], [], [], []
    for normal, corner in FACES:
        base = first_index + len(positions)
        for u, v in ((0, 0), (1, 0), (1, 1), (0, 1)):
            cx, cy, cz = corner(u, v)
            positions.append((x0 + cx * sx, y0 + cy * sy, z0 + cz * sz))
            normals.append(normal)
            uvs.append((u, 1 - v))
        indices += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
    return positions, normals, uvs, indices


def material(builder, name, rgba):
    builder.gltf.setdefault("materials", []).append(
        {"name": name, "pbrMetallicRoughness": {"baseColorFactor": rgba, "metallicFactor": 0.0,
                                                "roughnessFactor": 1.0}})
    return len(builder.gltf["materials"]) - 1


def bar():
    b = Builder()
    lower = box(-0.25, 0.0, -0.25, 0.5, 1.0, 0.5, 0)
    upper = box(-0.25, 1.0, -0.25, 0.5, 1.0, 0.5, len(lower[0]))
    positions, normals, uvs = lower[0] + upper[0], lower[1] + upper[1], lower[2] + upper[2]
    indices = lower[3] + upper[3]
    joints = [(0, 0, 0, 0)] * len(lower[0]) + [(1, 0, 0, 0)] * len(upper[0])
    weights = [(1.0, 0.0, 0.0, 0.0)] * len(positions)
    attributes = {
        "POSITION": b.accessor("3f", positions, FLOAT, "VEC3", ARRAY_BUFFER, bounds=True),
        "NORMAL": b.accessor("3f", normals, FLOAT, "VEC3", ARRAY_BUFFER),
        "TEXCOORD_0": b.accessor("2f", uvs, FLOAT, "VEC2", ARRAY_BUFFER),
        "JOINTS_0": b.accessor("4B", joints, UBYTE, "VEC4", ARRAY_BUFFER),
        "WEIGHTS_0": b.accessor("4f", weights, FLOAT, "VEC4", ARRAY_BUFFER),
    }
    index_acc = b.accessor("3H", indices, USHORT, "SCALAR", ELEMENT_ARRAY_BUFFER)
    b.gltf["accessors"][index_acc]["count"] = 3 * len(indices)
    mat = material(b, "bar", [0.9, 0.3, 0.2, 1.0])
    b.gltf["meshes"] = [{"name": "bar", "primitives": [
        {"attributes": attributes, "indices": index_acc, "material": mat}]}]
    # Inverse bind matrices (column-major): the root at the origin, the child one unit up.
    identity = (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)
    down_one = (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1)
    ibm = b.accessor("16f", [identity, down_one], FLOAT, "MAT4")
    b.gltf["skins"] = [{"name": "bones", "joints": [2, 3], "inverseBindMatrices": ibm}]
    # The bones hang under an armature node, as modelling tools write them.
    b.gltf["nodes"] = [
        {"name": "bar", "mesh": 0, "skin": 0},
        {"name": "armature", "children": [2]},
        {"name": "root", "children": [3]},
        {"name": "tip", "translation": [0, 1, 0]},
    ]
    b.gltf["scenes"] = [{"nodes": [0, 1]}]
    b.gltf["scene"] = 0
    b.gltf["animations"] = [turn(b, name, node, axis, degrees) for name, node, axis, degrees in ANIMATIONS]
    return b.glb()


# The bar's animations, two seconds each: name, the node of the bone turned (2 the root,
# 3 the tip), the axis, and its angles in degrees at evenly spaced times.
ANIMATIONS = [
    ("bend", 3, 2, (0, 45, 90)),
    ("sway", 2, 2, (0, 30, 0, -30, 0)),
    ("nod", 3, 0, (0, 60, 0)),
]


def turn(b, name, node, axis, degrees):
    """An animation that turns one bone about X (0), Y (1) or Z (2) through `degrees`."""
    step = 2.0 / (len(degrees) - 1)
    times = b.accessor("f", [(i * step,) for i in range(len(degrees))], FLOAT, "SCALAR", bounds=True)
    turns = []
    for angle in degrees:
        half = math.radians(angle) / 2
        xyz = [0.0, 0.0, 0.0]
        xyz[axis] = math.sin(half)
        turns.append((*xyz, math.cos(half)))
    rotations = b.accessor("4f", turns, FLOAT, "VEC4")
    return {
        "name": name,
        "samplers": [{"input": times, "output": rotations, "interpolation": "LINEAR"}],
        "channels": [{"sampler": 0, "target": {"node": node, "path": "rotation"}}],
    }


def crate():
    b = Builder()
    positions, normals, uvs, indices = box(-0.5, -0.5, -0.5, 1.0, 1.0, 1.0, 0)
    attributes = {
        "POSITION": b.accessor("3f", positions, FLOAT, "VEC3", ARRAY_BUFFER, bounds=True),
        "NORMAL": b.accessor("3f", normals, FLOAT, "VEC3", ARRAY_BUFFER),
        "TEXCOORD_0": b.accessor("2f", uvs, FLOAT, "VEC2", ARRAY_BUFFER),
    }
    index_acc = b.accessor("3H", indices, USHORT, "SCALAR", ELEMENT_ARRAY_BUFFER)
    b.gltf["accessors"][index_acc]["count"] = 3 * len(indices)
    mat = material(b, "crate", [0.2, 0.5, 0.9, 1.0])
    b.gltf["meshes"] = [{"name": "crate", "primitives": [
        {"attributes": attributes, "indices": index_acc, "material": mat}]}]
    b.gltf["nodes"] = [{"name": "crate", "mesh": 0}]
    b.gltf["scenes"] = [{"nodes": [0]}]
    b.gltf["scene"] = 0
    return b.glb()


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "src" / "pelkin" / "data")
    for name, make in (("bar.glb", bar), ("crate.glb", crate)):
        (out / name).write_bytes(make())
        print(f"make-model: wrote {out / name} ({(out / name).stat().st_size} bytes)")


if __name__ == "__main__":
    main()
