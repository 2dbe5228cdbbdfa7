"""Drives the real program from outside, as a reader (or a screen reader) does.

What the window shows is read from its accessibility tree (AT-SPI); clicks and keys
are real X input events (xdotool). Every wait names what it waits for and gives up
after a time limit, printing what the window showed.
"""
import os
import re
import signal
import subprocess
import sys
import time

import pyatspi

CJK = re.compile(r"[\u3400-\u9fff]")
PRESSABLE_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON: "button",
    pyatspi.ROLE_TOGGLE_BUTTON: "toggle button",
    pyatspi.ROLE_PAGE_TAB: "tab",
    pyatspi.ROLE_CHECK_BOX: "check box",
    pyatspi.ROLE_RADIO_BUTTON: "radio button",
    pyatspi.ROLE_MENU_ITEM: "menu item",
    pyatspi.ROLE_LINK: "link",
}


class StepFailed(Exception):
    pass


def log(message):
    print(f"[{time.strftime('%H:%M:%S')}] {message}", flush=True)


def xdotool(*args):
    try:
        subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, timeout=10)
    except subprocess.TimeoutExpired:
        raise StepFailed(f"xdotool {' '.join(map(str, args))} did not finish within 10 s")


def role_of(node):
    try:
        return node.getRole()
    except Exception:
        return None


def name_of(node):
    try:
        return node.name or ""
    except Exception:
        return ""


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def children(node):
    try:
        return [child for child in node if child is not None]
    except Exception:
        return []


def visible_nodes(root):
    """Every showing node under root, depth first (hidden pages are left out)."""
    stack = [root]
    while stack:
        node = stack.pop()
        yield node
        stack.extend(reversed([c for c in children(node) if showing(c)]))


def text_of(node):
    """The accessible name, or for an editable field the text it holds."""
    name = name_of(node)
    if not name or role_of(node) in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
        try:
            text = node.queryText()
            return text.getText(0, text.characterCount)
        except Exception:
            pass
    return name


def action_names(node):
    try:
        action = node.queryAction()
        return [action.getName(i) for i in range(action.nActions)]
    except Exception:
        return []


