/* For the end-to-end tests only: tells the rig the Shell's X display and
 * takes screenshots, which GNOME no longer lets other programs take. */
const { Gio, GLib, Shell } = imports.gi;

const IFACE = `<node>
  <interface name="org.kettlewing.TestProbe">
    <method name="Display"><arg type="s" direction="out" name="display"/></method>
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
