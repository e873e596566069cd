# Writes the road script minigame_swing.txt (python3 minigame_swing.py > minigame_swing.txt):
# touch events placed on exact frames from absolute times, since each leap must start
# within a few frames of the swing's forward peak.
from roadscript import FPS, dispatch_rows, exit_popup_buttons, frame_script, home_point

GAME = 9
CLS = dispatch_rows()[GAME]
assert CLS == "MiniGame10"
HOME = home_point(CLS)
YES, NO = exit_popup_buttons(CLS, GAME)
NEXT = (870, 384)
ICON = (726, 384)             # the third place of the menu's page 3
PLAY = (512, 250)

events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))
def tap(t, p): at(t, "tap %g %g" % p)

tap(2.5, (512, 384))          # level screen play -> bathroom (isFirst stored)
tap(5.5, (808, 710))          # bathroom top bar's mini-game button (squeezed room)
tap(8.5, NEXT); tap(8.9, NEXT)  # the menu's page 3, after its 2 s
tap(9.3, ICON)
tap(12.2, PLAY)               # the popup's play, after its 2.5 s
# The game's init, 0.2 s after the play (its pulse).
INIT = 12.4
# The swing's amplitudes grow 1, 5, ... 77, then 80 from the 21st swing (1.2 s each, the
# first a frame longer); a leap at the 21st swing's forward peak (r 80) flies 1600 units in
# 4 s and lands beyond every board place; the check is 0.1 s after it, the retry 2 s later.
PEAK = 1.2 + 1 / FPS + 19 * 1.2 + 0.6 + 1 / FPS  # the frame the swing reaches 80
at(INIT + 1.5, "back")  # the back key does nothing
swing = INIT
for star in range(3):
    tap(swing + PEAK, (300, 300))
    swing += PEAK + 4.0 + 0.1 + 2.0
win = swing - 2.0
tap(win + 3.0, (402, 259))    # the result screen's list button (1.6 s after the cross-fade)
# Again from the menu (page 3 is kept): home and no resume the game, home and yes leave it.
menu = win + 3.0 + 0.3
tap(menu + 2.3, ICON)
tap(menu + 5.2, PLAY)
again = menu + 5.45
tap(again + 2.0, HOME)
tap(again + 3.0, NO)
tap(again + 6.0, (300, 300))   # a leap once the home tap's own leap is retried: the game runs again
tap(again + 9.0, HOME)
tap(again + 10.0, YES)
end = again + 12.0

lines = [
    "# Mini-game 9 from the bathroom: the top bar's mini-game button, the menu's page 3,",
    "# icon 9 and its play; three leaps at the swing's widest forward turn, each beyond",
    "# the board; the result screen's list button; the game again, home and no, a leap,",
    "# home and yes back to the menu. Made by minigame_swing.py.",
]
print(frame_script(lines, events, end))
