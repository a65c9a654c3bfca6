"""Turns a compact level description (settings, route, stops with their groups and props) into a
level content: the path with its triggers, cage spot, finish, ground, lane, scenery, encounter
groups and props, ready for assets/templates/level_<n>.json."""
import math
import random

from geometry import Frame, Path, yaw_of
from props import radius

SNOW_LEVELS = {1, 4, 7, 10, 13, 15, 18}

# The look of each place: sky, fog, ground and lane, and the scenery lining the way.
SETTINGS = {
    "harbour": dict(sky="SkyHarbour", fog=(28, 125), ground="Quay", lane=("Asphalt", 5.0),
                    near=["bollard", "lamp", "bollard"], near_off=(4.4, 5.0), near_step=7,
                    far=["container_red", "container_blue", "container_green", "container_yellow",
                         "container_grey", "container_blue", "crane"], far_off=(8.5, 12.0), far_step=7.5),
    "market": dict(sky="SkyMarket", fog=(30, 130), ground="Cobbles", lane=None,
                   near=["lamp", "bench"], near_off=(4.6, 5.2), near_step=10,
                   far=["stall_red", "stall_blue", "stall_green", "stall_red", "house_small", "shop",
                        "house_tall"], far_off=(6.5, 9.5), far_step=6.5),
    "park": dict(sky="SkyPark", fog=(30, 140), ground="Grass", lane=("Path", 3.6),
                 near=["bench", "lamp", "hedge"], near_off=(3.8, 4.6), near_step=8,
                 far=["tree", "tree", "pine", "hedge", "tree"], far_off=(6.5, 11.0), far_step=5.5),
    "village": dict(sky="SkyVillage", fog=(35, 150), ground="Grass", lane=("Path", 3.4),
                    near=["woodpile", "rock", "well", "rock"], near_off=(4.2, 5.0), near_step=9,
                    far=["cabin", "pine", "pine", "cabin", "pine"], far_off=(7.5, 11.0), far_step=6.5,
                    backdrop="mountain"),
    "rooftop": dict(sky="SkyDusk", fog=(25, 110), ground="Asphalt", lane=None,
                    near=["ac_unit", "chimney", "antenna", "water_tank", "ac_unit"], near_off=(4.0, 5.0),
                    near_step=6.5, far=[], far_off=(0, 0), far_step=0),
}
# Street buildings used as market scenery: the shared templates.
SHARED = {"house_small": ("model_house_small", 3.0), "shop": ("model_shop", 3.0),
          "house_tall": ("model_house_tall", 3.2), "fence": ("model_fence", 1.6)}
WINTER = {"pine": "pine_snow", "tree": "pine_snow", "cabin": "cabin_snow", "house_small": "cabin_snow",
          "shop": "cabin_snow", "house_tall": "cabin_snow"}
# Flat tops that carry snow in winter: (size, height, tilt).
SNOW_CAPS = {k: ([2.5, 0.14, 6.1], 2.66, 0) for k in
             ["container_red", "container_blue", "container_green", "container_yellow", "container_grey"]}
SNOW_CAPS.update({k: ([3.45, 0.1, 2.15], 2.63, -9) for k in ["stall_red", "stall_blue", "stall_green"]})

KIND_TEMPLATE = {"w": "enemy_walker", "s": "enemy_shooter", "h": "enemy_shield",
                 "m1": "civilian_male1", "m2": "civilian_male2", "f1": "civilian_female1",
                 "f2": "civilian_female2"}
KIND_NAME = {"w": "Walker", "s": "Shooter", "h": "ShieldCarrier", "m1": "Civilian", "m2": "Civilian",
             "f1": "Civilian", "f2": "Civilian"}


def r2(v):
    return round(v, 2)


def v3(p):
    return [r2(c) for c in p]


# -- what a level description is made of ------------------------------------------------------

def W(x, z, y=0.0):
    return ("w", x, z, y)


def S(x, z, y=0.0):
    return ("s", x, z, y)


def H(x, z, y=0.0):
    return ("h", x, z, y)


def C(kind, x, z, y=0.0):
    return (kind, x, z, y)


def Runner(kind, points, speed=2.6):
    """A civilian of `kind` running a round through local (x, z) points, back to the first and on
    again (across the street behind or between the enemies); it starts at the first point."""
    return ("runner", kind, points, speed)


