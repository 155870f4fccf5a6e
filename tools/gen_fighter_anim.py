#!/usr/bin/env python3
"""Writes the fighter's animation content: its clips, its controller and the knocked-out body.

    python3 tools/gen_fighter_anim.py            # (re)write assets/fighter/
    python3 tools/gen_fighter_anim.py --check    # exit 1 if a file there is not what this writes

The clips are built from the key poses in fighteranim/poses.py. Timings follow a 60 frames per
second fighting-game rhythm: a jab lands on frame 10 and is over by frame 27, heavier blows land
later and recover longer, and every attack carries the fighter about half a metre forward by the
moment of impact, so that a blow thrown from the fighting distance reaches the opponent.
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
OUT = os.path.join(ROOT, "assets", "fighter")

# Walking speeds in metres per second of game time.
WALK_FORWARD = 1.0
WALK_BACK = 0.9
WALK_SIDE = 0.8
STEP_CYCLE = 0.6


# ------------------------------------------------------------------ locomotion

def step_cycle(name, dx, dz, first):
    """A looping shuffle of STEP_CYCLE seconds moving (dx, dz) metres: the foot named first
    swings during the first half, the other during the second; the feet never cross."""
    c = Clip(name, STEP_CYCLE, loop=True)
    second = "R" if first == "L" else "L"
    half = STEP_CYCLE / 2
    n = 6
    for i in range(n + 1):
        t = STEP_CYCLE * i / n
        u = t / STEP_CYCLE
        bob = 0.012 * (1 - abs((u * 2) % 2 - 1) * 2) if i not in (0, n) else 0.012
        p = P.pose(hip=(0.0, 0.905 + bob, 0.0))
        for side, t0 in ((first, 0.0), (second, half)):
            phase = (t - t0) / half
            if 0 < phase < 1:
                x, y, z = p["foot" + side]
                p["foot" + side] = (x, y + 0.06 * (1 - (2 * phase - 1) ** 2), z)
        c.key(t, p)
    c.move(STEP_CYCLE, dx, dz)

    def foot_steps(t0):
        pts = []
        for i in range(1, 7):
            u = i / 6
            pts.append((t0 + half * u, dx * _smooth(u), dz * _smooth(u)))
        if t0 == 0.0:
            pts.append((STEP_CYCLE, dx, dz))
        return pts

    c.plant(first, foot_steps(0.0))
    c.plant(second, [(half, 0.0, 0.0)] + foot_steps(half))
    return c


def _smooth(u):
    u = min(1.0, max(0.0, u))
    return u * u * (3 - 2 * u)


def idle():
    c = Clip("guardIdle", 0.5, loop=True)
    c.key(0.0, P.pose(hip=(0.0, 0.915, 0.0)))
    c.key(0.25, P.pose(hip=(0.0, 0.898, 0.0), handL=P.shift(P.GUARD, "handL", dy=-0.015, dz=0.01),
                       handR=P.shift(P.GUARD, "handR", dy=-0.01)))
    c.key(0.5, P.pose(hip=(0.0, 0.915, 0.0)))
    return c


def block():
    c = Clip("blockHigh", 0.8, loop=True)
    c.key(0.0, P.BLOCK)
    c.key(0.4, P.pose(P.BLOCK, hip=(0.0, 0.88, 0.0)))
    c.key(0.8, P.BLOCK)
    return c


def dodge():
    c = Clip("slipBack", 0.45).busy()
    c.key(0.0, P.GUARD)
    c.key(0.15, P.SLIP)
    c.key(0.32, P.pose(P.SLIP, hip=(0.0, 0.84, -0.02)))
    c.key(0.45, P.GUARD)
    c.move(0.15, 0.0, -0.25).move(0.32, 0.0, -0.38).move(0.45, 0.0, -0.40)
    c.plant("R", [(0.12, 0.0, -0.28), (0.45, 0.0, -0.40)])
    c.plant("L", [(0.15, 0.0, 0.0), (0.38, 0.0, -0.40)])
    return c


# ------------------------------------------------------------------ attacks

def attack(name, length, impact, keys, damage, hit_id, swing, lunge, kick_side=None):
    """An attack clip: committed ("Attacking" 1) from its start until just after impact, then
    recovering ("Attacking" 0.5); it calls the swing sound on the way in and resolves the blow
    (SetDamage, then HitReact) at impact, by which time it has carried the fighter lunge metres
    forward. "Busy" rises only after the first frames, once the blow has taken over from the
    guard: until then the computer opponent still steers, which drops a guard it had decided on
    just before it struck (otherwise that stale guard would hold through the whole attack)."""
    c = Clip(name, length).curve("Busy", [(0.0, 0.0), (0.08, 0.0), (0.1, 1.0)])
    for t, p in keys:
        c.key(t, p)
    c.curve("Attacking", [(0.0, 0.0), (0.03, 1.0), (min(impact + 0.06, length - 0.06), 1.0),
                          (min(impact + 0.1, length - 0.02), 0.5), (length, 0.5)])
    c.event(impact * 0.45, swing)
    c.event(impact, "SetDamage", float=damage)
    c.event(impact, "HitReact", int=hit_id)
    total = lunge + 0.05
    c.move(impact * 0.5, 0.0, lunge * 0.55).move(impact, 0.0, lunge).move(length, 0.0, total)
    lead = "L" if kick_side != "L" else "R"
    rear = "R" if lead == "L" else "L"
    # The lead foot steps in with the lunge, the rear foot follows in the recovery.
    if kick_side is None:
        c.plant(lead, [(impact * 0.5, 0.0, lunge * 0.55), (impact, 0.0, lunge), (length, 0.0, total)])
        c.plant(rear, [(impact, 0.0, 0.0), (length * 0.85, 0.0, total)])
    else:
        c.plant(lead, [(impact * 0.3, 0.0, 0.0), (impact, 0.0, lunge), (length, 0.0, total)])
    return c


def punches():
    g = P.GUARD
    return [
        attack("jab", 0.45, 0.167, [(0.0, g), (0.08, P.pose(handL=(-0.08, 1.46, 0.48))), (0.167, P.JAB_HIT),
                                    (0.24, P.pose(P.JAB_HIT, handL=(-0.06, 1.46, 0.62))), (0.45, g)],
               damage=4, hit_id=0, swing="SwishSFX", lunge=0.5),
        attack("cross", 0.55, 0.22, [(0.0, g), (0.08, P.CROSS_WIND), (0.22, P.CROSS_HIT),
                                     (0.32, P.pose(P.CROSS_HIT, handR=(0.06, 1.45, 0.50))), (0.55, g)],
               damage=6, hit_id=0, swing="SwishSFX", lunge=0.55),
        attack("hook", 0.65, 0.27, [(0.0, g), (0.12, P.HOOK_WIND), (0.27, P.HOOK_HIT),
                                    (0.38, P.pose(P.HOOK_HIT, handL=(0.10, 1.44, 0.40))), (0.65, g)],
               damage=7, hit_id=2, swing="SwishSFX", lunge=0.5),
        attack("uppercut", 0.75, 0.30, [(0.0, g), (0.14, P.UPPER_DIP), (0.30, P.UPPER_HIT),
                                        (0.42, P.pose(P.UPPER_HIT, handR=(0.06, 1.50, 0.30))), (0.75, g)],
               damage=8, hit_id=3, swing="SwishSFX", lunge=0.5),
        attack("bodyBlow", 0.60, 0.27, [(0.0, g), (0.12, P.BODY_DIP), (0.27, P.BODY_HIT),
                                        (0.38, P.pose(P.BODY_HIT, handR=(0.06, 1.06, 0.48))), (0.60, g)],
               damage=5, hit_id=1, swing="SwishSFX", lunge=0.55),
    ]


def kicks():
    g = P.GUARD
    return [
        attack("frontKick", 0.65, 0.25, [(0.0, g), (0.12, P.FRONT_CHAMBER), (0.25, P.FRONT_HIT),
                                         (0.38, P.FRONT_CHAMBER), (0.65, g)],
               damage=6, hit_id=2, swing="SwashSFX", lunge=0.5, kick_side="R"),
        attack("roundhouseKick", 0.90, 0.45, [(0.0, g), (0.22, P.ROUND_CHAMBER), (0.45, P.ROUND_HIT),
                                              (0.60, P.ROUND_CHAMBER), (0.90, g)],
               damage=8, hit_id=4, swing="SwashSFX", lunge=0.45, kick_side="R"),
        attack("sideKick", 0.80, 0.35, [(0.0, g), (0.17, P.SIDE_CHAMBER), (0.35, P.SIDE_HIT),
                                        (0.50, P.SIDE_CHAMBER), (0.80, g)],
               damage=7, hit_id=2, swing="SwashSFX", lunge=0.55, kick_side="L"),
        attack("lowKick", 0.65, 0.30, [(0.0, g), (0.14, P.LOW_CHAMBER), (0.30, P.LOW_HIT),
                                       (0.42, P.LOW_CHAMBER), (0.65, g)],
               damage=5, hit_id=1, swing="SwashSFX", lunge=0.5, kick_side="R"),
        attack("kneeStrike", 0.65, 0.28, [(0.0, g), (0.12, P.KNEE_PULL), (0.28, P.KNEE_HIT),
                                          (0.40, P.pose(P.KNEE_HIT, footR=(0.12, 0.35, 0.05))), (0.65, g)],
               damage=6, hit_id=1, swing="SwashSFX", lunge=0.6, kick_side="R"),
    ]


# ------------------------------------------------------------------ reactions

def reaction(name, length, peak_t, peak, pain, back):
    c = Clip(name, length).busy()
    c.key(0.0, P.GUARD).key(peak_t, peak).key(length * 0.6, P.pose(peak, hip=P.GUARD["hip"])).key(length, P.GUARD)
    c.event(0.0, pain)
    c.move(peak_t, 0.0, -back * 0.7).move(length * 0.6, 0.0, -back)
    c.plant("L", [(peak_t, 0.0, -back * 0.7), (length * 0.6, 0.0, -back)])
    c.plant("R", [(peak_t * 0.5, 0.0, 0.0), (peak_t * 1.5, 0.0, -back)])
    return c


def falls():
    back = Clip("fallBackward", 0.9).busy()
    back.key(0.0, P.HIT_HEAVY).key(0.35, P.FALL_BACK_MID).key(0.7, P.SUPINE).key(0.9, P.SUPINE)
    back.event(0.0, "PainSFX3")
    back.move(0.35, 0.0, -0.30).move(0.7, 0.0, -0.55)
    forward = Clip("fallForward", 0.9).busy()
    forward.key(0.0, P.HIT_BODY).key(0.35, P.FALL_FWD_MID).key(0.7, P.PRONE).key(0.9, P.PRONE)
    forward.event(0.0, "PainSFX2")
    forward.move(0.35, 0.0, 0.10).move(0.7, 0.0, 0.20)
    return [back, forward]


def getups():
    sup = Clip("getUpSupine", 1.6).busy()
    sup.key(0.0, P.SUPINE).key(0.45, P.SIT_UP).key(0.95, P.KNEEL).key(1.35, P.GUARD_LOW).key(1.6, P.GUARD)
    sup.event(0.3, "GetUpSFX")
    sup.event(1.0, "GetUpSFX")
    pro = Clip("getUpProne", 1.5).busy()
    pro.key(0.0, P.PRONE).key(0.4, P.PUSH_UP).key(0.9, P.KNEEL).key(1.25, P.GUARD_LOW).key(1.5, P.GUARD)
    pro.event(0.25, "GetUpSFX")
    pro.event(0.9, "GetUpSFX")
    return [sup, pro]


def knocked_out():
    """The body's clip: it drops on the spot where the fighter stood and stays down."""
    c = Clip("knockedOut", 1.2)
    c.key(0.0, P.HIT_HEAVY).key(0.4, P.FALL_BACK_MID).key(0.8, P.SUPINE).key(1.2, P.SUPINE)
    return c


