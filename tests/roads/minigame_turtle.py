# Writes the road script minigame_turtle.txt (python3 minigame_turtle.py > minigame_turtle.txt):
# each launch pulls the turtle straight up above its rest place, as far as the carpet's
# place (seeded, found once from a run) asks for.
import math

from roadscript import FPS, dispatch_rows, exit_popup_buttons, frame_script, home_point

GAME = 15
CLS = dispatch_rows()[GAME]
assert CLS == "MiniGame18"
HOME = home_point(CLS)
YES, NO = exit_popup_buttons(CLS, GAME)
NEXT = (870, 384)
ICON = (726, 384)             # the third place of the menu's page 5
PLAY = (512, 250)
ARROW = (93, 442)
TURTLE = (843, 431)           # the middle of the resting turtle
SLIDE_END = (467, 134)
FRONT_FOOT_Y = 89
# The carpet's centre for each launch as the seeded run places it.
CARPETS = [-839.35, -1289.18, -1103.43]

events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))
def touch(t, kind, p): at(t, "%s %g %g" % ((kind,) + tuple(p)))


def power(y):
    """The launch power h of a finger held at (843, y): the slide's stretch plus the front leg's."""
    slide = math.hypot(TURTLE[0] - SLIDE_END[0], y - SLIDE_END[1]) / (430 - 15)
    return slide + (y - FRONT_FOOT_Y) / (150 + 30)


def height_for(h):
    lo, hi = 235.0, 760.0
    for _ in range(60):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if power(mid) < h else (lo, mid)
    return lo


touch(2.5, "tap", (512, 384))          # level screen play -> bathroom (isFirst stored)
touch(5.5, "tap", (808, 710))          # bathroom top bar's mini-game button (squeezed room)
for k in range(4):
    touch(8.5 + 0.4 * k, "tap", NEXT)  # the menu's page 5, after its 2 s
touch(10.1, "tap", ICON)
touch(13.0, "tap", PLAY)               # the popup's play, after its 2.5 s
INIT = 13.2                            # the game's init, after the play's pulse
at(INIT + 1.5, "back")                 # the back key does nothing
touch(INIT + 2.0, "tap", ARROW)        # the view pans to the carpet and back (6.5 s)
t = INIT + 9.0
for carpet in CARPETS:
    h = (507 - carpet) / 600           # the turtle comes down at 507 - 600 h
    y = height_for(h)
    touch(t, "down", TURTLE)
    for i in range(1, 4):
        touch(t + i / FPS, "move", (TURTLE[0], y))
    touch(t + 4 / FPS, "up", (TURTLE[0], y))
    slide = math.hypot(TURTLE[0] - SLIDE_END[0], y - 50 - SLIDE_END[1]) * 0.0011
    t += 4 / FPS + slide + 2 * h + 2.5   # the flight, the reset 2 s after it
win = t - 2.5
touch(win + 3.0, "tap", (402, 259))    # the result screen's list button
# Again from the menu (page 5 is kept): home and no resume the game, home and yes leave it.
menu = win + 3.3
touch(menu + 2.3, "tap", ICON)
touch(menu + 5.2, "tap", PLAY)
again = menu + 5.4
touch(again + 2.0, "tap", HOME)
touch(again + 3.0, "tap", NO)
touch(again + 4.0, "tap", TURTLE)       # a launch: the game runs again
touch(again + 9.0, "tap", HOME)
touch(again + 10.0, "tap", YES)
end = again + 12.0

lines = [
    "# Mini-game 15 from the bathroom: the top bar's mini-game button, the menu's page 5,",
    "# icon 15 and its play; the arrow's pan; three launches, each pulled as far as the",
    "# carpet's place asks; the result screen's list button; the game again, home and no,",
    "# a launch, home and yes back to the menu. Made by minigame_turtle.py.",
]
print(frame_script(lines, events, end))