def Crate(x, z, turn=0, y=0.0):
    return ("crate", x, z, y, turn)


def Barrel(x, z):
    return ("barrel", x, z, 0.0)


def Wall(x, z, turn=0):
    return ("wall", x, z, 0.0, turn)


def Ledge(x, z, width=9.0, height=3.5, material="Concrete", drop=True):
    """A ledge across the view on two pillars; standing on it (height + 0.22), a body hit sends a
    living enemy over the back into the fall trigger."""
    return ("ledge", x, z, height, width, material, drop)


def Bridge(x, z):
    """A footbridge over a pond across the view, its deck at 2.2 m; the water behind it kills."""
    return ("bridge", x, z, 0.0)


def ContainerLedge(x, z, colour="container_grey"):
    """A container lying across the view; its top (2.6 m) is the ledge, the quay behind it the drop."""
    return ("container_ledge", x, z, 0.0, colour)


def Rope(a, b, post=None):
    """A rope from local point a to local point b; `post` puts a lamp post under its end."""
    return ("rope", a, b, post)


def Prop(name, x, z, turn=0, y=0.0):
    return ("prop", x, z, y, name, turn)


class Level:
    def __init__(self, index, setting, route, stops, start, jumps=(), extras=(), water=None,
                 roofs=None, idea="", seed=None):
        self.index = index
        self.setting = setting
        self.route = route
        self.stops = stops
        self.start = start
        self.jumps = jumps
        self.extras = extras
        self.water = water
        self.roofs = roofs
        self.idea = idea
        self.seed = index * 7 + 3 if seed is None else seed
        self.snow = index in SNOW_LEVELS


def _round_corners(route, reach=5.0):
    """The route with a point `reach` before and after each corner, so the path turns at the
    corner and runs straight along the legs between."""
    out = [route[0]]
    for i in range(1, len(route) - 1):
        a, c, b = route[i - 1], route[i], route[i + 1]
        for far, sign in ((a, -1), (b, 1)):
            L = math.dist(c, far)
            if L > 3 * reach:
                f = reach / L
                p = (c[0] + (far[0] - c[0]) * f, c[1] + (far[1] - c[1]) * f)
                if sign < 0:
                    out.append(p)
                else:
                    out.append(c)
                    out.append(p)
        if out[-1] != c and out[-2] != c:
            out.append(c)
    out.append(route[-1])
    clean = [out[0]]
    for p in out[1:]:
        if math.dist(p, clean[-1]) > 0.5:
            clean.append(p)
    return clean


def _route_points(route, jumps):
    """Control points from the route's corners, with arcs lifted over each jump (a jump lies on a
    straight leg: the corners' extra points keep out of its arc)."""
    corners = set(route)
    rounded = _round_corners(route)
    acc, keep = 0.0, [rounded[0]]
    for a, b in zip(rounded, rounded[1:]):
        acc += math.dist(a, b)
        if b in corners or not any(d0 - 1.5 <= acc <= d0 + length + 1.5 for d0, length, _ in jumps):
            keep.append(b)
    route = keep
    pts = [[x, 0.0, z] for x, z in route]
    seg_len = [math.dist(route[i], route[i + 1]) for i in range(len(route) - 1)]

    def at(d):
        for i, L in enumerate(seg_len):
            if d <= L or i == len(seg_len) - 1:
                f = d / L
                a, b = route[i], route[i + 1]
                return i, [a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f]
            d -= L

    inserts = []
    for d0, length, height in jumps:
        # Flat lead-in and lead-out points keep the curve from dipping below the ground.
        for d, h in [(d0 - 3, 0), (d0 - 1.5, 0), (d0, 0), (d0 + length * 0.25, 0.65), (d0 + length * 0.5, 1.0),
                     (d0 + length * 0.75, 0.65), (d0 + length, 0), (d0 + length + 1.5, 0), (d0 + length + 3, 0)]:
            i, p = at(d)
            inserts.append((d, i, [p[0], height * h, p[1]]))
    # Insert in route order.
    out = []
    acc = 0.0
    inserts.sort()
    k = 0
    for i in range(len(route)):
        out.append(pts[i])
        if i < len(seg_len):
            while k < len(inserts) and inserts[k][1] == i and inserts[k][0] <= acc + seg_len[i]:
                out.append(inserts[k][2])
                k += 1
            acc += seg_len[i]
    # Drop corners that sit too close to a jump point (keep the arc clean).
    clean = [out[0]]
    for p in out[1:]:
        if math.dist([p[0], p[2]], [clean[-1][0], clean[-1][2]]) > 0.8:
            clean.append(p)
    return clean


