"""A desktop's settings portal for the tests, on the session bus: owns
org.freedesktop.portal.Desktop and serves org.freedesktop.portal.Settings at
/org/freedesktop/portal/desktop with one setting, GNOME's mouse double-click.

fake_portal.py VALUE   ReadAll answers the setting as VALUE; prints "ready" once the name is
                       its own and "read" after each ReadAll. Each line on standard input is a
                       new VALUE, sent as SettingChanged; it prints "changed" after each.

A VALUE is a whole number (an int32, as GSettings gives it) or, after "text:", a string.
"""

import sys

from gi.repository import Gio, GLib

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
INTERFACE = "org.freedesktop.portal.Settings"
NAMESPACE = "org.gnome.desktop.peripherals.mouse"
KEY = "double-click"
INTROSPECTION = f"""
<node>
  <interface name="{INTERFACE}">
    <method name="ReadAll">
      <arg type="as" name="namespaces" direction="in"/>
      <arg type="a{{sa{{sv}}}}" name="value" direction="out"/>
    </method>
    <signal name="SettingChanged">
      <arg type="s" name="namespace"/>
      <arg type="s" name="key"/>
      <arg type="v" name="value"/>
    </signal>
  </interface>
</node>
"""


def variant(text):
    if text.startswith("text:"):
        return GLib.Variant("s", text[len("text:"):])
    return GLib.Variant("i", int(text))


def main():
    value = variant(sys.argv[1])
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    interface = Gio.DBusNodeInfo.new_for_xml(INTROSPECTION).interfaces[0]

    def method_call(_bus, _sender, _path, _interface, method, _parameters, invocation):
        if method != "ReadAll":
            invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)
            return
        invocation.return_value(GLib.Variant("(a{sa{sv}})", ({NAMESPACE: {KEY: value}},)))
        print("read", flush=True)

    bus.register_object(PATH, interface, method_call, None, None)
    # DBUS_NAME_FLAG_DO_NOT_QUEUE: the name at once, or a failure.
    reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus", "RequestName", GLib.Variant("(su)", (NAME, 4)),
                          GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, -1, None)
    if reply.unpack()[0] != 1:
        sys.exit(f"fake_portal.py: cannot own {NAME}")
    print("ready", flush=True)
    loop = GLib.MainLoop()

    def line_came(source, _condition):
        nonlocal value
        line = source.readline()
        if not line:
            loop.quit()
            return False
        value = variant(line.strip())
        bus.emit_signal(None, PATH, INTERFACE, "SettingChanged",
                        GLib.Variant("(ssv)", (NAMESPACE, KEY, value)))
        bus.flush_sync(None)
        print("changed", flush=True)
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, line_came)
    loop.run()


main()
