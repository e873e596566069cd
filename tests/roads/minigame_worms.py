# Writes the road script minigame_worms.txt (python3 minigame_worms.py > minigame_worms.txt):
# worm digging from the bathroom's top bar to its first star, then home and yes.
# Coins sparkle for a second at random spots and worms come up at random spots and take
# a star back when they get away, and nothing in the trace tells a script where either
# shows, so no script can aim five coin digs before the worms take stars back. The road
# digs over the sand in a grid, one dig every 0.35 s (a shown dig keeps the shovel busy
# 0.3 s), until the first coins are dug (DIGS, read once from the trace's "Shovel Dig
# With Coins.mp3" under this road's seed), and leaves there.
from roadscript import FPS, exit_popup_buttons, home_point, script

DIGS = 10
GRID = [(x, y) for y in (150, 250) for x in (290, 440, 590, 740)]  # touches; the shovel digs 130 above
EVERY = 21                # frames between digs
GAME_START = 13.27        # the game's scene line in the trace

events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))

HOME = home_point("Minigame_16DiggingForWorms")
YES, NO = exit_popup_buttons("Minigame_16DiggingForWorms", 14)

at(2.5, "tap 512 384")        # level screen play -> bathroom (isFirst stored)
at(5.5, "tap 808 710")        # bathroom top bar's mini-game button (squeezed room)
for k in range(4):            # four pages on, after the menu's 2 s
    at(8.5 + 0.4 * k, "tap 870 384")
at(10.1, "tap 510 384")       # icon 14
at(13.0, "tap 512 250")       # the popup's play, after its 2.5 s
at(GAME_START + 0.5, "back")  # the back key changes nothing (its listener comes at 3 s)
at(GAME_START + 1.0, "tap %g %g" % HOME)
at(GAME_START + 2.0, "tap %g %g" % NO)  # the game goes on where it stopped

frame = round((GAME_START + 3.0) * FPS)
for k in range(DIGS):
    x, y = GRID[k % len(GRID)]
    events.append((frame, "down %d %d" % (x, y)))
    events.append((frame + 1, "move %d %d" % (x, y)))
    events.append((frame + 2, "up %d %d" % (x, y)))
    frame += EVERY
t = frame / FPS
at(t + 0.5, "tap %g %g" % HOME)
at(t + 1.3, "tap %g %g" % YES)
end = t + 2.5

lines = [
    "# Mini-game 14 from the bathroom: the top bar's mini-game button, four pages on,",
    "# icon 14 and its play; back changes nothing; home and no resume; digs over the",
    "# sand to the first coins and their star; home and yes back to the menu.",
    "# Made by minigame_worms.py.",
]
print(script(lines, events, end))
