# Writes the road script minigame_runner.txt (python3 minigame_runner.py > minigame_runner.txt):
# the runner from the bathroom's top bar to its win, then the list button, the game
# again from the menu, and home and yes back to the menu while a bee buzzes.
# Obstacles come one at a time, a stone (8 s) or a bee (7 s), the next with the first
# wood piece after the last is gone; which kind comes is random. The road answers each
# in turn: a duck held while a bee passes over, a jump as a stone comes near. OBSTACLES
# are the kinds and the game times they appear at under this road's seed, read once
# from the trace (a bee starts "Insect Bee Fly.mp3"; a stone plays nothing, so it is
# the obstacle due when no bee comes). No obstacle hits the cat, so the times stay put.
from roadscript import FPS, exit_popup_buttons, home_point, open_game, script

GAME_START = 12.05        # the game's scene line in the trace
# (kind, the trace time it appears at); each comes 0.2 s after the last has gone.
OBSTACLES = [("bee", 20.30), ("bee", 27.50), ("bee", 34.70), ("bee", 41.90), ("stone", 49.10)]
AGAIN_STONE = 7.0         # the second visit's first obstacle, a stone, this long after its start
AGAIN_BEE = 15.2          # and its second, a bee
LOW, HIGH = (512, 200), (512, 600)

events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))

HOME = home_point("Minigame6")
YES, NO = exit_popup_buttons("Minigame6", 6)

open_game(at, 6)                # icon 6 and its play at 11.8
at(GAME_START + 1.0, "back")  # the back key changes nothing (the entry run)
at(GAME_START + 1.5, "tap %g %g" % HOME)
at(GAME_START + 2.5, "tap %g %g" % NO)  # the game goes on where it stopped
for kind, t in OBSTACLES:
    if kind == "bee":
        at(t + 0.1, "down %d %d" % LOW)   # duck: the bee passes over
        at(t + 1.1, "up %d %d" % LOW)     # the cat walks back in 2 s
    else:
        at(t + 3.1, "tap %d %d" % HIGH)   # jump as the stone comes within 150
win = OBSTACLES[-1][1] + 3.6
at(win + 3.0, "tap 402 259")   # the result screen's list button -> the menu
at(win + 6.3, "tap 726 384")   # icon 6 again, on the page the menu was left on
again = win + 9.2
at(again, "tap 512 250")       # its play; the game starts 0.37 s later
at(again + 0.37 + AGAIN_STONE + 3.1, "tap %d %d" % HIGH)  # over the stone
bee = again + 0.37 + AGAIN_BEE
at(bee + 0.1, "down %d %d" % LOW)    # under the bee, which flies on buzzing
at(bee + 1.1, "up %d %d" % LOW)
at(bee + 1.6, "tap %g %g" % HOME)
at(bee + 2.4, "tap %g %g" % YES)
end = bee + 3.5

lines = [
    "# Mini-game 6 from the bathroom: the top bar's mini-game button, the next page,",
    "# icon 6 and its play; back changes nothing; home and no resume; five obstacles",
    "# ducked or jumped win; the list button to the menu, the game again, and home and",
    "# yes while a bee buzzes. Made by minigame_runner.py.",
]
print(script(lines, events, end))
