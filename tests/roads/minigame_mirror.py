# Writes the road script minigame_mirror.txt (python3 minigame_mirror.py > minigame_mirror.txt):
# mini-game 16 from the bathroom, home and no, the back key, then the monster's eyes
# tapped one at a time through all eight patterns (each tap after the last one's
# 0.6 s cool-down) until it matches the reflection; after each match the script waits
# out the 2.55 s pause. The reflection's draws follow from the seeded run, so the taps
# each turn needed were counted from that run's trace (TAPS). Five matches win.
import sys

from roadscript import FPS, exit_popup_buttons, home_point, open_game, script, squeezed

CLASS, NUMBER = "MiniGame19", 16
LIDS = [(723, 473), (534, 465), (623, 495)]   # eyes 1, 2, 3 in the squeezed layer
WALK = [0, 1, 0, 2, 0, 1, 0, 2]               # a tap on each in turn visits all eight patterns
TAP_EVERY = 0.7                               # the 0.6 s cool-down and a few frames to match in
AFTER_MATCH = 3.35                            # from the matching tap: its cool-down, the 2.55 s pause
TAPS = [2, 1, 3, 6, 3]                        # taps each turn took in the seeded run
HOME = home_point(CLASS)
YES, NO = exit_popup_buttons(CLASS, NUMBER)

events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))
def tap(t, x, y): at(t, "tap %g %g" % (x, y))

open_game(at, NUMBER)           # the menu's page of games 16 to 18, icon 16, its play at 13.4
tap(15.0, *HOME)                # home, then no: the game goes on
tap(15.8, *NO)
at(16.6, "back")                # the back key changes nothing

t = 17.0
step = 0
measuring = len(sys.argv) > 1   # any argument: tap on after the counted turns, to count the next
for taps in TAPS + ([40] if measuring else []):
    for _ in range(taps):
        tap(t, *squeezed(*LIDS[WALK[step % 8]]))
        step += 1
        t += TAP_EVERY
    t += AFTER_MATCH - TAP_EVERY
t += 0.5
at(t, "tap 402 259")            # the result screen's list button
at(t + 2.5, "tap 294 384")      # icon 16 again, on the page the menu was left on
at(t + 5.4, "tap 512 250")      # play
tap(t + 6.8, *HOME)             # home, then yes: the menu
tap(t + 7.6, *YES)
end = t + 9.0

lines = [
    "# Mini-game 16 from the bathroom: the top bar's mini-game button, the menu's",
    "# sixth page, icon 16 and its play; home and no, the back key; five matches made by",
    "# tapping the monster's eyes through every pattern; the list button, icon 16",
    "# again, home and yes back to the menu. Made by minigame_mirror.py.",
]
print(script(lines, events, end))
