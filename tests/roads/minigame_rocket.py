# Writes the road script minigame_rocket.txt (python3 minigame_rocket.py > minigame_rocket.txt):
# mini-game 11 from the bathroom, home and no, the back key, then the rockets swapped
# by taps through the four arrangements of the shapes again and again, so every turn's
# arrangement comes up while the shapes sink; five matches win. The list button, the
# game again from the menu, home and yes.
from roadscript import FPS, exit_popup_buttons, home_point, open_game, script, squeezed

CLASS, NUMBER = "MiniGame12", 11
COLUMNS = [122, 302, 502, 702, 902]
# The column index of shape k (kind k) in each arrangement.
ARRANGEMENTS = [[0, 4, 2, 3, 1], [4, 3, 2, 1, 0], [0, 4, 3, 1, 2], [0, 2, 4, 3, 1]]
ROCKET_Y = 40              # the middle of a rocket's box
SWAP = 0.3                 # two taps and the 0.2 s swap
HOME = home_point(CLASS)
YES, NO = exit_popup_buttons(CLASS, NUMBER)

events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))
def tap(t, x, y): at(t, "tap %g %g" % (x, y))

open_game(at, NUMBER)           # the page of games 10 to 12, icon 11, its play at 12.6; the game starts at about 12.85
tap(14.0, *HOME)                # home, then no: the game goes on
tap(14.8, *NO)
at(15.6, "back")                # the back key changes nothing

order = [1, 2, 3, 4, 5]         # the rocket kind in each column
t = 16.0
end_of_play = 32.0           # the fifth match comes at about 30.4
r = 0
while t < end_of_play:
    target = ARRANGEMENTS[r % 4]
    for c in range(5):
        wanted = target.index(c) + 1
        if order[c] != wanted:
            j = order.index(wanted)
            tap(t, *squeezed(COLUMNS[c], ROCKET_Y))
            tap(t + 2 / FPS, *squeezed(COLUMNS[j], ROCKET_Y))
            order[c], order[j] = order[j], order[c]
            t += SWAP
    r += 1
t = end_of_play + 1.0
at(t, "tap 402 259")            # the result screen's list button
at(t + 2.5, "tap 510 384")      # icon 11 again, on the page the menu was left on
at(t + 5.4, "tap 512 250")      # play
tap(t + 6.8, *HOME)             # home, then yes: the menu
tap(t + 7.6, *YES)
end = t + 9.0

lines = [
    "# Mini-game 11 from the bathroom: the top bar's mini-game button, the menu's",
    "# fourth page, icon 11 and its play; home and no, the back key; five turns matched",
    "# by swapping the rockets through every arrangement of the shapes; the list button,",
    "# icon 11 again, home and yes back to the menu. Made by minigame_rocket.py.",
]
print(script(lines, events, end))
