# Writes the road script minigame_snowflake.txt (python3 minigame_snowflake.py >
# minigame_snowflake.txt): mini-game 4 from the bathroom; the back key and home with no
# inside the game; then rounds of: tap the animal to open its mouth, sweep it across
# the window so the open tongue meets the falling flakes, let go, tap it to close the
# mouth (a star when a special flake was eaten); then home and yes to the menu.
from roadscript import FPS, exit_popup_buttons, home_point, open_game, script

CLS = "MiniGame_4ForstBite"
NUMBER = 4
YES, NO = exit_popup_buttons(CLS, NUMBER)
SQUEEZE = 0.8       # the game layer is squeezed to 80 % about the centre
ANIMAL_Y = 225      # the middle of the animal's height

events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))
def on_screen(x): return round(512 + SQUEEZE * (x - 512), 1)
def touch(t, kind, x): at(t, "%s %g %d" % (kind, on_screen(x), ANIMAL_Y))

open_game(at, 4, pages_from=7.8)  # icon 4 and its play at 11.1
t = 11.4                         # the game runs from here

at(t + 0.5, "back")              # nothing happens
at(t + 1.0, "tap %g %g" % home_point(CLS))
at(t + 1.8, "tap %g %g" % NO)    # the game goes on
at(t + 2.3, "back")

# Rounds: the animal at x; open, sweep 100 units a frame across the window for
# SWEEP s, let go where it got to, tap it there to close. With the seed of the
# .expect the seventeenth round's closing lights the first star (measured from the
# trace); the road leaves there: the bee on the tongue and the one-a-frame eating
# leave too few special flakes to script all five.
ROUNDS = 17
SWEEP = 2.0
x = 250
t += 2.6
for _ in range(ROUNDS):
    touch(t, "tap", x)                   # open
    t += 0.2
    touch(t, "down", x)
    f = 1
    pos, step = x, 100
    while f < SWEEP * FPS:
        pos += step
        if pos > 1100 or pos < -100:
            step = -step
            pos += 2 * step
        touch(t + f / FPS, "move", pos)
        f += 1
    touch(t + f / FPS, "up", pos)
    x = pos
    t += f / FPS + 0.2
    touch(t, "tap", x)                   # close: a star when a special flake went down
    t += 0.6
end_rounds = t

at(t + 0.5, "back")
at(t + 1.0, "tap %g %g" % home_point(CLS))
at(t + 1.8, "tap %g %g" % YES)
at(t + 4.5, "tap 53 710")        # the menu's back, after its 2 s
end = t + 5.5

lines = [
    "# Mini-game 4 (the snowflakes) from the bathroom: its icon and play; back and home-no",
    "# change nothing; the mouth opened, the animal swept under the falling flakes, the",
    "# mouth closed on a special flake: the first star; home and yes to the menu, its",
    "# back to the bathroom. Made by minigame_snowflake.py.",
]
print(script(lines, events, end))
