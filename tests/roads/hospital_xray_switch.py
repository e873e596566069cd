# Writes the road script hospital_xray_switch.txt (python3 hospital_xray_switch.py > hospital_xray_switch.txt):
# the x-ray picture's bones mended around its switch, five taps a bone.
from roadscript import FPS, script, squeezed

events = []  # (frame, command)
def at(t, cmd): events.append((round(t * FPS), cmd))
def tap(t, x, y): at(t, "tap %.1f %.1f" % squeezed(x, y))

# A point of each bone's hit box, in the order the scene tests them: ear 1, ear 2,
# the face, hand 1, then the five body bones.
BONES = [(520, 690), (270, 670), (418, 530), (250, 360), (387, 189), (380, 280), (440, 285),
         (510, 225), (273, 157)]
SWITCH = (947, 206)
PULSE = 0.45  # a bone takes its next tap once its 0.4 s pulse is over

def mend(t, bone):
    for k in range(5):
        tap(t + PULSE * k, *BONES[bone])
    return t + PULSE * 5

t = 1.2
tap(t, *BONES[0])
tap(t + 0.2, *BONES[0])              # inside the first pulse: not taken
t = mend(t + PULSE, 0) - PULSE       # the four taps left of ear 1
tap(t, *BONES[1])                    # two of ear 2's five taps before the switch
tap(t + PULSE, *BONES[1])
t += PULSE + 0.3
tap(t, *SWITCH)                      # off: bones and rings fade under the veil
tap(t + 0.25, *SWITCH)               # the veil still fades: not taken
tap(t + 0.6, *BONES[2])              # off: a bone takes no tap
tap(t + 0.8, *BONES[3])
tap(t + 1.2, *SWITCH)                # on again; the bones take taps once their 0.5 s fade-in ends
t += 1.8
tap(t, *BONES[0])                    # ear 1 stays mended: not taken
t += PULSE
for k in range(3):                   # ear 2 keeps its two taps: three more mend it
    tap(t + PULSE * k, *BONES[1])
t += PULSE * 3
for bone in range(2, 9):
    t = mend(t, bone)
tap(t - PULSE + 0.3, *SWITCH)        # off between the last mend and its check 1 s later
# The hall (return mode) opens 3 s after the last mend and takes input 1.1 s later:
# its door and a frame answer there as on arrival.
t += 4.6
tap(t, 159, 436)                     # the door
tap(t + 0.5, 586, 613)               # frame 1
end = t + 1.0

lines = [
    "# The x-ray picture, its switch off and on in the middle of the repair: ear 1 mended",
    "# (a tap inside its pulse not taken) and ear 2 tapped twice; the switch off, tapped",
    "# again while the veil fades (not taken), two bones tapped under the veil (nothing),",
    "# the switch on; ear 1 stays mended, ear 2 kept its taps (three more mend it); the",
    "# seven other bones mended, the switch off again before the last mend's check: the",
    "# cat still cheers and the hall follows in return mode, where the door and a frame",
    "# answer too.",
    "# The scene is squeezed to 80 % about the window centre: a point (x, y) of it is at",
    "# (512 + 0.8 (x - 512), y) on screen.",
    "# Made by hospital_xray_switch.py.",
]
print(script(lines, events, end))
