#!/usr/bin/env python3
"""Writes the bodies of the cellars under the lighthouse as text X files: Mira, and the cellar rat and the tide crab
that she meets there. Each has the six animations that the battle asks for; btPuppet.kdl.json times them."""

import os

from make_lantern_road import HEADER, box, material, mesh

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "sample", "mesh")
TICKS = 30
IDENTITY = "1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;;"


def skinned(name, parts, mat):
    """One mesh of boxes, each box following the bone it is listed with."""
    quads, bones = [], {}
    for bone, boxes in parts:
        for quad in boxes:
            bones.setdefault(bone, []).extend(range(len(quads) * 4, len(quads) * 4 + 4))
            quads.append(quad)
    children = "".join('SkinWeights { "%s"; %d; %s; %s; %s }\n' % (
        bone, len(points), ", ".join(map(str, points)), ", ".join("1" for _ in points), IDENTITY)
        for bone, points in bones.items())
    return mesh(name, quads, mat, children)


def frames(tree):
    """Nested frames from (name, [children]) pairs."""
    name, children = tree
    return "Frame %s {\n%s}\n" % (name, "".join(frames(child) for child in children))


def keys(track):
    return "AnimationKey { 2; %d; %s; }" % (
        len(track), ", ".join("%d;3;%.3f,%.3f,%.3f;;" % (t, x, y, z) for t, (x, y, z) in track))


def animation_set(name, tracks):
    return "AnimationSet %s { %s }\n" % (
        name, " ".join("Animation { {%s} %s }" % (bone, keys(track)) for bone, track in tracks.items()))


def body(tree, meshes, animations, root):
    text = frames(tree)
    # The meshes hang on the root frame, after its children.
    text = text[:text.rindex("}")] + "".join(meshes) + "}\n"
    text += "AnimTicksPerSecond { %d; }\n" % TICKS
    for name, tracks in animations.items():
        text += animation_set(name, tracks)
    return text


def still(seconds, bones):
    return {bone: [(0, (0, 0, 0)), (int(seconds * TICKS), (0, 0, 0))] for bone in bones}


def mira():
    """The keeper's daughter: a skirt on the hips, a coat and a head on the chest, and a hand that strikes."""
    parts = [("Hips", box(0, 0, 0, 1.6, 0.8, 0.6)),
             ("Chest", box(0, 0, 1.6, 3.0, 0.6, 0.45) + box(0, 0, 3.0, 4.0, 0.45, 0.45)),
             ("Hand", box(0.95, 0, 1.9, 2.5, 0.22, 0.22))]
    tree = ("Hips", [("Chest", [("Hand", [])])])
    animations = {
        "STAND": {"Chest": [(0, (0, 0, 0)), (30, (0, 0.08, 0)), (60, (0, 0, 0))]},
        "RUN": {"Hips": [(0, (0, 0, 0)), (5, (0, 0.3, 0)), (9, (0, 0, 0)), (14, (0, 0.3, 0)), (18, (0, 0, 0))],
                "Chest": [(0, (0, 0, -0.1)), (9, (0, 0, -0.2)), (18, (0, 0, -0.1))]},
        "RUN2": {"Hips": [(0, (0, 0, 0)), (3, (0, 0.4, 0)), (6, (0, 0, 0)), (9, (0, 0.4, 0)), (12, (0, 0, 0))],
                 "Chest": [(0, (0, 0, -0.35)), (12, (0, 0, -0.35))]},
        "ATTACK0": {"Hand": [(0, (0, 0, 0)), (6, (0, 0.3, 0.6)), (11, (-0.4, 0.2, -1.6)), (18, (-0.4, 0.2, -1.6)),
                             (27, (0, 0, 0))],
                    "Chest": [(0, (0, 0, 0)), (11, (0, 0, -0.35)), (27, (0, 0, 0))]},
        "DAMAGE": {"Chest": [(0, (0, 0, 0)), (3, (0, 0.1, 0.6)), (15, (0, 0, 0))]},
        "DEAD": {"Chest": [(0, (0, 0, 0)), (12, (0, -0.6, 0.4)), (36, (0, -2.4, 1.6))],
                 "Hips": [(0, (0, 0, 0)), (36, (0, -0.7, 0.3))]},
    }
    coat = material("coat", (1, 1, 1), texture="mira.png", power=8, specular=(0.2, 0.2, 0.25))
    return body(tree, [skinned("Mira", parts, coat)], animations, "Hips")


