"""The paths a reader takes through the real program, end to end.

Usage: walk.py PATH_NAME            (inside an X display; see run_walk.sh)
       walk.py --device PATH_NAME STEP HOME   (one device's part, in its own D-Bus session)

Each path is a list of device steps. A device is a HOME with its own D-Bus session,
unlocked test keyring and accessibility bus, so two devices never share a keyring
(and so never share a device identity). The companion server runs for the whole path
on a free loopback port with a scratch data folder.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import time



def join_accessibility_bus():
    """Points this device's AT-SPI client at its own session's accessibility bus.

    The bus launcher also leaves the address on the X root window, where a previous
    device's (gone) bus would still be named; asking the session bus is exact."""
    reply = subprocess.run(
        ["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
         "/org/a11y/bus", "org.a11y.Bus.GetAddress"], capture_output=True, text=True)
    if reply.returncode == 0 and reply.stdout.strip():
        os.environ["AT_SPI_BUS_ADDRESS"] = reply.stdout.strip()
    # As a screen reader does: Qt joins the bus only once accessibility is switched on.
    subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
         "variant:boolean:true"], capture_output=True)


if len(sys.argv) >= 2 and sys.argv[1] == "--device":
    join_accessibility_bus()

import pyatspi  # noqa: E402  (after the bus address is known)

from driver import Program, StepFailed, children, log, name_of, role_of, text_of, visible_nodes, xdotool  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAM = os.environ["SOLVANE_BIN"]
SERVER = os.environ.get("SOLVANE_SERVER_BIN", "")
WORK = os.environ["E2E_WORK"]

BUTTON = pyatspi.ROLE_PUSH_BUTTON
TAB = pyatspi.ROLE_PAGE_TAB
CHECK = pyatspi.ROLE_CHECK_BOX


# --- the companion server

class Server:
    def __init__(self, data_dir):
        self.data_dir = data_dir
        self.process = None
        self.origin = None

    def start(self):
        os.makedirs(self.data_dir, exist_ok=True)
        self.process = subprocess.Popen(
            [SERVER, "--listen", "127.0.0.1", "--port", "0", "--data-dir", self.data_dir],
            stdout=subprocess.PIPE, stderr=open(os.path.join(self.data_dir, "server.log"), "w"),
            text=True)
        line = self.process.stdout.readline()
        match = re.search(r"listening on (http://\S+)", line)
        if not match:
            raise StepFailed(f"solvane-server did not start: {line!r}")
        self.origin = match.group(1)
        log(f"server at {self.origin}")
        return self

    def command(self, *args):
        result = subprocess.run([SERVER, *args, "--data-dir", self.data_dir],
                                capture_output=True, text=True)
        if result.returncode != 0:
            raise StepFailed(f"solvane-server {args[0]} failed: {result.stderr}")
        return result.stdout

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)


# --- steps shared by several paths

def home_of(name):
    return os.path.join(WORK, name)


def program(home, welcome_stays=True):
    """The program in `home`; its welcome scene waits for a click unless told otherwise."""
    return Program(PROGRAM, home, os.path.join(home, "program.log"),
                   {"SOLVANE_WELCOME_STAY": "1" if welcome_stays else "0"})


def enter_main_screen(app):
    """Past the welcome scene with a click, to the tabs."""
    app.click_on("轻触任意处进入", BUTTON, timeout=20)
    app.wait_for("首页", TAB, timeout=20)


def back(app):
    app.click_on("返回", BUTTON)


def press_back(app):
    app.press_on("返回", BUTTON)


def audited(app, where):
    faults = app.audit_controls()
    if faults:
        raise StepFailed(f"on {where}: " + "; ".join(faults))


def open_settings(app):
    app.click_on("我的", TAB)
    app.wait_for("行者")
    app.click_on("设置", BUTTON)
    app.wait_for("深色模式", timeout=10)


def set_server_address(app, origin):
    app.page_down_for("服务器地址", BUTTON)
    app.click_on("服务器地址", BUTTON)
    field = app.wait_for("后端 API 地址", pyatspi.ROLE_TEXT)
    app.click(field)
    app.key("ctrl+a")
    app.type_text(origin)
    app.click_on("保存", BUTTON)
    app.wait_for(contains="已保存：" + origin)


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


# --- the paths, one device step each

def step_start_and_tabs(home, origin):
    with program(home, welcome_stays=False).start() as app:
        # The welcome scene enters the main screen by itself.
        app.wait_for("轻触任意处进入", BUTTON, timeout=20)
        app.wait_for("首页", TAB, timeout=20)
        app.quit()
    # And by a click (the scene waiting for it this time).
    with program(home).start() as app:
        enter_main_screen(app)
        for tab, shows in (("路灯", "今日亮光"), ("我的", "行者"), ("首页", "二十四程旅程")):
            app.click_on(tab, TAB)
            app.wait_for(contains=shows, timeout=15)
            faults = app.audit_controls()
            if faults:
                raise StepFailed(f"on the {tab} tab: " + "; ".join(faults))
        # A screen reader presses a tab as well as a mouse does.
        app.press_on("我的", TAB)
        app.wait_for("行者")
        app.quit()


def step_reading(home, origin):
    with program(home).start() as app:
        enter_main_screen(app)
        app.click_on(contains="前言", role=BUTTON)
        app.wait_for("返回", BUTTON, timeout=15)
        app.wait_for("前言", pyatspi.ROLE_LABEL)
        back(app)
        app.wait_for(contains="前言", role=BUTTON)
        app.key("End")   # the conclusion closes the page, below the stages
        app.click_on(contains="全书结语", role=BUTTON, timeout=15)
        app.wait_for("返回", BUTTON, timeout=15)
        app.wait_for("全书结语", pyatspi.ROLE_LABEL)
        back(app)
        app.wait_for(contains="全书结语", role=BUTTON)
        app.key("Home")

        # Stage 8 -> section 8.2: scroll to the end, mark it read.
        app.wait_for(contains="启程")
        app.click_on(contains="第 8 程", role=BUTTON, timeout=15)
        app.click_on(contains="8.2里", role=BUTTON, timeout=15)
        app.wait_for(contains="爱惜光阴", timeout=15)
        app.scroll_to_end_for("标记这程已读完", BUTTON)
        app.click_on("标记这程已读完", BUTTON)
        # Said once the report to the server has ended: on a busy machine that takes a while.
        app.wait_for("8.2里 已标记为读完", timeout=30)
        back(app)
        # The stage page and the banner show the mark at once.
        app.wait_for(contains="8.2里", role=BUTTON, timeout=10)
        app.wait_for(contains="已读", role=BUTTON, timeout=10)
        back(app)
        app.wait_for("第 8 程", timeout=10)
        app.wait_for("连续 1 天", timeout=10)

        # Stage 3 -> its stopover.
        app.click_on(contains="第 3 程", role=BUTTON, timeout=15)
        app.wait_for(contains="3.1里", role=BUTTON, timeout=15)
        app.key("End")   # the stopover closes the stage page
        app.click_on(contains="驻足", role=BUTTON, timeout=15)
        app.wait_for(contains="驻足", timeout=10)
        back(app)
        app.wait_for(contains="驻足", role=BUTTON)
        back(app)
        app.wait_for("二十四程旅程")
        app.quit()


