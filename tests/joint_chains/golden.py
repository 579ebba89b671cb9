#!/usr/bin/env python3
"""Independent reference values for the joint-chain tests, worked out from the formulas
with plain float arithmetic (double precision; the tests compare with a tolerance)."""
import math

def norm(v):
    l = math.sqrt(sum(c * c for c in v))
    return [0.0, 0.0, 0.0] if l <= 1e-5 else [c / l for c in v]

def sub(a, b): return [x - y for x, y in zip(a, b)]
def add(a, b): return [x + y for x, y in zip(a, b)]
def mul(a, s): return [x * s for x in a]
def length(v): return math.sqrt(sum(c * c for c in v))

G = -0.01635
print("gravity only, 2 joints horizontal: child =", norm([1.0, G, 0.0]))
# inertia: n=2, i=0, addfd=0.5, d=0 (no lag on the first solve)
goal = G * 0.5 + G * 0.5 * 1 * 0.5
ine = (0 + (goal - 0) * 0.1) * 0.91
v = ine - G * 0.91
s = G + v * 1.0
print("inertia step y =", s, "child =", norm([1.0, s, 0.0]))
# lag: root moved by +0.1 in x, child hanging at (0.1,-1,0) after the move
print("lag child =", add([0.1, 0, 0], norm([-0.1, -1.0, 0.0])))
# wind: n=4, i=2, rand=0.5, Wind=(1,2,0)
w = [0.25, 0.5, 0.0]
s1 = math.sin(0.5)
print("wind first =", w[0] * 2 * s1, w[1] * 2 * s1)
s2 = math.sin(4.0)
print("wind negative half x =", s2 * 0.25 * 2 * 0.1)
# spring: moveData=(0.1,0,0)
svp = (0 + (0.1 - 0) * 0.1) * 0.95
stp = svp
svd = stp - 0.1
print("spring SVPos =", svp, "SVData =", svd, "term =", svd * (1 / 0.99) / 2)
# centrifugal: angle 90 deg, L = 1, factor 1
print("centrifugal =", (math.pi / 2) ** 2)
# hit test
C = [0.5, 0.2, 0.0]; R = 0.3
m2 = length(C)
cp = [m2, 0, 0]
dist = length(sub(cp, C))
print("hit: m2 =", m2, "dist =", dist, "h.x =", 0.4 - dist, "h.y =", m2,
      "HItFD =", add(cp, mul(norm(sub(C, cp)), 0.1)))
# avoidance type 0 on a 2-joint chain: P0=0, P1=(1,0,0), sphere C=(0.8,-0.15,0) R=0.2, radii 0.05
C = [0.8, -0.15, 0.0]; R = 0.2
m2 = length(C)
cp = [m2, 0, 0]
dist = length(sub(cp, C))
depth = 0.25 - dist
v = add(sub([1, 0, 0], [1, 0, 0]), sub(cp, C))
p = add(cp, mul(norm(v), depth))
aim = norm(p)
print("avoid: depth =", depth, "aim =", aim, "contact =", add(cp, mul(norm(sub(C, cp)), 0.05)))
# rectify: nlerp(identity, turn theta about z, t)
def nlerp_angle(theta_deg, t):
    h = math.radians(theta_deg) / 2
    qz = t * math.sin(h); qw = (1 - t) + t * math.cos(h)
    return math.degrees(2 * math.atan2(qz, qw))
print("rectify: turn 90 about z at t=0.25 ->", nlerp_angle(90, 0.25))
# ik hang: joints along x spacing 1, goal (4,1,0) for joint 4
g4 = [4, 1, 0]
print("ik joint 3 goal =", add(g4, norm(sub([3, 0, 0], g4))))
g2 = [2, 1, 0]
print("ik joint 1 goal =", add(g2, norm(sub([1, 0, 0], g2))))
# release rebound: moveIKonPos=(0,0.2,0), joint 1 at (0,-1,0), IKRange 0.1
d = sub([0, 0.2, 0], [0, -1, 0])
print("rebound =", add(mul(norm(d), 0.1 * 0.25), mul(d, 0.5)))
# catch HitTest: C=(0,0,0), p=(0.25,0,0), Rs=0.3, Rj=0.05 -> C + u*Rs + u*(Rs+Rj-d)
print("catch =", 0.3 + (0.35 - 0.25))
# fast chain: segment 1 from (1,0,0) to (2,0,0), sphere (1.5,0.4,0) R 0.3, g 1.25, l 0.475
C = [1.5, 0.4, 0.0]
m2 = length(sub(C, [1, 0, 0]))
cp = [1 + m2, 0, 0]
dist = length(sub(cp, C))
print("fast: dist =", dist, "h.x =", (0.475 - dist) * 1.25)
C = [1.5, 0.5, 0.0]
m2 = length(sub(C, [1, 0, 0]))
print("fast far: dist =", length(sub([1 + m2, 0, 0], C)))
# look-at: head at origin facing +z, target (1,0,1): turn 45 about y
print("look 45 about y; limited to 40")
# look event: doll at (1,0,0) unturned, camera (0,1,-4): local point (-1,1,-4), minus (1,0,0)
v = sub([-1, 1, -4], [1, 0, 0])
print("look event =", add(mul(norm(v), 3), [0, 0.8, 0]))
# look blend with RateDecline, LookRotSpeed 0.1: 0.1 * (0.3 r + 0.7), r = 1 - |cos|
for deg in (0, 45, 90):
    r = 1 - abs(math.cos(math.radians(deg)))
    print("blend step at", deg, "=", 0.1 * (r * 0.3 + 0.7))
# two-neighbour group pull, joint 1 at (0,-1,0), neighbours (-1,-1,0) and (1,-1,1.5)
P = [0, -1, 0]
a = mul(add(add(P, mul(sub([-1, -1, 0], P), 0.5)), add(P, mul(sub([1, -1, 1.5], P), 0.5))), 0.5)
r = length(sub(P, a))
target = add(a, mul([0, 0, -1], 2 * r))
print("group pull =", mul(sub(target, P), (1 / 3) * 1 * 0.4))
# slider: start yaw 30 plus 40 x (value - 0.5)
print("slider yaws =", [30 + 40 * (v - 0.5) for v in (0.5, 1.0, 0.0, 0.75)])
