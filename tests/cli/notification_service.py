#!/usr/bin/python3
"""A stand-in for the desktop's notification service, for the tests of --notify on a private
session bus: it owns org.freedesktop.Notifications, answers each Notify with the id it replaces
or a new one, and appends the call to RECORD as a line of JSON. It writes READY once it owns the
name. With --pause SECONDS, on its first call, it keeps the program that ran the
caller (gdbus's parent) stopped for that long: a backup that started then is that much older by
its clock at its first report of progress, however fast the machine.

usage: notification_service.py RECORD READY [--pause SECONDS]

Debian's own Python, which python3-dbus and python3-gi are installed for."""
import json
import os
import signal
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"


class Service(dbus.service.Object):
    def __init__(self, bus, record, pause):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.bus, self.record, self.pause, self.last = bus, record, pause, 0

    def caller_parent(self, sender):
        pid = int(self.bus.call_blocking("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                         "GetConnectionUnixProcessID", "s", (sender,)))
        with open(f"/proc/{pid}/stat") as stat:
            return int(stat.read().rsplit(")", 1)[1].split()[1])

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u", sender_keyword="sender")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout, sender=None):
        if replaces == 0:
            self.last += 1
            if self.pause and self.last == 1:
                parent = self.caller_parent(sender)
                os.kill(parent, signal.SIGSTOP)
                GLib.timeout_add(int(self.pause * 1000), lambda: os.kill(parent, signal.SIGCONT))
        answer = replaces or self.last
        with open(self.record, "a") as record:
            record.write(json.dumps({"app": str(app), "replaces": int(replaces), "summary": str(summary),
                                     "body": str(body), "id": answer}) + "\n")
        return answer

    @dbus.service.method(NAME, out_signature="as")
    def GetCapabilities(self):
        return ["body"]


def main():
    record, ready = sys.argv[1], sys.argv[2]
    pause = float(sys.argv[4]) if len(sys.argv) > 4 and sys.argv[3] == "--pause" else 0
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    service = Service(bus, record, pause)
    open(ready, "w").close()
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
