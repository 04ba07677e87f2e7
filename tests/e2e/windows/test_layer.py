"""The Windows layer's full-screen watch and Run-key entry on their own
(kw_win_layer_test.exe, beside the driver), on the Wine desktop: target windows
of the driver made full-screen, maximised, minimised and closed; Run values of
this copy, of another copy, and ones turned off in Task Manager; the settings
window and the quit question laid out from the declared forms."""
import os

import winrig
from winrig import DRIVER, WineTest, run_wine


class Layer(WineTest):
    def test_fullscreen_watch_and_run_key(self):
        exe = os.path.join(os.path.dirname(DRIVER), "kw_win_layer_test.exe")
        code, out = run_wine(self.desktop, exe, "fullscreen", "run-key", timeout=240)
        print(out)
        self.assertNotIn("FAIL", out)
        self.assertEqual(code, 0, out)

    def test_settings_window_and_question_laid_out(self):
        exe = os.path.join(os.path.dirname(DRIVER), "kw_win_layer_test.exe")
        code, out = run_wine(self.desktop, exe, "layout", timeout=120)
        print(out)
        self.assertNotIn("FAIL", out)
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    winrig.run_tests()
