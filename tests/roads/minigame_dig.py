# Writes the road script minigame_dig.txt (python3 minigame_dig.py > minigame_dig.txt):
# mini-game 18 from the bathroom, dig the wanted object played to its win. Each turn the
# shovel is carried over one hole and the hole tapped; the wanted hole of each turn follows
# from the seed (found once by trying the three holes turn by turn with --seed 7).
import sys

from roadscript import FPS, exit_popup_buttons, home_point, open_game, script

GAME = "Minigame21"
NUMBER = 18
YES, NO = exit_popup_buttons(GAME, NUMBER)
NEXT = (870, 384)
ICON = (726, 384)            # icon 18 is the last of the menu's sixth page
BLADE = [(140, 235), (425, 235), (705, 235)]   # the shovel's blade in each hole's dig rectangle
HOLE_TAP = [(60, 150), (345, 150), (630, 150)]  # each hole's back, clear of the shovel
WANTED = [int(c) for c in (sys.argv[1] if len(sys.argv) > 1 else "22200")]
events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))

open_game(at, 18)               # icon 18 and its play at 13.4
game = 13.65
at(game + 0.3, "back")        # before the key listener is on: nothing
at(game + 1.5, "back")        # after: nothing either
at(game + 0.5, "tap %g %g" % home_point(GAME))
at(game + 1.3, "tap %g %g" % NO)
t = game + 4.0                # the first turn is drawn 2 s into the game (held 1 s by the popup)
shovel = (512, 384)
for hole in WANTED:
    grip = (shovel[0], shovel[1] + 80)
    at(t, "down %d %d" % grip)
    at(t + 1 / FPS, "move %d %d" % BLADE[hole])
    at(t + 2 / FPS, "up %d %d" % BLADE[hole])
    at(t + 0.2, "tap %d %d" % HOLE_TAP[hole])
    shovel = BLADE[hole]
    t += 4.0                  # the next turn 2 s after a dig, its window 1.8 s later
win = t - 4.0 + 0.2
menu = win + 4.0 + 1.5
at(win + 4.5, "tap 402 259")  # the result screen's list button (4 s after the win)
at(menu + 4.2, "tap %d %d" % ICON)  # the menu keeps its page: the game once more, then home and yes
at(menu + 7.1, "tap 512 250")
at(menu + 8.4, "tap %g %g" % home_point(GAME))
at(menu + 9.2, "tap %g %g" % YES)
end = menu + 10.5

lines = [
    "# Mini-game 18 from the bathroom: the menu's icon 18 and its play; home and no, the",
    "# back key twice (nothing); five turns, each digging the wanted hole with the shovel;",
    "# the result screen 4 s after the fifth star, its list button, the menu; the game once",
    "# more, home and yes back to the menu. Made by minigame_dig.py.",
]
print(script(lines, events, end))