# ------------------------------------------------------------------ show

def intros():
    taunt = Clip("introTaunt", 2.4).busy()
    taunt.key(0.0, P.GUARD).key(0.3, P.GLOVE_TAP_OPEN).key(0.45, P.GLOVE_TAP_SHUT).key(0.6, P.GLOVE_TAP_OPEN)
    taunt.key(0.75, P.GLOVE_TAP_SHUT).key(1.0, P.BECKON).key(1.3, P.BECKON_CURL).key(1.6, P.BECKON)
    taunt.key(1.9, P.BECKON_CURL).key(2.4, P.GUARD)
    shadow = Clip("introShadowBox", 2.4).busy()
    shadow.key(0.0, P.GUARD).key(0.17, P.JAB_HIT).key(0.4, P.GUARD).key(0.62, P.CROSS_HIT)
    shadow.key(0.9, P.GUARD).key(1.1, P.HOOK_WIND).key(1.3, P.HOOK_HIT).key(1.6, P.GUARD)
    shadow.key(1.75, P.SLIP).key(2.0, P.GUARD).key(2.4, P.GUARD)
    return [taunt, shadow]


def celebrate():
    c = Clip("celebrate", 1.2, loop=True).busy()
    c.key(0.0, P.CELEBRATE_UP).key(0.3, P.CELEBRATE_PUMP).key(0.6, P.CELEBRATE_UP)
    c.key(0.9, P.CELEBRATE_PUMP).key(1.2, P.CELEBRATE_UP)
    return c


