# Writes the road script minigame_frog.txt (python3 minigame_frog.py > minigame_frog.txt):
# mini-game 12 from the bathroom, the back key and home with no inside the game, the
# fifteen mosquitoes caught by sweeping the stretched tongue across the sky, the result
# screen's list button, the game again, home and yes back to the menu.
import math

from roadscript import FPS, exit_popup_buttons, home_point, script

CLS = "MiniGame13"
NUMBER = 12
YES, NO = exit_popup_buttons(CLS, NUMBER)
BASE = (509, 230)   # the tongue's base in the game layer
SQUEEZE = 0.8       # the game layer is squeezed to 80 % about the centre

events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))
def tap(t, p): at(t, "tap %g %g" % (round(p[0], 1), round(p[1], 1)))

def on_screen(x, y):
    return (512 + SQUEEZE * (x - 512), y)

def on_arc(radius, degrees):
    a = math.radians(degrees)
    return on_screen(BASE[0] + radius * math.cos(a), BASE[1] + radius * math.sin(a))

def open_game(t, pages):
    """From the menu's arrival at t: to the game's page, its icon, its popup's play."""
    t += 2.2
    for _ in range(pages):
        at(t, "tap 870 384")
        t += 0.4
    at(t, "tap 726 384")         # icon 12, the third on its page
    at(t + 2.9, "tap 512 250")   # the popup's play, after its 2.5 s
    return t + 2.9

at(2.5, "tap 512 384")           # level screen play -> bathroom (isFirst stored)
at(5.5, "tap 808 710")           # bathroom top bar's mini-game button (squeezed room)
t = open_game(5.6, 3) + 0.3      # the game runs from here

at(t + 0.5, "back")              # nothing happens
tap(t + 1.0, home_point(CLS))
tap(t + 1.8, NO)   # the game goes on
at(t + 2.3, "back")

# Sweeps: a tap on the arc's first point stretches the tongue to the radius in 0.6 s;
# re-aims every other frame then keep its length while they wait, so the tip runs
# along the arc, 25 units a re-aim. With the seed of the .expect the fifteenth
# mosquito goes at 21.55 s (measured from the trace); the sweeps stop there.
WON_AT = 21.55
t += 2.6
RADII = [330, 400, 470, 540, 610]
k = 0
while t < WON_AT:
    r = RADII[k % len(RADII)]
    tap(t, on_arc(r, 165))
    t += 36 / FPS
    step = math.degrees(25 / r)
    a = 165 - step
    while a >= 15 and t < WON_AT:
        tap(t, on_arc(r, a))
        t += 2 / FPS
        a -= step
    t += 0.2
    k += 1

t = WON_AT + 2.5                  # the result screen shows 1.6 s after the win
at(t, "tap 402 259")              # its list button: the interstitial, the menu
t = open_game(t + 0.5, 0) + 0.3   # the menu keeps its page; the game again
at(t + 1.0, "back")
tap(t + 1.5, home_point(CLS))
tap(t + 2.3, YES)
at(t + 5.0, "tap 53 710")         # the menu's back, after its 2 s
end = t + 6.0

lines = [
    "# Mini-game 12 (the frog) from the bathroom: its icon and play; back and home-no",
    "# change nothing; sweeps of the stretched tongue catch the fifteen mosquitoes and",
    "# win; the result screen's list button; the game again, back, home and yes to the",
    "# menu, its back to the bathroom. Made by minigame_frog.py.",
]
print(script(lines, events, end))
