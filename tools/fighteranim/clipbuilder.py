"""Builds one clip file from timed key poses, root motion, curves and events."""
import math

from kinematics import PoseSolver, qnorm


def _interp(keys, t):
    """Piecewise-linear value of (time, tuple) keys at t, held beyond the ends."""
    if t <= keys[0][0]:
        return keys[0][1]
    for (t0, a), (t1, b) in zip(keys, keys[1:]):
        if t <= t1:
            u = (t - t0) / (t1 - t0) if t1 > t0 else 1.0
            return tuple(a[i] + (b[i] - a[i]) * u for i in range(len(a)))
    return keys[-1][1]


def smooth(u):
    u = min(1.0, max(0.0, u))
    return u * u * (3 - 2 * u)


class Clip:
    def __init__(self, name, length, loop=False, interpolation="smooth"):
        self.name = name
        self.length = length
        self.loop = loop
        self.interpolation = interpolation
        self.keys = []
        self.root = [(0.0, (0.0, 0.0))]
        self.feet = {}
        self.curves = {}
        self.events = []

    def key(self, t, p):
        self.keys.append((t, p))
        return self

    def move(self, t, x, z):
        """Root motion: the character has moved (x, z) metres of its own facing by time t."""
        self.root.append((t, (x, z)))
        return self

    def plant(self, side, steps):
        """The foot stays on the canvas between its steps: steps are (time, x, z) of where it has
        moved to in the world (relative to the clip's start); the pose's own foot target is then
        taken as relative to that planted spot, so root motion does not make the foot slide."""
        self.feet[side] = [(0.0, (0.0, 0.0))] + [(t, (x, z)) for t, x, z in steps]
        return self

    def curve(self, name, points):
        self.curves[name] = points
        return self

    def event(self, t, message, **arg):
        e = {"t": round(t, 4), "message": message}
        e.update(arg)
        self.events.append(e)
        return self

    def busy(self):
        return self.curve("Busy", [(0.0, 1.0)])

    def build(self, solver: PoseSolver, skeleton_name="humanoid"):
        tracks = {}
        last = {}
        hip_keys = []
        for t, p in sorted(self.keys, key=lambda k: k[0]):
            p = dict(p)
            root = _interp(self.root, t)
            for side, steps in self.feet.items():
                wx, wz = _interp(steps, t)
                fx, fy, fz = p["foot" + side]
                p["foot" + side] = (fx + wx - root[0], fy, fz + wz - root[1])
            local, _ = solver.solve(p)
            for bone, q in local.items():
                q = qnorm(q)
                prev = last.get(bone)
                if prev is not None and sum(a * b for a, b in zip(prev, q)) < 0:
                    q = tuple(-c for c in q)
                last[bone] = q
                tracks.setdefault(bone, []).append(
                    {"t": round(t, 4), "quat": [round(q[1], 5), round(q[2], 5), round(q[3], 5), round(q[0], 5)]})
            hip_keys.append({"t": round(t, 4), "v": [round(c, 4) for c in p["hip"]]})
        out_tracks = {}
        for bone in solver.sk.names:
            entry = {"rotation": _collapse(tracks[bone])}
            if bone == solver.sk.root:
                entry["translation"] = _collapse(hip_keys)
            if len(entry["rotation"]) > 1 or len(entry.get("translation", [])) > 1:
                entry["interpolation"] = self.interpolation
            out_tracks[bone] = entry
        clip = {
            "skeleton": skeleton_name,
            "length": round(self.length, 4),
            "loop": self.loop,
            # Poses move smoothly; curves, root motion and events keep straight lines, so that
            # "Attacking" sits at exactly 1 while a blow is committed.
            "interpolation": "linear",
            "tracks": out_tracks,
        }
        if len(self.root) > 1:
            clip["rootMotion"] = [{"t": round(t, 4), "v": [round(x, 4), 0, round(z, 4)]}
                                  for t, (x, z) in _dedupe(self.root)]
        if self.curves:
            clip["curves"] = {n: [{"t": round(t, 4), "v": v} for t, v in pts] for n, pts in self.curves.items()}
        if self.events:
            clip["events"] = sorted(self.events, key=lambda e: e["t"])
        return clip


def _dedupe(keys):
    out = []
    for t, v in sorted(keys, key=lambda k: k[0]):
        if out and math.isclose(out[-1][0], t):
            out[-1] = (t, v)
        else:
            out.append((t, v))
    return out


def _collapse(keys):
    """A track whose keys all hold the same value is written as one key."""
    first = keys[0]
    val = first.get("quat", first.get("v"))
    if all(k.get("quat", k.get("v")) == val for k in keys):
        return [first]
    return keys
