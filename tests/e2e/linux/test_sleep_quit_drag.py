"""Sleep and wake, the quit question, dragging the sleeping fish, and the
context menu."""
import rig
from rig import QUESTION, FishTest, wait_exit, wait_for

# Points on the resting fish at 0,0 (pointer parked there: it holds still).
BODY = (30, 35)
BODY2 = (45, 45)  # far enough from BODY that two clicks are no double-click
ON_MARK = (22, 20)
FAR = (1250, 780)


class SleepTest(FishTest):
    def test_click_sleeps_and_click_wakes(self):
        p, wid = self.start()
        self.wait_awake(wid)
        self.click(*BODY)
        self.wait_asleep(wid)
        self.shot("asleep")
        self.click(*BODY2)
        self.wait_awake(wid)
        self.pointer(*FAR)
        self.wait_moving(wid)


class QuitQuestionTest(FishTest):
    def ask(self, wid):
        """Double-clicks the fish and returns the question box."""
        self.click(*BODY, repeat=2)
        box = self.window(QUESTION)
        wait_for(lambda: self.desktop.active_window() == box, 10, "the question to have focus")
        self.shot("question", box)
        return box

    def test_no_keeps_the_former_state(self):
        for asleep in (False, True):
            with self.subTest(asleep=asleep):
                p, wid = self.start()
                if asleep:
                    self.click(*BODY2)
                    self.wait_asleep(wid)
                self.ask(wid)
                self.desktop.key("alt+n")
                self.gone(QUESTION)
                (self.wait_asleep if asleep else self.wait_awake)(wid)
                self.assertIsNone(p.poll())
                self.assertEqual(self.quit(p), 0)

    def test_yes_ends_and_a_new_copy_starts_at_once(self):
        p, wid = self.start()
        self.ask(wid)
        self.desktop.key("alt+y")
        self.assertEqual(wait_exit(p), 0)
        again, _ = self.start()
        self.assertIsNone(again.poll())

    def test_dbl_click_dead_ends_without_asking(self):
        self.write_ini("[Fish]\nDblClickDead=1\n")
        p, wid = self.start()
        self.click(*BODY, repeat=2)
        self.assertEqual(wait_exit(p), 0)
        self.assertEqual(self.desktop.windows(name=QUESTION), [])


class DragTest(FishTest):
    def test_dragging_the_mark_moves_the_sleeping_fish(self):
        p, wid = self.start()
        self.click(*BODY)
        self.wait_asleep(wid)
        self.drag(wid, ON_MARK, (ON_MARK[0] + 300, ON_MARK[1] + 200))
        self.wait_asleep(wid)
        self.assertEqual(self.position(wid), (300, 200))
        # Woken, it flies on from where it was dropped, not from 0,0.
        self.click(300 + BODY[0], 200 + BODY[1])
        self.wait_awake(wid)
        moves = self.watch_moves(wid)
        self.pointer(*FAR)
        x, y = moves.next_move(timeout=10)[0]
        self.assertLessEqual(abs(x - 300), 9)
        self.assertLessEqual(abs(y - 200), 40)


class DragWithoutWindowManagerTest(DragTest):
    """No window manager to move the window: the program follows the mouse."""
    wm = False


class MenuTest(FishTest):
    def open_menu(self, p, wid):
        self.click(*BODY, button=3)
        return self.popup(p, known=[wid])

    def test_sleep_and_quit_items(self):
        p, wid = self.start()
        self.open_menu(p, wid)
        self.desktop.key("s")
        self.wait_asleep(wid)
        self.open_menu(p, wid)
        self.desktop.key("s")
        self.wait_awake(wid)
        self.open_menu(p, wid)
        self.desktop.key("x")
        box = self.window(QUESTION)
        wait_for(lambda: self.desktop.active_window() == box, 10, "the question to have focus")
        self.desktop.key("alt+y")
        self.assertEqual(wait_exit(p), 0)


if __name__ == "__main__":
    rig.main()