# ------------------------------------------------------------------ controllers

PUNCH_STATES = ["Jab", "Cross", "Hook", "Uppercut", "BodyBlow"]
PUNCH_CLIPS = ["jab", "cross", "hook", "uppercut", "bodyBlow"]
KICK_STATES = ["FrontKick", "RoundhouseKick", "SideKick", "LowKick", "KneeStrike"]
KICK_CLIPS = ["frontKick", "roundhouseKick", "sideKick", "lowKick", "kneeStrike"]


def style_conditions(k):
    conds = []
    if k > 0:
        conds.append({"parameter": "Style", "mode": "greater", "value": k - 0.5})
    if k < 4:
        conds.append({"parameter": "Style", "mode": "less", "value": k + 0.5})
    return conds


def attack_entries():
    out = []
    for k, state in enumerate(KICK_STATES):
        out.append({"to": state, "conditions": [{"parameter": "Kick", "mode": "true"}] + style_conditions(k),
                    "duration": 0.06})
    for k, state in enumerate(PUNCH_STATES):
        out.append({"to": state, "conditions": [{"parameter": "Punch", "mode": "true"}] + style_conditions(k),
                    "duration": 0.06})
    return out


def recovery_entries():
    """The attacks an attack's recovery leads to. The keyboard step takes a press whenever
    "Attacking" is below 1 and keeps it only until its next physics step, so the recovery must
    act on it at once rather than at its exit time, or the press is lost. The attack's first
    instants, where "Attacking" still rises from 0, pass within the fade into it, when no
    transition is tried, so the press that started it is not taken twice; for the same reason
    a second press during that fade (some two frames) is still lost."""
    recovering = {"parameter": "Attacking", "mode": "less", "value": 1.0}
    return [dict(t, conditions=t["conditions"] + [recovering]) for t in attack_entries()]