def step_lamps(home, origin):
    with program(home).start() as app:
        enter_main_screen(app)
        app.click_on("路灯", TAB)
        app.click_on(contains="今日亮光", role=BUTTON, timeout=15)
        app.wait_for("我的心得", timeout=10)
        complete = app.wait_for(contains="完成", role=BUTTON)
        app.click(complete)
        app.wait_for(contains="已完成", timeout=10)
        back(app)
        app.wait_for("路灯", TAB)
        app.quit()


def window_colour(app):
    """The colour of the window's page background, a pixel below the app bar."""
    from Xlib import X, display
    x, y = app.centre(app.window())
    screen = display.Display().screen()
    image = screen.root.get_image(x, y + 200, 1, 1, X.ZPixmap, 0xffffffff)
    b, g, r = image.data[0], image.data[1], image.data[2]
    return r, g, b


def step_settings(home, origin):
    with program(home).start() as app:
        enter_main_screen(app)
        open_settings(app)
        faults = app.audit_controls()
        if faults:
            raise StepFailed("on the settings page: " + "; ".join(faults))

        light = window_colour(app)
        switch = app.wait_for("深色模式", CHECK)
        app.click(switch)
        app.wait(lambda: sum(window_colour(app)) < sum(light) - 200, 5, "the window to turn dark")
        app.click(switch)
        app.wait(lambda: window_colour(app) == light, 5, "the window to turn light again")

        set_server_address(app, origin)

        app.click_on("自动更新", BUTTON)
        app.click_on(contains="每周检查", role=pyatspi.ROLE_RADIO_BUTTON)
        app.click_on("保存", BUTTON)
        app.wait_for(contains="更新设置已保存")
        app.wait_for(contains="频率: 每周检查")

        app.click_on("检查更新", BUTTON)
        app.wait_for(contains="当前已是最新版本", timeout=15)

        app.click(app.scroll_to_end_for("隐私政策", BUTTON))
        app.wait_for("隐私政策", timeout=10)
        back(app)
        # The rows below lie past the window's bottom on a short window.
        app.scroll_to_end_for("联系我们", BUTTON)
        app.click_on("联系我们", BUTTON)
        app.wait_for("联系我们", timeout=10)
        back(app)

        app.scroll_to_end_for("退出登录", BUTTON)
        app.click_on("退出登录", BUTTON)
        app.wait_for(contains="已退出登录")

        app.scroll_to_end_for("注销账号", BUTTON)
        app.click_on("注销账号", BUTTON)
        # Nothing happens before the box is ticked.
        app.click_on("确认注销账号", BUTTON)
        time.sleep(1)
        if app.find("账号已注销"):
            raise StepFailed("the account was deleted before the box was ticked")
        app.click_on(contains="确认注销", role=CHECK)
        app.click_on("确认注销账号", BUTTON)
        app.wait_for("账号已注销", timeout=15)
        app.click_on("好的", BUTTON)
        app.wait_for("首页", TAB)
        app.quit()


def open_prayers(app):
    app.click_on("我的", TAB)
    app.press_on("我的祷告", BUTTON)
    return app.wait_for("显示：进行中", pyatspi.ROLE_RADIO_BUTTON, timeout=10)


def type_into(app, field_name, text):
    """Replaces what the field holds by `text`, a character at a time, each checked: on a
    busy machine xdotool's typing of Chinese now and then drops one, which is typed again."""
    field = app.wait_for(field_name, pyatspi.ROLE_TEXT, timeout=10)
    app.click(field)
    app.key("ctrl+a")
    app.key("BackSpace")
    app.wait(lambda: text_of(field) == "", 5, f"the field {field_name!r} to empty")
    for end in range(1, len(text) + 1):
        want = text[:end]
        for attempt in range(4):
            app.type_text(want[-1])
            try:
                app.wait(lambda: text_of(field) == want, 3, f"the field to hold {want!r}")
                break
            except StepFailed:
                if attempt == 3:
                    raise
                # A lost key left the text as it was; anything else typed is taken back.
                for _ in range(len(text_of(field)) - (end - 1)):
                    app.key("BackSpace")
    return field


def fill_prayer_sheet(app, title):
    type_into(app, "祷告事项", title)


def add_prayer(app, title):
    app.press_on("添加祷告", BUTTON)
    fill_prayer_sheet(app, title)
    app.press_on("提交祷告", BUTTON)
    app.wait_for(title, pyatspi.ROLE_LABEL, timeout=10)


def step_prayers(home, origin):
    """Add, edit, answer, filter, delete and undo a prayer, by accessible actions; the samples only while none is kept."""
    title, edited = "新店开张", "新店顺利开张"
    with program(home).start() as app:
        enter_main_screen(app)
        open_prayers(app)
        app.wait_for("示例", timeout=10)
        add_prayer(app, title)
        app.wait_gone("示例")
        audited(app, "the prayer list")

        app.press_on("编辑 " + title, BUTTON)
        fill_prayer_sheet(app, edited)
        app.press_on("保存修改", BUTTON)
        app.wait_for(edited, pyatspi.ROLE_LABEL, timeout=10)

        app.press_on("标为已应允 " + edited, BUTTON)
        app.wait_for(f"“{edited}”已移到已应允", timeout=10)
        app.wait_for("没有进行中的祷告", timeout=10)
        answered = app.press_on("显示：已应允", pyatspi.ROLE_RADIO_BUTTON)
        app.wait(lambda: checked(answered), 5, "已应允 to be the chosen filter")
        app.wait_for(edited, pyatspi.ROLE_LABEL, timeout=10)
        app.wait_for(contains="应允于 ", timeout=10)

        # Deleted, the list is empty again and shows the samples; the snack bar's undo brings it back.
        app.press_on("删除 " + edited, BUTTON)
        app.wait_for(f"已删除“{edited}”", timeout=10)
        app.wait_for("示例", timeout=10)
        app.press_on("撤销", BUTTON)
        app.wait_for(edited, pyatspi.ROLE_LABEL, timeout=10)
        app.wait_gone("示例")
        app.quit()

        app.start()
        enter_main_screen(app)
        open_prayers(app)
        app.wait_gone(edited, pyatspi.ROLE_LABEL)
        app.press_on("显示：已应允", pyatspi.ROLE_RADIO_BUTTON)
        app.wait_for(edited, pyatspi.ROLE_LABEL, timeout=10)
        app.quit()


def open_section_8_2(app):
    app.click_on(contains="第 8 程", role=BUTTON, timeout=15)
    app.click_on(contains="8.2里", role=BUTTON, timeout=15)
    app.wait_for(contains="爱惜光阴", timeout=15)


