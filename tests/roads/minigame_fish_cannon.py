# Writes the road script minigame_fish_cannon.txt (python3 minigame_fish_cannon.py > minigame_fish_cannon.txt):
# mini-game 1 from the bathroom, the fish cannon played to its win. The crocodile's places
# follow from the seed (measured once: 840, then 611, then 775 with --seed 7); each shot is
# fired while the crocodile stands, at the angle whose landing meets the middle of its mouth.
import math

from roadscript import FPS, exit_popup_buttons, home_point, open_game, script

GAME = "Minigame1"
NUMBER = 1
YES, NO = exit_popup_buttons(GAME, NUMBER)
events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))

CANNON = (320, 390)
HEAP_FISH = (190, 362)   # the top fish of the heap
HOLE = (398, 458)        # the dragged fish rides 50 above the finger, over the hole
# (wall time of the shot, the crocodile's x then): one shot in each of its first three
# still spells (it dives every 8 s of game time; the exit popup held the game for 1 s).
SHOTS = [(16.0, 840), (24.2, 727), (32.2, 716)]


def angle_for(croc_x):
    # The fish leaves the barrel at about 339.4 + 1.4 a and lands 18 a + 20 further on;
    # the mouth's middle is 75 left of the crocodile.
    return (croc_x - 75 - 359.4) / 19.4

def aim(angle):
    a = math.radians(angle)
    return (CANNON[0] + 300 * math.sin(a), CANNON[1] + 300 * math.cos(a))

open_game(at, 1)                # icon 1 and its play at 11.4
game = 11.65
at(game + 0.3, "back")        # before the key listener is on: nothing
at(game + 1.5, "back")        # after: nothing either
at(game + 2.0, "tap %g %g" % home_point(GAME))
at(game + 2.8, "tap %g %g" % NO)
for t, croc_x in SHOTS:
    at(t, "down %d %d" % HEAP_FISH)
    at(t + 1 / FPS, "move %d %d" % HOLE)
    at(t + 2 / FPS, "up %d %d" % HOLE)
    x, y = aim(angle_for(croc_x))
    at(t + 0.2, "down %.1f %.1f" % (x, y))
    at(t + 0.2 + 1 / FPS, "up %.1f %.1f" % (x, y))
win = SHOTS[-1][0] + 0.2 + 0.7       # the third fish is eaten as it lands
at(win + 4.0, "tap 402 259")          # the result screen's list button (3 s after the win)
menu = win + 4.1                      # the menu again after the interstitial
at(menu + 2.2, "tap 294 384")         # icon 1 once more, its play, then home and yes
at(menu + 5.2, "tap 512 250")
at(menu + 6.5, "tap %g %g" % home_point(GAME))
at(menu + 7.3, "tap %g %g" % YES)
end = menu + 8.5

lines = [
    "# Mini-game 1 from the bathroom: the menu's icon 1 and its play; the back key twice",
    "# (nothing), home and no (the game goes on); fish after fish loaded and fired at four",
    "# angles in turn until the crocodile has eaten three; the result screen, its list button,",
    "# the menu. Made by minigame_fish_cannon.py.",
]
print(script(lines, events, end))
