"""Key poses of the fighter, in metres of the 1.8 m humanoid (orthodox stance: left foot and hand lead).

A pose is a dict: "hip" the root bone's model position, "hipRot", "spine", "chest", "neck" local
Euler angles (pitch, yaw, roll in degrees; positive pitch leans forward, positive yaw turns the
left shoulder forward, positive roll leans to the left), "head" the head's rotation in model
space, "handL"/"handR" wrist targets with "elbowL"/"elbowR" the way each elbow points,
"footL"/"footR" ankle targets with "kneeL"/"kneeR", and "toeL"/"toeR" the way each foot points.
"""
import copy

ANKLE = 0.07

GUARD = {
    "hip": (0.0, 0.915, 0.0),
    "hipRot": (0.0, 25.0, 0.0),
    "spine": (5.0, 0.0, 0.0),
    "chest": (5.0, 10.0, 0.0),
    "neck": (0.0, 0.0, 0.0),
    "head": (10.0, 0.0, 0.0),
    # Lead hand at cheek height a hand's length from the face; rear hand at the chin.
    "handL": (-0.10, 1.45, 0.32),
    "handR": (0.08, 1.40, 0.19),
    "elbowL": (-0.4, -1.0, 0.1),
    "elbowR": (0.4, -1.0, 0.0),
    # Lead foot 35 cm ahead of the rear one, feet a shoulder width apart, rear foot at 45 degrees.
    "footL": (-0.13, ANKLE, 0.19),
    "footR": (0.16, ANKLE, -0.16),
    "kneeL": (-0.2, 0.0, 1.0),
    "kneeR": (0.3, 0.0, 1.0),
    "toeL": (0.25, 0.0, 1.0),
    "toeR": (0.7, 0.0, 0.7),
}


def pose(base=None, **over):
    p = copy.deepcopy(base if base is not None else GUARD)
    for k, v in over.items():
        p[k] = tuple(v)
    return p


def shift(p, key, dx=0.0, dy=0.0, dz=0.0):
    x, y, z = p[key]
    return (x + dx, y + dy, z + dz)


GUARD_LOW = pose(hip=(0.0, 0.90, 0.0))

# --- punches: lead jab, rear cross, lead hook, rear uppercut, rear body blow ---
JAB_HIT = pose(hipRot=(0, 35, 0), chest=(6, 12, 0), head=(12, -5, 0),
               handL=(-0.04, 1.47, 0.72), elbowL=(-1.0, -0.3, 0.0),
               footL=(-0.13, ANKLE + 0.01, 0.30))
CROSS_WIND = pose(hipRot=(0, 30, 0), chest=(4, 12, 0))
CROSS_HIT = pose(hipRot=(0, -15, 0), spine=(10, 0, 0), chest=(6, -10, 0), head=(12, 0, 0),
                 handR=(0.04, 1.46, 0.64), elbowR=(1.0, -0.3, 0.0),
                 handL=(-0.12, 1.47, 0.26),
                 footR=(0.16, ANKLE + 0.04, -0.12), toeR=(0.3, -0.4, 1.0))
HOOK_WIND = pose(hipRot=(0, 42, 0), chest=(6, 12, 0), handL=(-0.26, 1.42, 0.30), elbowL=(-1.0, 0.2, 0.0))
HOOK_HIT = pose(hipRot=(0, -20, 0), chest=(6, -15, 0), head=(10, 5, 0),
                handL=(0.06, 1.46, 0.50), elbowL=(-0.6, 0.8, 0.2),
                toeL=(0.6, 0.0, 0.8))
UPPER_DIP = pose(hip=(0.0, 0.84, 0.0), hipRot=(0, 35, 0), spine=(12, 0, -8), chest=(6, 10, 0),
                 handR=(0.14, 1.15, 0.22), elbowR=(0.5, -1.0, 0.0))
UPPER_HIT = pose(hip=(0.0, 0.95, 0.03), hipRot=(0, -10, 0), spine=(0, 0, 5), chest=(-4, -12, 0), head=(6, 0, 0),
                 handR=(0.04, 1.42, 0.40), elbowR=(0.2, -1.0, 0.4),
                 footR=(0.16, ANKLE + 0.04, -0.12), toeR=(0.3, -0.4, 1.0))
