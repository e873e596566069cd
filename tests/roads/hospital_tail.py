# Writes the road script hospital_tail.txt (python3 hospital_tail.py > hospital_tail.txt):
# touch events placed on exact frames. The tail wags (by seeded random
# durations) while the cotton needs 124 moves on each wound, so the cotton
# sweeps along the arc that the wound can take, one move a frame.
import math

from roadscript import FPS, hall_return, script
# The room is squeezed to 80 % about the centre; the squeezed point is also
# where the room takes the splinters' and wounds' places ("world" points) to be.
from roadscript import squeezed as screen

events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))
def touch(t, kind, x, y):
    at(t, "%s %.1f %.1f" % ((kind,) + screen(x, y)))

INSET = 132
REST = {1: (961 + INSET, 478), 2: (955 + INSET, 315), 3: (970 + INSET, 510)}
HAND = (-30, 40)                  # the tool in hand sits this far from the finger
PIVOT = (40 - INSET, 460)         # the tail turns about its left middle (it is 340 high)

def world(local, degrees):
    """A point of the tail's own space on the screen, the tail turned `degrees` clockwise."""
    a = math.radians(degrees)
    dx, dy = local[0], local[1] - 170
    x = PIVOT[0] + dx * math.cos(a) + dy * math.sin(a)
    y = PIVOT[1] - dx * math.sin(a) + dy * math.cos(a)
    return screen(x, y)

def finger_for(tool_place):
    return (tool_place[0] - HAND[0], tool_place[1] - HAND[1])

def tweezers_on(local):
    # The grip is the 40 x 40 box whose lower-left corner is 80 left of the
    # tweezers; the piece's 30 x 30 box is centred on its world point.
    wx, wy = world(local, 0)
    return finger_for((wx + 60, wy - 20))

lines = [
    "# The tail treatment: the tweezers pull a wooden splinter into the tray and drop",
    "# a glass one (gone for good), the back key (nothing), the cotton on the four",
    "# wounds (away and back in the middle of its drag), the bandages after the",
    "# cotton's release, one dropped left of x 800; the cross-fade to the hall in",
    "# return mode, five dust blobs into the bin and its back button home.",
    "# Made by hospital_tail.py: the cotton sweeps along each wound's arc as the",
    "# tail wags between -5 and 10 degrees (and flinches 5 more at a pick).",
]

# The tweezers while the tail is still (it first turns at 1 s at the earliest).
t = 0.75
touch(t, "down", *REST[1])
touch(t + 0.05, "move", *tweezers_on((515, 304)))      # splinter 0 (wood): picked
TRAY = (325, 710)                                      # the tray is out 0.3 s after the pick-up
touch(t + 0.40, "move", *finger_for((TRAY[0] + 100, TRAY[1] + 20 - 36)))  # the piece over the tray
touch(t + 0.70, "move", *tweezers_on((397, 257)))      # splinter 6 (glass), once the flinch is over
touch(t + 0.85, "up", *tweezers_on((397, 257)))        # let go: it falls away
at(2.1, "back")                                        # the back key is listened to from 2 s: nothing

# The cotton: on each wound, a sweep along its arc from -8 to 13 degrees and back.
WOUNDS = [(621, 306), (320, 200), (100, 80), (344, 37)]
RUB_FRAMES = [480, 260, 200, 280]                     # each with a fifth or more to spare
t = 2.3
touch(t, "down", *REST[2])
f = 2
PERIOD = 40                                            # frames for a sweep one way
for k, local in enumerate(WOUNDS):
    for m in range(RUB_FRAMES[k]):
        if k == 1 and m == 100:
            at(t + f / FPS, "background")
            f += 60
            at(t + f / FPS, "foreground")
            f += 2
        phase = (m % (2 * PERIOD)) / PERIOD
        degrees = -8 + 21 * (phase if phase <= 1 else 2 - phase)
        wx, wy = world(local, degrees)
        # the cotton's centre (a room point) on the wound's world point, a little below
        touch(t + f / FPS, "move", *finger_for((wx, wy - 5)))
        f += 1
t += f / FPS
touch(t, "up", *REST[2])                               # every wound clean: the panel swaps
t += 1.3                                               # input back after 1.2 s, the bandages in
touch(t, "down", *REST[3])
touch(t + 0.05, "move", 500, 400)
touch(t + 0.10, "up", 500, 400)                        # left of x 800: applied
t += 2.1 + 1.2                                         # the cross-fade at 2 s; the hall's input at 1.1 s
end = hall_return(at, touch, t)
print(script(lines, events, end))
