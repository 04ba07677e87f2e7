/* Moves KWin's pointer, as a device would, for the Wayland end-to-end test:
 *   kwin_pointer_mover X Y
 * through KWin's fake-input protocol. KWin offers that protocol only to a
 * program named in a .desktop file (X-KDE-Wayland-Interfaces), which the rig
 * writes. Exit 3: the protocol was not offered. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>

#include "fake-input-client-protocol.h"

static struct org_kde_kwin_fake_input* fake_input;

static void add(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                uint32_t version) {
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0)
        fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface,
                                      version < 4 ? version : 4);
}

static void remove_global(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener listener = {add, remove_global};

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s X Y\n", argv[0]);
        return 2;
    }
    struct wl_display* display = wl_display_connect(NULL);
    if (display == NULL) {
        fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, NULL);
    wl_display_roundtrip(display);
    if (fake_input == NULL) {
        fprintf(stderr, "org_kde_kwin_fake_input was not offered\n");
        return 3;
    }
    org_kde_kwin_fake_input_authenticate(fake_input, "kettlewing-test", "moves the pointer");
    org_kde_kwin_fake_input_pointer_motion_absolute(fake_input, wl_fixed_from_double(atof(argv[1])),
                                                    wl_fixed_from_double(atof(argv[2])));
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
