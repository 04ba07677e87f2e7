"""Crash safety of the settings save.

A process saving the settings over and over is killed with SIGKILL at random
moments; every time, the file must be whole: exactly the file it started as,
with each setting either old or new, and beside it at most the
one temporary file a killed save leaves, which the next save takes over. Then
a disk with no room left: the save is refused, says why, and the file stays
as it was.

Usage: kill_save_test.py SAVE_LOOP [TRIALS]
"""
import os
import random
import re
import subprocess
import sys
import tempfile
import time
import unittest

SAVE_LOOP = sys.argv[1] if len(sys.argv) > 1 else "save_loop"
TRIALS = int(sys.argv[2]) if len(sys.argv) > 2 else 300

# A hand-edited file: comments, an unknown section, CRLF, odd spacing.
TEMPLATE = ("; my fish\r\n[Unit]\r\nNoTaskTray={0}\r\n  DoubleExe = {1}\r\n\r\n"
            "[Other]\r\nkeep=me\r\n[Fish]\r\nDblClickDead={2}\r\nNotStop={3}\r\nIntvl={4}\r\nFullScreenHide={5}\r\n"
            "; end\r\n")
VALUE = re.compile(r"NoTaskTray=(\d+)\r\n  DoubleExe = (\d+)\r\n.*DblClickDead=(\d+)\r\n"
                   r"NotStop=(\d+)\r\nIntvl=(\d+)\r\nFullScreenHide=(\d+)\r\n", re.S)


def whole(text):
    """True when text is the template with each value old or new."""
    m = VALUE.search(text)
    if not m:
        return False
    values = m.groups()
    allowed = [("0", "1")] * 4 + [("10", "40"), ("0", "1")]
    return (all(v in ok for v, ok in zip(values, allowed))
            and text == TEMPLATE.format(*values))


class KillWhileSaving(unittest.TestCase):
    def test_sigkill_at_random_moments_leaves_a_whole_file(self):
        rng = random.Random(20261215)
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "kettlewing.ini")
            with open(path, "w", newline="") as f:
                f.write(TEMPLATE.format(0, 0, 0, 0, 10, 0))
            killed_mid_run = 0
            for trial in range(TRIALS):
                p = subprocess.Popen([SAVE_LOOP, path])
                time.sleep(rng.uniform(0.0, 0.015))
                if p.poll() is None:
                    killed_mid_run += 1
                p.kill()
                p.wait()
                with open(path, newline="") as f:
                    text = f.read()
                self.assertTrue(whole(text), f"trial {trial}: damaged file:\n{text!r}")
                # Temporary files never pile up: one name per settings file.
                others = set(os.listdir(tmp)) - {"kettlewing.ini"}
                self.assertLessEqual(others, {"kettlewing.ini.tmp"}, f"trial {trial}")
            self.assertGreater(killed_mid_run, TRIALS * 9 // 10)


@unittest.skipUnless(os.geteuid() == 0, "mounting a tiny file system needs root")
class FullDisk(unittest.TestCase):
    def test_refused_write_keeps_the_file(self):
        with tempfile.TemporaryDirectory() as mnt:
            subprocess.run(["mount", "-t", "tmpfs", "-o", "size=8k", "tmpfs", mnt], check=True)
            try:
                path = os.path.join(mnt, "kettlewing.ini")
                original = TEMPLATE.format(1, 1, 1, 1, 40, 1)
                with open(path, "w", newline="") as f:
                    f.write(original)
                # Fill every block that is left.
                fd = os.open(os.path.join(mnt, "filler"), os.O_WRONLY | os.O_CREAT)
                try:
                    while os.write(fd, b"\0" * 512):
                        pass
                except OSError:
                    pass
                finally:
                    os.close(fd)
                r = subprocess.run([SAVE_LOOP, path, "1"], capture_output=True, text=True)
                self.assertEqual(r.returncode, 3, r.stderr)
                self.assertIn("に書き込めません（ディスクに空きがありません）", r.stderr)
                with open(path, newline="") as f:
                    self.assertEqual(f.read(), original)
                self.assertEqual(sorted(os.listdir(mnt)), ["filler", "kettlewing.ini"])
            finally:
                subprocess.run(["umount", mnt], check=True)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
