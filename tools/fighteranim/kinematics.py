"""Quaternions, the humanoid's forward kinematics and the two-bone solve the key poses use.

Poses are written as targets (where the wrists and ankles go, where the elbows and knees point)
and turned here into the local bone rotations the clip format stores. Quaternions are tuples
(w, x, y, z); positions are metres in the character's model space (+Y up, +Z forward, +X right).
"""
import json
import math


def qmul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz,
            aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw)


def qconj(q):
    return (q[0], -q[1], -q[2], -q[3])


def qnorm(q):
    n = math.sqrt(sum(c * c for c in q))
    return tuple(c / n for c in q)


def qrot(q, v):
    p = qmul(qmul(q, (0.0, v[0], v[1], v[2])), qconj(q))
    return (p[1], p[2], p[3])


def axis_angle(axis, deg):
    h = math.radians(deg) * 0.5
    s = math.sin(h)
    n = vlen(axis)
    return (math.cos(h), axis[0] / n * s, axis[1] / n * s, axis[2] / n * s)


def euler(pitch=0.0, yaw=0.0, roll=0.0):
    """Degrees, applied roll (Z), then pitch (X), then yaw (Y), as the clip format reads them."""
    return qmul(axis_angle((0, 1, 0), yaw), qmul(axis_angle((1, 0, 0), pitch), axis_angle((0, 0, 1), roll)))


def arc(a, b):
    """The shortest rotation taking direction a onto direction b."""
    a = vnorm(a)
    b = vnorm(b)
    d = vdot(a, b)
    if d < -0.999999:
        perp = vcross(a, (1, 0, 0))
        if vlen(perp) < 1e-6:
            perp = vcross(a, (0, 1, 0))
        return axis_angle(perp, 180.0)
    c = vcross(a, b)
    return qnorm((1.0 + d, c[0], c[1], c[2]))


def vadd(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def vsub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def vscale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def vdot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def vcross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def vlen(a):
    return math.sqrt(vdot(a, a))


def vnorm(a):
    n = vlen(a)
    return (a[0] / n, a[1] / n, a[2] / n)


def vlerp(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


class Skeleton:
    """Bone names, parents, scaled rest offsets and rest axes of a skeleton file."""

    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        scale = data.get("scale", 1.0)
        self.names = []
        self.parent = {}
        self.offset = {}
        self.length = {}
        self.axis = {}
        for b in data["bones"]:
            n = b["name"]
            self.names.append(n)
            self.parent[n] = b["parent"]
            self.offset[n] = tuple(c * scale for c in b.get("offset", [0, 0, 0]))
            self.length[n] = b.get("length", 0.0) * scale
            self.axis[n] = tuple(b.get("axis", [0, 1, 0]))
            if "rotation" in b:
                raise ValueError("the pose solver expects identity rest rotations")
        self.root = self.names[0]


def two_bone(start, target, l1, l2, pole):
    """Middle joint of a chain start-mid-end reaching for target, bending toward pole."""
    to = vsub(target, start)
    d = vlen(to)
    d = min(max(d, abs(l1 - l2) + 1e-4), l1 + l2 - 1e-4)
    u = vnorm(to)
    v = vsub(pole, vscale(u, vdot(pole, u)))
    if vlen(v) < 1e-6:
        v = vsub((0, -1, 0), vscale(u, vdot((0, -1, 0), u)))
    v = vnorm(v)
    cos_a = (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d)
    cos_a = min(1.0, max(-1.0, cos_a))
    sin_a = math.sqrt(1 - cos_a * cos_a)
    return vadd(start, vadd(vscale(u, l1 * cos_a), vscale(v, l1 * sin_a)))


class PoseSolver:
    """Turns a pose description into local rotations of every bone and the root's position."""

    ARMS = {"L": ("upperArm.L", "forearm.L", "hand.L"), "R": ("upperArm.R", "forearm.R", "hand.R")}
    LEGS = {"L": ("thigh.L", "shin.L", "foot.L"), "R": ("thigh.R", "shin.R", "foot.R")}

    def __init__(self, skeleton):
        self.sk = skeleton

    def solve(self, pose):
        sk = self.sk
        local = {n: (1.0, 0.0, 0.0, 0.0) for n in sk.names}
        model_rot = {}
        model_pos = {}

        def place(name):
            p = sk.parent[name]
            if p is None:
                model_pos[name] = tuple(pose["hip"])
                model_rot[name] = local[name]
            else:
                model_pos[name] = vadd(model_pos[p], qrot(model_rot[p], sk.offset[name]))
                model_rot[name] = qmul(model_rot[p], local[name])

        local["hips"] = euler(*pose["hipRot"])
        place("hips")
        for n in ("spine", "chest", "neck"):
            local[n] = euler(*pose[n])
            place(n)
        # The head is written in model space so that a turned torso still faces the opponent.
        local["head"] = qmul(qconj(model_rot["neck"]), euler(*pose["head"]))
        place("head")

        for side, (upper, fore, hand) in self.ARMS.items():
            place(upper)
            shoulder = model_pos[upper]
            wrist = tuple(pose["hand" + side])
            elbow = two_bone(shoulder, wrist, sk.length[upper], sk.length[fore], pose["elbow" + side])
            self._aim(local, model_rot, upper, vsub(elbow, shoulder))
            place(fore)
            self._aim(local, model_rot, fore, vsub(wrist, model_pos[fore]))
            place(hand)

        for side, (thigh, shin, foot) in self.LEGS.items():
            place(thigh)
            hip = model_pos[thigh]
            ankle = tuple(pose["foot" + side])
            knee = two_bone(hip, ankle, sk.length[thigh], sk.length[shin], pose["knee" + side])
            self._aim(local, model_rot, thigh, vsub(knee, hip))
            place(shin)
            self._aim(local, model_rot, shin, vsub(ankle, model_pos[shin]))
            place(foot)
            self._aim(local, model_rot, foot, pose["toe" + side])
        return local, model_pos

    def _aim(self, local, model_rot, bone, direction):
        parent = self.sk.parent[bone]
        parent_rot = model_rot[parent]
        want = qrot(qconj(parent_rot), vnorm(direction))
        local[bone] = arc(self.sk.axis[bone], want)
        model_rot[bone] = qmul(parent_rot, local[bone])
