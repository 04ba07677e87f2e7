"""GNOME: on GNOME Shell (headless, with XWayland) the fish follows the
pointer over a native Wayland window, told by its Shell extension where the
pointer is; the program turns the installed extension on itself."""
import dbus

import wayland_rig
from wayland_rig import POINTS, START, WAIT, FollowsThePointer, GnomeSession, wait_for

UUID = "kettlewing-pointer-legacy@kettlewing.org"  # GNOME 43


class GnomeTest(FollowsThePointer, wayland_rig.unittest.TestCase):
    def make_session(self):
        return GnomeSession(installed=self._testMethodName != "test_before_the_next_log_in")

    def extensions(self):
        return dbus.Interface(self.bus.get_object("org.gnome.Shell", "/org/gnome/Shell"),
                              "org.gnome.Shell.Extensions")

    def setUp(self):
        super().setUp()
        self.bus = self.session.bus()
        self.addCleanup(self.bus.close)

    def test_extension_turned_off_and_on_while_it_runs(self):
        self.session.move_pointer(*START)
        p, wid = self.start_fish()
        self.wait_near(wid, START, WAIT)
        self.assertTrue(self.extensions().DisableExtension(UUID))
        wait_for(lambda: "GNOME:gnome-helper-off" in self.told(), WAIT, "the notice")
        self.assertIsNone(p.poll(), "the program ended")
        # Back on: followed again, without a restart.
        self.assertTrue(self.extensions().EnableExtension(UUID))
        wait_for(lambda: self.bus.name_has_owner("org.kettlewing.PointerHelper"), WAIT,
                 "the helper back on the bus")
        self.session.move_pointer(*POINTS[0])
        self.wait_near(wid, POINTS[0], WAIT)
        self.assertEqual(self.told(), ["GNOME:gnome-helper-off"])

    def test_before_the_next_log_in(self):
        # Installed during this session: the Shell has not seen the
        # extension. The user is told to log in again.
        p, wid = self.start_fish()
        wait_for(lambda: self.told(), WAIT, "the notice")
        self.assertEqual(self.told(), ["GNOME:gnome-log-in-again"])
        self.assertIsNone(p.poll(), "the program ended")


if __name__ == "__main__":
    wayland_rig.main()
