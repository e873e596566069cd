# Writes the road script hospital_fever.txt (python3 hospital_fever.py > hospital_fever.txt):
# touch events placed on exact frames, since the cream needs 82 moves on a
# pimple and the zapper's beam one move per hit, swept over the wandering germs.
from roadscript import FPS, hall_return, script
from roadscript import squeezed as screen  # the zoom view's points are the room's

events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))
def touch(t, kind, x, y, finger=0):
    sx, sy = screen(x, y)
    at(t, "%s %.1f %.1f%s" % (kind, sx, sy, "" if finger == 0 else " %d" % finger))

INSET = 132                      # the tool homes sit this far right of their design x
ICON_X = 957 + INSET
ICON_Y = {1: 540, 2: 381, 3: 216, 4: 540, 5: 381, 6: 216}
OFFSET = {1: (-50, 80), 2: (0, 80), 3: (0, 80), 4: (0, -80), 5: (0, 80), 6: (0, 80)}
MOUTH, ICE, GERM_SPOT = (591, 380), (540, 627), (297, 557)
EYES = [(646, 607), (456, 568)]
PIMPLES = [(375, 349), (558, 268), (351, 524), (731, 431)]

def use(t, tool, target):
    """Tool `tool` picked on the panel and held with its in-hand image centred on `target`."""
    touch(t, "down", ICON_X, ICON_Y[tool])
    dx, dy = OFFSET[tool]
    touch(t + 2 / FPS, "move", target[0] - dx, target[1] - dy)
    touch(t + 4 / FPS, "up", target[0] - dx, target[1] - dy)

def first_set(t):
    use(t, 1, MOUTH); t += 3.4           # the thermometer: input off 3.3 s
    use(t, 2, ICE); t += 3.4             # the ice bag: the same
    for pill in range(3):
        use(t, 3, MOUTH); t += 0.6       # a pill: input off 0.5 s
    return t + 0.8                       # the second set is in 1.33 s after the third pill

def open_zoom(t):
    use(t, 6, GERM_SPOT)
    return t + 0.6                       # the view grows in 0.5 s

ZAPPER = (742, 60)                       # a point of the zapper at its rest place
def beam_tip(t, x, y):
    # The beam's tip is 170 left of and 135 above the finger.
    touch(t, "move", x + 170, y - 135)

# ---- the first visit: the back button with a second finger while the zapper is held
lines_a = [
    "# The fever treatment. First visit: the back key (nothing), the first set",
    "# (thermometer, ice bag, three pills), the zoom view, and a second finger on",
    "# the hidden back button while the zapper is held: not taken; the zapper let go",
    "# stops the laser, then the back button opens the hall.",
    "# Then the room again (reenter) and the whole treatment: the first set,",
    "# the eye drops, the cream (away and back in the middle of its drag), the",
    "# zapper swept over the germs until the fourth dies; the hall in return mode,",
    "# five dust blobs into the bin and its back button home.",
    "# Made by hospital_fever.py.",
]
at(1.2, "back")                          # the back key is listened to from 1 s: nothing
t = first_set(1.4)
t = open_zoom(t)
touch(t, "down", *ZAPPER)                # the laser starts
beam_tip(t + 0.1, 300, 200)              # the tip below every germ: no hit
touch(t + 0.3, "down", 70 - INSET, 710, 1)  # a second finger on the hidden back button:
touch(t + 0.4, "up", 70 - INSET, 710, 1)    # the held zapper keeps it from the room
touch(t + 0.6, "up", 470, 65)            # the zapper let go: the laser stops, input off 0.5 s
touch(t + 1.2, "down", 70 - INSET, 710)  # the back button: the hall (arrival mode)
touch(t + 1.2 + 2 / FPS, "up", 70 - INSET, 710)
t += 2.0
at(t, "reenter")

# ---- the second visit: the whole treatment
t = first_set(t + 0.2)
for eye in EYES:                         # the first eye first; three drops in 2.1 s each
    use(t, 4, eye)
    t += 2.2
# The cream: 82 moves on each pimple, its tip (the cream's top-left corner)
# on the pimple; away and back in the middle of the first.
touch(t, "down", ICON_X, ICON_Y[5])
f = 2
for k, (px, py) in enumerate(PIMPLES):
    for m in range(82):
        if k == 0 and m == 40:
            at(t + f / FPS, "background")
            f += 60
            at(t + f / FPS, "foreground")
            f += 2
        touch(t + f / FPS, "move", px + 40 + (m % 2), py - 150)
        f += 1
t += f / FPS
touch(t, "up", PIMPLES[3][0] + 40, PIMPLES[3][1] - 150)
t += 0.2
t = open_zoom(t)
# The zapper: the beam's tip swept row by row over the germs' whole range
# (their centres stay within x 350..665, y 350..655), one move a frame.
touch(t, "down", *ZAPPER)
f = 1
SWEEP_FRAMES = 45 * FPS  # the fourth germ dies after about 20 s with seed 7: more than twice that
x, y, dx, dy = 350, 350, 10, 30
while f < SWEEP_FRAMES:
    beam_tip(t + f / FPS, x, y)
    f += 1
    x += dx
    if not 350 <= x <= 665:
        dx, x = -dx, min(max(x, 350), 665)
        y += dy
        if not 350 <= y <= 655:
            dy, y = -dy, min(max(y, 350), 655)
t += f / FPS
touch(t, "up", 470, 65)
# The hall opens 1.5 s after the fourth kill; its input comes on 1.1 s later.
t += 0.5
end = hall_return(at, touch, t)
print(script(lines_a, events, end))