def write_answer(app, text):
    """The answer under 8.2's questions, typed into its field."""
    type_into(app, "我的回答", text)


def scroll_profile_to_answers(app):
    """Keys into the 我的 tab (focus on its first row), then End to the answers at its foot."""
    app.click_on("我的", TAB)
    app.focus(app.wait_for("我的祷告", BUTTON, timeout=10))
    return app.scroll_to_end_for(contains="打开回答 8.2里", role=BUTTON)


def step_answers(home, origin):
    """An answer under a section's questions kept through a kill, listed on 我的 and found by the search."""
    answer = "先把时间交给神"
    with program(home).start() as app:
        enter_main_screen(app)
        open_section_8_2(app)
        write_answer(app, answer)
        time.sleep(1)
        app.kill()
        app.start()
        enter_main_screen(app)

        row = scroll_profile_to_answers(app)
        audited(app, "the 我的 tab")
        app.press(row)
        app.wait_for(contains=answer, role=pyatspi.ROLE_TEXT, timeout=15)
        back(app)
        app.wait_for(contains="打开回答 8.2里", role=BUTTON, timeout=10)

        app.key("ctrl+f")
        # The handbook's passages first; the reader's own answer after them, at the foot.
        type_into(app, "搜索手册", "交给神")
        app.focus(app.wait_for(contains="5.4 若不是耶和华建造", role=BUTTON, timeout=15))
        app.press(app.scroll_to_end_for(contains="我的回答：8.2里", role=BUTTON))
        app.wait_for(contains=answer, role=pyatspi.ROLE_TEXT, timeout=15)
        back(app)
        app.quit()


def step_answer_and_pray(home, origin):
    """An answer and a prayer written on this device, sent by hand."""
    with program(home).start() as app:
        enter_main_screen(app)
        open_section_8_2(app)
        write_answer(app, "在第一台写的回答")
        back(app)   # the draft is saved as the page closes
        back(app)
        open_prayers(app)
        add_prayer(app, "同工合一")
        back(app)
        sync_by_hand(app)
        app.quit()


def step_see_answer_and_delete_prayer(home, origin):
    """After a sync the other device's answer and prayer are here; the prayer is deleted and that sent."""
    with program(home).start() as app:
        enter_main_screen(app)
        sync_by_hand(app)
        scroll_profile_to_answers(app)
        app.key("Home")
        open_prayers(app)
        app.wait_for("同工合一", pyatspi.ROLE_LABEL, timeout=10)
        app.press_on("删除 同工合一", BUTTON)
        app.wait_for("已删除“同工合一”", timeout=10)
        back(app)
        sync_by_hand(app)
        app.quit()


def step_see_prayer_stay_deleted(home, origin):
    """The device that still held the prayer syncs twice: it is gone and stays gone."""
    with program(home).start() as app:
        enter_main_screen(app)
        for _ in range(2):
            sync_by_hand(app)
            open_prayers(app)
            app.wait_for("示例", timeout=10)
            if app.find("同工合一", pyatspi.ROLE_LABEL):
                raise StepFailed("the prayer deleted on the other device came back")
            back(app)
        app.quit()


def step_set_address(home, origin, check_every_start=False):
    """The reader points the program at the server; the next start logs the device in."""
    with program(home).start() as app:
        enter_main_screen(app)
        open_settings(app)
        set_server_address(app, origin)
        if check_every_start:
            app.click_on("自动更新", BUTTON)
            app.click_on(contains="即时", role=pyatspi.ROLE_RADIO_BUTTON)
            app.click_on("保存", BUTTON)
            app.wait_for(contains="更新设置已保存")
        app.quit()
        app.start()
        enter_main_screen(app)
        time.sleep(3)   # the start-up login runs beside the first page
        app.quit()


def step_set_address_checking_updates(home, origin):
    step_set_address(home, origin, check_every_start=True)


def step_update_offer(home, origin):
    with program(home).start() as app:
        enter_main_screen(app)
        app.wait_for(contains="1.9.0", timeout=20)
        app.wait_for(contains="更快的同步")
        app.click_on("以后再说", BUTTON)
        app.wait_gone("以后再说", BUTTON)
        app.wait_for("首页", TAB)
        app.quit()


def step_find_and_read_on(home, origin):
    with program(home).start() as app:
        enter_main_screen(app)
        # Search from the home page's button; a result opens its section.
        app.click_on("搜索手册", BUTTON)
        field = app.wait_for("搜索手册", pyatspi.ROLE_TEXT, timeout=10)
        app.click(field)
        app.type_text("爱惜光阴")
        app.click_on(contains="爱惜光阴", role=BUTTON, timeout=15)
        app.wait_for("8.2里 爱惜光阴", pyatspi.ROLE_LABEL, timeout=15)
        back(app)
        app.wait_for("搜索手册", pyatspi.ROLE_TEXT, timeout=10)
        back(app)
        app.wait_for("首页", TAB)
        # Ctrl+F opens it from anywhere.
        app.key("ctrl+f")
        app.wait_for("搜索手册", pyatspi.ROLE_TEXT, timeout=10)
        back(app)

        # Open all, close all; then read on to the next section.
        app.click_on(contains="第 8 程", role=BUTTON, timeout=15)
        app.click_on(contains="8.2里", role=BUTTON, timeout=15)
        app.click_on("全部展开", BUTTON, timeout=15)
        app.click_on("全部收起", BUTTON, timeout=10)
        app.wait_for("全部展开", BUTTON, timeout=10)
        # The header's button keeps the keys; a card takes them back into the page.
        app.click_on("核心视角", BUTTON)
        next_card = app.scroll_to_end_for(contains="下一里：", role=BUTTON)
        # "下一里：8.3 title"; the page's heading reads "8.3里 title".
        next_title = name_of(next_card).split("：", 1)[1].split(" ", 1)[-1]
        app.click(next_card)
        app.wait_for(contains=next_title, role=pyatspi.ROLE_LABEL, timeout=15)
        back(app)
        back(app)
        back(app)
        # The home banner offers to continue where the reader left off.
        app.click_on(contains="继续阅读 · ", role=BUTTON, timeout=10)
        app.wait_for(contains=next_title, role=pyatspi.ROLE_LABEL, timeout=15)
        back(app)

        # Text size from the settings page, and sync by hand against the server.
        open_settings(app)
        app.page_down_for("放大字号", BUTTON)
        app.click_on("放大字号", BUTTON)
        app.wait_gone("100%", timeout=10)
        app.click_on("恢复标准字号", BUTTON)
        app.wait_for("100%", timeout=10)
        set_server_address(app, origin)
        app.page_down_for("立即同步", BUTTON)
        app.click_on("立即同步", BUTTON)
        app.wait_for(contains="上次同步", timeout=20)
        app.quit()


