"""Sleep, the quit question and the fish's menu, with real X mouse and keys."""

import winrig
from winrig import VK_X, VK_Y, FishWatch, WineTest, wait_for

QUESTION_TEXTS = ["Kettlewing を終了しますか？", "はい(&Y)", "いいえ(&N)"]
MENU = ["眠る<->起きる(&S)", "設定(&C)", "終了(&X)"]


class SleepQuit(WineTest):
    def test_click_puts_it_to_sleep(self):
        p, fish, (x, y) = self.held_fish()
        self.click(x, y)
        before = self.position(fish)
        self.pointer(1200, 750)
        for _ in range(4):  # awake, it would have flown off by now
            self.assertEqual(self.position(fish), before)
        self.assertEqual(self.quit(p), 0)

    def test_sleep_drag_and_wake_leave_the_fish_its_own(self):
        p, fish, (x, y) = self.held_fish()
        watch = FishWatch(self.desktop)
        self.addCleanup(watch.close)
        left, top = self.position(fish)
        self.click(x, y)  # asleep: the sleep mark shows at 16,16
        self.drag(fish, (left + 24, top + 20), (left + 24 + 120, top + 20 + 80))
        self.assertEqual(self.position(fish), (left + 120, top + 80))
        self.assertTrue(watch.override_redirect())
        watch.skip()
        self.click(left + 150, top + 110)  # on the body: awake
        self.pointer(1200, 750)
        watch.assert_own_steps(self, watch.moves(20))
        self.assertTrue(watch.override_redirect())
        self.assertEqual(self.quit(p), 0)

    def test_context_menu_stays_open_while_the_fish_flies(self):
        p, fish, at = self.held_fish()
        watch = FishWatch(self.desktop)
        self.addCleanup(watch.close)
        self.click(*at, button=3)
        menu = self.rig.menu()
        self.pointer(1200, 750)  # away from the fish: it flies on
        watch.assert_own_steps(self, watch.moves(40))
        self.assertEqual(self.rig.find("-", "#32768"), menu)
        self.assertTrue(watch.override_redirect())
        self.rig.pick(menu, 1)  # 設定
        self.rig.wait_window("Kettlewing 設定")
        self.assertTrue(watch.override_redirect())
        self.assertEqual(self.quit(p), 0)

    def test_quit_question(self):
        for key, ends in (("n", False), ("y", True)):
            with self.subTest(answer=key):
                if not self.rig.programs:
                    self.p, self.fish, self.at = self.held_fish()
                self.click(*self.at, repeat=2)
                box = self.rig.wait_window("確認")
                self.assertEqual(self.rig.info(box)["title"], "確認")
                self.assertEqual(sorted(t for t in self.rig.texts(box) if t), sorted(QUESTION_TEXTS))
                # The window manager does not always focus the box when it maps
                # it (seen with openbox and Wine 8, with or without this test's
                # earlier steps): activate it, as a click on it would.
                xid, = wait_for(lambda: self.desktop.windows(name="確認"), 10, "the box's X window")
                self.desktop.run("xdotool", "windowactivate", "--sync", str(xid))
                self.desktop.key(key)
                wait_for(lambda: not self.rig.find("確認"), 10, "the question to close")
                if ends:
                    self.assertEqual(self.p.exit_code(), 0)
                    self.assertFalse(self.rig.mutex_held())
                else:
                    self.assertTrue(self.p.running())

    def test_double_click_ends_at_once_when_set(self):
        p, fish, at = self.held_fish("[Fish]\r\nDblClickDead=1\r\n")
        self.click(*at, repeat=2)
        self.assertEqual(p.exit_code(), 0)
        self.assertFalse(self.rig.find("確認"))

    def test_right_click_menu(self):
        p, fish, at = self.held_fish()
        self.click(*at, button=3)
        lines = wait_for(lambda: self.rig.driver("menu", check=False).splitlines(), 10, "the menu")
        if len(lines) > 1:  # the items, where the system lets another process read them
            self.assertEqual([line.split("\t")[1] for line in lines[1:]], MENU)
        self.rig.press(VK_X)  # 終了: asks first
        self.rig.press(VK_Y, "確認")
        self.assertEqual(p.exit_code(), 0)


if __name__ == "__main__":
    winrig.run_tests()
