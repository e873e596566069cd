# Writes the road script minigame_fishing.txt (python3 minigame_fishing.py > minigame_fishing.txt):
# mini-game 8 from the bathroom; the hook parked above every fish (465) and the back key;
# then five catches, each a tap that sends the hook to the height an ordinary fish's catch
# point crosses the hook at, just before it comes; after each catch the hook is reeled up
# to 476, above every fish, so the shark is never met. The fifth star wins. The list
# button, the game again, home and no, home and yes to the menu.
from roadscript import FPS, dispatch_rows, exit_popup_buttons, frame_script, home_point, open_game

NUMBER = 8
CLS = dispatch_rows()[NUMBER]
assert CLS == "MiniGame9"
HOME = home_point(CLS)
YES, NO = exit_popup_buttons(CLS, NUMBER)
PARK = (300, 600)        # any touch above 465 sends the hook to 465
# Each catch: (seconds after the play, the height the hook is sent to), the hook's box then
# centred on the catch point of an ordinary fish that reaches it 0.6 s later with the seed of
# the .expect, no other fish crossing the box meanwhile (found once from a run).
CATCHES = [(9.6, 176.1), (11.9833, 377.6), (15.6667, 261.7), (18.5833, 224.1), (21.0, 159.8)]

events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))
def tap(t, p): at(t, "tap %g %g" % tuple(p))

play = open_game(at, NUMBER)     # the menu's third page, icon 8 and its play
tap(play + 0.5, PARK)            # the hook up, out of the fish's way
at(play + 1.0, "back")           # the back key changes nothing
for t, y in CATCHES:
    tap(play + t, (300, y))
win = play + CATCHES[-1][0] + 0.6 + 0.3    # the last fish comes 0.6 s after its tap; its star 0.3 s later
tap(win + 3.7, (402, 259))       # the result screen's list button, after the 2.5 s and the cross-fade
menu = win + 3.9
tap(menu + 2.3, (510, 384))      # icon 8 again, on the page the menu was left on
tap(menu + 5.2, (512, 250))      # play
again = menu + 5.4
tap(again + 1.0, HOME)           # home, then no: the game goes on
tap(again + 1.8, NO)
tap(again + 2.8, PARK)           # the hook answers again
tap(again + 3.5, HOME)           # home, then yes: the menu
tap(again + 4.3, YES)
end = again + 6.0

lines = [
    "# Mini-game 8 from the bathroom: the top bar's mini-game button, the menu's third page,",
    "# icon 8 and its play; the hook parked, the back key; five ordinary fish caught by",
    "# sending the hook to each one's height as it comes; the list button, the game again,",
    "# home and no, home and yes back to the menu. Made by minigame_fishing.py.",
]
print(frame_script(lines, events, end))