BODY_DIP = pose(hip=(0.0, 0.82, 0.0), hipRot=(0, 30, 0), spine=(18, 0, 0), chest=(6, 10, 0))
BODY_HIT = pose(hip=(0.0, 0.80, 0.05), hipRot=(0, -15, 0), spine=(22, 0, 0), chest=(6, -10, 0), head=(5, 0, 0),
                handR=(0.02, 1.02, 0.64), elbowR=(0.6, -1.0, 0.0),
                handL=(-0.14, 1.30, 0.30),
                footR=(0.16, ANKLE + 0.04, -0.12), toeR=(0.3, -0.4, 1.0))

# --- kicks: front push kick, roundhouse, side kick, low kick (rear leg), knee ---
FRONT_CHAMBER = pose(hipRot=(0, 5, 0), spine=(-8, 0, 0), footR=(0.10, 0.60, 0.30), kneeR=(0.0, 0.4, 1.0),
                     toeR=(0.0, -0.6, 1.0))
FRONT_HIT = pose(hip=(0.0, 0.93, 0.0), hipRot=(0, 0, 0), spine=(-16, 0, 0), chest=(0, 5, 0), head=(20, 0, 0),
                 footR=(0.06, 0.98, 0.86), kneeR=(0.0, 1.0, 0.2), toeR=(0.0, 0.7, 0.7),
                 footL=(-0.12, ANKLE, 0.05), handR=(0.14, 1.35, 0.12))
ROUND_CHAMBER = pose(hipRot=(0, -40, 0), spine=(-6, 0, 15), footR=(0.30, 0.75, 0.25), kneeR=(-0.3, 0.3, 1.0),
                     toeR=(-0.5, 0.0, 0.8), toeL=(0.8, 0.0, 0.6))
ROUND_HIT = pose(hipRot=(0, -75, 0), spine=(-6, 0, 25), chest=(0, 10, 0), head=(10, 40, -15),
                 footR=(-0.12, 1.36, 0.72), kneeR=(1.0, 0.5, 0.0), toeR=(-1.0, 0.0, 0.2),
                 footL=(-0.10, ANKLE, 0.10), toeL=(1.0, 0.0, 0.1),
                 handR=(0.30, 1.20, -0.05), elbowR=(1.0, -0.4, 0.0))
SIDE_CHAMBER = pose(hipRot=(0, 70, 0), spine=(-5, 0, -10), footL=(-0.08, 0.65, 0.30), kneeL=(0.0, 0.5, 1.0),
                    toeL=(1.0, 0.0, 0.3), toeR=(1.0, 0.0, -0.4))
SIDE_HIT = pose(hipRot=(0, 85, 0), spine=(-5, 0, -25), chest=(0, -5, 0), head=(10, -10, 10),
                footL=(-0.02, 1.02, 0.88), kneeL=(0.0, 1.0, 0.0), toeL=(1.0, 0.3, 0.0),
                footR=(0.14, ANKLE, -0.24), toeR=(1.0, 0.0, -0.3))
LOW_CHAMBER = pose(hipRot=(0, -25, 0), spine=(0, 0, 10), footR=(0.22, 0.40, 0.05), kneeR=(-0.3, 0.0, 1.0))
LOW_HIT = pose(hip=(0.0, 0.90, 0.0), hipRot=(0, -55, 0), spine=(0, 0, 15), chest=(2, 15, 0),
               footR=(-0.08, 0.42, 0.74), kneeR=(0.7, 0.4, 0.6), toeR=(-1.0, 0.0, 0.4),
               toeL=(0.8, 0.0, 0.6))
KNEE_PULL = pose(spine=(10, 0, 0), handL=(-0.12, 1.45, 0.50), handR=(0.12, 1.45, 0.50),
                 elbowL=(-0.5, -1, 0), elbowR=(0.5, -1, 0))
KNEE_HIT = pose(hip=(0.0, 0.94, 0.05), hipRot=(0, 0, 0), spine=(-4, 0, 0), chest=(0, 0, 0),
                handL=(-0.12, 1.28, 0.42), handR=(0.12, 1.28, 0.42),
                elbowL=(-0.5, -1, 0), elbowR=(0.5, -1, 0),
                footR=(0.10, 0.55, 0.20), kneeR=(0.0, 0.4, 1.0), toeR=(0.0, -0.8, 0.5))

