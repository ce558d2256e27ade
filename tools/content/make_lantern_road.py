#!/usr/bin/env python3
"""Writes the lantern road field, its walk mesh and its walker as text X files into sample/mesh/."""

import math
import os

HEADER = "xof 0303txt 0032\n"
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "sample", "mesh")


def vec(v):
    return "%.4f;%.4f;%.4f;" % v


def material(name, rgb, alpha=1.0, texture=None, power=0.0, specular=(0, 0, 0), emissive=(0, 0, 0)):
    child = ' TextureFilename { "%s"; }' % texture if texture else ""
    return "Material %s { %.3f;%.3f;%.3f;%.3f;; %.1f; %.3f;%.3f;%.3f;; %.3f;%.3f;%.3f;;%s }" % (
        (name,) + rgb + (alpha, power) + specular + emissive + (child,))


def mesh(name, quads, mat, children=""):
    """Quads of four corners each, clockwise seen from the side they face, with texture coordinates."""
    points, normals, uvs, faces = [], [], [], []
    for corners, uv in quads:
        a, b, c = corners[0], corners[1], corners[2]
        u = [b[i] - a[i] for i in range(3)]
        w = [c[i] - a[i] for i in range(3)]
        n = [u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]]
        length = math.sqrt(sum(x * x for x in n)) or 1
        normals.append(tuple(x / length for x in n))
        base = len(points)
        points.extend(corners)
        uvs.extend(uv)
        faces.append(base)
    text = "Mesh %s { %d; %s; %d; %s;\n" % (
        name, len(points), ", ".join(vec(p) for p in points), len(faces),
        ", ".join("4;%d,%d,%d,%d;" % (f, f + 1, f + 2, f + 3) for f in faces))
    text += "MeshNormals { %d; %s; %d; %s; }\n" % (
        len(normals), ", ".join(vec(n) for n in normals), len(faces),
        ", ".join("4;%d,%d,%d,%d;" % (i, i, i, i) for i in range(len(faces))))
    text += "MeshTextureCoords { %d; %s; }\n" % (len(uvs), ", ".join("%.4f;%.4f;" % t for t in uvs))
    text += "MeshMaterialList { 1; %d; %s; %s }\n%s}\n" % (len(faces), ", ".join("0" for _ in faces), mat, children)
    return text


def floor(x0, z0, x1, z1, y, repeats):
    # Seen from above, clockwise: far left, far right, near right, near left.
    return ([(x0, y, z1), (x1, y, z1), (x1, y, z0), (x0, y, z0)],
            [(0, 0), (repeats[0], 0), (repeats[0], repeats[1]), (0, repeats[1])])


def box(cx, cz, y0, y1, half_x, half_z):
    """The four sides and the top of an upright box."""
    x0, x1, z0, z1 = cx - half_x, cx + half_x, cz - half_z, cz + half_z
    uv = [(0, 0), (1, 0), (1, 1), (0, 1)]
    return [
        ([(x0, y1, z0), (x1, y1, z0), (x1, y0, z0), (x0, y0, z0)], uv),
        ([(x1, y1, z0), (x1, y1, z1), (x1, y0, z1), (x1, y0, z0)], uv),
        ([(x1, y1, z1), (x0, y1, z1), (x0, y0, z1), (x1, y0, z1)], uv),
        ([(x0, y1, z1), (x0, y1, z0), (x0, y0, z0), (x0, y0, z1)], uv),
        ([(x0, y1, z1), (x1, y1, z1), (x1, y1, z0), (x0, y1, z0)], uv),
    ]


LANTERNS = [(-7, -24), (7, -8), (-7, 8), (7, 24)]
POND = (10, -30, 34, 2)


def field():
    text = "Frame Root {\n"
    grass = [floor(-40, -40, POND[0], 40, 0, (6, 12)), floor(POND[2], -40, 40, 40, 0, (1, 12)),
             floor(POND[0], POND[3], POND[2], 40, 0, (4, 6)), floor(POND[0], -40, POND[2], POND[1], 0, (4, 2))]
    text += mesh("Grass", grass, material("grass", (0.55, 0.7, 0.45), texture="grass.png"))
    road = [floor(-4, -40, 4, 40, 0.05, (1, 10))]
    text += mesh("Road", road, material("road", (0.9, 0.85, 0.75), texture="road.png", power=12,
                                        specular=(0.3, 0.25, 0.2)))
    # The pond's bed lies below the water, so that the under-water view has something to show.
    text += mesh("PondBed", [floor(POND[0], POND[1], POND[2], POND[3], -1.5, (3, 4))],
                 material("bed", (0.35, 0.3, 0.25), texture="grass.png"))
    text += mesh("Pond", [floor(POND[0], POND[1], POND[2], POND[3], -0.2, (2, 3))],
                 material("pond", (0.5, 0.6, 0.8), alpha=0.75, texture="pond.png", power=30, specular=(1, 1, 1)))
    posts, lamps = [], []
    for x, z in LANTERNS:
        posts += box(x, z, 0, 7, 0.3, 0.3)
        lamps += box(x, z, 7, 8.6, 0.7, 0.7)
    text += mesh("Posts", posts, material("post", (0.35, 0.25, 0.18)))
    text += mesh("Lamps", lamps, material("lamp", (1, 0.85, 0.5), texture="lamp.png", emissive=(1, 0.8, 0.45)))
    return text + "}\n"


