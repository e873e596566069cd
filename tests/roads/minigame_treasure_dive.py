# Writes the road script minigame_treasure_dive.txt (python3 minigame_treasure_dive.py > minigame_treasure_dive.txt):
# mini-game 10 from the bathroom, the treasure dive to its first star: the view sinks
# untouched to the floor, where the bag is picked up, then strokes every 0.3 s bring the
# diver back up to the surface, where the coins fly to the chest and a star lights.
from roadscript import FPS, exit_popup_buttons, home_point, script

GAME = "Minigame11_TeasureDive"
NUMBER = 10
NEXT = (870, 384)
ICON = (294, 384)        # icon 10 is the first of the menu's fourth page
YES, NO = exit_popup_buttons(GAME, NUMBER)
events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))

at(2.5, "tap 512 384")        # level screen play -> bathroom (isFirst stored)
at(5.5, "tap 808 710")        # bathroom top bar's mini-game button (squeezed room)
for i in range(3):            # three pages on, after the menu's 2 s
    at(8.5 + 0.4 * i, "tap %d %d" % NEXT)
at(9.7, "tap %d %d" % ICON)
at(12.6, "tap 512 250")       # the popup's play, after its 2.5 s
game = 12.85
at(game + 0.3, "back")        # before the key listener is on: nothing
at(game + 2.5, "back")        # after: nothing either
at(game + 3.0, "tap %g %g" % home_point(GAME))
at(game + 3.8, "tap %g %g" % NO)
t = game + 4.6
SINK = 5.7                    # 310 frames to the floor, and a little more
STROKES = 42                  # each lifts the view 45 and the diver 6 net (a frame of sinking between taps)
# One trip only: with the fixed seed the shark meets the diver at the floor on the third
# trip and on most later ones (it takes every star), so no script of fixed taps wins.
t += SINK
for k in range(STROKES):
    at(t, "tap 512 400")
    t += 0.3
at(t + 0.5, "tap %g %g" % home_point(GAME))   # the first star stands: home and yes
at(t + 1.3, "tap %g %g" % YES)
end = t + 3.0

lines = [
    "# Mini-game 10 from the bathroom: the menu's icon 10 and its play; the back key twice",
    "# (nothing), home and no (the dive goes on); one trip to the floor and back bringing a",
    "# bag up, the first star; home and yes back to the menu, the bubbles stopped before it.",
    "# Made by minigame_treasure_dive.py.",
]
print(script(lines, events, end))
