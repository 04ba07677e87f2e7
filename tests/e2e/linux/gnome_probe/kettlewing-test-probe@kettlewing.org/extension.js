/* For the end-to-end tests only: tells the rig the Shell's X display and
 * where the Shell has the pointer, and takes screenshots, which GNOME no
 * longer lets other programs take. */
const { Gio, GLib, Shell } = imports.gi;
const Main = imports.ui.main;

const IFACE = `<node>
  <interface name="org.kettlewing.TestProbe">
    <method name="Display"><arg type="s" direction="out" name="display"/></method>
    <method name="LeaveOverview"><arg type="b" direction="out" name="left"/></method>
    <method name="Pointer">
      <arg type="i" direction="out" name="x"/>
      <arg type="i" direction="out" name="y"/>
    </method>
    <method name="Screenshot">
      <arg type="s" direction="in" name="path"/>
      <arg type="b" direction="out" name="done"/>
    </method>
  </interface>
</node>`;

class Probe {
    enable() {
        this._object = Gio.DBusExportedObject.wrapJSObject(IFACE, this);
        this._object.export(Gio.DBus.session, '/org/kettlewing/TestProbe');
        this._name = Gio.bus_own_name_on_connection(Gio.DBus.session, 'org.kettlewing.TestProbe',
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        Gio.bus_unown_name(this._name);
        this._object.unexport();
    }

    Display() {
        return GLib.getenv('DISPLAY') || '';
    }

    // The Shell opens the Activities overview, which hides X windows, once
    // it has started: true once it has started and the overview is closed.
    LeaveOverview() {
        if (Main.layoutManager._startingUp)
            return false;
        if (Main.overview.visible)
            Main.overview.hide();
        return !Main.overview.visible;
    }

    Pointer() {
        const [x, y] = global.get_pointer();
        return [x, y];
    }

    ScreenshotAsync([path], invocation) {
        const stream = Gio.File.new_for_path(path).replace(null, false, Gio.FileCreateFlags.NONE, null);
        new Shell.Screenshot().screenshot(false, stream, (shot, result) => {
            let done = true;
            try {
                shot.screenshot_finish(result);
            } catch (e) {
                done = false;
            }
            stream.close(null);
            invocation.return_value(new GLib.Variant('(b)', [done]));
        });
    }
}

function init() {
    return new Probe();
}
