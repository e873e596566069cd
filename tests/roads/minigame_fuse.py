# Writes the road script minigame_fuse.txt (python3 minigame_fuse.py > minigame_fuse.txt):
# the fuses from the bathroom's top bar to the win by seventeen put-outs, then the list
# button, the game again from the menu, and home and yes back to the menu.
# Where and when the runner lights a fuse is random, so the road taps every frame along
# the three fuses, a grid of heights closer than a flame's box: a lit flame is out within
# a fraction of a second and no fuse burns through. The seventeenth put-out comes at
# about 34.1 s under this road's seed (read once from the trace); the taps stop there.
from roadscript import FPS, exit_popup_buttons, home_point, open_game, script

FUSE_X = [136, 493, 884]
HEIGHTS = range(234, 661, 60)  # the flames climb from 234 to 660; their box is 70 high
GAME_START = 12.48             # the game's scene line in the trace
TAPS_UNTIL = 34.3              # past the seventeenth put-out
WIN = 35.15                    # the result screen, 1 s after it

events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))

HOME = home_point("Minigame8")
YES, NO = exit_popup_buttons("Minigame8", 7)

open_game(at, 7)                # icon 7 and its play at 12.2
at(GAME_START + 0.5, "back")  # the back key changes nothing
at(GAME_START + 0.8, "tap %g %g" % HOME)
at(GAME_START + 1.8, "tap %g %g" % NO)  # the game goes on where it stopped

grid = [(x, y) for y in HEIGHTS for x in FUSE_X]
frame = round((GAME_START + 2.6) * FPS)
k = 0
while frame < round(TAPS_UNTIL * FPS):
    x, y = grid[k % len(grid)]
    # Down and up in one frame: a flame goes out on the touch's start.
    events.append((frame, "down %d %d" % (x, y)))
    events.append((frame, "up %d %d" % (x, y)))
    frame += 1
    k += 1
at(WIN + 2.0, "tap 402 259")  # the result screen's list button -> the menu
at(WIN + 5.0, "tap 294 384")  # icon 7 again, on the page the menu was left on
at(WIN + 7.9, "tap 512 250")  # its play
at(WIN + 9.5, "tap %g %g" % HOME)
at(WIN + 10.3, "tap %g %g" % YES)
end = WIN + 11.5

lines = [
    "# Mini-game 7 from the bathroom: the top bar's mini-game button, two pages on,",
    "# icon 7 and its play; back changes nothing; home and no resume; every lit flame",
    "# tapped out until the runner has shrunk away (the win); the list button to the",
    "# menu, the game again, home and yes back to the menu. Made by minigame_fuse.py.",
]
print(script(lines, events, end))