def _route_to_path_distance(route, path, d):
    """The path distance nearest the point at route distance d."""
    rem = d
    p = route[-1]
    for a, b in zip(route, route[1:]):
        L = math.dist(a, b)
        if rem <= L:
            f = rem / L
            p = (a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f)
            break
        rem -= L
    best, bd = 0.0, 1e9
    for dist, _, q in path.table:
        e = math.dist((q[0], q[2]), p)
        if e < bd:
            bd, best = e, dist
    return best


class Builder:
    def __init__(self, level):
        self.level = level
        self.setting = SETTINGS[level.setting]
        self.rng = random.Random(level.seed)
        self.points = _route_points(level.route, level.jumps)
        self.path = Path(self.points)
        self.blocked = []  # (x, z, r): nothing of the scenery there
        self.props = []
        self.names = {}
        self.shooters = {}  # group number -> its shooters' copies
        self.rounds = []  # the runners' rounds, sampled

    def name(self, base):
        n = self.names.get(base, 0)
        self.names[base] = n + 1
        return base if n == 0 else f"{base}{n + 1}"

    def pd(self, route_d):
        return _route_to_path_distance(self.level.route, self.path, route_d)

    # -- groups and props --------------------------------------------------------------------

    def group(self, number, frame, entities):
        children = []
        for e in entities:
            if e[0] == "runner":
                children.append(self.runner(number, frame, e))
                continue
            if e[0] not in KIND_TEMPLATE:
                self.prop(frame, e)
                continue
            kind, x, z, y = e
            pos = frame.world(x, z, y)
            obj = {"template": KIND_TEMPLATE[kind], "name": self.name(KIND_NAME[kind] + str(number)),
                   "position": v3(pos), "rotation": [0, r2(frame.yaw(180)), 0]}
            if kind == "s":
                # Its stop's trigger (or, at the start, the tap-to-play button) plays its shot.
                obj["id"] = f"shooter{number}_{len(self.shooters.setdefault(number, []))}"
                self.shooters[number].append(obj)
            if self.level.index == 0 and number == 0 and not children:
                obj["components"] = [{"type": "EnemyController", "islevelFirstEnemy": True}]
            children.append(obj)
            self.blocked.append((pos[0], pos[2], 1.5))
        return {"name": f"Group{number}", "components": [{"type": "EnemyCountChecker", "SetNum": number}],
                "children": children}

    def runner(self, number, frame, e):
        """The runner's round (a closed path of its own among the props) and the civilian on it."""
        _, kind, points, speed = e
        world = [frame.world(x, z) for x, z in points]
        world.append(world[0])
        rid = f"round{self.level.index}_{len(self.rounds)}"
        self.props.append({"name": self.name("Round"), "id": rid, "components": [
            {"type": "SplineComputer", "points": [v3(p) for p in world]}]})
        round_path = Path([v3(p) for p in world])
        self.rounds.append([p for _, p in round_path.samples(0.5)])
        for p in self.rounds[-1][::3]:
            self.blocked.append((p[0], p[2], 1.0))
        return {"template": KIND_TEMPLATE[kind], "name": self.name("Civilian" + str(number)),
                "position": v3(world[0]), "components": [
                    {"type": "Animator", "controller": "civilian_run"},
                    {"type": "SplineFollower", "spline": "#" + rid, "followSpeed": speed, "loop": True}]}

    def place(self, template, name, frame, x, z, y=0.0, turn=0.0, extra=None, r=1.0):
        pos = frame.world(x, z, y)
        obj = {"template": template, "name": self.name(name), "position": v3(pos)}
        yaw = frame.yaw(turn)
        if abs(yaw) > 1e-3:
            obj["rotation"] = [0, r2(yaw), 0]
        if extra:
            obj.update(extra)
        self.props.append(obj)
        self.blocked.append((pos[0], pos[2], r))
        return obj

    def prop(self, frame, e):
        kind = e[0]
        if kind == "crate":
            _, x, z, y, turn = e
            self.place("crate", "Crate", frame, x, z, y, turn)
        elif kind == "barrel":
            _, x, z, y = e
            self.place("barrel", "Barrel", frame, x, z, y)
        elif kind == "wall":
            _, x, z, y, turn = e
            self.place("shield_wall", "ShieldWall", frame, x, z, y, 180 + turn, r=1.6)
        elif kind == "prop":
            _, x, z, y, name, turn = e
            self.scenery_obj(name, frame.world(x, z, y), frame.yaw(turn), self.props)
        elif kind == "ledge":
            _, x, z, height, width, material, drop = e
            pos = frame.world(x, z)
            top = height + 0.22
            self.props.append({
                "name": self.name("Ledge"), "position": v3(pos), "rotation": [0, r2(frame.yaw()), 0],
                "components": [
                    {"type": "MeshRenderer", "material": material, "shapes": [
                        {"kind": "box", "size": [width, 0.45, 1.3], "position": [0, height, 0], "color": "#c8c2b8"},
                        {"kind": "box", "size": [width + 0.2, 0.12, 1.4], "position": [0, top + 0.06, 0],
                         "color": "#9d968b"},
                        {"kind": "box", "size": [0.7, height - 0.2, 1.0], "position": [-width / 2 + 0.5, (height - 0.2) / 2, 0],
                         "color": "#b3ada3"},
                        {"kind": "box", "size": [0.7, height - 0.2, 1.0], "position": [width / 2 - 0.5, (height - 0.2) / 2, 0],
                         "color": "#b3ada3"}]},
                    {"type": "BoxCollider", "size": [width, 0.45, 1.3], "center": [0, height, 0]}],
                "children": [
                    {"name": "PillarLeft", "position": [r2(-width / 2 + 0.5), 0, 0], "components": [
                        {"type": "BoxCollider", "size": [0.7, r2(height - 0.2), 1.0],
                         "center": [0, r2((height - 0.2) / 2), 0]}]},
                    {"name": "PillarRight", "position": [r2(width / 2 - 0.5), 0, 0], "components": [
                        {"type": "BoxCollider", "size": [0.7, r2(height - 0.2), 1.0],
                         "center": [0, r2((height - 0.2) / 2), 0]}]}]})
            self.blocked.append((pos[0], pos[2], width / 2 + 1))
            if drop:
                self.drop(frame, x, z + 3.2, width + 5, 1.0)
        elif kind == "bridge":
            _, x, z, _y = e
            pos = frame.world(x, z)
            yaw = frame.yaw()
            self.props.append({"template": "prop_footbridge", "name": self.name("Footbridge"),
                               "position": v3(pos), "rotation": [0, r2(yaw), 0]})
            pond = frame.world(x, z + 2.0, 0.03)
            self.props.append({"name": self.name("Pond"), "position": v3(pond), "rotation": [0, r2(yaw), 0],
                               "components": [{"type": "MeshRenderer", "material": "Water", "castShadows": False,
                                               "shapes": [{"kind": "plane", "size": [16, 0, 9]},
                                                          {"kind": "box", "size": [16.6, 0.25, 0.3],
                                                           "position": [0, 0.05, -4.6], "color": "#a8a296"},
                                                          {"kind": "box", "size": [16.6, 0.25, 0.3],
                                                           "position": [0, 0.05, 4.6], "color": "#a8a296"}]}]})
            self.blocked.append((pond[0], pond[2], 9))
            self.drop(frame, x, z + 3.0, 14, 0.9, height=1.8, depth=4.0)
        elif kind == "container_ledge":
            _, x, z, _y, colour = e
            self.place("prop_" + colour, "ContainerLedge", frame, x, z, 0, 90, r=3.5)
            self.drop(frame, x, z + 3.4, 10, 1.0, depth=3.5)
        elif kind == "rope":
            _, a, b, post = e
            pa = frame.world(a[0], a[2], a[1])
            pb = frame.world(b[0], b[2], b[1])
            self.props.append({"template": "rope", "name": self.name("Rope"), "position": v3(pa),
                               "overrides": [{"path": "End", "position": v3([pb[i] - pa[i] for i in range(3)])}]})
            if post is not None:
                self.scenery_obj("lamp", frame.world(b[0], b[2]), frame.yaw(-90), self.props, name_override="RopePost")
        else:
            raise ValueError(kind)

    def drop(self, frame, x, z, width, y, height=2.0, depth=4.5):
        pos = frame.world(x, z, y)
        self.props.append({"template": "fall_trigger", "name": self.name("Drop"), "position": v3(pos),
                           "rotation": [0, r2(frame.yaw()), 0],
                           "components": [{"type": "BoxCollider", "size": [r2(width), height, depth]}]})

    # -- scenery -------------------------------------------------------------------------------

    def scenery_obj(self, name, pos, yaw, into, name_override=None):
        kind = WINTER.get(name, name) if self.level.snow else name
        if kind in SHARED:
            template = SHARED[kind][0]
        else:
            template = "prop_" + kind
        obj = {"template": template, "name": self.name(name_override or kind.title().replace("_", ""))}
        obj["position"] = v3(pos)
        if abs(yaw) > 1e-3:
            obj["rotation"] = [0, r2(yaw), 0]
        into.append(obj)
        if self.level.snow and kind in SNOW_CAPS:
            size, h, tilt = SNOW_CAPS[kind]
            obj["children"] = [{"name": "SnowCap", "components": [{"type": "MeshRenderer", "material": "Snow", "shapes": [
                {"kind": "box", "size": size, "position": [0, h, 0.2 if tilt else 0], "rotation": [tilt, 0, 0],
                 "color": "#ffffff"}]}]}]
        return obj

    def free(self, x, z, r):
        for bx, bz, br in self.blocked:
            if math.hypot(x - bx, z - bz) < r + br:
                return False
        for d, p in self.path_samples:
            if math.hypot(x - p[0], z - p[2]) < r + 3.4:
                return False
        if self.level.water:
            x0, x1, z0, z1 = self.level.water
            if x0 - r < x < x1 + r and z0 - r < z < z1 + r:
                return False
        return True

    def line_the_way(self, into):
        st = self.setting
        L = self.path.length + 8
        for band, names, off, step in [("near", st["near"], st["near_off"], st["near_step"]),
                                       ("far", st["far"], st["far_off"], st["far_step"])]:
            if not names:
                continue
            for side in (-1, 1):
                d = self.rng.uniform(0, step)
                while d < L:
                    f = Frame(self.path, min(d, self.path.length))
                    extra = max(0, d - self.path.length)
                    name = self.rng.choice(names)
                    r = SHARED[name][1] if name in SHARED else radius(WINTER.get(name, name) if self.level.snow else name)
                    lateral = self.rng.uniform(*off) + (r if band == "far" else 0)
                    pos = f.world(side * lateral, extra)
                    if self.free(pos[0], pos[2], r):
                        yaw = f.yaw(-90 * side) if band == "far" else f.yaw(self.rng.choice([0, 90, 180, -90]))
                        if name.startswith("container") or name == "crane":
                            yaw = f.yaw(self.rng.choice([0, 0, 90]))
                        self.scenery_obj(name, pos, yaw, into)
                        self.blocked.append((pos[0], pos[2], r))
                    d += step * self.rng.uniform(0.8, 1.25)

    def backdrop(self, into):
        st = self.setting
        if st.get("backdrop") == "mountain":
            c = self.centre
            placed = 0
            for k in range(30):
                if placed == 7:
                    break
                a = self.rng.uniform(0, 2 * math.pi)
                dist = self.rng.uniform(95, 130)
                pos = [c[0] + math.cos(a) * dist, 0, c[1] + math.sin(a) * dist]
                if min(math.hypot(pos[0] - p[0], pos[2] - p[2]) for _, p in self.path_samples) < 75:
                    continue
                placed += 1
                o = self.scenery_obj("mountain", pos, self.rng.uniform(0, 90), into)
                s = r2(self.rng.uniform(1.0, 1.8))
                o["scale"] = [s, r2(s * self.rng.uniform(0.7, 1.1)), s]

    def rooftops(self, into):
        """City blocks whose roofs carry the way (roof top at 0), and blocks of other heights around."""
        for d0, d1 in self.level.roofs:
            a, b = self.pd(d0), self.pd(d1)
            d = a + 6
            while d < b - 5.9:
                f = Frame(self.path, d)
                pos = f.world(0, 0)
                pos[1] = 0
                self.scenery_obj("block", pos, f.yaw(), into)
                d += 10
            f = Frame(self.path, min(b, self.path.length))
            pos = f.world(0, -6 + max(0, b - self.path.length))
            pos[1] = 0
            self.scenery_obj("block", pos, f.yaw(), into)
        # Neighbours: taller and lower blocks on either side.
        for side in (-1, 1):
            d = self.rng.uniform(0, 8)
            while d < self.path.length + 10:
                f = Frame(self.path, min(d, self.path.length))
                pos = f.world(side * self.rng.uniform(16, 22), max(0, d - self.path.length))
                if self.free(pos[0], pos[2], 9.5):
                    pos[1] = r2(self.rng.choice([-5, -3, 3, 6, 9, 12]))
                    self.scenery_obj("block", pos, f.yaw(), into)
                    self.blocked.append((pos[0], pos[2], 7))
                d += self.rng.uniform(12, 16)

    # What must keep off the rider's way (0.3 m either side of the path) with a margin: props
    # by their half size, civilians by their reach.
    CLEARANCE = {"crate": 0.75, "barrel": 0.35, "shield_wall": 1.25, "civilian": 0.7}

    def check_clearance(self, groups):
        items = [(o["template"], o["position"]) for o in self.props if o.get("template") in self.CLEARANCE]
        for g in groups:
            items += [("civilian", c["position"]) for c in g["children"] if c["template"].startswith("civilian")]
        items += [("civilian", p) for r in self.rounds for p in r]
        for kind, p in items:
            gap = min(math.hypot(p[0] - q[0], p[2] - q[2]) for _, q in self.path_samples)
            if gap < self.CLEARANCE[kind] + 0.45:
                raise SystemExit(f"level {self.level.index}: a {kind} at {p} stands {gap:.2f} m from the path")

    # -- the level content ---------------------------------------------------------------------

    def build(self):
        lv = self.level
        path = self.path
        self.path_samples = list(path.samples(1.0))
        xs = [p[0] for _, p in self.path_samples]
        zs = [p[2] for _, p in self.path_samples]
        self.centre = ((min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2)
        n = lv.index
        pid = f"path{n}"

        # Groups: the start group in front of the start, one per stop.
        groups = [self.group(0, Frame(path, 0), lv.start)]
        stop_d = []
        for k, (rd, entities) in enumerate(lv.stops, start=1):
            d = self.pd(rd)
            stop_d.append(d)
            groups.append(self.group(k, Frame(path, d), entities))
        for rd, entities in lv.extras:
            f = Frame(path, self.pd(rd))
            for e in entities:
                self.prop(f, e)

        L = path.length
        cage_d, finish_d = L - 6, L - 0.5
        triggers = []
        for d0, length, _h in lv.jumps:
            # The jump rises from the arc's first point and is back down at its last.
            start, end = self.pd(d0), self.pd(d0 + length)
            triggers.append((start, {"name": "Jump", "method": "PlayJumAnim"}))
            triggers.append((end, {"name": "Land", "method": "StopJumAnim"}))
        for k, d in enumerate(stop_d, start=1):
            triggers.append((d, {"name": f"Stop {k}", "method": "PlayerStop", "arg": k}))
        triggers.sort(key=lambda t: t[0])
        spline_triggers = []
        for d, t in triggers:
            b = {"target": "#" + pid, "component": "PathTriggers", "method": t["method"]}
            if "arg" in t:
                b["arg"] = t["arg"]
            bindings = [b]
            if t["method"] == "PlayerStop":
                bindings += [{"target": "#" + s["id"], "component": "Animator", "method": "Play", "arg": "Shoot"}
                             for s in self.shooters.get(t["arg"], [])]
            spline_triggers.append({"name": t["name"], "distance": r2(d), "bindings": bindings})
        last = len(stop_d) + 1
        spline_triggers.append({"name": "Cage", "distance": r2(cage_d), "bindings": [
            {"target": "#" + pid, "component": "PathTriggers", "method": "PlayerStop", "arg": last},
            {"target": "#" + pid, "component": "PathTriggers", "method": "ReachCage"}]})
        spline_triggers.append({"name": "Finish", "distance": r2(finish_d), "bindings": [
            {"target": "#" + pid, "component": "PathTriggers", "method": "FinishLine"}]})

        end = Frame(path, L)
        cage = end.world(0, 2)
        self.blocked.append((cage[0], cage[2], 4.5))
        finish = Frame(path, L - 2.5)
        fpos = finish.world(0, 0)
        self.blocked.append((fpos[0], fpos[2], 3.5))
        # The view from each stop stays clear: a box ahead of it.
        for d in [0.0] + stop_d + [cage_d]:
            f = Frame(path, d)
            for z in range(0, 21, 3):
                for x in (-3.5, 0, 3.5):
                    p = f.world(x, z)
                    self.blocked.append((p[0], p[2], 2.2))

        scenery = []
        if lv.roofs:
            self.rooftops(scenery)
        self.line_the_way(scenery)
        self.backdrop(scenery)

        st = self.setting
        ground_material = "Snow" if lv.snow else st["ground"]
        w = max(xs) - min(xs) + 160
        h = max(zs) - min(zs) + 200
        ground_y = -16 if lv.roofs else 0
        content = {
            "_": f"Level {n + 1} (stored level {n}), {lv.setting}{' in winter' if lv.snow else ''}: {lv.idea} "
                 "Made by scripts/make_levels from its description there; edit that and run it again.",
            "name": f"Level{n}",
            "components": [{"type": "RenderSettings", "skybox": st["sky"], "fogStartDistance": st["fog"][0],
                            "fogEndDistance": st["fog"][1]}],
            "children": [
                {"name": "Path", "id": pid, "components": [
                    {"type": "SplineComputer", "points": [v3(p) for p in self.points], "triggers": spline_triggers},
                    {"type": "PathTriggers"}]},
                {"name": "CageSpot", "position": v3(cage), "rotation": [0, r2(end.yaw(180)), 0]},
                {"template": "finish", "name": "Finish", "position": v3(fpos), "rotation": [0, r2(finish.yaw()), 0]},
                {"name": "Ground", "position": [r2(self.centre[0]), ground_y, r2(self.centre[1])], "tag": "ground",
                 "components": [
                     {"type": "MeshRenderer", "material": ground_material, "castShadows": False,
                      "shapes": [{"kind": "plane", "size": [r2(w), 0, r2(h)]}]},
                     {"type": "BoxCollider", "size": [r2(w), 0.1, r2(h)], "center": [0, -0.05, 0]}]},
            ],
        }
        if lv.water:
            x0, x1, z0, z1 = lv.water
            content["children"].append({
                "name": "Water", "position": [r2((x0 + x1) / 2), 0.03, r2((z0 + z1) / 2)],
                "components": [{"type": "MeshRenderer", "material": "Water", "castShadows": False,
                                "shapes": [{"kind": "plane", "size": [r2(x1 - x0), 0, r2(z1 - z0)]},
                                           {"kind": "box", "size": [0.5, 0.3, r2(z1 - z0)],
                                            "position": [r2(-(x1 - x0) / 2), 0.1, 0], "color": "#8f8b83"},
                                           {"kind": "box", "size": [0.5, 0.3, r2(z1 - z0)],
                                            "position": [r2((x1 - x0) / 2), 0.1, 0], "color": "#8f8b83"}]}]})
        lane = st["lane"]
        if lane and not (lv.snow and lv.setting in ("village", "market")):
            material, width = lane
            shapes = []
            d, k = 0.0, 0
            while d < L + 5:
                f = Frame(path, min(d, L))
                p = f.world(0, max(0, d - L), 0)
                shapes.append({"kind": "box", "size": [width, 0.04, 3.4],
                               "position": [r2(p[0]), 0.012 + 0.004 * (k % 2), r2(p[2])],
                               "rotation": [0, r2(f.yaw()), 0], "color": "#ffffff"})
                d += 3
                k += 1
            content["children"].append({"name": "Lane", "components": [
                {"type": "MeshRenderer", "material": "Snow" if lv.snow and material == "Path" else material,
                 "castShadows": False, "shapes": shapes}]})
        self.check_clearance(groups)
        content["children"].append({"name": "Scenery", "children": scenery})
        content["children"].extend(groups)
        content["children"].extend(self.props)
        return content