def step_press_through_pages(home, origin):
    """Every page, reached and left by the accessible press action alone, as a screen reader does."""
    with program(home).start() as app:
        app.press_on("轻触任意处进入", BUTTON, timeout=20)
        app.wait_for("首页", TAB, timeout=20)

        # Home: the search page, the preface, the conclusion.
        app.press_on("搜索手册", BUTTON)
        app.wait_for("搜索手册", pyatspi.ROLE_TEXT, timeout=10)
        audited(app, "the search page")
        press_back(app)
        app.press_on(contains="前言", role=BUTTON)
        app.wait_for("前言", pyatspi.ROLE_LABEL, timeout=15)
        audited(app, "the preface")
        press_back(app)
        # Keys, not the mouse: focus into the home page, then End to the conclusion below the stages.
        app.focus(app.wait_for(contains="前言", role=BUTTON))
        app.key("End")
        app.press_on(contains="全书结语", role=BUTTON, timeout=15)
        app.wait_for("全书结语", pyatspi.ROLE_LABEL, timeout=15)
        press_back(app)
        app.key("Home")

        # A stage, a section: bookmark, a card, the reading panel, the mark; the stopover.
        app.press_on(contains="第 8 程", role=BUTTON, timeout=15)
        app.press_on(contains="8.2里", role=BUTTON, timeout=15)
        app.wait_for(contains="爱惜光阴", timeout=15)
        app.press_on("加入书签", BUTTON, timeout=10)
        app.wait_for("移除书签", BUTTON, timeout=10)
        app.press_on("核心视角", BUTTON)
        app.wait(lambda: app.find("核心视角", BUTTON).description == "已展开", 5, "the card to open")
        app.press_on("阅读设置", BUTTON)
        kai = app.wait_for("字体：楷体", pyatspi.ROLE_RADIO_BUTTON, timeout=10)
        app.press(kai)
        app.wait(lambda: checked(app.find("字体：楷体", pyatspi.ROLE_RADIO_BUTTON)), 5, "楷体 to be chosen")
        app.press_on("字体：黑体", pyatspi.ROLE_RADIO_BUTTON)
        app.wait(lambda: checked(app.find("字体：黑体", pyatspi.ROLE_RADIO_BUTTON)), 5, "黑体 to be chosen again")
        app.key("Escape")
        app.wait_gone("字体：黑体", pyatspi.ROLE_RADIO_BUTTON)
        audited(app, "the section page")
        app.scroll_to_end_for("标记这程已读完", BUTTON)
        app.press_on("标记这程已读完", BUTTON)
        app.wait_for("8.2里 已标记为读完", timeout=40)
        press_back(app)
        app.wait_for(contains="，已读", role=BUTTON, timeout=10)
        app.key("End")   # the stopover closes the stage page
        app.press_on(contains="驻足", role=BUTTON, timeout=15)
        app.wait_for("返回", BUTTON, timeout=10)
        app.wait_for("阅读设置", BUTTON, timeout=10)
        press_back(app)
        press_back(app)
        app.wait_for("二十四程旅程", timeout=10)

        # The lamps: today's devotional in full.
        app.press_on("路灯", TAB)
        app.press_on(contains="今日亮光", role=BUTTON, timeout=15)
        app.wait_for("我的心得", timeout=10)
        audited(app, "the devotional")
        press_back(app)

        # 我的: prayers, settings and the pages behind its rows.
        app.press_on("我的", TAB)
        app.wait_for("行者", timeout=10)
        app.press_on("我的祷告", BUTTON)
        app.press_on("添加祷告", BUTTON, timeout=10)
        app.wait_for("祷告事项", pyatspi.ROLE_TEXT, timeout=10)
        app.key("Escape")
        press_back(app)
        app.press_on("设置", BUTTON)
        app.wait_for("深色模式", timeout=10)
        audited(app, "the settings page")
        app.page_down_for("服务器地址", BUTTON)
        app.press_on("服务器地址", BUTTON)
        app.press_on("取消", BUTTON, timeout=10)
        app.wait_gone("取消", BUTTON)
        for row, shows in (("隐私政策", "隐私政策"), ("联系我们", "联系我们"), ("注销账号", "确认注销账号")):
            app.scroll_to_end_for(row, BUTTON)
            app.press_on(row, BUTTON, timeout=10)
            app.wait_for(shows, timeout=10)
            app.wait_for("返回", BUTTON, timeout=10)
            press_back(app)
            app.wait_for(row, BUTTON, timeout=10)   # back on the settings page
        press_back(app)
        app.wait_for("行者", timeout=10)
        app.quit()


def step_choose_kai_and_sync(home, origin):
    """A reading preference chosen on one device, sent to the server by hand."""
    with program(home).start() as app:
        enter_main_screen(app)
        open_settings(app)
        app.page_down_for("字体：楷体", pyatspi.ROLE_RADIO_BUTTON)
        app.press_on("字体：楷体", pyatspi.ROLE_RADIO_BUTTON)
        app.wait(lambda: checked(app.find("字体：楷体", pyatspi.ROLE_RADIO_BUTTON)), 5, "楷体 to be chosen")
        app.page_down_for("行距：宽", pyatspi.ROLE_RADIO_BUTTON)
        app.press_on("行距：宽", pyatspi.ROLE_RADIO_BUTTON)
        app.page_down_for("立即同步", BUTTON)
        app.press_on("立即同步", BUTTON)
        app.wait_for(contains="上次同步", timeout=20)
        app.quit()


def step_see_synced_kai(home, origin):
    """The second device reads in the face chosen on the first once its start-up sync has run."""
    with program(home).start() as app:
        enter_main_screen(app)
        open_settings(app)
        app.page_down_for("字体：楷体", pyatspi.ROLE_RADIO_BUTTON)
        app.wait(lambda: checked(app.find("字体：楷体", pyatspi.ROLE_RADIO_BUTTON)), 30,
                 "楷体, chosen on the first device, to arrive")
        app.wait(lambda: checked(app.find("行距：宽", pyatspi.ROLE_RADIO_BUTTON)), 5, "宽 to arrive too")
        app.quit()


def step_mark_section(home, origin):
    with program(home).start() as app:
        enter_main_screen(app)
        app.click_on(contains="第 8 程", role=BUTTON, timeout=15)
        app.click_on(contains="8.2里", role=BUTTON, timeout=15)
        app.wait_for(contains="爱惜光阴", timeout=15)
        app.scroll_to_end_for("标记这程已读完", BUTTON)
        app.click_on("标记这程已读完", BUTTON)
        app.wait_for("8.2里 已标记为读完", timeout=30)
        # The mark is reported to the server as it is made; give the report time to land.
        time.sleep(2)
        app.quit()