def walk_mesh():
    """One grid of shared points, so that its outline is the edge of the walkable ground; the pond is left out."""
    step = 8
    cells = range(-36, 36, step)
    points, index, faces = [], {}, []

    def point(x, z):
        if (x, z) not in index:
            index[(x, z)] = len(points)
            points.append((x, 0, z))
        return index[(x, z)]

    for x in cells:
        for z in cells:
            if POND[0] - 2 <= x < POND[2] + 2 and POND[1] - 2 <= z < POND[3] + 2:
                continue
            faces.append((point(x, z + step), point(x + step, z + step), point(x + step, z), point(x, z)))
    text = "Frame Walk {\nMesh Walk { %d; %s; %d; %s;\n" % (
        len(points), ", ".join(vec(p) for p in points), len(faces),
        ", ".join("4;%d,%d,%d,%d;" % f for f in faces))
    text += "MeshNormals { 1; 0;1;0;; %d; %s; }\n" % (len(faces), ", ".join("4;0,0,0,0;" for _ in faces))
    text += "MeshMaterialList { 1; %d; %s; %s }\n}\n}\n" % (
        len(faces), ", ".join("0" for _ in faces), material("floor", (1, 1, 1)))
    return text


def walker():
    """A cloaked lamplighter of two bones: the lower body stays on the hips, the upper body sways on "Chest"."""
    quads = box(0, 0, 0, 2.6, 1.0, 0.7) + box(0, 0, 2.6, 4.6, 0.8, 0.6)
    head = box(0, 0, 4.6, 5.8, 0.55, 0.55)
    weights_low = [i for i, (corners, _) in enumerate(quads) for k in range(4) if corners[k][1] < 2.0]

    def skinned(name, quad_list, mat, split):
        lows, highs = [], []
        for q, (corners, _) in enumerate(quad_list):
            for k in range(4):
                (lows if corners[k][1] < split else highs).append(q * 4 + k)
        identity = "1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;;"
        children = ""
        if lows:
            children += 'SkinWeights { "Hips"; %d; %s; %s; %s }\n' % (
                len(lows), ", ".join(map(str, lows)), ", ".join("1" for _ in lows), identity)
        if highs:
            children += 'SkinWeights { "Chest"; %d; %s; %s; %s }\n' % (
                len(highs), ", ".join(map(str, highs)), ", ".join("1" for _ in highs), identity)
        return mesh(name, quad_list, mat, children)

    del weights_low
    text = "Frame Hips {\nFrame Chest { }\n"
    text += skinned("Cloak", quads, material("cloak", (0.55, 0.2, 0.18), texture="cloak.png"), 2.0)
    text += skinned("Head", head, material("face", (0.95, 0.8, 0.65)), 0.0)
    text += "}\nAnimTicksPerSecond { 30; }\n"

    def keys(frames):
        return "AnimationKey { 2; %d; %s; }" % (
            len(frames), ", ".join("%d;3;%.3f,%.3f,%.3f;;" % (t, x, y, z) for t, (x, y, z) in frames))

    stand = [(0, (0, 0, 0)), (30, (0, 0.12, 0)), (60, (0, 0, 0))]
    move = [(0, (0, 0, 0)), (5, (0.15, 0.35, 0)), (10, (0, 0, 0)), (15, (-0.15, 0.35, 0)), (20, (0, 0, 0))]
    hips_move = [(0, (0, 0, 0)), (5, (0, 0.25, 0)), (10, (0, 0, 0)), (15, (0, 0.25, 0)), (20, (0, 0, 0))]
    text += "AnimationSet STAND { Animation { {Chest} %s } }\n" % keys(stand)
    text += "AnimationSet MOVE { Animation { {Chest} %s } Animation { {Hips} %s } }\n" % (keys(move), keys(hips_move))
    return text


def write(name, text):
    with open(os.path.join(OUT, name), "w", newline="\n") as out:
        out.write(text)


if __name__ == "__main__":
    write("lantern_road.x", HEADER + field())
    write("lantern_roadwayB.x", HEADER + walk_mesh())
    write("walker.x", HEADER + walker())
