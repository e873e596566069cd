# Writes the road script minigame_bubble.txt (python3 minigame_bubble.py > minigame_bubble.txt):
# mini-game 19 from the bathroom; the back key and home with no inside the game; the
# small pickle dragged back and forth under the bubbles until five waves are popped
# whole; the result screen's list button; the game again, home and yes to the menu.
from roadscript import FPS, exit_popup_buttons, home_point, script

CLS = "MiniGame22"
NUMBER = 19
YES, NO = exit_popup_buttons(CLS, NUMBER)
PICKLE = (624, 200)   # on the small pickle's body (the layer is not squeezed)

events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))

def open_game(t, pages):
    """From the menu's arrival at t: to the game's page, its icon, its popup's play."""
    t += 2.2
    for _ in range(pages):
        at(t, "tap 870 384")
        t += 0.4
    at(t, "tap 294 384")         # icon 19, the first on its page
    at(t + 2.9, "tap 512 250")   # the popup's play, after its 2.5 s
    return t + 2.9

at(2.5, "tap 512 384")           # level screen play -> bathroom (isFirst stored)
at(5.5, "tap 808 710")           # bathroom top bar's mini-game button (squeezed room)
t = open_game(5.6, 6) + 0.3      # the game runs from here

at(t + 0.5, "back")              # nothing happens
at(t + 1.0, "tap %g %g" % home_point(CLS))
at(t + 1.8, "tap %g %g" % NO)    # the game goes on
at(t + 2.3, "back")

# The sweep: the pickle's body (140 wide) runs 24 units a frame between x 40 and 760,
# under every place a bubble settles, until the fifth star; with the seed of the
# .expect it comes at WON_AT s (measured from the trace).
WON_AT = 40.35
t += 2.6
at(t, "down %d %d" % PICKLE)
x, step = PICKLE[0], -24
f = 1
while t + f / FPS < WON_AT:
    x += step
    if x < 40 or x > 760:
        step = -step
        x += 2 * step
    at(t + f / FPS, "move %d %d" % (x, PICKLE[1]))
    f += 1
at(t + f / FPS, "up %d %d" % (x, PICKLE[1]))

t = WON_AT + 2.0                  # the result screen shows 1 s after the win
at(t, "tap 402 259")              # its list button: the interstitial, the menu
t = open_game(t + 0.5, 0) + 0.3   # the menu keeps its page; the game again
at(t + 1.0, "back")
at(t + 1.5, "tap %g %g" % home_point(CLS))
at(t + 2.3, "tap %g %g" % YES)
at(t + 5.0, "tap 53 710")         # the menu's back, after its 2 s
end = t + 6.0

lines = [
    "# Mini-game 19 (bubble-pop) from the bathroom: its icon and play; back and home-no",
    "# change nothing; the small pickle swept under the bubbles pops five waves whole and",
    "# wins; the result screen's list button; the game again, back, home and yes to the",
    "# menu, its back to the bathroom. Made by minigame_bubble.py.",
]
print(script(lines, events, end))
