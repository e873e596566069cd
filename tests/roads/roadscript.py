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
