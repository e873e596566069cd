# Shared pieces of the road generators: the frame rate, the squeezed room's
# screen points, the hospital hall's return visit, and the script text made
# from events placed on exact frames.
FPS = 60


def squeezed(x, y):
    """A point of a room squeezed to 80 % about the centre, on the screen."""
    return (512 + 0.8 * (x - 512), y)


HALL_DUST = [(164, 165), (362, 140), (472, 245), (627, 167), (718, 155)]
HALL_BIN = (340, 270)  # the blob rides 80 above the finger: over the bin
HALL_INSET = 132


def hall_return(at, touch, t):
    """The hall in return mode from time t: its five dust blobs dragged into the
    bin, then its back button. `touch` takes room points. Returns the end time."""
    for (x, y) in HALL_DUST:
        touch(t, "down", x, y)
        for i in range(1, 19):
            touch(t + i / FPS, "move", x + (HALL_BIN[0] - x) * i / 18, y + (HALL_BIN[1] - y) * i / 18)
        touch(t + 19 / FPS, "up", *HALL_BIN)
        t += 0.9  # each drop locks input for 0.5 s
    at(t, "tap %.1f %.1f" % squeezed(70 - HALL_INSET, 710))
    return t + 1.0


def script(header, events, end):
    """The script: the header lines, then each (frame, command) in frame order
    (the order given within a frame) with the waits between, and a last wait to `end` s."""
    out = list(header)
    cursor = 0
    for frame, cmd in sorted(events, key=lambda e: e[0]):
        if frame > cursor:
            out.append("wait %.4f" % ((frame - cursor) / FPS))
            cursor = frame
        out.append(cmd)
    out.append("wait %.4f" % (end - cursor / FPS))
    return "\n".join(out)


# ---- mini-games: the dispatch and values rows, read from the game's sources ----
import os
import re

_SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "minigames")
_BAR_HOME_X = 950 + 132  # the top bar's home button in the bar, on a wide screen (I5_Width 132)
_SQUEEZE = 0.8


def dispatch_rows():
    """{menu number: class} of the dispatch."""
    text = open(os.path.join(_SOURCES, "MiniGameDispatch.cpp")).read()
    return {int(number): cls for number, cls in re.findall(r'\{(\d+), "(\w+)", \w+::createScene,', text)}


def values_row(cls):
    """The fields a game's values row sets (`v.field = value;` lines in its .cpp), as text."""
    text = open(os.path.join(_SOURCES, cls + ".cpp")).read()
    start = text.find("const MiniGameValues " + cls + "::Values")
    end = text.find("}();", start)
    return dict(re.findall(r"v\.(\w+) = ([^;]+);", text[start:end]))


def home_point(cls):
    """The game's home button on the screen, from its values row's top-bar placement
    (shift left, scale X factor) and squeeze (the bar is a child of the squeezed layer)."""
    row = values_row(cls)
    shift, factor = 44.0, 0.8
    if "topBar" in row:
        parts = [p.strip().rstrip("f") for p in row["topBar"].strip("{} ").split(",")]
        shift, factor = float(parts[0]), float(parts[1])
    x = _BAR_HOME_X - shift if factor <= 0 else 512 + (_BAR_HOME_X - 512) * factor - shift
    if float(row.get("squeezeWiden", "0").rstrip("f")) > 0:
        x = 512 + _SQUEEZE * (x - 512)
    return (round(x, 1), 710)


def bar_x_on_screen(cls, x):
    """x of a point of the game's top bar (in the bar, on a wide screen) on the screen,
    from the values row's top-bar placement and squeeze, as home_point places the home button."""
    row = values_row(cls)
    shift, factor = 44.0, 0.8
    if "topBar" in row:
        parts = [p.strip().rstrip("f") for p in row["topBar"].strip("{} ").split(",")]
        shift, factor = float(parts[0]), float(parts[1])
    x = x - shift if factor <= 0 else 512 + (x - 512) * factor - shift
    if float(row.get("squeezeWiden", "0").rstrip("f")) > 0:
        x = 512 + _SQUEEZE * (x - 512)
    return round(x, 1)


# The exit popup over a mini-game: its x in the top bar by the game's menu number
# (its scale X stays 1 but for 13 and 15, about the bar's centre), and its buttons' x in it.
POPUP_X = {1: 110, 5: 110, 10: 110, 11: 110, 12: 110, 14: 110, 16: 110, 17: 110, 2: 44, 18: 44, 19: 44, 20: 44,
           6: 35, 7: 35, 8: 35, 9: 35, 3: 0, 4: 0, 13: 160, 15: 25}
POPUP_SCALE = {13: 0.9, 15: 0.9}
POPUP_YES_X, POPUP_NO_X = 745, 887 + 140  # "No" moves 140 right while no more-apps button shows
POPUP_Y = 500


def exit_popup_buttons(cls, number):
    """The exit popup's yes and no buttons on the screen over game `number` of class `cls`."""
    x, scale = POPUP_X[number], POPUP_SCALE.get(number, 1)
    yes, no = (x + 512 + (b - 512) * scale for b in (POPUP_YES_X, POPUP_NO_X))
    return ((bar_x_on_screen(cls, yes), POPUP_Y), (bar_x_on_screen(cls, no), POPUP_Y))


def frame_script(header, events, end):
    """Like script(), but each (frame, command) fires on exactly that frame of the player:
    each wait ends half a frame before its frame (so the printed rounding never slips a
    frame), and the wait after a tap counts from the tap's up frame, as the player does."""
    out = list(header)
    cursor = 0.0  # the player's cursor, in seconds, as it sums the printed waits
    for frame, cmd in sorted(events, key=lambda e: e[0]):
        target = (frame - 0.5) / FPS
        if target > cursor:
            wait = "%.4f" % (target - cursor)
            out.append("wait " + wait)
            cursor += float(wait)
        out.append(cmd)
        if cmd.startswith("tap "):
            cursor = (frame + 1) / FPS
    out.append("wait %.4f" % max(end - cursor, 0))
    return "\n".join(out)


MENU_SLOT_X = [294, 510, 726]  # the menu's three icon places, squeezed to 80 %


def open_game(at, number, pages_from=8.5):
    """The way every mini-game road starts: the level screen's play, the bathroom top bar's
    mini-game button, the menu's next page up to game `number`'s page (from `pages_from`,
    0.4 s apart), its icon, and the popup's play after its 2.5 s. Returns the play's time."""
    at(2.5, "tap 512 384")      # level screen play -> bathroom (isFirst stored)
    at(5.5, "tap 808 710")      # bathroom top bar's mini-game button (squeezed room)
    pages = (number - 1) // 3
    for i in range(pages):
        at(pages_from + 0.4 * i, "tap 870 384")
    icon = pages_from + 0.4 * pages
    at(icon, "tap %d 384" % MENU_SLOT_X[(number - 1) % 3])
    at(icon + 2.9, "tap 512 250")
    return icon + 2.9
