"""A locked or disconnected session, on the Windows build under Wine: the fish
rests, neither ticking nor watching the pointer, and carries on where it was
when the user is back. Wine never locks a session: the driver sends the
program's owner window WM_WTSSESSION_CHANGE as the system does, and returns
once the program has handled it."""
import time

import winrig
from winrig import FishWatch, WineTest, wait_for

# Long enough for dozens of the flying fish's steps, or for several looks of
# the pointer watch, which polls under Wine.
REST_SECONDS = 1.5


class Session(WineTest):
    def session(self, fish, *reasons):
        owner = self.rig.info(fish).owner
        for reason in reasons:
            self.rig.driver("session", owner, reason)

    def assert_rests(self, fish, place):
        """The fish stays at `place` for REST_SECONDS. Each reading is answered
        by the program's own loop, so it is running, not stuck."""
        end = time.monotonic() + REST_SECONDS
        while time.monotonic() < end:
            self.assertEqual(self.position(fish), place)

    def test_a_flying_fish_stops_while_away_and_flies_on_from_there(self):
        cases = [  # (the session goes away, comes back)
            (["lock"], ["unlock"]),
            (["remote-disconnect"], ["remote-connect"]),
        ]
        self.pointer(1200, 700)
        p, fish = self.start()
        watch = FishWatch(self.desktop)
        self.addCleanup(watch.close)
        for away, back in cases:
            with self.subTest(away=away):
                watch.moves(3)  # flying
                self.session(fish, *away)
                place = self.position(fish)
                self.assert_rests(fish, place)
                watch.skip()
                self.assertEqual(watch.place, place)
                self.session(fish, *back)
                watch.assert_own_steps(self, watch.moves(3))
        self.assertEqual(self.quit(p), 0)

    def test_a_waiting_fish_sees_the_pointer_moved_while_away(self):
        p, fish, _ = self.held_fish()
        place = self.position(fish)
        # Switched away: locked, then disconnected; back: connected, then unlocked.
        self.session(fish, "lock", "console-disconnect")
        self.pointer(1100, 700)
        self.assert_rests(fish, place)
        self.session(fish, "console-connect")  # still locked
        self.assert_rests(fish, place)
        self.session(fish, "unlock")
        wait_for(lambda: self.position(fish) != place, 10, "the fish to fly off")
        self.assertEqual(self.quit(p), 0)


if __name__ == "__main__":
    winrig.run_tests()
