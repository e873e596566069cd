# Writes the road script minigame_linesum.txt (python3 minigame_linesum.py > minigame_linesum.txt):
# mini-game 20 from the bathroom, home and no, the back key, then five turns each
# answered by bar A and then bar B: A alone is right when it is as long as the target
# (B's tap then comes between the result and the next turn and is ignored), else A
# and B add up to it. The list button, the game again from the menu, home and yes.
from roadscript import FPS, exit_popup_buttons, home_point, open_game, script

CLASS, NUMBER = "MiniGame23", 20
BAR_A, BAR_B = (466, 327), (466, 254)   # the first segment of each bar, always shown
SECOND_TAP = 0.55                       # after the first tap's 0.5 s cool-down
NEXT_TURN = 0.9                         # after a result, the next turn comes at 0.8 s
TURNS = 5
HOME = home_point(CLASS)
YES, NO = exit_popup_buttons(CLASS, NUMBER)

events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))
def tap(t, x, y): at(t, "tap %g %g" % (x, y))

open_game(at, NUMBER)           # the menu's page of games 19 and 20, icon 20, its play at 13.8
tap(15.2, *HOME)                # home, then no: the game goes on
tap(16.0, *NO)
at(16.8, "back")                # the back key changes nothing

t = 17.5
for turn in range(TURNS):
    tap(t, *BAR_A)
    tap(t + SECOND_TAP, *BAR_B)
    t += SECOND_TAP + NEXT_TURN
t += 1.5
at(t, "tap 402 259")            # the result screen's list button
at(t + 2.5, "tap 510 384")      # icon 20 again, on the page the menu was left on
at(t + 5.4, "tap 512 250")      # play
tap(t + 6.8, *HOME)             # home, then yes: the menu
tap(t + 7.6, *YES)
end = t + 9.0

lines = [
    "# Mini-game 20 from the bathroom: the top bar's mini-game button, the menu's",
    "# seventh page, icon 20 and its play; home and no, the back key; five turns answered",
    "# with bar A and bar B; the list button, icon 20 again, home and yes back to the",
    "# menu. Made by minigame_linesum.py.",
]
print(script(lines, events, end))
