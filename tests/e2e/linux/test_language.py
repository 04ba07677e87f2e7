"""The user's language: English texts for an English user, and for a user
whose language has no catalog; the other tests run in Japanese."""
import rig
from rig import FishTest, wait_exit, wait_for

BODY = (30, 35)


class LanguageTest(FishTest):
    def test_english_menu_settings_and_question(self):
        for language in ("en", "fr:de"):
            with self.subTest(LANGUAGE=language):
                p, wid = self.start_fish(LANGUAGE=language)
                # English marks the access letter within the word: Se&ttings.
                self.desktop.click(*BODY, button=3)
                self.popup(p, known=[wid])
                self.desktop.key("t")
                win = self.window("Kettlewing Settings")
                wait_for(lambda: self.desktop.active_window() == win, 10, "the settings window to have focus")
                self.shot("settings-" + language.replace(":", "-"), win)
                self.desktop.key("alt+F4")
                self.gone("Kettlewing Settings")

                self.desktop.click(*BODY, repeat=2)
                box = self.window("Confirm")
                wait_for(lambda: self.desktop.active_window() == box, 10, "the question to have focus")
                self.assertFalse(self.desktop.windows(name=rig.QUESTION))
                self.desktop.key("alt+y")
                self.assertEqual(wait_exit(p), 0)


if __name__ == "__main__":
    rig.main()