def step_see_synced_mark(home, origin):
    with program(home).start() as app:
        enter_main_screen(app)
        # The sync runs beside the first page; the banner follows once the home page shows again.
        deadline = time.monotonic() + 30
        while True:
            app.click_on(contains="第 8 程", role=BUTTON, timeout=15)
            app.wait_for(contains="8.2里", role=BUTTON, timeout=15)
            if app.find(contains="8.2里 ", role=BUTTON) and app.find(contains="，已读", role=BUTTON):
                break
            if time.monotonic() > deadline:
                raise StepFailed("the mark made on the first device never showed\n" + app.describe())
            back(app)
            time.sleep(2)
        back(app)
        app.wait_for("第 8 程", timeout=10)
        app.quit()


def step_record(home, origin):
    """The reader's own record: a bookmark, a reflection kept through a kill, the 我的 tab, the export."""
    reflection = "感恩同行"
    with program(home).start() as app:
        enter_main_screen(app)
        # Bookmark a section from its header, and mark it read.
        app.click_on(contains="第 8 程", role=BUTTON, timeout=15)
        app.click_on(contains="8.2里", role=BUTTON, timeout=15)
        app.wait_for(contains="爱惜光阴", timeout=15)
        app.click_on("加入书签", BUTTON, timeout=10)
        app.wait_for("移除书签", BUTTON, timeout=10)
        # The header's button keeps the keys; a card takes them back into the page.
        app.click_on("核心视角", BUTTON)
        app.scroll_to_end_for("标记这程已读完", BUTTON)
        app.click_on("标记这程已读完", BUTTON)
        # Said once the report to the (unreachable) default server has been tried.
        app.wait_for("8.2里 已标记为读完", timeout=40)
        back(app)
        app.wait_for(contains="8.2里", role=BUTTON, timeout=10)
        back(app)

        # A reflection under today's devotional, then the program killed a second later.
        app.click_on("路灯", TAB)
        app.click_on(contains="今日亮光", role=BUTTON, timeout=15)
        field = app.wait_for("我的心得", pyatspi.ROLE_TEXT, timeout=10)
        app.click(field)
        app.type_text(reflection)
        app.wait(lambda: app.find(contains=reflection, role=pyatspi.ROLE_TEXT), 5, f"the field to hold {reflection!r}")
        time.sleep(1)
        app.kill()
        app.start()
        enter_main_screen(app)
        app.click_on("路灯", TAB)
        app.click_on(contains="今日亮光", role=BUTTON, timeout=15)
        app.wait_for(contains=reflection, role=pyatspi.ROLE_TEXT, timeout=10)
        app.click_on(contains="完成", role=BUTTON)
        app.wait_for(contains="已完成", timeout=10)
        back(app)

        # The 我的 tab: the day counted, the calendar, the bookmark and the reflection.
        app.click_on("我的", TAB)
        app.wait_for("行者")
        faults = app.audit_controls()
        if faults:
            raise StepFailed("on the 我的 tab: " + "; ".join(faults))
        calendar = app.wait_for(contains="阅读日历", role=pyatspi.ROLE_TABLE, timeout=10)
        if "第8程 · 8.2" not in name_of(calendar):
            raise StepFailed(f"the calendar's day does not name the section read: {name_of(calendar)!r}")
        app.scroll_to_end_for(contains=reflection)
        app.click_on(contains="打开书签", role=BUTTON, timeout=10)
        app.wait_for(contains="爱惜光阴", role=pyatspi.ROLE_LABEL, timeout=15)
        back(app)
        app.scroll_to_end_for(contains="移除书签 ", role=BUTTON)
        app.click_on(contains="移除书签 ", role=BUTTON, timeout=10)
        app.wait_for(contains="暂无书签", timeout=10)

        # The export: the save dialog offers a name in the home folder; 导出 takes it.
        app.click_on("设置", BUTTON)
        app.page_down_for("导出我的记录", BUTTON)
        app.click_on("导出我的记录", BUTTON, timeout=10)
        app.click_on("导出", BUTTON, timeout=10)
        app.wait_for(contains="已导出", timeout=10)
        exported = [name for name in os.listdir(home) if name.startswith("我的记录-")]
        if sorted(name.rsplit(".", 1)[1] for name in exported) != ["json", "md"]:
            raise StepFailed(f"the export wrote {exported} in the home folder")
        with open(os.path.join(home, sorted(exported)[1]), encoding="utf-8") as markdown:
            if reflection not in markdown.read():
                raise StepFailed("the exported Markdown lacks the reflection")
        app.quit()


def same_day_zones(now=None):
    """Two zones ten hours apart whose calendar days agree now and for the next hour.

    A reflection belongs to the reader's local day, so the two devices must share one;
    the east device's wall clock runs ten hours ahead of the west one's."""
    now = time.gmtime(now)
    hour = now.tm_hour + now.tm_min / 60
    for west in range(-12, 5):
        local = (hour + west) % 24
        if 2 <= local <= 12:
            return zone_at(west + 10), zone_at(west)
    raise StepFailed("no pair of zones shares a day")


def zone_at(offset):
    # The POSIX-style names count the other way round: Etc/GMT-8 is eight hours east.
    return "Etc/GMT" if offset == 0 else f"Etc/GMT{-offset:+d}"


EAST_ZONE, WEST_ZONE = same_day_zones()


def open_todays_devotional(app):
    app.click_on("路灯", TAB)
    app.click_on(contains="今日亮光", role=BUTTON, timeout=15)
    return app.wait_for("我的心得", pyatspi.ROLE_TEXT, timeout=10)


def sync_by_hand(app):
    """The settings row's own sync, pressed as a screen reader presses it."""
    open_settings(app)
    app.page_down_for("立即同步", BUTTON)
    app.press_on("立即同步", BUTTON)
    app.wait(lambda: any("上次同步" in text for text in app.texts()), 30, "the sync row to say 上次同步")
    back(app)


def step_write_reflection(home, origin):
    """Today's reflection replaced by this device's text (E2E_REFLECTION), then synced."""
    text = os.environ["E2E_REFLECTION"]
    with program(home).start() as app:
        enter_main_screen(app)
        field = open_todays_devotional(app)
        app.click(field)
        app.key("ctrl+a")
        app.type_text(text)
        app.wait(lambda: app.find(contains=text, role=pyatspi.ROLE_TEXT), 5, f"the field to hold {text!r}")
        back(app)   # the draft is saved as the page closes
        app.wait_for("路灯", TAB)
        sync_by_hand(app)
        app.quit()


def step_see_reflection(home, origin):
    """After a sync, today's reflection holds E2E_REFLECTION on this device."""
    text = os.environ["E2E_REFLECTION"]
    with program(home).start() as app:
        enter_main_screen(app)
        sync_by_hand(app)
        open_todays_devotional(app)
        app.wait(lambda: app.find(contains=text, role=pyatspi.ROLE_TEXT), 10, f"today's reflection to read {text!r}")
        back(app)
        app.quit()


