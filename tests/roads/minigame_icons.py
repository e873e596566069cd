# Writes the roads minigame_icons_1..4 (python3 minigame_icons.py, run in this
# folder): every menu icon but 2, each through its popup's play to its game,
# then home and yes back to the menu. Taps inside the menu's first 2 s and the
# popup's first 2.5 s, and the back key, must change nothing.
from roadscript import FPS, bar_x_on_screen, dispatch_rows, home_point, script

SLOT_X = [294, 510, 726]            # the three icon places in the menu squeezed to 80 %
NEXT = (870, 384)
PLAY = (512, 250)
# The exit popup's yes, placed by the game's number (x in the popup, scale X).
PLACEMENT = {1: (110, 1), 5: (110, 1), 10: (110, 1), 11: (110, 1), 12: (110, 1), 14: (110, 1), 16: (110, 1),
             17: (110, 1), 18: (44, 1), 19: (44, 1), 20: (44, 1), 6: (35, 1), 7: (35, 1), 8: (35, 1),
             9: (35, 1), 13: (160, 0.9), 15: (25, 0.9), 3: (0, 1), 4: (0, 1)}
ROADS = {1: [1, 3, 4, 5], 2: [6, 7, 8, 9, 10], 3: [11, 12, 13, 14, 15], 4: [16, 17, 18, 19, 20]}
# The class each number starts.
GAME = dispatch_rows()


def yes_x(game):
    x, scale = PLACEMENT[game]
    in_bar = x + 512 + (745 - 512) * scale
    return round(bar_x_on_screen(GAME[game], in_bar))


def road(games):
    events = []

    def at(t, cmd):
        events.append((round(t * FPS), cmd))

    page = 0
    t = 0.0  # the menu's arrival
    expect = []
    for i, game in enumerate(games):
        icon = (SLOT_X[(game - 1) % 3], 384)
        if i == 0:
            at(t + 0.5, "tap 510 384")         # icon 2, inside the menu's first 2 s: ignored
            at(t + 1.0, "back")
        start = t + 2.2
        while page < (game - 1) // 3:
            at(start, "tap %d %d" % NEXT)
            page += 1
            start += 0.4
        at(start, "tap %d %d" % icon)
        at(start + 1.2, "tap %d %d" % PLAY)     # inside the popup's first 2.5 s: ignored
        at(start + 1.8, "back")
        at(start + 3.0, "tap %d %d" % PLAY)
        at(start + 4.0, "tap %g %g" % home_point(GAME[game]))
        at(start + 4.8, "tap %d 500" % yes_x(game))
        t = start + 5.6
        expect += ['effect * "MinigameLevel_Story%d.mp3" loop=0' % game, "scene " + GAME[game],
                   "host org/lumen/lib/VANTUActivity.showInterstitialAd()", "scene MinigameLevel_Screen"]
    end = t + 0.5
    lines = ["# Made by minigame_icons.py: games %s from the menu, each through its popup's" %
             ", ".join(map(str, games)),
             "# play to its game, home and yes back to the menu."]
    return script(lines, events, end) + "\n", expect


for number, games in ROADS.items():
    text, expect = road(games)
    with open("minigame_icons_%d.txt" % number, "w") as f:
        f.write(text)
    with open("minigame_icons_%d.expect" % number, "w") as f:
        f.write("--today 2026-03-03 --seed 7 --scene MinigameLevel_Screen --set bool:isFirst=true\n")
        f.write("scene MinigameLevel_Screen\n")
        f.write("# No popup before the menu's 2 s, no game before the popup's 2.5 s.\n")
        f.write('!effect * "MinigameLevel_Story2.mp3" loop=0\n')
        f.write("\n".join(expect) + "\n")
