#!/usr/bin/env python3
"""Writes the spectator's animation content: its seated idles, clapping, cheering and controller.

    python3 tools/gen_spectator_anim.py            # (re)write assets/spectator/
    python3 tools/gen_spectator_anim.py --check    # exit 1 if a file there is not what this writes

A spectator sits on a bench 0.2 m high with its feet on the step in front. Its controller takes
"animID" (a float: 0 sits upright with the hands on the knees, 1 leans in with the elbows on
the knees, 2 sits back with the arms folded, looking about), "Clap" (bool: claps in its seat)
and "Celebrate" (bool: on its feet with both fists up, over clapping).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "fighteranim"))

from clipbuilder import Clip  # noqa: E402
from kinematics import PoseSolver, Skeleton  # noqa: E402
import generated  # noqa: E402
import poses as P  # noqa: E402

ROOT = os.path.dirname(HERE)
SKELETON = os.path.join(ROOT, "assets", "anim", "humanoid.skeleton.json")
OUT = os.path.join(ROOT, "assets", "spectator")
ANKLE = P.ANKLE

# Seated: the hips just above the bench, the feet a shin's length ahead of them, square to the
# ring; a relaxed, unclenched neutral from which the variants lean.
SEATED = P.pose(hip=(0.0, 0.36, 0.0), hipRot=(0, 0, 0), spine=(0, 0, 0), chest=(0, 0, 0), neck=(0, 0, 0),
                head=(0, 0, 0),
                handL=(-0.16, 0.47, 0.40), handR=(0.16, 0.47, 0.40),
                elbowL=(-1, -0.3, -0.2), elbowR=(1, -0.3, -0.2),
                footL=(-0.14, ANKLE, 0.48), footR=(0.14, ANKLE, 0.48),
                kneeL=(0, 0.6, 1), kneeR=(0, 0.6, 1), toeL=(0, 0, 1), toeR=(0, 0, 1))


def upright():
    c = Clip("sitUpright", 3.2, loop=True)
    c.key(0.0, SEATED)
    c.key(1.6, P.pose(SEATED, chest=(-2, 0, 0), head=(-3, 4, 0), hip=(0.0, 0.365, 0.0)))
    c.key(3.2, SEATED)
    return c


def leaning():
    lean = P.pose(SEATED, spine=(18, 0, 0), chest=(14, 0, 0), head=(-22, 0, 0),
                  handL=(-0.08, 0.86, 0.50), handR=(0.08, 0.86, 0.50),
                  elbowL=(-0.3, -1, 0.3), elbowR=(0.3, -1, 0.3))
    c = Clip("sitLeaning", 2.6, loop=True)
    c.key(0.0, lean)
    c.key(1.3, P.pose(lean, spine=(21, 0, 0), head=(-25, -5, 0)))
    c.key(2.6, lean)
    return c


def folded():
    back = P.pose(SEATED, spine=(-8, 0, 0), chest=(-4, 0, 0),
                  handL=(0.10, 0.92, 0.22), handR=(-0.10, 0.88, 0.24),
                  elbowL=(-1, -0.4, 0.4), elbowR=(1, -0.4, 0.4))
    c = Clip("sitFolded", 4.0, loop=True)
    c.key(0.0, P.pose(back, head=(0, -25, 0)))
    c.key(1.5, P.pose(back, head=(5, 20, 0)))
    c.key(2.5, P.pose(back, head=(5, 20, 0)))
    c.key(4.0, P.pose(back, head=(0, -25, 0)))
    return c


def clap():
    apart = P.pose(SEATED, spine=(6, 0, 0), head=(-6, 0, 0),
                   handL=(-0.14, 0.98, 0.40), handR=(0.14, 0.98, 0.40),
                   elbowL=(-1, -1, 0), elbowR=(1, -1, 0))
    together = P.pose(apart, handL=(-0.03, 0.99, 0.44), handR=(0.03, 0.99, 0.44))
    c = Clip("clap", 0.5, loop=True)
    c.key(0.0, apart).key(0.2, together).key(0.27, together).key(0.5, apart)
    return c


def cheer():
    up = P.pose(P.CELEBRATE_UP, hip=(0.0, 0.93, 0.1), hipRot=(0, 0, 0),
                footL=(-0.14, ANKLE, 0.16), footR=(0.14, ANKLE, 0.12), toeL=(0, 0, 1), toeR=(0, 0, 1))
    pump = P.pose(up, hip=(0.0, 0.89, 0.1), handL=(-0.34, 1.84, 0.14), handR=(0.34, 1.86, 0.14))
    c = Clip("cheer", 0.8, loop=True)
    c.key(0.0, up).key(0.4, pump).key(0.8, up)
    return c


def controller():
    def when(param, mode):
        return {"parameter": param, "mode": mode}

    return {
        "skeleton": "humanoid",
        "parameters": [
            {"name": "Clap", "type": "bool", "default": False},
            {"name": "animID", "type": "float", "default": 0},
            {"name": "Celebrate", "type": "bool", "default": False},
        ],
        "defaultState": "Sit",
        "states": [
            {"name": "Sit",
             "blendTree": {"type": "1d", "parameter": "animID", "children": [
                 {"clip": "sitUpright", "threshold": 0},
                 {"clip": "sitLeaning", "threshold": 1},
                 {"clip": "sitFolded", "threshold": 2}]},
             "transitions": [
                 {"to": "Cheer", "conditions": [when("Celebrate", "true")], "duration": 0.4},
                 {"to": "Clap", "conditions": [when("Clap", "true")], "duration": 0.25}]},
            {"name": "Clap", "clip": "clap",
             "transitions": [
                 {"to": "Cheer", "conditions": [when("Celebrate", "true")], "duration": 0.4},
                 {"to": "Sit", "conditions": [when("Clap", "false")], "duration": 0.3}]},
            {"name": "Cheer", "clip": "cheer",
             "transitions": [
                 {"to": "Clap", "conditions": [when("Celebrate", "false"), when("Clap", "true")], "duration": 0.4},
                 {"to": "Sit", "conditions": [when("Celebrate", "false")], "duration": 0.5}]},
        ],
    }


def render():
    solver = PoseSolver(Skeleton(SKELETON))
    files = {c.name + ".clip.json": c.build(solver) for c in (upright(), leaning(), folded(), clap(), cheer())}
    files["spectator.controller.json"] = controller()
    return generated.as_text(files)


def main():
    return generated.run(__doc__.splitlines()[0], OUT, render, ROOT, "python3 tools/gen_spectator_anim.py")


if __name__ == "__main__":
    sys.exit(main())