def step_old_record(home, origin):
    """A record written against the first release's section ids opens the same sections."""
    data = os.path.join(home, ".local", "share", "Solvane", "Solvane")
    os.makedirs(data, exist_ok=True)

    def text(value):
        return {"type": "string", "value": json.dumps(value, ensure_ascii=False)}

    # Stage 3's stopover was "3.6" and stage 15's was read from its text ("驻足"); both are "zhu" now.
    values = {
        "bookmark.stage_03.3.6": text({"stage": "stage_03", "section": "3.6",
                                        "title": "驻足·数一数手里的托付", "added": 1760000000000}),
        "reading_last_section": text({"stageId": "stage_15", "sectionId": "驻足",
                                      "label": "吗哪的功课", "offset": 0}),
    }
    with open(os.path.join(data, "preferences.json"), "w", encoding="utf-8") as prefs:
        json.dump({"version": 1, "values": values}, prefs, ensure_ascii=False)
    with program(home).start() as app:
        enter_main_screen(app)
        app.click_on(contains="继续阅读 · ", role=BUTTON, timeout=10)
        app.wait_for(contains="吗哪的功课", role=pyatspi.ROLE_LABEL, timeout=15)
        back(app)
        app.click_on("我的", TAB)
        app.wait_for("行者")
        app.scroll_to_end_for(contains="打开书签", role=BUTTON)
        app.click_on(contains="打开书签", role=BUTTON, timeout=10)
        app.wait_for(contains="数一数手里的托付", role=pyatspi.ROLE_LABEL, timeout=15)
        back(app)
        app.quit()


def step_log_out_unsynced(home, origin):
    """A bookmark made while the server cannot be reached: log-out asks, the export keeps it;
    with the address entered again, the next start syncs by itself."""
    with program(home).start() as app:
        enter_main_screen(app)
        open_settings(app)
        app.page_down_for("立即同步", BUTTON)
        app.press_on("立即同步", BUTTON)
        app.wait_for(contains="未设置服务器地址", timeout=10)
        set_server_address(app, "http://127.0.0.1:9")   # nothing listens there
        back(app)
        app.click_on("首页", TAB)
        app.click_on(contains="第 8 程", role=BUTTON, timeout=15)
        app.click_on(contains="8.2里", role=BUTTON, timeout=15)
        app.wait_for(contains="爱惜光阴", timeout=15)
        app.click_on("加入书签", BUTTON, timeout=10)
        app.wait_for("移除书签", BUTTON, timeout=10)
        back(app)
        back(app)

        open_settings(app)
        # The question first, and cancelling it keeps everything.
        app.scroll_to_end_for("退出登录", BUTTON)
        app.press_on("退出登录", BUTTON)
        app.wait_for(contains="还有 1 项更改未能同步到服务器", timeout=40)
        app.press_on("取消", BUTTON)
        app.wait_gone(contains="还有 1 项更改未能同步到服务器")
        if app.find(contains="已退出登录"):
            raise StepFailed("the log-out went ahead after 取消")
        # Then exporting first: the save dialog's 导出 takes the offered name.
        app.press_on("退出登录", BUTTON)
        app.press_on("导出记录后退出", BUTTON, timeout=40)
        # The save dialog is Qt's own; its button is clicked.
        app.click_on("导出", BUTTON, timeout=10)
        app.wait_for(contains="已导出记录并退出登录", timeout=10)
        exported = [name for name in os.listdir(home) if name.startswith("我的记录-") and name.endswith(".md")]
        if len(exported) != 1:
            raise StepFailed(f"the export wrote {exported} in the home folder")
        with open(os.path.join(home, exported[0]), encoding="utf-8") as markdown:
            if "爱惜光阴" not in markdown.read():
                raise StepFailed("the exported record lacks the bookmark")

        # The address entered again: the first start after it syncs without being asked.
        app.quit()
        app.start()
        enter_main_screen(app)
        open_settings(app)
        set_server_address(app, origin)
        app.quit()
        app.start()
        enter_main_screen(app)
        deadline = time.monotonic() + 30
        while True:
            open_settings(app)
            app.page_down_for("立即同步", BUTTON)
            if any("上次同步" in text for text in app.texts()):
                break
            if time.monotonic() > deadline:
                raise StepFailed("the first start after the log-out did not sync\n" + app.describe())
            back(app)
            time.sleep(2)
        app.quit()


# --- the salon's meeting, handout and verse card

def meeting_window(app):
    """The meeting's own window (full screen on the room's screen), or None."""
    for child in children(app.app):
        if name_of(child) == "聚会模式" and role_of(child) in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW):
            return child
    return None


def in_meeting(app, name=None, role=None, contains=None):
    window = meeting_window(app)
    for node in visible_nodes(window) if window else ():
        shown = name_of(node)
        if (role is None or role_of(node) == role) and (name is None or shown == name) \
                and (contains is None or contains in shown):
            return node
    return None


def wait_in_meeting(app, name=None, role=None, contains=None, timeout=10):
    try:
        return app.wait(lambda: in_meeting(app, name, role, contains), timeout,
                        f"{name or contains!r} on the meeting's screen")
    except StepFailed as failure:
        window = meeting_window(app)
        shown = [f"[{role_of(node)}] {name_of(node)!r}" for node in visible_nodes(window)] if window else ["no window"]
        raise StepFailed(f"{failure}\nThe meeting's screen shows:\n  " + "\n  ".join(shown)) from None


def meeting_key(app, *keys):
    """Keys as a clicker sends them: to whatever window has the keyboard, never focused by hand,
    so the meeting must have taken the keys itself. A hand presses a key again well after letting
    it go; a press within 30 ms of the same key's release is a key repeat, and ignored."""
    time.sleep(0.1)
    xdotool("key", "--clearmodifiers", *keys)


