"""KDE Plasma: on KWin (headless, with XWayland) the fish follows the pointer
over a native Wayland window, told by its KWin script where the pointer is."""
import os
import sys

import wayland_rig
from wayland_rig import FollowsThePointer, KWinSession

MOVER = ""


class KWinTest(FollowsThePointer, wayland_rig.unittest.TestCase):
    def make_session(self):
        return KWinSession(MOVER)


if __name__ == "__main__":
    # test_wayland_kwin.py path/to/kettlewing path/to/kwin_pointer_mover [unittest args]
    if len(sys.argv) > 2 and not sys.argv[2].startswith("-"):
        MOVER = os.path.abspath(sys.argv.pop(2))
    wayland_rig.main()
