"""A screen reader's view of the drill, through pyatspi (the library screen readers use).

screen_reader.py walk            prints the tree: role, name, description, states, extents
screen_reader.py click K         presses cell K through its action; prints its verdict, as
                                 its description and as the event that told it
screen_reader.py new-task        presses "повторить" through its action; prints the numbers
                                 before and after

Finds the application named "evens" on the desktop; exits with 1 and a message when it cannot
find it or what it asks does not happen within ten seconds.
"""

import sys
import time

import pyatspi
from gi.repository import GLib

PATIENCE = 10.0


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def until(check, what):
    end = time.monotonic() + PATIENCE
    while time.monotonic() < end:
        value = check()
        if value:
            return value
        time.sleep(0.05)
    fail("gave up waiting for " + what)


def application():
    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == "evens":
                return app
        return None
    return until(find, "the application 'evens' on the desktop")


def frame():
    return application()[0]


def grid():
    return frame()[1]


def cell(k):
    return grid()[k - 1]


def show(node, depth=0):
    states = sorted(pyatspi.stateToString(s) for s in node.getState().getStates())
    try:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        extents = "%d,%d %dx%d" % (box.x, box.y, box.width, box.height)
    except NotImplementedError:
        extents = "-"
    print("%s%s|%s|%s|%s|%s" % ("  " * depth, node.getRoleName(), node.name, node.description,
                                " ".join(states), extents))
    for child in node:
        show(child, depth + 1)


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if names != ["click"]:
        fail("%s '%s' has the actions %s, not ['click']" % (node.getRoleName(), node.name, names))
    action.doAction(0)


def click(k):
    target = cell(k)
    heard = []

    def listen(event):
        if event.source == target and event.type.endswith("accessible-description"):
            heard.append(event.any_data)
            loop.quit()

    loop = GLib.MainLoop()
    pyatspi.Registry.registerEventListener(listen, "object:property-change:accessible-description")
    GLib.timeout_add(int(PATIENCE * 1000), loop.quit)
    GLib.idle_add(lambda: press(target) and False)
    loop.run()
    pyatspi.Registry.deregisterEventListener(listen, "object:property-change:accessible-description")
    verdict = until(lambda: cell(k).description, "a description on cell %d" % k)
    print("number %s description %s event %s" % (cell(k).name, verdict,
                                                heard[0] if heard else "(none)"))


def new_task():
    before = [c.name for c in grid()]
    press(frame()[4][0])
    after = until(lambda: [c.name for c in grid()] != before and [c.name for c in grid()],
                  "new numbers")
    descriptions = [c.description for c in grid()]
    print("before %s" % " ".join(before))
    print("after %s" % " ".join(after))
    print("descriptions %s" % ("none" if not any(descriptions) else " ".join(descriptions)))


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "walk":
        show(application())
    elif len(sys.argv) == 3 and sys.argv[1] == "click":
        click(int(sys.argv[2]))
    elif len(sys.argv) == 2 and sys.argv[1] == "new-task":
        new_task()
    else:
        fail("usage: screen_reader.py walk | click K | new-task")


main()
