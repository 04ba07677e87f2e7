/* Kettlewing pointer helper, GNOME Shell 45 and later.
 *
 * Owns org.kettlewing.PointerHelper on the session bus. Kettlewing runs on
 * XWayland, where the X server sees the pointer only over X windows; this
 * tells it where the pointer is everywhere: GetPointer answers at once, and
 * Moved is sent at most every 25 ms while the pointer moves, never while it
 * rests. Positions are in stage coordinates, with the stage's size.
 */
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

const NAME = 'org.kettlewing.PointerHelper';
const PATH = '/org/kettlewing/PointerHelper';
const IFACE = `<node>
  <interface name="org.kettlewing.PointerHelper1">
    <method name="GetPointer">
      <arg type="i" direction="out" name="x"/>
      <arg type="i" direction="out" name="y"/>
      <arg type="i" direction="out" name="stageWidth"/>
      <arg type="i" direction="out" name="stageHeight"/>
    </method>
    <signal name="Moved">
      <arg type="i" name="x"/>
      <arg type="i" name="y"/>
      <arg type="i" name="stageWidth"/>
      <arg type="i" name="stageHeight"/>
    </signal>
  </interface>
</node>`;
const PERIOD_MS = 25;

export default class PointerHelper extends Extension {
    enable() {
        this._object = Gio.DBusExportedObject.wrapJSObject(IFACE, this);
        this._object.export(Gio.DBus.session, PATH);
        this._name = Gio.bus_own_name_on_connection(Gio.DBus.session, NAME,
            Gio.BusNameOwnerFlags.NONE, null, null);
        this._tracker = global.backend.get_cursor_tracker();
        this._tracker.track_position();
        this._moved = this._tracker.connect('position-invalidated', () => this._schedule());
        this._pending = 0;
    }

    disable() {
        if (this._pending)
            GLib.source_remove(this._pending);
        this._pending = 0;
        this._tracker.disconnect(this._moved);
        this._tracker.untrack_position();
        this._tracker = null;
        Gio.bus_unown_name(this._name);
        this._object.unexport();
        this._object = null;
    }

    GetPointer() {
        const [x, y] = global.get_pointer();
        return [x, y, global.stage.width, global.stage.height];
    }

    // One signal for all the moves of a period, with where the pointer is then.
    _schedule() {
        if (this._pending)
            return;
        this._pending = GLib.timeout_add(GLib.PRIORITY_DEFAULT, PERIOD_MS, () => {
            this._pending = 0;
            this._object.emit_signal('Moved', new GLib.Variant('(iiii)', this.GetPointer()));
            return GLib.SOURCE_REMOVE;
        });
    }
}
