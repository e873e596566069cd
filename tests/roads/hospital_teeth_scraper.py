# Writes the road script hospital_teeth_scraper.txt (python3 hospital_teeth_scraper.py > hospital_teeth_scraper.txt):
# the scraper's strokes placed one a frame, since each counts by the finger's rise or fall
# since the move before.
from roadscript import FPS, script, squeezed

events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))
def touch(t, kind, x, y):
    at(t, "%s %.1f %.1f" % ((kind,) + squeezed(x, y)))

INSET = 132
PLUCKER_ICON = (925 + INSET, 620)
SCRAPER_ICON = (930 + INSET, 495)
BACK = (70 - INSET, 710)
# A mouth point (dx, dy) is at MOUTH + 1.2 (dx, dy) in the room (the cat is drawn at 1.2; its
# open-mouth idle sways the mouth 12 either side of x 108);
# the scraper's tip is 130 left of and 85 above the finger.
MOUTH = (108, 410)
TIP = (-130, 85)
TARTAR = [(239, 62), (99, 20), (70, 161), (168, 168)]
AWAY = (900, 700)  # right of the mouth area: the mouth closes

def finger_on(bit, dy=0):
    dx_, dy_ = TARTAR[bit]
    return (MOUTH[0] + 1.2 * dx_ - TIP[0], MOUTH[1] + 1.2 * dy_ - TIP[1] + dy)

def strokes(t, bit, count, step, start=0):
    """`count` moves a frame apart from the finger place of `bit` (+ start), each by `step` in y."""
    x, y = finger_on(bit, start)
    for i in range(1, count + 1):
        touch(t + i / FPS, "move", x, y + step * i)
    return t + (count + 1) / FPS, y + step * count

t = 1.0
touch(t, "down", *PLUCKER_ICON)        # the plucker's job is done at this seed: dimmed, not taken
touch(t + 2 / FPS, "up", *PLUCKER_ICON)
t = 1.3
touch(t, "down", *SCRAPER_ICON)
for k in (1, 2):                       # the first move places the tool, the second opens the mouth
    touch(t + k / FPS, "move", *finger_on(0, 10))
t += 0.1 + 2 / FPS
# Tartar 1: ten downward strokes (not its way), then twenty-one upward ones.
t, y = strokes(t, 0, 10, -1, 10)
x = finger_on(0)[0]
for i in range(1, 22):
    touch(t + i / FPS, "move", x, y + 1.2 * i)
t += 22 / FPS + 0.1
# Tartar 2 upward, tartar 3 and 4 downward: twenty-one strokes each, from 10 below or above.
t, _ = strokes(t, 1, 22, 1.2, -12)
t, _ = strokes(t + 0.1, 2, 22, -1.2, 12)
t, _ = strokes(t + 0.1, 3, 22, -1.2, 12)
# The last bit off: the scraper goes home at once, the finger still down; the finger
# leaving the mouth and coming back brings no refusal, for no tool is in it.
touch(t + 0.1, "move", *AWAY)
touch(t + 0.2, "move", *finger_on(1))
touch(t + 0.25, "move", *finger_on(1))
touch(t + 0.3, "up", *finger_on(1))
# The scraper again: its job is done, so the mouth stays shut and the cat says no,
# once in the drag, though it leaves the mouth and comes back.
t += 0.8
touch(t, "down", *SCRAPER_ICON)
for k, p in enumerate([finger_on(1), finger_on(1), AWAY, AWAY, finger_on(1), finger_on(1)]):
    touch(t + 0.1 * (k + 1), "move", *p)
touch(t + 0.8, "up", *finger_on(1))
t += 1.6
# The back button: the hall, in arrival mode.
touch(t, "down", *BACK)
touch(t + 1 / FPS, "up", *BACK)
end = t + 1.5

lines = [
    "# The teeth room at a seed that leaves the scraper (the plucker's job is done): the",
    "# plucker's dimmed icon takes no tap; the scraper opens the mouth, ten strokes down on",
    "# tartar 1 do not count and twenty-one up take it off; tartar 2 by upward strokes,",
    "# 3 and 4 by downward ones; the scraper goes home with the last; brought back, the cat",
    "# says no once; the back button to the hall.",
    "# Made by hospital_teeth_scraper.py.",
]
print(script(lines, events, end))
