#!/usr/bin/env python3
"""Writes the models of the strike effects as text X files into sample/mesh/: the rock that rises and breaks
(obj/crush_break.x, with its animation "crush_break") and the crow that drops onto a point (effect/obj033.x)."""

import os

HEADER = "xof 0303txt 0032\n"
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "sample", "mesh")

# The six faces of a unit box as corner signs, each running clockwise seen from outside, with its normal.
FACES = [
    (((-1, 1, -1), (1, 1, -1), (1, -1, -1), (-1, -1, -1)), (0, 0, -1)),
    (((1, 1, -1), (1, 1, 1), (1, -1, 1), (1, -1, -1)), (1, 0, 0)),
    (((1, 1, 1), (-1, 1, 1), (-1, -1, 1), (1, -1, 1)), (0, 0, 1)),
    (((-1, 1, 1), (-1, 1, -1), (-1, -1, -1), (-1, -1, 1)), (-1, 0, 0)),
    (((-1, 1, 1), (1, 1, 1), (1, 1, -1), (-1, 1, -1)), (0, 1, 0)),
    (((-1, -1, -1), (1, -1, -1), (1, -1, 1), (-1, -1, 1)), (0, -1, 0)),
]


def num(v):
    return "%.4f" % v


def material(name, rgb, emissive):
    return "Material %s { %s;%s;%s;1.000;; 0.0; 0.000;0.000;0.000;; %s;%s;%s;; }" % (
        (name,) + tuple(num(c) for c in rgb) + tuple(num(c) for c in emissive))


def box_mesh(name, centre, half, mat, skew=(0, 0, 0)):
    """A box, its top corners pushed by `skew` so that rocks look broken rather than cut."""
    vertices = []
    for corners, _ in FACES:
        for sx, sy, sz in corners:
            lean = skew if sy > 0 else (0, 0, 0)
            vertices.append(tuple(centre[i] + (sx, sy, sz)[i] * half[i] + lean[i] for i in range(3)))
    points = ", ".join("%s;%s;%s;" % tuple(num(c) for c in v) for v in vertices)
    faces = ", ".join("4;%d,%d,%d,%d;" % (4 * f, 4 * f + 1, 4 * f + 2, 4 * f + 3) for f in range(6))
    normals = ", ".join("%s;%s;%s;" % tuple(num(c) for c in n) for _, n in FACES)
    normal_faces = ", ".join("4;%d,%d,%d,%d;" % (f, f, f, f) for f in range(6))
    uvs = ", ".join("0.0000;0.0000;, 1.0000;0.0000;, 1.0000;1.0000;, 0.0000;1.0000;" for _ in range(6))
    return ("Mesh %s { 24; %s; 6; %s;\nMeshNormals { 6; %s; 6; %s; }\nMeshTextureCoords { 24; %s; }\n"
            "MeshMaterialList { 1; 6; 0, 0, 0, 0, 0, 0; %s } }\n") % (
        name, points, faces, normals, normal_faces, uvs, mat)


def frame(name, body):
    return "Frame %s {\n%s}\n" % (name, body)


def translation_key(keys):
    """The keys of a frame's position: (tick, (x, y, z)) pairs."""
    values = ", ".join("%d;3;%s,%s,%s;;" % ((tick,) + tuple(num(c) for c in v)) for tick, v in keys)
    return "AnimationKey { 2; %d; %s; }" % (len(keys), values)


def rotation_key(keys):
    """The keys of a frame's turn: (tick, (w, x, y, z)) quaternions."""
    values = ", ".join("%d;4;%s,%s,%s,%s;;" % ((tick,) + tuple(num(c) for c in q)) for tick, q in keys)
    return "AnimationKey { 0; %d; %s; }" % (len(keys), values)


def animation(frame_name, keys):
    """One frame's animation: a frame takes all its keys from one animation, so its turn and its path go together."""
    return "Animation { {%s} %s }" % (frame_name, " ".join(keys))


