# Writes the road script minigame_jumper.txt (python3 minigame_jumper.py > minigame_jumper.txt):
# the finger steers over the seeded platforms' places (found once from a run).
from roadscript import FPS, dispatch_rows, exit_popup_buttons, frame_script, home_point

GAME = 13
CLS = dispatch_rows()[GAME]
assert CLS == "MiniGame15"
HOME = home_point(CLS)
YES, NO = exit_popup_buttons(CLS, GAME)
NEXT = (870, 384)
ICON = (294, 384)             # the first place of the menu's page 5
PLAY = (512, 250)

events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))
def touch(t, kind, p): at(t, "%s %g %g" % ((kind,) + tuple(p)))

touch(2.5, "tap", (512, 384))          # level screen play -> bathroom (isFirst stored)
touch(5.5, "tap", (808, 710))          # bathroom top bar's mini-game button (squeezed room)
for k in range(4):
    touch(8.5 + 0.4 * k, "tap", NEXT)  # the menu's page 5, after its 2 s
touch(10.1, "tap", ICON)
touch(13.0, "tap", PLAY)               # the popup's play, after its 2.5 s
INIT = 13.2
at(INIT + 1.5, "back")                 # the back key does nothing
# Platform 0 lies at x 278.3 (80 either side takes a landing), its apple at 153.3 (the
# character's box reaches 48 either side): at x 200.8 the bounce meets the apple and lands.
touch(INIT + 2.0, "down", (512, 300))  # the first touch: the bouncing
touch(INIT + 2.1, "move", (200.8, 300))
# Then away from platform 1 (x 165.7): no landing, the fall, a fresh game 2 s later.
touch(INIT + 3.8, "move", (900, 300))
touch(INIT + 3.9, "up", (900, 300))
fresh = INIT + 3.5 + 1.6 + 2.0 + 0.7
# In the fresh game: home and no, a touch starts it bouncing, home and yes.
touch(fresh + 1.0, "tap", HOME)
touch(fresh + 2.0, "tap", NO)
touch(fresh + 3.0, "tap", (512, 300))
touch(fresh + 5.0, "tap", HOME)
touch(fresh + 6.0, "tap", YES)
end = fresh + 8.0

lines = [
    "# Mini-game 13 from the bathroom: the top bar's mini-game button, the menu's page 5,",
    "# icon 13 and its play; the first touch, the first platform's apple and landing, no",
    "# landing after it: the fall and a fresh game; home and no, a touch, home and yes back",
    "# to the menu. Made by minigame_jumper.py.",
]
print(frame_script(lines, events, end))
