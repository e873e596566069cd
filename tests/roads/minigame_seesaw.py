# Writes the road script minigame_seesaw.txt (python3 minigame_seesaw.py > minigame_seesaw.txt):
# the seesaw from the bathroom's top bar to its win, then the list button, the
# game again from the menu, and home and yes back to the menu.
# Each throw aims at the tub: the pull that lands the monkey at x is x / 25 (pulls
# above 20). The tub starts at 661 and moves after every throw; TUBS are its places
# under this road's seed, read once from the trace's "New Position is == N" lines
# (the script before each move is fixed, so they stay put while it is).
from roadscript import FPS, exit_popup_buttons, home_point, open_game, script

TUBS = [661, 551, 558]
CAT = (112, 231)          # a point on the seated cat, in the game layer
SQUEEZE = 0.8             # the whole game layer is squeezed about the centre


def screen(x, y):
    return (512 + SQUEEZE * (x - 512), y)


events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))
def touch(t, kind, x, y): at(t, "%s %.1f %.1f" % ((kind,) + screen(x, y)))

HOME = home_point("Minigame3")
YES, NO = exit_popup_buttons("Minigame3", 3)

open_game(at, 3)                # icon 3 and its play at 11.4; the game starts at about 11.65
at(12.5, "back")              # the back key changes nothing
at(13.0, "tap %g %g" % HOME)  # home: the exit popup pauses the game
at(14.0, "tap %g %g" % NO)   # its no: the game goes on


def throw(t, tub):
    pull = tub / 25.0
    touch(t, "down", *CAT)
    steps = 12
    for i in range(1, steps + 1):
        touch(t + i / FPS, "move", CAT[0], CAT[1] + 10 * pull * i / steps)
    touch(t + (steps + 6) / FPS, "up", CAT[0], CAT[1] + 10 * pull)
    return t + (steps + 6) / FPS


t = 15.0
for k, tub in enumerate(TUBS):
    release = throw(t, tub)
    t = release + 5.0         # input back after 4 s, the tub moved after 4.5 s
win = release + 0.5 + 1.0     # the splash: the throw at 0.5 s lands after half of Down_1 (2 s)
at(win + 3.6, "tap 402 259")  # the result screen's list button -> the menu
at(win + 6.5, "tap 726 384")  # icon 3 again
at(win + 9.4, "tap 512 250")  # its play
at(win + 11.0, "tap %g %g" % HOME)
at(win + 11.8, "tap %g %g" % YES)
end = win + 13.0

lines = [
    "# Mini-game 3 from the bathroom: the top bar's mini-game button, icon 3 and its",
    "# play; back changes nothing; home and no resume; three throws into the tub win;",
    "# the list button to the menu, the game again, home and yes back to the menu.",
    "# Made by minigame_seesaw.py.",
]
print(script(lines, events, end))