# --- defence ---
BLOCK = pose(hip=(0.0, 0.89, 0.0), spine=(10, 0, 0), head=(22, 0, 0),
             handL=(-0.07, 1.50, 0.22), handR=(0.07, 1.49, 0.20),
             elbowL=(-0.15, -1.0, 0.3), elbowR=(0.15, -1.0, 0.3))
SLIP = pose(hip=(0.0, 0.80, -0.04), hipRot=(0, 30, 0), spine=(18, 0, 16), chest=(6, 10, 6), head=(20, 0, 0),
            handL=(-0.10, 1.32, 0.28), handR=(0.06, 1.28, 0.17))

# --- hit reactions ---
HIT_HEAD = pose(spine=(-10, 0, 0), chest=(-6, 10, 0), head=(-25, 18, 8),
                handL=(-0.22, 1.42, 0.24), handR=(0.22, 1.36, 0.12),
                footL=(-0.13, ANKLE, 0.14))
HIT_BODY = pose(hip=(0.0, 0.84, -0.03), spine=(25, 0, 0), chest=(12, 5, 0), head=(18, 0, 0),
                handL=(-0.10, 1.08, 0.24), handR=(0.08, 1.04, 0.22),
                elbowL=(-1, -0.3, 0), elbowR=(1, -0.3, 0))
HIT_HEAVY = pose(hip=(0.0, 0.90, -0.05), hipRot=(0, 10, 0), spine=(-20, 0, 6), chest=(-10, 15, 0), head=(-30, 25, 10),
                 handL=(-0.40, 1.30, 0.10), handR=(0.38, 1.32, -0.02),
                 elbowL=(-1, 0, 0), elbowR=(1, 0, 0),
                 footL=(-0.16, ANKLE + 0.05, 0.26), footR=(0.18, ANKLE, -0.26))

# --- down and up: supine is on the back with the head away from the opponent ---
SUPINE = pose(hip=(0.0, 0.13, 0.0), hipRot=(-86, 0, 0), spine=(0, 0, 0), chest=(4, 0, 0), head=(-70, 20, 0),
              handL=(-0.62, 0.08, -0.30), handR=(0.55, 0.08, -0.45),
              elbowL=(-0.3, 1.0, 0.0), elbowR=(0.3, 1.0, 0.0),
              footL=(-0.22, 0.09, 0.86), footR=(0.12, 0.16, 0.70),
              kneeL=(0.0, 1.0, 0.0), kneeR=(0.0, 1.0, 0.2),
              toeL=(-0.3, 1.0, 0.2), toeR=(0.3, 1.0, 0.3))
FALL_BACK_MID = pose(hip=(0.0, 0.55, -0.20), hipRot=(-40, 10, 0), spine=(-10, 0, 0), chest=(-10, 0, 0), head=(-40, 15, 0),
                     handL=(-0.45, 0.95, -0.10), handR=(0.45, 1.00, -0.20),
                     elbowL=(-1, 0, 0), elbowR=(1, 0, 0),
                     footL=(-0.16, ANKLE, 0.30), footR=(0.16, 0.25, 0.20),
                     kneeL=(0, 0.3, 1), kneeR=(0, 0.5, 1))
PRONE = pose(hip=(0.0, 0.14, 0.0), hipRot=(84, 0, 0), spine=(0, 0, 0), chest=(0, 0, 0), head=(20, 30, 0),
             handL=(-0.34, 0.07, 0.78), handR=(0.40, 0.07, 0.52),
             elbowL=(-1.0, 0.3, 0.0), elbowR=(1.0, 0.3, 0.0),
             footL=(-0.16, 0.08, -0.88), footR=(0.20, 0.08, -0.84),
             kneeL=(0.0, -1.0, 0.0), kneeR=(0.0, -1.0, 0.0),
             toeL=(0.0, -1.0, -0.3), toeR=(0.0, -1.0, -0.3))