def back_to(state, clip_len, fade, to="Locomotion"):
    return {"to": to, "hasExitTime": True, "exitTime": round((clip_len - fade) / clip_len, 4), "duration": fade}


def fighter_controller(lengths):
    params = [
        {"name": "X", "type": "float", "default": 0},
        {"name": "Y", "type": "float", "default": 0},
        {"name": "Dodge", "type": "bool", "default": False},
        {"name": "Block", "type": "bool", "default": False},
        {"name": "Punch", "type": "bool", "default": False},
        {"name": "Kick", "type": "bool", "default": False},
        {"name": "Style", "type": "float", "default": 0},
        {"name": "Attacking", "type": "float", "default": 0},
        {"name": "HitID", "type": "float", "default": 0},
        {"name": "Hit", "type": "trigger"},
        {"name": "Celebrate", "type": "bool", "default": False},
        {"name": "Busy", "type": "float", "default": 0},
        {"name": "Reset", "type": "trigger"},
        {"name": "Intro", "type": "trigger"},
        {"name": "Intro2", "type": "trigger"},
    ]
    states = [
        {
            "name": "Locomotion",
            "blendTree": {"type": "2d", "parameters": ["X", "Y"], "children": [
                {"clip": "guardIdle", "position": [0, 0]},
                {"clip": "stepForward", "position": [0, 1]},
                {"clip": "stepBack", "position": [0, -1]},
                {"clip": "stepRight", "position": [1, 0]},
                {"clip": "stepLeft", "position": [-1, 0]},
            ]},
            "transitions": [
                {"to": "Intro", "conditions": [{"parameter": "Intro", "mode": "trigger"}], "duration": 0.2},
                {"to": "Intro2", "conditions": [{"parameter": "Intro2", "mode": "trigger"}], "duration": 0.2},
                {"to": "Dodge", "conditions": [{"parameter": "Dodge", "mode": "true"}], "duration": 0.05},
            ] + attack_entries() + [
                # A slow raise keeps the state "Locomotion" while the guard comes up, which is
                # when the fighter counts as blocking.
                {"to": "Block", "conditions": [{"parameter": "Block", "mode": "true"}], "duration": 0.3},
            ],
        },
        {
            "name": "Block", "clip": "blockHigh",
            "transitions": attack_entries() + [
                {"to": "Locomotion", "conditions": [{"parameter": "Block", "mode": "false"}], "duration": 0.2},
            ],
        },
        {"name": "Dodge", "clip": "slipBack", "transitions": [back_to("Dodge", lengths["slipBack"], 0.08)]},
    ]
    for state, clip in zip(PUNCH_STATES + KICK_STATES, PUNCH_CLIPS + KICK_CLIPS):
        # The attack plays to its last frame, which is the guard that "Locomotion" starts from,
        # and cuts there: no transition is tried during a cross-fade, so a fade back to the
        # guard would lose a press made while it ran.
        states.append({"name": state, "clip": clip, "transitions": recovery_entries() + [
            {"to": "Locomotion", "hasExitTime": True, "exitTime": 1.0, "duration": 0.0}]})
    for state, clip in (("HitHead", "hitHead"), ("HitBody", "hitBody"), ("HitHeavy", "hitHeavy")):
        states.append({"name": state, "clip": clip, "transitions": [back_to(state, lengths[clip], 0.12)]})
    states += [
        {
            "name": "Fall",
            "blendTree": {"type": "1d", "parameter": "HitID", "children": [
                {"clip": "fallBackward", "threshold": 3},
                {"clip": "fallForward", "threshold": 4},
            ]},
            "transitions": [
                {"to": "GetUpSupine", "hasExitTime": True, "exitTime": 1.0, "duration": 0.05,
                 "conditions": [{"parameter": "HitID", "mode": "less", "value": 3.5}]},
                {"to": "GetUpProne", "hasExitTime": True, "exitTime": 1.0, "duration": 0.05,
                 "conditions": [{"parameter": "HitID", "mode": "greater", "value": 3.5}]},
            ],
        },
        {"name": "GetUpSupine", "clip": "getUpSupine",
         "transitions": [back_to("GetUpSupine", lengths["getUpSupine"], 0.15)]},
        {"name": "GetUpProne", "clip": "getUpProne",
         "transitions": [back_to("GetUpProne", lengths["getUpProne"], 0.15)]},
        {"name": "Intro", "clip": "introTaunt", "transitions": [back_to("Intro", lengths["introTaunt"], 0.2)]},
        {"name": "Intro2", "clip": "introShadowBox",
         "transitions": [back_to("Intro2", lengths["introShadowBox"], 0.2)]},
        {"name": "Celebrate", "clip": "celebrate",
         "transitions": [{"to": "Locomotion", "conditions": [{"parameter": "Celebrate", "mode": "false"}],
                          "duration": 0.3}]},
    ]
    any_state = [
        {"to": "Celebrate", "conditions": [{"parameter": "Celebrate", "mode": "true"}], "duration": 0.25,
         "canTransitionToSelf": False},
        {"to": "Fall", "conditions": [{"parameter": "Hit", "mode": "trigger"},
                                      {"parameter": "HitID", "mode": "greater", "value": 2.5}], "duration": 0.05},
        {"to": "HitHeavy", "conditions": [{"parameter": "Hit", "mode": "trigger"},
                                          {"parameter": "HitID", "mode": "greater", "value": 1.5}], "duration": 0.05},
        {"to": "HitBody", "conditions": [{"parameter": "Hit", "mode": "trigger"},
                                         {"parameter": "HitID", "mode": "greater", "value": 0.5}], "duration": 0.05},
        {"to": "HitHead", "conditions": [{"parameter": "Hit", "mode": "trigger"}], "duration": 0.05},
        {"to": "Locomotion", "conditions": [{"parameter": "Reset", "mode": "trigger"}], "duration": 0.1},
    ]
    return {"skeleton": "humanoid", "parameters": params, "defaultState": "Locomotion",
            "states": states, "anyState": any_state}


