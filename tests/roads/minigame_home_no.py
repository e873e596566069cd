# Writes the road script minigame_home_no.txt (python3 minigame_home_no.py > minigame_home_no.txt):
# the exit popup's "No" inside two games, one that shows the banner and one that hides it.
from roadscript import FPS, MENU_SLOT_X, exit_popup_buttons, home_point, script

events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))
def tap(t, point): at(t, "tap %g %g" % point)

APPLE, WORMS = ("MiniGame2", 2), ("Minigame_16DiggingForWorms", 14)

# The apple game: its first apple is due 3.5 s after it starts; the popup holds it.
yes, no = exit_popup_buttons(*APPLE)
tap(2.0, home_point(APPLE[0]))
tap(4.0, no)                          # the popup's buttons act 0.4 s after the tap
tap(4.15, no)                         # inside that wait: not taken
tap(7.5, home_point(APPLE[0]))
tap(8.5, yes)                         # the menu opens 0.5 s later
# The menu takes taps from 2 s: four pages on to game 14, its icon, the popup's play after 2.5 s.
t = 11.2
for page in range(4):
    tap(t + 0.4 * page, (870, 384))
t += 1.6
tap(t, (MENU_SLOT_X[(WORMS[1] - 1) % 3], 384))
t += 2.9
tap(t, (512, 250))
yes, no = exit_popup_buttons(*WORMS)
tap(t + 1.5, home_point(WORMS[0]))
tap(t + 2.5, no)
end = t + 4.5

lines = [
    "# Home, then no, in two games. The apple game shows the banner: the popup hides it",
    "# and freezes the game (its first apple, due at 3.5 s, drops only once no has resumed",
    "# it); a second tap on no inside its 0.4 s is not taken, and no shows the banner again;",
    "# home and yes to the menu. The worm digging hides the banner: no leaves it hidden.",
    "# Made by minigame_home_no.py.",
]
print(script(lines, events, end))
