"""GNOME: on GNOME Shell (headless, with XWayland) the fish follows the
pointer over a native Wayland window, told by its Shell extension where the
pointer is; the program turns the installed extension on itself."""
import wayland_rig
from wayland_rig import FollowsThePointer, GnomeSession


class GnomeTest(FollowsThePointer, wayland_rig.unittest.TestCase):
    def make_session(self):
        return GnomeSession()


if __name__ == "__main__":
    wayland_rig.main()
