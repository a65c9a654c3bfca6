"""Paths as the game measures them: centripetal Catmull-Rom through the points, straight on beyond
the ends, measured by arc length with 32 samples a piece (the same rules as SplineComputer)."""
import math

SAMPLES = 32


def _catmull_rom(p0, p1, p2, p3, u):
    def knot(a, b):
        return max(math.sqrt(math.dist(a, b)), 1e-4)

    t0 = 0.0
    t1 = t0 + knot(p0, p1)
    t2 = t1 + knot(p1, p2)
    t3 = t2 + knot(p2, p3)
    t = t1 + u * (t2 - t1)

    def lerp(a, b, ta, tb):
        return [((tb - t) * a[i] + (t - ta) * b[i]) / (tb - ta) for i in range(3)]

    a1 = lerp(p0, p1, t0, t1)
    a2 = lerp(p1, p2, t1, t2)
    a3 = lerp(p2, p3, t2, t3)
    b1 = lerp(a1, a2, t0, t2)
    b2 = lerp(a2, a3, t1, t3)
    return lerp(b1, b2, t1, t2)


class Path:
    def __init__(self, points):
        self.points = [list(map(float, p)) for p in points]
        self.table = []  # (distance, param, point)
        n = len(self.points) - 1
        prev = self.point_at_param(0)
        self.table.append((0.0, 0.0, prev))
        for k in range(1, n * SAMPLES + 1):
            param = k / SAMPLES
            p = self.point_at_param(param)
            self.table.append((self.table[-1][0] + math.dist(p, prev), param, p))
            prev = p

    @property
    def length(self):
        return self.table[-1][0]

    def point_at_param(self, param):
        pts = self.points
        segments = len(pts) - 1
        param = min(max(param, 0.0), float(segments))
        i = min(int(param), segments - 1)
        u = param - i
        last = len(pts) - 1
        before = pts[i - 1] if i > 0 else [2 * pts[0][k] - pts[1][k] for k in range(3)]
        after = pts[i + 2] if i + 2 <= last else [2 * pts[last][k] - pts[last - 1][k] for k in range(3)]
        return _catmull_rom(before, pts[i], pts[i + 1], after, u)

    def param_at(self, d):
        d = min(max(d, 0.0), self.length)
        lo, hi = 0, len(self.table) - 1
        while lo < hi:
            mid = (lo + hi) // 2
            if self.table[mid][0] < d:
                lo = mid + 1
            else:
                hi = mid
        if lo == 0:
            return 0.0
        (d1, p1, _), (d0, p0, _) = self.table[lo], self.table[lo - 1]
        f = (d - d0) / (d1 - d0) if d1 > d0 else 0
        return p0 + (p1 - p0) * f

    def position(self, d):
        return self.point_at_param(self.param_at(d))

    def direction(self, d):
        p = self.param_at(d)
        segs = len(self.points) - 1
        a = self.point_at_param(max(p - 1e-3, 0))
        b = self.point_at_param(min(p + 1e-3, segs))
        v = [b[i] - a[i] for i in range(3)]
        n = math.sqrt(sum(c * c for c in v)) or 1
        return [c / n for c in v]

    def distance_of_param(self, param):
        """Arc length up to a parameter (control point i has parameter i)."""
        for (d0, p0, _), (d1, p1, _) in zip(self.table, self.table[1:]):
            if p1 >= param - 1e-9:
                f = (param - p0) / (p1 - p0) if p1 > p0 else 0
                return d0 + (d1 - d0) * f
        return self.length

    def samples(self, step=1.0):
        d = 0.0
        while d <= self.length:
            yield d, self.position(d)
            d += step


class Frame:
    """The ground frame at a distance along a path: x to the right, z ahead along the way of travel
    (flattened), y up from the path's height there."""

    def __init__(self, path, d):
        # On the ground: a frame on a jump's arc still stands its props on the ground.
        self.origin = path.position(d)
        self.origin[1] = 0.0
        f = path.direction(d)
        n = math.hypot(f[0], f[2]) or 1
        self.f = (f[0] / n, f[2] / n)
        self.r = (self.f[1], -self.f[0])

    def world(self, x, z, y=0.0):
        o = self.origin
        return [o[0] + self.r[0] * x + self.f[0] * z, o[1] + y, o[2] + self.r[1] * x + self.f[1] * z]

    def local(self, p):
        dx, dz = p[0] - self.origin[0], p[2] - self.origin[2]
        return dx * self.r[0] + dz * self.r[1], dx * self.f[0] + dz * self.f[1]

    def yaw(self, turn=0.0):
        """Euler Y (degrees) of an object facing along the frame's forward, turned by `turn`."""
        return math.degrees(math.atan2(self.f[0], self.f[1])) + turn


def yaw_of(dx, dz):
    return math.degrees(math.atan2(dx, dz))