def body_controller():
    return {"skeleton": "humanoid", "parameters": [], "defaultState": "KnockedOut",
            "states": [{"name": "KnockedOut", "clip": "knockedOut"}]}


# ------------------------------------------------------------------ output

def all_clips():
    clips = [idle(), block(), dodge(),
             step_cycle("stepForward", 0.0, WALK_FORWARD * STEP_CYCLE, "L"),
             step_cycle("stepBack", 0.0, -WALK_BACK * STEP_CYCLE, "R"),
             step_cycle("stepRight", WALK_SIDE * STEP_CYCLE, 0.0, "R"),
             step_cycle("stepLeft", -WALK_SIDE * STEP_CYCLE, 0.0, "L")]
    clips += punches() + kicks()
    clips += [reaction("hitHead", 0.35, 0.08, P.HIT_HEAD, "PainSFX1", 0.12),
              reaction("hitBody", 0.45, 0.12, P.HIT_BODY, "PainSFX2", 0.10),
              reaction("hitHeavy", 0.65, 0.16, P.HIT_HEAVY, "PainSFX3", 0.45)]
    clips += falls() + getups() + intros() + [celebrate(), knocked_out()]
    return clips


def render():
    solver = PoseSolver(Skeleton(SKELETON))
    files = {}
    lengths = {}
    for c in all_clips():
        if c.name != "knockedOut":
            # A parameter keeps the last value written to it, so every fighter clip writes both:
            # walking and blocking hold them at 0.
            for curve in ("Attacking", "Busy"):
                c.curves.setdefault(curve, [(0.0, 0.0)])
        files[c.name + ".clip.json"] = c.build(solver)
        lengths[c.name] = c.length
    files["fighter.controller.json"] = fighter_controller(lengths)
    files["body.controller.json"] = body_controller()
    return generated.as_text(files)


def main():
    return generated.run(__doc__.splitlines()[0], OUT, render, ROOT, "python3 tools/gen_fighter_anim.py")


if __name__ == "__main__":
    sys.exit(main())