def step_meeting(home, origin):
    """A meeting run through a section by keys alone; blank, the clock, held keys, Escape back."""
    with program(home).start() as app:
        enter_main_screen(app)
        app.click_on(contains="第 8 程", role=BUTTON, timeout=15)
        app.click_on(contains="8.2里", role=BUTTON, timeout=15)
        app.wait_for(contains="爱惜光阴", timeout=15)
        app.press_on("聚会模式", BUTTON)
        app.wait(lambda: meeting_window(app), 10, "the meeting's window")
        wait_in_meeting(app, "8.2里 爱惜光阴", pyatspi.ROLE_LABEL)
        total = int(name_of(wait_in_meeting(app, contains=" / ", role=pyatspi.ROLE_LABEL)).split(" / ")[1])

        for key, position in (("Right", 2), ("Next", 3), ("space", 4), ("Prior", 3), ("Left", 2)):
            meeting_key(app, key)
            wait_in_meeting(app, f"{position} / {total}", pyatspi.ROLE_LABEL, timeout=5)
        # A clicker's key held down goes on by one slide, however long it repeats.
        xdotool("keydown", "Next")
        time.sleep(1.5)
        xdotool("keyup", "Next")
        wait_in_meeting(app, f"3 / {total}", pyatspi.ROLE_LABEL, timeout=5)
        meeting_key(app, "Right")
        wait_in_meeting(app, f"4 / {total}", pyatspi.ROLE_LABEL, timeout=5)

        meeting_key(app, "b")
        app.wait(lambda: "屏幕已变黑" in (in_meeting(app, "聚会模式", pyatspi.ROLE_PANEL).description or ""),
                 5, "the screen to go black")
        meeting_key(app, "b")
        app.wait(lambda: "第 4 张" in (in_meeting(app, "聚会模式", pyatspi.ROLE_PANEL).description or ""),
                 5, "the slide to come back")
        meeting_key(app, "t")
        wait_in_meeting(app, contains="聚会已进行", timeout=5)

        # On to the end: each question on its own slide, in order, and the step last.
        questions = []
        for position in range(5, total + 1):
            meeting_key(app, "Right")
            wait_in_meeting(app, f"{position} / {total}", pyatspi.ROLE_LABEL, timeout=5)
            if in_meeting(app, contains="井边叩问", role=pyatspi.ROLE_LABEL):
                questions += [name_of(node) for node in visible_nodes(meeting_window(app))
                              if role_of(node) == pyatspi.ROLE_LABEL and re.match(r"^\d+\. ", name_of(node))]
        if [q.split(".")[0] for q in questions] != [str(n) for n in range(1, len(questions) + 1)] or not questions:
            raise StepFailed(f"the questions were not shown one by one in order: {questions}")
        wait_in_meeting(app, contains="今日当行的路", role=pyatspi.ROLE_LABEL)

        meeting_key(app, "Escape")
        app.wait(lambda: meeting_window(app) is None, 10, "the meeting's window to close")
        app.wait_for("8.2里 爱惜光阴", pyatspi.ROLE_LABEL, timeout=10)
        app.wait(lambda: app.window().getState().contains(pyatspi.STATE_ACTIVE), 5, "the reading window active again")
        audited(app, "the section page")

        # A stage's meeting starts with its first section.
        back(app)
        app.press_on("聚会模式", BUTTON, timeout=10)
        wait_in_meeting(app, contains="8.1里", role=pyatspi.ROLE_LABEL, timeout=10)
        meeting_key(app, "Escape")
        app.wait(lambda: meeting_window(app) is None, 10, "the meeting's window to close")
        app.wait_for(contains="8.1里", role=BUTTON)
        app.quit()


def pdf_text(path):
    """The PDF's text; NFKC, since a glyph shared by a character and its Kangxi radical reads back as either."""
    import unicodedata
    text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True, check=True).stdout
    return unicodedata.normalize("NFKC", text)


def step_handout(home, origin):
    """A stage's handout exported as PDF: every question in order, the fonts inside the file;
    then a folder that cannot be written, said as such."""
    import unicodedata
    with program(home).start() as app:
        enter_main_screen(app)
        app.click_on(contains="第 8 程", role=BUTTON, timeout=15)
        app.wait_for(contains="8.1里", role=BUTTON, timeout=15)
        app.press_on("打印 / 导出 PDF", BUTTON)
        app.press_on("导出 PDF", pyatspi.ROLE_MENU_ITEM, timeout=10)
        app.click_on("导出", BUTTON, timeout=10)
        app.wait_for(contains="已导出", timeout=20)
        made = [name for name in os.listdir(home) if name.endswith(".pdf")]
        if len(made) != 1:
            raise StepFailed(f"the export wrote {made} in the home folder")
        pdf = os.path.join(home, made[0])
        text = pdf_text(pdf)
        if "第8程" not in text:
            raise StepFailed("the pages do not carry the stage's title")
        expected = []
        for section in json.load(open(os.path.join(HERE, "../../assets/data/stage_08.json"), encoding="utf-8"))["sections"]:
            well = section.get("content", "").split("🌊", 1)
            if len(well) == 2:
                expected += [line.split(".", 1)[1].strip()[:8] for line in well[1].split("🗺")[0].splitlines()
                             if re.match(r"^\d+\.", line.strip())]
        flat = re.sub(r"\s+", "", text)
        # A character may read back as the radical that shares its glyph (马 as ⻢).
        places = []
        for question in expected:
            pattern = "".join(f"(?:{re.escape(c)}|[\u2e80-\u2fdf])" if "\u4e00" <= c <= "\u9fff" else re.escape(c)
                              for c in re.sub(r"\s+", "", unicodedata.normalize("NFKC", question)))
            found = re.search(pattern, flat)
            places.append(found.start() if found else -1)
        if not expected or -1 in places or places != sorted(places):
            raise StepFailed(f"questions missing or out of order in the handout: {list(zip(expected, places))}")
        fonts = subprocess.run(["pdffonts", pdf], capture_output=True, text=True, check=True).stdout.splitlines()[2:]
        if not fonts or any(line.split()[-5] != "yes" for line in fonts):
            raise StepFailed("fonts left out of the handout:\n" + "\n".join(fonts))
        log(f"handout: {len(expected)} questions in order, {len(fonts)} fonts embedded")

        # The system's print dialog opens, and closing it prints nothing.
        def print_dialog():
            return next((child for child in children(app.app) if role_of(child) == pyatspi.ROLE_DIALOG), None)
        app.press_on("打印 / 导出 PDF", BUTTON)
        app.press_on("打印", pyatspi.ROLE_MENU_ITEM, timeout=10)
        app.wait(print_dialog, 15, "the print dialog")
        xdotool("key", "Escape")
        app.wait(lambda: print_dialog() is None, 10, "the print dialog to close")
        app.wait_for(contains="8.1里", role=BUTTON)
        app.quit()

        # The documents folder turned into one nothing can be written to.
        shutil.move(pdf, os.path.join(home, "handout-stage.pdf"))   # kept to look at
        documents = os.path.join(home, "Documents")
        os.symlink("/proc/self", documents)
        app.start()
        enter_main_screen(app)
        app.click_on(contains="第 8 程", role=BUTTON, timeout=15)
        app.press_on("打印 / 导出 PDF", BUTTON, timeout=15)
        app.press_on("导出 PDF", pyatspi.ROLE_MENU_ITEM, timeout=10)
        app.click_on("导出", BUTTON, timeout=10)
        app.wait_for(contains="导出失败：无法写入文件夹", timeout=20)
        if app.find(contains="已导出"):
            raise StepFailed("a failed export was said to be saved")
        os.remove(documents)
        app.quit()


