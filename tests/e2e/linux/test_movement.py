"""Movement: the fish flies after the pointer, holds near it, and the
settings file's Intvl and NotStop change how."""
import time

import rig
from rig import Desktop, FishTest, wait_for

FAR = (1250, 780)  # lower right of the 1280x800 screen


class MovementTest(FishTest):
    def track(self, wid, until, timeout=30):
        """Distinct positions of the window until until(positions) holds."""
        seen = [self.position(wid)]

        def step():
            p = self.position(wid)
            if p != seen[-1]:
                seen.append(p)
            return until(seen)
        wait_for(step, timeout, "the fish to get on")
        return seen

    def test_flies_toward_the_pointer_in_steps_of_three(self):
        p, wid = self.start(pointer=FAR)
        seen = self.track(wid, lambda s: s[-1][0] >= 120)
        xs = [x for x, _ in seen]
        self.assertTrue(all(x % 3 == 0 for x in xs), xs)
        self.assertTrue(all(b > a for a, b in zip(xs, xs[1:])), xs)
        self.assertGreater(seen[-1][1], 0)

    def place_pointer_on(self, wid, moves):
        """Puts the pointer just below-right of the flying fish's corner.
        Every tick that starts after this sees it; only a tick already under
        way may still take one step."""
        x, y = self.position(wid)
        self.pointer(x + 10, y + 10)
        moves.moves()  # the flight so far

    def test_holds_while_the_pointer_is_near_and_goes_on_when_it_leaves(self):
        p, wid = self.start(pointer=FAR)
        self.wait_moving(wid)
        moves = self.watch_moves(wid)
        self.place_pointer_on(wid, moves)
        # Flying on, it would take sixty steps in these 1.5 s; a busy machine
        # only makes fewer.
        time.sleep(1.5)
        self.assertLessEqual(len(moves.moves()), 1, "the fish flew on near the pointer")
        self.pointer(*FAR)
        moves.next_move(timeout=10)

    def test_resting_fish_stays_put_until_the_pointer_jumps_away(self):
        # Never stopping, it moves at the first tick after the jump.
        self.write_ini("[Fish]\nNotStop=1\n")
        p, wid = self.start(pointer=FAR)
        self.wait_moving(wid)
        moves = self.watch_moves(wid)
        self.place_pointer_on(wid, moves)
        # Moves inside the hold box wake it for a look, no more.
        x, y = self.desktop.pointer()
        for dx in (10, 20, 5):
            self.pointer(x + dx, y + dx)
        time.sleep(0.5)  # a score of periods in which it may not fly on
        self.assertLessEqual(len(moves.moves()), 1, "the fish moved while it rested")
        held = self.position(wid)
        self.pointer(*FAR)
        first = moves.next_move(timeout=10)
        self.assertNotEqual(first[0], held)

    def test_stops_and_punches_unless_not_stop(self):
        # Moving right, a punch shows FishRS: its outline reaches column 78,
        # for one 200 ms period. Every outline is watched, none is missed.
        punch = lambda edges: any(e > 66 for e in edges)
        p, wid = self.start(pointer=(40, 40))
        shapes = self.watch_shapes(wid)
        self.pointer(*FAR)
        # About a third of the arc ends punch; there are a score of them
        # before the fish reaches the pointer.
        wait_for(lambda: punch(shapes.right_edges()), 60, "a punch")
        self.quit(p)

        self.write_ini("[Fish]\nNotStop=1\nIntvl=10\n")
        p, wid = self.start(pointer=(40, 40))
        shapes = self.watch_shapes(wid)
        self.pointer(*FAR)
        # A dozen turning points of the arc, where it would stop and may punch.
        edges = []

        def far_enough():
            edges.extend(shapes.right_edges())
            return self.position(wid)[0] >= 600
        wait_for(far_enough, 60, "the fish to cover 600 px")
        edges.extend(shapes.right_edges())
        self.assertFalse(punch(edges), edges)

    def test_intvl_sets_the_step_period(self):
        # One-sided: 25 steps at Intvl=40 (the slowest the speed bar allows)
        # cannot take less than 24 periods, 0.96 s; the default 25 ms would
        # take 0.6 s. A slow machine only makes it longer.
        self.write_ini("[Fish]\nNotStop=1\nIntvl=40\n")
        p, wid = self.start(pointer=FAR)
        self.wait_moving(wid)
        x0 = self.position(wid)[0]
        t0 = time.monotonic()
        wait_for(lambda: self.position(wid)[0] >= x0 + 75, 20, "25 steps")
        self.assertGreaterEqual(time.monotonic() - t0, 0.9)


class PointerOnAnotherScreenTest(FishTest):
    """A display of two X screens: the fish lives on the first; on the second
    the pointer has no place on the fish's screen, and reading it there fails."""

    def make_desktop(self):
        return Desktop(*self.screen, wm=self.wm, tray=self.tray, second_screen=(640, 480))

    def test_a_pointer_that_cannot_be_read_moves_nothing(self):
        # Never stopping, the fish re-aims at the pointer at each arc's end.
        self.write_ini("[Fish]\nNotStop=1\n")
        p, wid = self.start(pointer=FAR)
        self.wait_moving(wid)
        moves = self.watch_moves(wid)
        moves.moves()
        # Read as a place on the first screen, (5, 5) of the second would turn
        # the flying fish back to the top-left corner within an arc or two.
        self.desktop.warp_pointer(5, 5, screen=1)
        steps = []

        def took(count):
            steps.extend(moves.moves())
            return len(steps) >= count
        wait_for(lambda: took(80), 20, "80 steps")
        xs = [x for x, _ in steps]
        self.assertTrue(all(b >= a for a, b in zip(xs, xs[1:])), f"turned back: {xs}")
        # Back on the fish's screen, the pointer is read again.
        self.desktop.warp_pointer(40, 40, screen=0)

        def turned_back():
            took(0)
            return any(b[0] < a[0] for a, b in zip(steps, steps[1:]))
        wait_for(turned_back, 20, "the fish to turn back")


if __name__ == "__main__":
    rig.main()
