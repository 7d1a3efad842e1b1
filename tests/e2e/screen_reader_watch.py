"""What a screen reader hears of the game over the accessibility bus.

Writes one tab-separated line for every focus event of the program named on the command line
(event, role, name, top-level window, the names of its labels, whether the name is the whole of
its text), and, once the file STOP appears, the program's accessible tree (node, role, name,
top-level window, number of children); then exits. Writes "ready" first, once it listens.

usage: screen_reader_watch.py PROGRAM_NAME OUTPUT STOP LIMIT_SECONDS
"""

import os
import sys

import pyatspi
from gi.repository import GLib

program, output, stop, limit = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
out = open(output, "w", buffering=1, encoding="utf-8")


def clean(text):
    return (text or "").replace("\t", " ").replace("\n", " ")


def application_of(acc):
    try:
        return acc.getApplication()
    except Exception:
        return None


def window_of(acc):
    """The name of the top-level window the object stands in: the child of its application."""
    node, name = acc, ""
    for _ in range(64):
        try:
            parent = node.parent
            if parent is None or parent.getRole() == pyatspi.ROLE_APPLICATION:
                return clean(node.name)
            node = parent
        except Exception:
            return name
    return name


def labels_of(acc):
    try:
        names = []
        for relation in acc.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                for i in range(relation.getNTargets()):
                    names.append(clean(relation.getTarget(i).name))
        return "|".join(names)
    except Exception:
        return ""


def name_is_text(acc):
    try:
        text = acc.queryText()
    except Exception:
        return "-"
    whole = text.getText(0, text.characterCount)
    return "yes" if whole and acc.name == whole else "no"


def belongs(acc):
    app = application_of(acc)
    return app is not None and app.name == program


def on_event(event):
    focused = event.type == "focus:" or (
        event.type.startswith("object:state-changed:focused") and event.detail1 == 1)
    if not focused or not belongs(event.source):
        return
    acc = event.source
    out.write("\t".join([
        "focus", acc.getRoleName(), clean(acc.name), window_of(acc), labels_of(acc),
        name_is_text(acc)
    ]) + "\n")


def dump():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or app.name != program:
            continue

        def walk(acc, window, depth):
            for child in acc:
                if child is None:
                    continue
                here = window or clean(child.name)
                out.write("\t".join([
                    "node", child.getRoleName(), clean(child.name), here,
                    str(child.childCount)
                ]) + "\n")
                if depth < 12:
                    walk(child, here, depth + 1)

        walk(app, "", 0)


def poll():
    if os.path.exists(stop) or GLib.get_monotonic_time() > deadline:
        dump()
        out.write("done\n")
        pyatspi.Registry.stop()
        return False
    return True


deadline = GLib.get_monotonic_time() + int(limit * 1e6)
pyatspi.Registry.registerEventListener(on_event, "focus:", "object:state-changed:focused")
GLib.timeout_add(100, poll)
GLib.idle_add(lambda: out.write("ready\n") and False)
pyatspi.Registry.start()
