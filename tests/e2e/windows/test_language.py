"""The user's display language: English texts for an English user; the other
tests run in Japanese."""

import winrig
from winrig import WineTest, wait_for

VK_T = 0x54

MENU = ["&Sleep <-> Wake", "Se&ttings", "E&xit"]
CONTROL_TEXTS = [
    "No tray icon (next start)", "One copy only (next start)",
    "Quit on double-click", "Never stop (no punch, blink)", "Hide while a window is full-screen",
    "Start at log-in", "Fish speed",
    "Fast", "Slow", "OK", "Cancel", "Apply"]
QUESTION_TEXTS = ["Quit Kettlewing?", "&Yes", "&No"]


class Language(WineTest):
    def key_in(self, title, key):
        """Presses a key in the window of this title. The window manager does not
        always focus a box when it maps it (openbox and Wine 8): activate it, as
        a click on it would."""
        wid = wait_for(lambda: self.desktop.windows(name=title), 10, f"X window {title!r}")[0]
        self.desktop.run("xdotool", "windowactivate", "--sync", str(wid))
        self.desktop.key(key)

    # Wine under LC_ALL=de_DE.UTF-8 gives the quit question no X focus here, so a
    # language without a catalog is left to the core's tests and the Linux run.
    def english_texts(self, locale):
        self.pointer(400, 300)
        p, fish = self.start(LC_ALL=locale)
        x, y = self.wait_held(fish, (400, 300))
        self.click(x + 30, y + 30, button=3)
        lines = wait_for(lambda: self.rig.driver("menu", check=False).splitlines(), 10, "the menu")
        if len(lines) > 1:  # the items, where the system lets another process read them
            self.assertEqual([line.split("\t")[1] for line in lines[1:]], MENU)
        self.rig.press(VK_T)  # English marks the letter within the word
        box = self.rig.wait_window("Kettlewing Settings")
        kids = self.rig.children(box)
        self.assertEqual(sorted(t for _, _, t, _ in kids if t), sorted(CONTROL_TEXTS))
        # Each control holds its text in the system's font: the layer suite
        # "layout" measures them in-process (test_layer.py).
        self.assert_holds_its_controls(box)
        self.rig.driver("close", box)  # as its close box does
        wait_for(lambda: not self.rig.info(box).visible, 10, "the settings window to hide")

        self.click(x + 30, y + 30, repeat=2)
        question = self.rig.wait_window("Confirm")
        self.assertEqual(sorted(t for t in self.rig.texts(question) if t), sorted(QUESTION_TEXTS))
        self.assert_holds_its_controls(question)
        self.key_in("Confirm", "n")
        wait_for(lambda: not self.rig.find("Confirm"), 10, "the question to close")
        self.assertEqual(self.quit(p), 0)

    def test_english(self):
        self.english_texts("en_US.UTF-8")


if __name__ == "__main__":
    winrig.run_tests()