def rat():
    """A cellar rat as long as a cat: a body, a head that bites, and a tail."""
    parts = [("Body", box(0, 0.2, 0, 0.9, 0.5, 0.9) + box(0, 1.6, 0.3, 0.45, 0.08, 0.7)),
             ("Head", box(0, -1.2, 0.2, 0.8, 0.35, 0.35))]
    tree = ("Body", [("Head", [])])
    animations = {
        "STAND": {"Head": [(0, (0, 0, 0)), (20, (0, 0.06, 0)), (40, (0, 0, 0))]},
        "RUN": {"Body": [(0, (0, 0, 0)), (4, (0, 0.25, 0)), (8, (0, 0, 0)), (12, (0, 0.25, 0)), (16, (0, 0, 0))]},
        "RUN2": {"Body": [(0, (0, 0, 0)), (3, (0, 0.35, -0.2)), (6, (0, 0, 0)), (9, (0, 0.35, -0.2)), (12, (0, 0, 0))]},
        "ATTACK0": {"Head": [(0, (0, 0, 0)), (5, (0, 0.2, 0.4)), (9, (0, -0.1, -1.2)), (14, (0, -0.1, -1.2)),
                             (21, (0, 0, 0))],
                    "Body": [(0, (0, 0, 0)), (9, (0, 0, -0.5)), (21, (0, 0, 0))]},
        "DAMAGE": {"Body": [(0, (0, 0, 0)), (3, (0, 0.2, 0.7)), (12, (0, 0, 0))]},
        "DEAD": {"Body": [(0, (0, 0, 0)), (10, (0, 0.4, 0.3)), (30, (0, -0.45, 0.6))],
                 "Head": [(0, (0, 0, 0)), (30, (0, -0.3, 0.2))]},
    }
    fur = material("fur", (1, 1, 1), texture="rat.png")
    return body(tree, [skinned("Rat", parts, fur)], animations, "Body")


def crab():
    """A tide crab from the flooded cellar: a wide shell on four legs, and two claws that pinch."""
    legs = [box(x, z, 0, 0.6, 0.12, 0.12) for x in (-1.0, 1.0) for z in (-0.4, 0.4)]
    parts = [("Shell", box(0, 0, 0.5, 1.3, 1.2, 0.75) + [quad for leg in legs for quad in leg]),
             ("Claws", box(-1.5, -0.8, 0.7, 1.3, 0.35, 0.4) + box(1.5, -0.8, 0.7, 1.3, 0.35, 0.4))]
    tree = ("Shell", [("Claws", [])])
    animations = {
        "STAND": {"Claws": [(0, (0, 0, 0)), (24, (0, 0.12, 0)), (48, (0, 0, 0))]},
        "RUN": {"Shell": [(0, (0, 0, 0)), (5, (0.25, 0.1, 0)), (10, (0, 0, 0)), (15, (-0.25, 0.1, 0)),
                          (20, (0, 0, 0))]},
        "RUN2": {"Shell": [(0, (0, 0, 0)), (3, (0.35, 0.15, 0)), (6, (0, 0, 0)), (9, (-0.35, 0.15, 0)),
                           (12, (0, 0, 0))]},
        "ATTACK0": {"Claws": [(0, (0, 0, 0)), (8, (0, 0.8, 0.3)), (14, (0, -0.2, -1.4)), (20, (0, -0.2, -1.4)),
                              (30, (0, 0, 0))]},
        "DAMAGE": {"Shell": [(0, (0, 0, 0)), (3, (0, 0.25, 0.5)), (15, (0, 0, 0))]},
        "DEAD": {"Shell": [(0, (0, 0, 0)), (15, (0, 0.5, 0)), (40, (0, -0.5, 0))],
                 "Claws": [(0, (0, 0, 0)), (40, (0, -0.6, 0.4))]},
    }
    shell = material("shell", (1, 1, 1), texture="crab.png", power=12, specular=(0.3, 0.25, 0.2))
    return body(tree, [skinned("Crab", parts, shell)], animations, "Shell")


def write(name, text):
    with open(os.path.join(OUT, name), "w", newline="\n") as out:
        out.write(text)


if __name__ == "__main__":
    write(os.path.join("party", "mira.x"), HEADER + mira())
    write(os.path.join("enemy", "rat.x"), HEADER + rat())
    write(os.path.join("enemy", "crab.x"), HEADER + crab())
