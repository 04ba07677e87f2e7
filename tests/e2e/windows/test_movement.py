"""The fish flies after the cursor, three pixels a step, and holds near it."""
import unittest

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

    def test_holds_when_the_cursor_is_near(self):
        cx, cy = 300, 260
        self.desktop.move_pointer(cx, cy)
        p, fish = self.start()

        def held():
            a = self.rig.fish_pos(fish)
            b = self.rig.fish_pos(fish)
            return a == b and abs(a[0] - cx) < 50 and abs(a[1] - cy) < 50 and a
        pos = wait_for(held, 30, "the fish to hold near the cursor", interval=0.2)
        # It stays there for as long as the cursor does.
        for _ in range(3):
            self.assertEqual(self.rig.fish_pos(fish), pos)
        self.quit(p, fish)


if __name__ == "__main__":
    unittest.main()
