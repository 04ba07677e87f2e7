"""The Windows layer's pieces on their own (kw_win_layer_test.exe, beside the
driver), on the Wine desktop: the full-screen watch with target windows of the
driver made full-screen, maximised, minimised and closed; Run values of this
copy, of another copy, and ones turned off in Task Manager; the tray icon, the
guard, the settings file's reads and saves and the shell's full-screen state,
with the system's answers that Wine never gives handed in; the icons, the
settings window and the quit question at each DPI and in each language."""
import os

import winrig
from winrig import DRIVER, WineTest, run_wine


class Layer(WineTest):
    def test_every_suite(self):
        exe = os.path.join(os.path.dirname(DRIVER), "kw_win_layer_test.exe")
        code, out = run_wine(self.desktop, exe, timeout=280)
        print(out)
        self.assertNotIn("FAIL", out)
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    winrig.run_tests()
