# Writes the road script minigame_balloon.txt (python3 minigame_balloon.py > minigame_balloon.txt):
# the balloon flight from the bathroom's top bar to its first star, then home and yes.
# The balloons' places and colours and the cap's colour are random, and nothing in the
# trace tells a script where a balloon falls, so no script can aim three catches of the
# cap's colour in a row: the finger sweeps the carrier to and fro under the falling
# balloons until the first match (SWEEPS, read once from the trace's
# "CountStarCountStar 1" line under this road's seed), and the road leaves there.
from roadscript import FPS, exit_popup_buttons, home_point, open_game, script

SWEEPS = 10                # sweeps until the first star
SWEEP = 100               # frames from one side to the other: the carrier's 7 a frame
LEFT, RIGHT, Y = 200, 860, 600
CARRIER = (461, 350)      # a point on the carrier, in the game layer (not squeezed)

events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))

HOME = home_point("Minigame5")
YES, NO = exit_popup_buttons("Minigame5", 5)

open_game(at, 5)                # icon 5 and its play at 11.8; the game starts at about 12.05
at(12.8, "back")              # the back key changes nothing
at(13.2, "tap %g %g" % HOME)  # home: the exit popup pauses the game
at(14.2, "tap %g %g" % NO)    # its no: the game goes on

t = 15.0
at(t, "down %d %d" % CARRIER)
x = CARRIER[0]
frame = 1
for k in range(SWEEPS):
    to = RIGHT if k % 2 == 0 else LEFT
    for i in range(1, SWEEP + 1):
        at(t + frame / FPS, "move %.1f %d" % (x + (to - x) * i / SWEEP, Y))
        frame += 1
    x = to
at(t + frame / FPS, "up %.1f %d" % (x, Y))
t += frame / FPS
at(t + 0.5, "tap %g %g" % HOME)
at(t + 1.3, "tap %g %g" % YES)
end = t + 2.5

lines = [
    "# Mini-game 5 from the bathroom: the top bar's mini-game button, the next page,",
    "# icon 5 and its play; back changes nothing; home and no resume; the carrier swept",
    "# under the balloons to the first star; home and yes back to the menu, the",
    "# helicopter stopped. Made by minigame_balloon.py.",
]
print(script(lines, events, end))
