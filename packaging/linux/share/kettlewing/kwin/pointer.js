// Kettlewing's KWin script (Plasma 5.27 and later): tells the program where
// the pointer is, every 25 ms while it moves and not at all while it rests.
// Loaded and unloaded by the program over D-Bus.
var last = "";

function send() {
    var p = workspace.cursorPos, g = workspace.virtualScreenGeometry;
    var x = Math.round(p.x), y = Math.round(p.y), key = x + "," + y;
    if (key === last)
        return;
    last = key;
    callDBus("org.kettlewing.Kettlewing", "/org/kettlewing/Pointer", "org.kettlewing.PointerSink1",
             "Update", x, y, g.width, g.height);
}

if (workspace.cursorPos === undefined) {
    // Before 5.27 scripts cannot see the pointer.
    callDBus("org.kettlewing.Kettlewing", "/org/kettlewing/Pointer", "org.kettlewing.PointerSink1",
             "Unsupported");
} else {
    // A timer rather than cursorPosChanged, which fires at every mouse event.
    var timer = new QTimer();
    timer.interval = 25;
    timer.timeout.connect(send);
    timer.start();
    send();
}
