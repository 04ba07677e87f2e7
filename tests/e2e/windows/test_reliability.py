"""The Windows build under faults: copies racing for the guard, the session ending."""

import winrig
from winrig import WineTest, wait_for

ROUNDS = 3
COPIES = 10


class Reliability(WineTest):
    def test_copies_started_at_once_leave_exactly_one(self):
        for round_ in range(ROUNDS):
            with self.subTest(round=round_):
                folder = self.launch().folder  # one folder and exe for every copy
                self.rig.stop_all()
                wait_for(lambda: not self.rig.mutex_held(), 20, "the guard to be free")
                copies = [self.launch(folder=folder) for _ in range(COPIES)]
                wait_for(lambda: sum(p.running() for p in copies) <= 1, 120,
                         "all but one copy to leave", interval=0.2)
                running = [p for p in copies if p.running()]
                self.assertEqual(len(running), 1)
                left = [p for p in copies if p not in running]
                self.assertEqual([p.proc.returncode for p in left], [0] * (COPIES - 1),
                                 "".join(f"\n--- a copy's stderr (exit {p.proc.returncode}):\n{p.stderr()}"
                                         for p in left if p.proc.returncode))
                self.rig.fish()
                self.assertTrue(self.rig.mutex_held())
                self.rig.stop_all()

    def test_session_end_ends_the_program_like_a_quit(self):
        program, fish = self.start()
        out = self.rig.driver("endsession", fish, timeout=20)
        self.assertIn("query=1", out)  # the program agrees to the session ending
        self.assertEqual(program.exit_code(30), 0)
        wait_for(lambda: not self.rig.mutex_held(), 20, "the guard to be released")


if __name__ == "__main__":
    winrig.run_tests()