def step_verse_image(home, origin):
    """Today's verse saved as a picture, in the light theme and then the dark."""
    import struct
    with program(home).start() as app:
        enter_main_screen(app)
        for theme in ("light", "dark"):
            if theme == "dark":
                open_settings(app)
                app.click(app.wait_for("深色模式", CHECK))
                back(app)
            app.click_on("路灯", TAB)
            app.click_on(contains="今日亮光", role=BUTTON, timeout=15)
            app.press_on("保存图片", BUTTON, timeout=10)
            app.click_on("保存", BUTTON, timeout=10)
            app.wait_for(contains="图片已保存", timeout=10)
            made = [name for name in os.listdir(home) if name.startswith("今日亮光-") and name.endswith(".png")]
            if len(made) != 1:
                raise StepFailed(f"saving the picture wrote {made} in the home folder")
            with open(os.path.join(home, made[0]), "rb") as picture:
                head = picture.read(24)
            if head[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", head[16:24]) != (1080, 1350):
                raise StepFailed(f"{made[0]} is not a 1080×1350 PNG")
            shutil.move(os.path.join(home, made[0]), os.path.join(home, f"verse-{theme}.png"))
            back(app)
        app.quit()


STEPS = {
    "old_record": step_old_record,
    "start_and_tabs": step_start_and_tabs,
    "reading": step_reading,
    "lamps": step_lamps,
    "settings": step_settings,
    "prayers": step_prayers,
    "set_address": step_set_address,
    "set_address_checking_updates": step_set_address_checking_updates,
    "update_offer": step_update_offer,
    "mark_section": step_mark_section,
    "find_and_read_on": step_find_and_read_on,
    "see_synced_mark": step_see_synced_mark,
    "press_through_pages": step_press_through_pages,
    "choose_kai_and_sync": step_choose_kai_and_sync,
    "see_synced_kai": step_see_synced_kai,
    "record": step_record,
    "write_reflection": step_write_reflection,
    "see_reflection": step_see_reflection,
    "log_out_unsynced": step_log_out_unsynced,
    "answers": step_answers,
    "answer_and_pray": step_answer_and_pray,
    "see_answer_and_delete_prayer": step_see_answer_and_delete_prayer,
    "see_prayer_stay_deleted": step_see_prayer_stay_deleted,
    "meeting": step_meeting,
    "handout": step_handout,
    "verse_image": step_verse_image,
}


def publish_release(server):
    """A newer release on the server, as the publisher puts one there."""
    import zipfile
    archive = os.path.join(server.data_dir, "solvane-1.9.0.zip")
    with zipfile.ZipFile(archive, "w") as zip_file:
        zip_file.writestr("solvane", "#!/bin/sh\n")
    server.command("publish", "--platform", "linux", "--version-code", "19",
                   "--version-name", "1.9.0", "--notes", "更快的同步", archive)


def link_devices(server):
    """One reader, two devices: the leader joins their accounts."""
    devices = [line.split()[-1] for line in server.command("devices").splitlines() if line.strip()]
    if len(devices) < 2:
        raise StepFailed(f"expected two devices on the server, found {devices}")
    server.command("link", *devices)


# Each path: device steps ("step", "device") and server actions between them.
PATHS = {
    "start_and_tabs": [("start_and_tabs", "reader")],
    "reading": [("reading", "reader")],
    "lamps": [("lamps", "reader")],
    "settings": [("settings", "reader")],
    "prayers": [("prayers", "reader")],
    "record": [("record", "reader")],
    "old_record": [("old_record", "reader")],
    "find_and_read_on": [("find_and_read_on", "reader")],
    "update_offer": [("set_address_checking_updates", "reader"), publish_release,
                     ("update_offer", "reader")],
    "sync": [("set_address", "first"), ("set_address", "second"), link_devices,
             ("mark_section", "first"), ("see_synced_mark", "second")],
    "pressed": [("press_through_pages", "reader")],
    "reading_sync": [("set_address", "first"), ("set_address", "second"), link_devices,
                     ("choose_kai_and_sync", "first"), ("see_synced_kai", "second")],
    # One reflection edited on two devices whose clocks are ten hours apart: the later
    # edit (the west's) wins on both.
    "time_zones": [("set_address", "east", {"TZ": EAST_ZONE}), ("set_address", "west", {"TZ": WEST_ZONE}),
                   link_devices,
                   ("write_reflection", "east", {"TZ": EAST_ZONE, "E2E_REFLECTION": "东边先写的心得"}),
                   ("write_reflection", "west", {"TZ": WEST_ZONE, "E2E_REFLECTION": "西边后写的心得"}),
                   ("see_reflection", "east", {"TZ": EAST_ZONE, "E2E_REFLECTION": "西边后写的心得"}),
                   ("see_reflection", "west", {"TZ": WEST_ZONE, "E2E_REFLECTION": "西边后写的心得"})],
    "log_out": [("log_out_unsynced", "reader")],
    "answers": [("answers", "reader")],
    # An answer and a prayer reach the second device; the prayer deleted there stays deleted on the first.
    "salon_sync": [("set_address", "first"), ("set_address", "second"), link_devices,
                   ("answer_and_pray", "first"), ("see_answer_and_delete_prayer", "second"),
                   ("see_prayer_stay_deleted", "first")],
    "meeting": [("meeting", "leader")],
    "handout": [("handout", "leader")],
    "verse_image": [("verse_image", "reader")],
}


def run_device_step(step, home, origin):
    """One device's part, inside its own D-Bus session (see run_device)."""
    subprocess.run(["gnome-keyring-daemon", "--unlock", "--components=secrets"],
                   input=b"solvane-test", capture_output=True, env={**os.environ, "HOME": home})
    try:
        STEPS[step](home, origin)
    except StepFailed as failure:
        print(f"FAILED in step {step}: {failure}", flush=True)
        return 1
    return 0


def run_path(name):
    started = time.monotonic()
    shutil.rmtree(os.path.join(WORK, name), ignore_errors=True)
    os.makedirs(os.path.join(WORK, name))
    server = Server(os.path.join(WORK, name, "server")) if SERVER else None
    status = 0
    try:
        origin = server.start().origin if server else ""
        for part in PATHS[name]:
            if callable(part):
                log(f"server: {part.__name__}")
                part(server)
                continue
            step, device, device_env = (*part, {}) if len(part) == 2 else part
            home = os.path.join(WORK, name, device)
            os.makedirs(home, exist_ok=True)
            runtime = os.path.join(home, "runtime")
            os.makedirs(runtime, mode=0o700, exist_ok=True)
            env = {**os.environ, "HOME": home, "XDG_RUNTIME_DIR": runtime, **device_env}
            log(f"step {step} on device {device} {device_env.get('TZ', '')}".rstrip())
            result = subprocess.run(
                ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                 "--device", step, home, origin], env=env)
            if result.returncode != 0:
                status = 1
                break
    except StepFailed as failure:
        print(f"FAILED on the server: {failure}", flush=True)
        status = 1
    finally:
        if server:
            server.stop()
    log(f"path {name}: {'passed' if status == 0 else 'FAILED'} in {time.monotonic() - started:.1f} s")
    return status


if __name__ == "__main__":
    if len(sys.argv) >= 2 and sys.argv[1] == "--device":
        sys.exit(run_device_step(sys.argv[2], sys.argv[3], sys.argv[4]))
    sys.exit(run_path(sys.argv[1]))
