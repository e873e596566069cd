# Writes the road script minigame_apple.txt (python3 minigame_apple.py > minigame_apple.txt):
# touch events placed on exact frames from absolute times, since each apple must be
# met inside the fifth of a second it takes to fall through the bird's height.
from roadscript import FPS, open_game, script

events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))

open_game(at, 2)                # icon 2 and its play at 11.4
first_drop = 15.15            # the game starts at 11.65; apples drop every 3.5 s from 3.5 s
# The bird rests at x 950 between drops, right of every drop place.
at(14.0, "down 745 500"); at(14.0 + 1/60, "move 950 500"); at(14.0 + 2/60, "up 950 500")
# Frames after the drop as the trace counts them; a script event lands 5 frames later.
LAG = 5
route = [(26, "down 950 500"), (27, "move 679 500"), (36, "move 872 500"), (37, "move 800 500"),
         (38, "move 743 500"), (39, "move 677 500"), (40, "move 590 500"), (41, "move 499 500"),
         (42, "move 306 500"), (43, "move 187 500"), (44, "move 500 500"), (46, "up 500 500"),
         (70, "down 500 500"), (71, "move 950 500"), (72, "up 950 500")]
route = [(f - LAG, cmd) for f, cmd in route]
for k in range(10):
    d = first_drop + 3.5 * k
    for f, cmd in route:
        if k == 9 and f >= 60 - LAG:
            break
        at(d + f / FPS, cmd)
win = first_drop + 3.5 * 9 + 46 / FPS
at(win + 3.0, "tap 642 259")   # play again, once the result screen shows (2 s after the win)
at(win + 4.0, "tap 924 710")   # the game's home button (top bar 44 left, X 0.8)
at(win + 4.8, "tap 690 500")   # the exit popup's yes
at(win + 7.5, "tap 53 710")    # the menu's back, after its 2 s
end = win + 8.5

lines = [
    "# Mini-game 2 from the bathroom: the top bar's mini-game button, icon 2 and its",
    "# play, ten apples caught by sweeping the bird under each drop and let go over",
    "# the basket, play again, home and yes back to the menu, back to the bathroom.",
    "# Made by minigame_apple.py: after each drop the bird's route passes under all",
    "# eight drop places while the apple crosses the bird's height.",
]
print(script(lines, events, end))
