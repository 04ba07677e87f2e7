"""The Windows layer's full-screen watch and Run-key entry on their own
(kw_win_layer_test.exe, beside the driver), on the Wine desktop: target windows
of the driver made full-screen, maximised, minimised and closed; Run values of
this copy, of another copy, and ones turned off in Task Manager."""
import os
import subprocess
import unittest

from winrig import DRIVER, WINE, WineTest, wine_env


class Layer(WineTest):
    def test_fullscreen_watch_and_run_key(self):
        exe = os.path.join(os.path.dirname(DRIVER), "kw_win_layer_test.exe")
        r = subprocess.run([WINE, exe], env=wine_env(self.desktop), capture_output=True, timeout=240)
        out = r.stdout.decode("utf-8", "replace")
        print(out)
        self.assertNotIn("FAIL", out)
        self.assertEqual(r.returncode, 0, out)


if __name__ == "__main__":
    unittest.main()
