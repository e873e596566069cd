# Writes the road script minigame_jigsaw.txt (python3 minigame_jigsaw.py > minigame_jigsaw.txt):
# mini-game 17 from the bathroom, the jigsaw put together. The cut scatters the pieces to a
# column at x 160 at heights that follow from the seed (measured once with --seed 7); each
# piece in turn, 1 to 12, is picked there (no lower holder lies over it any more: those
# pieces are already in the picture) and dragged to its slot, where it joins the group.
from roadscript import FPS, exit_popup_buttons, home_point, open_game, script

GAME = "Minigame20_RockingRabbit"
NUMBER = 17
YES, NO = exit_popup_buttons(GAME, NUMBER)
NEXT = (870, 384)
ICON = (510, 384)            # icon 17 is the middle one of the menu's sixth page
SLOTS = [(446, 506), (611, 535), (741, 509), (863, 543),
         (449, 383), (576, 376), (740, 383), (899, 385),
         (413, 261), (574, 228), (743, 261), (865, 223)]
SCATTER_Y = [548.6, 292.7, 268.4, 498.8, 375.1, 406.7, 521.4, 347.9, 538.4, 272.0, 265.6, 223.4]  # pieces 1..12
events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))
def on_screen(x, y): return (512 + 0.8 * (x - 512), y)   # the game layer is squeezed to 80 %

open_game(at, 17)               # icon 17 and its play at 13.4
game = 13.65
at(game + 0.3, "back")        # before the key listener is on: nothing
at(game + 2.5, "back")        # after: nothing either
at(game + 3.2, "tap %g %g" % home_point(GAME))
at(game + 4.0, "tap %g %g" % NO)
t = game + 5.0
STEPS = 12
for k in range(12):
    fx, fy = 160, SCATTER_Y[k]
    tx, ty = SLOTS[k]
    at(t, "down %.1f %.1f" % on_screen(fx, fy))
    for i in range(1, STEPS + 1):
        at(t + i / FPS, "move %.1f %.1f" % on_screen(fx + (tx - fx) * i / STEPS, fy + (ty - fy) * i / STEPS))
    at(t + (STEPS + 1) / FPS, "up %.1f %.1f" % on_screen(tx, ty))
    t += 0.5
win = t - 0.5 + (STEPS + 1) / FPS
menu = win + 1.0 + 1.5
at(win + 1.5, "tap 402 259")  # the result screen's list button (1 s after the win)
at(menu + 2.2, "tap %d %d" % ICON)  # the menu keeps its page: the game once more, then home and yes
at(menu + 5.1, "tap 512 250")
at(menu + 6.4, "tap %g %g" % home_point(GAME))
at(menu + 7.2, "tap %g %g" % YES)
end = menu + 8.5

lines = [
    "# Mini-game 17 from the bathroom: the menu's icon 17 and its play; the back key twice",
    "# (nothing), home and no (the game goes on); the twelve pieces dragged from the column",
    "# to their slots, one join each, the win; the result screen, its list button, the menu;",
    "# the game once more, home and yes back to the menu. Made by minigame_jigsaw.py.",
]
print(script(lines, events, end))
