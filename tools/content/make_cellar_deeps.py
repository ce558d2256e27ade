#!/usr/bin/env python3
"""Writes the bodies met in the deeper cellars as text X files: the soot moth, Tib, the lighthouse cat who joins
Mira there, Pip, the lantern fox who follows whoever carries her bell, and Cinder, the ember newt that Mira blows out
of her lantern. Each has the six animations that the battle asks for; btPuppet.kdl.json times them."""

import os

from make_cellar_folk import OUT, body, skinned, write
from make_lantern_road import HEADER, box, material


def moth():
    """A moth as wide as a hand is long: a furry body that hovers, and two wings that beat."""
    parts = [("Body", box(0, 0, 1.2, 1.7, 0.22, 0.6) + box(0, -0.7, 1.35, 1.75, 0.2, 0.2)),
             ("WingLeft", box(-0.85, 0, 1.55, 1.62, 0.65, 0.45)),
             ("WingRight", box(0.85, 0, 1.55, 1.62, 0.65, 0.45))]
    tree = ("Body", [("WingLeft", []), ("WingRight", [])])

    def beat(ticks, height):
        """The wings go up and down together, `height` above and below the body."""
        steps = [(0, (0, 0, 0)), (ticks // 4, (0, height, 0)), (ticks // 2, (0, 0, 0)),
                 (3 * ticks // 4, (0, -height, 0)), (ticks, (0, 0, 0))]
        return {"WingLeft": steps, "WingRight": steps}

    hover = [(0, (0, 0, 0)), (10, (0, 0.15, 0)), (20, (0, 0, 0)), (30, (0, -0.15, 0)), (40, (0, 0, 0))]
    animations = {
        "STAND": dict(beat(40, 0.35), Body=hover),
        "RUN": dict(beat(16, 0.45), Body=[(0, (0, 0, 0)), (8, (0, 0.2, 0)), (16, (0, 0, 0))]),
        "RUN2": dict(beat(12, 0.5), Body=[(0, (0, 0, 0)), (6, (0, 0.25, 0)), (12, (0, 0, 0))]),
        "ATTACK0": dict(beat(8, 0.6), Body=[(0, (0, 0, 0)), (6, (0, 0.3, 0.4)), (11, (0, -0.2, -1.0)),
                                            (16, (0, -0.2, -1.0)), (24, (0, 0, 0))]),
        "DAMAGE": {"Body": [(0, (0, 0, 0)), (3, (0, 0.2, 0.6)), (12, (0, 0, 0))]},
        "DEAD": {"Body": [(0, (0, 0, 0)), (10, (0, 0.3, 0)), (30, (0, -1.2, 0))],
                 "WingLeft": [(0, (0, 0, 0)), (30, (0.3, -1.2, 0))],
                 "WingRight": [(0, (0, 0, 0)), (30, (-0.3, -1.2, 0))]},
    }
    dust = material("dust", (1, 1, 1), texture="moth.png")
    return body(tree, [skinned("Moth", parts, dust)], animations, "Body")


def four_legged_motions(sink, tail=None):
    """The stand, runs, pounce, flinch and fall of a small four-legged beast; the fall sinks its body by `sink`, and a
    tail, when it has one, wags as it stands."""
    stand = {"Head": [(0, (0, 0, 0)), (24, (0, 0.05, 0)), (48, (0, 0, 0))]}
    if tail:
        stand["Tail"] = [(0, (0, 0, 0)), (12, (0.15, 0, 0)), (24, (0, 0, 0)), (36, (-0.15, 0, 0)), (48, (0, 0, 0))]
    return {
        "STAND": stand,
        "RUN": {"Body": [(0, (0, 0, 0)), (4, (0, 0.2, 0)), (8, (0, 0, 0)), (12, (0, 0.2, 0)), (16, (0, 0, 0))]},
        "RUN2": {"Body": [(0, (0, 0, 0)), (3, (0, 0.3, -0.15)), (6, (0, 0, 0)), (9, (0, 0.3, -0.15)),
                          (12, (0, 0, 0))]},
        "ATTACK0": {"Body": [(0, (0, 0, 0)), (5, (0, -0.15, 0.3)), (10, (0, 0.5, -1.2)), (15, (0, 0, -1.2)),
                             (24, (0, 0, 0))],
                    "Head": [(0, (0, 0, 0)), (10, (0, 0.1, -0.2)), (24, (0, 0, 0))]},
        "DAMAGE": {"Body": [(0, (0, 0, 0)), (3, (0, 0.2, 0.6)), (12, (0, 0, 0))]},
        "DEAD": {"Body": [(0, (0, 0, 0)), (10, (0, 0.3, 0.2)), (30, (0, -sink, 0.5))],
                 "Head": [(0, (0, 0, 0)), (30, (0, -0.3, 0.2))]},
    }


def tib():
    """A ginger cat: a body on four short legs with a tail, and a head with two ears that leads a pounce."""
    legs = [box(x, z, 0, 0.45, 0.1, 0.1) for x in (-0.35, 0.35) for z in (-0.55, 0.55)]
    parts = [("Body", box(0, 0, 0.45, 1.0, 0.42, 0.8) + box(0, 1.1, 0.8, 1.5, 0.08, 0.35)
              + [quad for leg in legs for quad in leg]),
             ("Head", box(0, -0.95, 0.8, 1.4, 0.35, 0.3) + box(-0.2, -0.95, 1.4, 1.6, 0.08, 0.08)
              + box(0.2, -0.95, 1.4, 1.6, 0.08, 0.08))]
    tree = ("Body", [("Head", [])])
    animations = four_legged_motions(0.4)
    fur = material("fur", (1, 1, 1), texture="tib.png")
    return body(tree, [skinned("Tib", parts, fur)], animations, "Body")


def pip():
    """A lantern fox: a slim body on four long legs, a bushy tail held high, and a head with a snout and tall ears."""
    legs = [box(x, z, 0, 0.6, 0.09, 0.09) for x in (-0.28, 0.28) for z in (-0.5, 0.5)]
    parts = [("Body", box(0, 0, 0.6, 1.05, 0.3, 0.7) + [quad for leg in legs for quad in leg]),
             ("Tail", box(0, 1.0, 0.85, 1.5, 0.2, 0.35) + box(0, 1.3, 1.5, 1.7, 0.14, 0.14)),
             ("Head", box(0, -0.85, 0.9, 1.35, 0.28, 0.25) + box(0, -1.25, 0.95, 1.15, 0.12, 0.18)
              + box(-0.17, -0.8, 1.35, 1.65, 0.08, 0.06) + box(0.17, -0.8, 1.35, 1.65, 0.08, 0.06))]
    tree = ("Body", [("Head", []), ("Tail", [])])
    animations = four_legged_motions(0.5, tail=True)
    fur = material("fur", (1, 1, 1), texture="pip.png")
    return body(tree, [skinned("Pip", parts, fur)], animations, "Body")


def cinder():
    """An ember newt: a long low body on four stubby legs, a tapering tail, and a flat head that leads a pounce."""
    legs = [box(x, z, 0, 0.25, 0.08, 0.08) for x in (-0.3, 0.3) for z in (-0.4, 0.4)]
    parts = [("Body", box(0, 0, 0.22, 0.5, 0.25, 0.6) + [quad for leg in legs for quad in leg]),
             ("Tail", box(0, 0.85, 0.25, 0.42, 0.12, 0.3) + box(0, 1.3, 0.25, 0.34, 0.06, 0.18)),
             ("Head", box(0, -0.75, 0.25, 0.55, 0.22, 0.2) + box(-0.12, -0.85, 0.55, 0.62, 0.06, 0.06)
              + box(0.12, -0.85, 0.55, 0.62, 0.06, 0.06))]
    tree = ("Body", [("Head", []), ("Tail", [])])
    animations = four_legged_motions(0.2, tail=True)
    skin = material("embers", (1, 1, 1), texture="cinder.png")
    return body(tree, [skinned("Cinder", parts, skin)], animations, "Body")


if __name__ == "__main__":
    write(os.path.join("enemy", "moth.x"), HEADER + moth())
    write(os.path.join("party", "tib.x"), HEADER + tib())
    write(os.path.join("party", "pip.x"), HEADER + pip())
    write(os.path.join("party", "cinder.x"), HEADER + cinder())
