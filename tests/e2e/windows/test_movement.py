"""The fish flies after the cursor, three pixels a step, and holds near it."""

import winrig
from winrig import WineTest, wait_for


class Movement(WineTest):
    def test_flies_right_and_down_toward_a_far_cursor(self):
        self.desktop.move_pointer(1200, 700)
        p, fish = self.start()
        seen = [self.rig.fish_pos(fish)]
        while len(seen) < 6:
            pos = wait_for(lambda: (q := self.rig.fish_pos(fish)) != seen[-1] and q, 10, "the fish to move")
            seen.append(pos)
        xs = [x for x, _ in seen]
        self.assertEqual(xs, sorted(xs), seen)
        self.assertTrue(all(x % 3 == 0 for x in xs), f"steps of 3 from 0: {seen}")
        self.assertGreater(seen[-1][1], seen[0][1], seen)
        self.quit(p, fish)

    def held_beside(self, cx, cy):
        """Starts a copy with the pointer at (cx, cy) and waits for its fish to
        hold beside it: (program, fish, top-left corner)."""
        self.desktop.move_pointer(cx, cy)
        p, fish = self.start()

        def held():
            a = self.rig.fish_pos(fish)
            b = self.rig.fish_pos(fish)
            return a == b and abs(a[0] - cx) < 50 and abs(a[1] - cy) < 50 and a
        return p, fish, wait_for(held, 30, "the fish to hold near the cursor", interval=0.2)

    def test_holds_when_the_cursor_is_near(self):
        p, fish, pos = self.held_beside(300, 260)
        # It stays there for as long as the cursor does.
        for _ in range(3):
            self.assertEqual(self.rig.fish_pos(fish), pos)
        self.quit(p, fish)

    def test_a_resting_fish_flies_off_when_the_pointer_jumps(self):
        p, fish, pos = self.held_beside(300, 260)
        # Resting, it waits for the pointer rather than ticking. Each reading is
        # answered by the program's own loop (the driver asks the window for its
        # title), so the program is running when it is found in the same place.
        for _ in range(3):
            self.assertEqual(self.rig.fish_pos(fish), pos)
        # A move within the hold box wakes it for one look; it rests again.
        self.desktop.move_pointer(pos[0] + 10, pos[1] + 10)
        for _ in range(3):
            self.assertEqual(self.rig.fish_pos(fish), pos)
        # The pointer jumps away: the next look finds it gone and the fish flies.
        self.desktop.move_pointer(1100, 700)
        wait_for(lambda: self.rig.fish_pos(fish) != pos, 10, "the fish to fly off")
        self.assertTrue(p.running())
        self.quit(p, fish)


if __name__ == "__main__":
    winrig.run_tests()