def crush_break():
    """Four chunks of rock, a unit high together, that stand still and then fly apart and fall over a second. They
    lie below the ground until the end of the set, 1.5 s in, so that the rock is gone for the whole of its fade."""
    rock = material("rock", (0.55, 0.45, 0.35), (0.25, 0.2, 0.15))
    chunks = [
        ("ChunkA", (-0.25, 0.3, -0.25), (0.25, 0.3, 0.25), (0.05, 0, 0.0), (-1.2, 0.6, -1.0)),
        ("ChunkB", (0.25, 0.35, -0.2), (0.25, 0.35, 0.3), (-0.05, 0, 0.05), (1.3, 0.8, -0.8)),
        ("ChunkC", (-0.2, 0.3, 0.25), (0.3, 0.3, 0.25), (0.0, 0, -0.05), (-0.9, 0.5, 1.3)),
        ("ChunkD", (0.05, 0.8, 0.05), (0.3, 0.2, 0.3), (0.05, 0, 0.05), (0.3, 1.6, 0.4)),
    ]
    body = ""
    animations = []
    for name, centre, half, skew, fly in chunks:
        body += frame(name, box_mesh(name + "Mesh", (0, 0, 0), half, rock, skew))
        x, y, z = centre
        # Still for the first tick, then out and up, then down below the ground by the end of the second.
        fallen = (x + fly[0], y - 1.2, z + fly[2])
        path = [(0, (x, y, z)), (2, (x, y, z)), (12, (x + 0.5 * fly[0], y + 0.5 * fly[1], z + 0.5 * fly[2])),
                (30, fallen), (45, fallen)]
        tumbled = (0.7071, 0.5, 0.0, 0.5)
        turn = [(0, (1, 0, 0, 0)), (30, tumbled), (45, tumbled)]
        animations.append(animation(name, [rotation_key(turn), translation_key(path)]))
    text = HEADER + frame("Rock", body) + "AnimTicksPerSecond { 30; }\n"
    text += "AnimationSet crush_break { %s }\n" % " ".join(animations)
    return text


def crow():
    """A heavy black crow with spread wings, facing +z, standing on y = 0, about seven units across."""
    black = material("feathers", (0.08, 0.08, 0.12), (0.04, 0.04, 0.08))
    beak = material("beak", (0.85, 0.65, 0.15), (0.4, 0.3, 0.05))
    eye = material("eye", (0.9, 0.1, 0.1), (0.8, 0.05, 0.05))
    parts = [
        box_mesh("Body", (0, 1.6, 0), (0.9, 0.8, 1.4), black, (0, 0.1, -0.2)),
        box_mesh("Head", (0, 2.7, 1.3), (0.55, 0.5, 0.55), black),
        box_mesh("Beak", (0, 2.6, 2.15), (0.15, 0.12, 0.35), beak),
        box_mesh("EyeLeft", (-0.4, 2.85, 1.75), (0.08, 0.08, 0.05), eye),
        box_mesh("EyeRight", (0.4, 2.85, 1.75), (0.08, 0.08, 0.05), eye),
        box_mesh("WingLeft", (-2.4, 2.0, -0.1), (1.6, 0.12, 0.9), black, (0, 0.3, 0)),
        box_mesh("WingRight", (2.4, 2.0, -0.1), (1.6, 0.12, 0.9), black, (0, 0.3, 0)),
        box_mesh("Tail", (0, 1.5, -1.9), (0.5, 0.1, 0.6), black),
        box_mesh("Legs", (0, 0.4, 0.2), (0.35, 0.4, 0.2), beak),
    ]
    return HEADER + frame("Crow", "".join(parts))


def main():
    for path, text in ((os.path.join("obj", "crush_break.x"), crush_break()),
                       (os.path.join("effect", "obj033.x"), crow())):
        full = os.path.join(OUT, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="ascii") as out:
            out.write(text)


if __name__ == "__main__":
    main()
