"""The single-copy guard under a race, on Linux.

Many copies started at the same instant with DoubleExe 0 leave exactly one
running; copies allowed to run side by side (DoubleExe 1) never block others.

Usage: guard_race_test.py KETTLEWING [ROUNDS] [COPIES]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "linux"))
import rig  # noqa: E402
from rig import FISH, FishTest, wait_exit, wait_for  # noqa: E402

ROUNDS = 10
COPIES = 20


class GuardRace(FishTest):
    wm = False  # no window manager: the race is the program's, not openbox's

    def race(self, copies):
        started = [self.launch() for _ in range(copies)]
        # The losers leave by themselves; wait until only the winners run.
        return started

    def test_copies_started_at_once_leave_exactly_one(self):
        for round_ in range(ROUNDS):
            with self.subTest(round=round_):
                started = self.race(COPIES)
                survivors = wait_for(
                    lambda: [p for p in started if p.poll() is None]
                    if sum(p.poll() is None for p in started) <= 1 else None,
                    60, "all but one copy to leave")
                self.assertEqual(len(survivors), 1)
                self.assertTrue(all(p.returncode == 0 for p in started if p not in survivors))
                wid = self.fish_window(survivors[0])
                self.assertEqual(self.desktop.windows(name=FISH), [wid])
                self.assertEqual(self.quit(survivors[0]), 0)

    def test_copies_allowed_side_by_side_all_run(self):
        self.write_ini("[Unit]\nDoubleExe=1\n")
        started = self.race(5)
        wait_for(lambda: len(self.desktop.windows(name=FISH)) == 5, 60, "five fish")
        self.assertTrue(all(p.poll() is None for p in started))
        for p in started:
            self.assertEqual(self.quit(p), 0)


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        rig.BINARY = os.path.abspath(sys.argv.pop(1))
    for name in ("ROUNDS", "COPIES"):
        if len(sys.argv) > 1 and sys.argv[1].isdigit():
            globals()[name] = int(sys.argv.pop(1))
    import unittest
    unittest.main()