FALL_FWD_MID = pose(hip=(0.0, 0.60, 0.20), hipRot=(40, -15, 0), spine=(15, 0, 0), chest=(10, 0, 0), head=(30, 20, 0),
                    handL=(-0.30, 0.75, 0.60), handR=(0.30, 0.80, 0.55),
                    elbowL=(-1, 0, 0), elbowR=(1, 0, 0),
                    footL=(-0.14, ANKLE, 0.10), footR=(0.16, 0.30, -0.30),
                    kneeL=(0, 0, 1), kneeR=(0, -0.5, 1))
SIT_UP = pose(hip=(0.0, 0.15, 0.0), hipRot=(-30, 0, 0), spine=(20, 0, 0), chest=(15, 0, 0), head=(10, 0, 0),
              handL=(-0.30, 0.07, -0.30), handR=(0.30, 0.07, -0.30),
              elbowL=(-0.3, 0.0, 1.0), elbowR=(0.3, 0.0, 1.0),
              footL=(-0.18, ANKLE, 0.55), footR=(0.16, ANKLE, 0.40),
              kneeL=(0, 1, 0.2), kneeR=(0, 1, 0.2))
KNEEL = pose(hip=(0.0, 0.52, -0.05), hipRot=(0, 20, 0), spine=(25, 0, 0), chest=(10, 5, 0), head=(0, 0, 0),
             handL=(-0.15, 0.72, 0.32), handR=(0.20, 0.60, 0.10),
             footL=(-0.14, ANKLE, 0.30), footR=(0.16, 0.12, -0.45),
             kneeL=(0, 0.2, 1), kneeR=(0, -1, 0.4), toeR=(0.0, -1.0, -0.3))
PUSH_UP = pose(hip=(0.0, 0.32, -0.05), hipRot=(60, 0, 0), spine=(-25, 0, 0), chest=(-15, 0, 0), head=(20, 0, 0),
               handL=(-0.24, 0.07, 0.48), handR=(0.24, 0.07, 0.48),
               elbowL=(-1, 0, -0.3), elbowR=(1, 0, -0.3),
               footL=(-0.16, 0.08, -0.55), footR=(0.18, 0.08, -0.55),
               kneeL=(0, -1, 0.2), kneeR=(0, -1, 0.2), toeL=(0, -1, -0.3), toeR=(0, -1, -0.3))

# --- show poses ---
CELEBRATE_UP = pose(hip=(0.0, 0.95, 0.0), hipRot=(0, 5, 0), spine=(-6, 0, 0), chest=(-6, 0, 0), head=(-20, 0, 0),
                    handL=(-0.30, 2.02, 0.06), handR=(0.30, 2.02, 0.06),
                    elbowL=(-1, 0, 0), elbowR=(1, 0, 0),
                    footL=(-0.15, ANKLE, 0.10), footR=(0.15, ANKLE, -0.08),
                    toeL=(-0.1, 0, 1), toeR=(0.2, 0, 1))
CELEBRATE_PUMP = pose(CELEBRATE_UP, hip=(0.0, 0.90, 0.0), handL=(-0.34, 1.86, 0.10), handR=(0.34, 1.88, 0.10))
GLOVE_TAP_OPEN = pose(hip=(0.0, 0.93, 0.0), hipRot=(0, 5, 0), chest=(0, 0, 0), head=(-5, 0, 0),
                      handL=(-0.22, 1.30, 0.30), handR=(0.22, 1.30, 0.30),
                      elbowL=(-1, -1, 0), elbowR=(1, -1, 0),
                      footL=(-0.15, ANKLE, 0.08), footR=(0.15, ANKLE, -0.05), toeL=(-0.1, 0, 1), toeR=(0.2, 0, 1))
GLOVE_TAP_SHUT = pose(GLOVE_TAP_OPEN, handL=(-0.04, 1.32, 0.36), handR=(0.04, 1.32, 0.36))
BECKON = pose(GLOVE_TAP_OPEN, head=(-10, 0, 0), handL=(-0.10, 1.45, 0.30), handR=(0.16, 1.45, 0.50),
              elbowR=(1, -1, 0))
BECKON_CURL = pose(BECKON, handR=(0.14, 1.55, 0.36))