class Program:
    """One run of the program in a HOME, on the X display and D-Bus session it inherits."""

    def __init__(self, binary, home, log_path, extra_env=None):
        self.binary = binary
        self.home = home
        self.log_path = log_path
        self.extra_env = extra_env or {}
        self.process = None
        self.app = None

    def start(self):
        # The program finds the accessibility bus through its session bus; given the
        # address directly, Qt 6.4 never shows up on it.
        env = {k: v for k, v in os.environ.items() if k != "AT_SPI_BUS_ADDRESS"}
        env.update({
            "HOME": self.home,
            "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "LANG": "C.UTF-8",
        })
        env.update(self.extra_env)
        os.makedirs(self.home, exist_ok=True)
        self.log_file = open(self.log_path, "a")
        self.log_file.write(f"--- start {time.strftime('%H:%M:%S')}\n")
        self.log_file.flush()
        log(f"start {os.path.basename(self.binary)} in {self.home}")
        self.process = subprocess.Popen([self.binary], env=env, stdout=self.log_file,
                                        stderr=subprocess.STDOUT)
        self.app = None
        self.app = self.wait(self._find_app, 30, "the program on the accessibility bus")
        return self

    def _find_app(self):
        if self.process.poll() is not None:
            raise StepFailed(f"the program ended with status {self.process.returncode}")
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            try:
                if app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                continue
        return None

    def quit(self):
        """Ctrl+Q, as a reader quits; the window placement is stored on the way out."""
        if not self.process or self.process.poll() is not None:
            return
        self.focus_window()
        xdotool("key", "ctrl+q")
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(10)
            raise StepFailed("Ctrl+Q did not end the program within 10 s")
        log(f"quit, status {self.process.returncode}")

    def kill(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    # `with program(...).start() as app:` ends the program whatever the step did.
    def __enter__(self):
        return self

    def __exit__(self, *failure):
        self.kill()
        return False

    # --- reading the window

    def window(self):
        for child in children(self.app):
            if role_of(child) == pyatspi.ROLE_FRAME or role_of(child) == pyatspi.ROLE_WINDOW:
                return child
        return self.app

    def nodes(self):
        return visible_nodes(self.window())

    def find(self, name=None, role=None, contains=None):
        for node in self.nodes():
            if role is not None and role_of(node) != role:
                continue
            # A field matches by its label (accessible name) or by what it holds.
            shown = {name_of(node), text_of(node)}
            if name is not None and name not in shown:
                continue
            if contains is not None and not any(contains in text for text in shown):
                continue
            return node
        return None

    def wait(self, probe, timeout, what):
        deadline = time.monotonic() + timeout
        while True:
            try:
                found = probe()
            except StepFailed:
                raise
            except Exception:
                found = None
            if found:
                return found
            if time.monotonic() > deadline:
                raise StepFailed(f"waited {timeout} s for {what}\n{self.describe()}")
            time.sleep(0.15)

    def wait_for(self, name=None, role=None, contains=None, timeout=10):
        what = describe_query(name, role, contains)
        node = self.wait(lambda: self.find(name, role, contains), timeout, what)
        return node

    def scroll_to_end_for(self, name=None, role=None, contains=None, tries=3):
        """Presses End until what is asked for shows: it may lie below the window."""
        for attempt in range(tries):
            self.key("End")
            try:
                return self.wait_for(name, role, contains, timeout=5)
            except StepFailed:
                if attempt == tries - 1:
                    raise

    def page_down_for(self, name=None, role=None, contains=None, pages=12):
        """Presses Page Down until what is asked for shows: it may lie further down the page."""
        for _ in range(pages):
            node = self.find(name, role, contains)
            if node is not None:
                return node
            self.key("Next")
            time.sleep(0.3)
        return self.wait_for(name, role, contains, timeout=5)

    def wait_gone(self, name=None, role=None, contains=None, timeout=10):
        what = "no more " + describe_query(name, role, contains)
        self.wait(lambda: self.find(name, role, contains) is None, timeout, what)

    def texts(self):
        return [text_of(node) for node in self.nodes() if text_of(node)]

    def describe(self):
        """What the window shows: one line per showing node that has a name or a role worth seeing."""
        if self.app is None:
            return self.log_tail()
        lines = ["The window showed:"]
        try:
            for node in self.nodes():
                text = text_of(node)
                role = role_of(node)
                if not text and role not in PRESSABLE_ROLES:
                    continue
                lines.append(f"  [{node.getRoleName()}] {text!r}")
        except Exception as error:
            lines.append(f"  (the tree could not be read: {error})")
        return "\n".join(lines[:400]) + "\n" + self.log_tail()

    def log_tail(self):
        try:
            with open(self.log_path) as file:
                tail = file.readlines()[-25:]
            return "The program's log ended with:\n" + "".join("  " + line for line in tail)
        except OSError:
            return ""

    # --- acting on it

    def window_id(self):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                             capture_output=True, text=True, timeout=10).stdout.split()
        return out[-1] if out else None

    def focus_window(self):
        wid = self.wait(self.window_id, 10, "the program's window on the display")
        subprocess.run(["xdotool", "windowfocus", wid], capture_output=True, timeout=10)

    def centre(self, node):
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return box.x + box.width // 2, box.y + box.height // 2

    def settled_centre(self, node):
        """The control's centre once it stops moving (pages slide in; layouts settle)."""
        last = None

        def probe():
            nonlocal last
            box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            now = (box.x, box.y, box.width, box.height)
            steady = now == last and box.width > 0 and box.height > 0
            last = now
            return steady and (box.x + box.width // 2, box.y + box.height // 2)

        return self.wait(probe, 5, f"{text_of(node)!r} to hold still on screen")

    def scroll_into_view(self, node):
        """Turns the mouse wheel over the window until the control's centre lies inside it."""
        frame = self.window().queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        for _ in range(30):
            x, y = self.settled_centre(node)
            if y > frame.y + frame.height - 8:
                button = 5
            elif y < frame.y + 8:
                button = 4
            else:
                return x, y
            xdotool("mousemove", frame.x + frame.width // 2, frame.y + frame.height // 2)
            xdotool("click", button)
            time.sleep(0.1)
        raise StepFailed(f"{text_of(node)!r} could not be scrolled into the window\n{self.describe()}")

    def click(self, node):
        x, y = self.scroll_into_view(node)
        xdotool("mousemove", x, y)
        time.sleep(0.05)
        xdotool("click", "1")

    def click_on(self, name=None, role=None, contains=None, timeout=10):
        node = self.wait_for(name, role, contains, timeout)
        log(f"click {describe_query(name, role, contains)}")
        self.click(node)
        return node

    def press(self, node):
        """The accessible "press" action, as a screen reader presses a control."""
        names = action_names(node)
        for index, action in enumerate(names):
            if action.lower() in ("press", "click"):
                node.queryAction().doAction(index)
                return
        raise StepFailed(f"{text_of(node)!r} offers no press action, only {names}")

    def focus(self, node):
        """The accessible "set focus" action, so that keys go to the page around the control."""
        names = action_names(node)
        for index, action in enumerate(names):
            if action.lower() in ("setfocus", "set focus"):
                node.queryAction().doAction(index)
                return
        raise StepFailed(f"{text_of(node)!r} offers no focus action, only {names}")

    def press_on(self, name=None, role=None, contains=None, timeout=10):
        node = self.wait_for(name, role, contains, timeout)
        log(f"press {describe_query(name, role, contains)}")
        self.press(node)
        return node

    def key(self, *keys):
        self.focus_window()
        xdotool("key", "--clearmodifiers", *keys)

    def type_text(self, text):
        self.focus_window()
        xdotool("type", "--delay", "150", text)

    def audit_controls(self):
        """Every control a reader can press on the visible page: a Chinese name and a press action."""
        faults = []
        for node in self.nodes():
            role = role_of(node)
            if role not in PRESSABLE_ROLES:
                continue
            # A Page is a "page tab" to AT-SPI too; only the items of a tab bar are tabs to press.
            if role == pyatspi.ROLE_PAGE_TAB and role_of(node.parent) != pyatspi.ROLE_PAGE_TAB_LIST:
                continue
            name = name_of(node)
            actions = [a.lower() for a in action_names(node)]
            if not CJK.search(name):
                faults.append(f"{PRESSABLE_ROLES[role]} named {name!r} has no Chinese name")
            if not ({"press", "toggle", "click"} & set(actions)):
                faults.append(f"{PRESSABLE_ROLES[role]} {name!r} answers no press action ({actions})")
        return faults


def describe_query(name, role, contains):
    parts = []
    if role is not None:
        parts.append(pyatspi.Role(role).value_nick if hasattr(pyatspi.Role(role), "value_nick")
                     else str(role))
    if name is not None:
        parts.append(f"named {name!r}")
    if contains is not None:
        parts.append(f"showing {contains!r}")
    return " ".join(parts) or "anything"
