#!/usr/bin/env python3
"""fernstow install-menu in a home of its own that already holds actions of the user's own: the
files of every file manager are written, valid, the same when written again, and gone after
--uninstall with the user's own files left byte for byte; each action, run as its manager runs
it, backs up folders whose names hold spaces, quotes, $, a line break and Korean letters.

    desktop_menu_test.py FERNSTOW

The actions call `fernstow here|backup --notify`; with no session bus, their backups write the
user's log, which is theirs and not the menu's.
"""
import os
import shlex
import shutil
import stat
import subprocess
import sys
import tempfile
import zipfile

built = os.path.abspath(sys.argv[1])
work = tempfile.mkdtemp(prefix="fernstow-desktop-menu-")
home = os.path.join(work, "home")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


# The program the actions call lives in a folder whose name needs quoting in every format.
bindir = os.path.join(work, "bin 'q' \"d\" $HOME %f 한글")
os.makedirs(bindir)
program = os.path.join(bindir, "fernstow")
# A copy, so that the path it finds for itself, and writes into the actions, is `program`.
shutil.copy(built, program)
installer = program

env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "LC_", "LANG", "DBUS_"))}
env.update(HOME=home, LC_ALL="C.UTF-8")

data = os.path.join(home, ".local/share")
config = os.path.join(home, ".config")
nautilus = os.path.join(data, "nautilus/scripts")
caja = os.path.join(config, "caja/scripts")
dolphin = os.path.join(data, "kio/servicemenus")
nemo = os.path.join(data, "nemo/actions")
uca = os.path.join(config, "Thunar/uca.xml")

USER_UCA = (
    '<?xml version="1.0" encoding="UTF-8"?>\n<!-- mine -->\n<actions>\n<action>\n\t<icon>utilities-terminal</icon>\n'
    "\t<name>Open Terminal &amp; here</name>\n\t<unique-id>1700000000000000-1</unique-id>\n"
    "\t<command>exo-open --working-directory %f --launch TerminalEmulator</command>\n"
    "\t<description>Example for a custom action</description>\n\t<patterns>*</patterns>\n"
    "\t<startup-notify/>\n\t<directories/>\n</action>\n</actions>\n"
)
USER_FILES = {
    os.path.join(nautilus, "My script"): ("#!/bin/sh\necho mine\n", 0o755),
    os.path.join(caja, "Mine"): ("#!/bin/sh\necho mine\n", 0o755),
    os.path.join(dolphin, "mine.desktop"): (
        "[Desktop Entry]\nType=Service\nMimeType=inode/directory;\nActions=m;\n\n[Desktop Action m]\nName=M\nExec=m %F\n",
        0o755),
    os.path.join(nemo, "mine.nemo_action"): ("[Nemo Action]\nName=M\nExec=m %F\nSelection=s\nExtensions=dir;\n", 0o644),
    uca: (USER_UCA, 0o644),
}
for path, (text, mode) in USER_FILES.items():
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, mode)


def snapshot():
    """Every file under home but the settings' and the log the actions' backups wrote: bytes and mode."""
    files = {}
    for root, _, names in os.walk(home):
        if root.startswith((os.path.join(config, "fernstow"), os.path.join(home, ".local", "state", "fernstow"))):
            continue
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                files[path] = (f.read(), stat.S_IMODE(os.lstat(path).st_mode))
    return files


def run(*args, extra=None, ok=True):
    result = subprocess.run([installer, *args], env={**env, **(extra or {})}, capture_output=True, text=True)
    check((result.returncode == 0) == ok, f"install-menu {args}: status {result.returncode}\n{result.stderr}")
    return result


def ours(folder):
    return sorted(n for n in os.listdir(folder) if os.path.join(folder, n) not in USER_FILES)


subprocess.run([built, "settings", "BackupDir=" + os.path.join(work, "backups")], env=env, check=True,
               capture_output=True)
os.makedirs(os.path.join(work, "backups"))

# Written, one action each but Dolphin's file, which holds both.
first = run("install-menu")
after_first = snapshot()
here_en, backup_en = "Back up here with Fernstow", "Back up into the backup folder with Fernstow"
check(ours(nautilus) == sorted([here_en, backup_en]), f"nautilus scripts: {ours(nautilus)}")
check(ours(caja) == sorted([here_en, backup_en]), f"caja scripts: {ours(caja)}")
check(ours(dolphin) == ["fernstow.desktop"], f"dolphin: {ours(dolphin)}")
check(ours(nemo) == ["fernstow-backup.nemo_action", "fernstow-here.nemo_action"], f"nemo: {ours(nemo)}")
for folder in (nautilus, caja, dolphin):
    for name in ours(folder):
        check(os.access(os.path.join(folder, name), os.X_OK), f"{name} is not executable")
check(first.stdout.count("wrote ") == 8, "first run: " + first.stdout)

# Valid. desktop-file-validate knows service menus' Type=Service but not that KDE gives them the
# keys MimeType and Actions: those two errors, and no other.
KDE_KEYS = ('key "MimeType" is present in group "Desktop Entry", but the type is "Service"',
            'key "Actions" is present in group "Desktop Entry", but the type is "Service"')
v = subprocess.run(["desktop-file-validate", os.path.join(dolphin, "fernstow.desktop")], capture_output=True, text=True)
other = [l for l in v.stdout.splitlines() if "error" in l and not any(k in l for k in KDE_KEYS)]
check(not other, "desktop-file-validate: " + v.stdout)
x = subprocess.run(["xmllint", "--noout", uca], capture_output=True, text=True)
check(x.returncode == 0, "xmllint: " + x.stderr)
with open(uca) as f:
    check(f.read().count("<unique-id>fernstow-") == 2, "uca.xml lacks our two actions")


def desktop_groups(path):
    """A desktop entry file's groups, each key's value unescaped as freedesktop.org defines it."""
    groups, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                check(line.endswith("]"), f"{path}: bad group line {line!r}")
                group = groups.setdefault(line[1:-1], {})
                continue
            key, sep, value = line.partition("=")
            check(bool(sep) and group is not None and key not in group, f"{path}: bad line {line!r}")
            out, i = "", 0
            while i < len(value):
                if value[i] == "\\" and i + 1 < len(value):
                    out += {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}[value[i + 1]]
                    i += 2
                else:
                    out += value[i]
                    i += 1
            group[key] = out
    return groups


def exec_argv(exec_value, paths):
    """An Exec value's arguments as freedesktop.org's rules read them, %F given the paths."""
    argv, word, quoted, started, i = [], "", False, False, 0
    while i < len(exec_value):
        c = exec_value[i]
        if quoted:
            if c == "\\":
                check(exec_value[i + 1] in '"`$\\', f"bad escape in {exec_value!r}")
                word += exec_value[i + 1]
                i += 1
            elif c == '"':
                quoted = False
            else:
                word += c
        elif c == '"':
            quoted, started = True, True
        elif c == " ":
            if started:
                argv.append(word)
            word, started = "", False
        else:
            check(c not in "\t\n'\\><~|&;$*?#()`", f"unquoted reserved {c!r} in {exec_value!r}")
            word, started = word + c, True
        i += 1
    check(not quoted, f"unclosed quote in {exec_value!r}")
    if started:
        argv.append(word)
    out = []
    for a in argv:
        if a == "%F":
            out += paths
        else:
            check("%" not in a.replace("%%", ""), f"field code in {a!r}")
            out.append(a.replace("%%", "%"))
    return out


nemo_here = desktop_groups(os.path.join(nemo, "fernstow-here.nemo_action"))["Nemo Action"]
check(nemo_here.get("Selection") == "notnone" and nemo_here.get("Extensions") == "dir;", f"nemo keys {nemo_here}")
service = desktop_groups(os.path.join(dolphin, "fernstow.desktop"))
check(service["Desktop Entry"].get("MimeType") == "inode/directory;", "service menu MimeType")
check(service["Desktop Entry"].get("X-KDE-ServiceTypes") == "KonqPopupMenu/Plugin", "service menu service type")

# The same again: nothing changes, and it says so.
second = run("install-menu")
check(snapshot() == after_first, "the second run changed files")
check(second.stdout.count("unchanged ") == 8 and "wrote" not in second.stdout, "second run: " + second.stdout)

# Each action, as its manager runs it, backs up two folders of awkward names into a new archive.
parent = os.path.join(work, "projects $PATH 'a' \"b\" 한글")
folders = []
for name in ("it's \"q\" $x 프로젝트", "second\nline `b` \\ %F"):
    folders.append(os.path.join(parent, name))
    os.makedirs(folders[-1])
    with open(os.path.join(folders[-1], "파일 $1.txt"), "w") as f:
        f.write("data " + name)


def archives():
    found = set()
    for folder in (parent, os.path.join(work, "backups")):
        found |= {os.path.join(folder, n) for n in os.listdir(folder) if n.endswith(".zip")}
    return found


def made_archive(what, command, runner, selection=folders):
    before = archives()
    result = runner(selection)
    new = archives() - before
    check(result.returncode == 0 and len(new) == 1, f"{what}: status {result.returncode}, new {new}\n{result.stderr}")
    if len(new) != 1:
        return
    archive = new.pop()
    check(os.path.dirname(archive) == (parent if command == "here" else os.path.join(work, "backups")),
          f"{what}: archive in the wrong place: {archive}")
    with zipfile.ZipFile(archive) as z:
        check(z.testzip() is None, f"{what}: damaged archive")
        names = z.namelist()
    for folder in selection:
        entry = os.path.basename(folder) + "/파일 $1.txt"
        check(entry in names, f"{what}: {entry!r} not in {names}")


def run_exec(argv):
    return subprocess.run(argv, env=env, capture_output=True, text=True, cwd="/")


for script_dir, variable in ((nautilus, "NAUTILUS_SCRIPT_SELECTED_FILE_PATHS"), (caja, "CAJA_SCRIPT_SELECTED_FILE_PATHS")):
    for caption, command in ((here_en, "here"), (backup_en, "backup")):
        script = os.path.join(script_dir, caption)

        # The names as arguments relative to the folder the script runs in, the paths a line each.
        def as_manager(selection, script=script, variable=variable):
            listed = "".join(p + "\n" for p in selection)
            return subprocess.run([script, *[os.path.basename(p) for p in selection]], cwd=parent,
                                  env={**env, variable: listed}, capture_output=True, text=True)

        made_archive(f"{script} with arguments", command, as_manager)

        # Without arguments the variable alone, whose paths cannot hold a line break.
        def variable_only(selection, script=script, variable=variable):
            return subprocess.run([script], cwd="/", env={**env, variable: "".join(p + "\n" for p in selection)},
                                  capture_output=True, text=True)

        made_archive(f"{script} from the variable", command, variable_only, folders[:1])

for command in ("here", "backup"):
    nemo_exec = desktop_groups(os.path.join(nemo, f"fernstow-{command}.nemo_action"))["Nemo Action"]["Exec"]
    made_archive(f"nemo {command}", command, lambda s, e=nemo_exec: run_exec(exec_argv(e, s)))
    dolphin_exec = service[f"Desktop Action fernstow-{command}"]["Exec"]
    made_archive(f"dolphin {command}", command, lambda s, e=dolphin_exec: run_exec(exec_argv(e, s)))

    # Thunar puts each path quoted for the shell in the place of %F, "%" for "%%", and parses the
    # command line as a shell's words.
    with open(uca, encoding="utf-8") as f:
        text = f.read()
    start = text.index(f"<unique-id>fernstow-{command}</unique-id>")
    cmd = text[text.index("<command>", start) + 9:text.index("</command>", start)]
    cmd = cmd.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"').replace("&amp;", "&")

    def thunar(selection, cmd=cmd):
        line = cmd.replace("%%", "\0").replace("%F", " ".join(shlex.quote(p) for p in selection)).replace("\0", "%")
        return run_exec(shlex.split(line))

    made_archive(f"thunar {command}", command, thunar)

# Korean captions where the locale is Korean; without a backup folder, the one item only, the
# English files and the backup item's gone.
subprocess.run([built, "settings", "BackupDir="], env=env, check=True, capture_output=True)
korean = run("install-menu", extra={"LC_ALL": "", "LANG": "ko_KR.UTF-8"})
check(ours(nautilus) == ["현 폴더에 백업하기"], f"korean nautilus: {ours(nautilus)}")
check(ours(nemo) == ["fernstow-here.nemo_action"], f"korean nemo: {ours(nemo)}")
check(korean.stdout.count("removed ") == 5, "korean run: " + korean.stdout)
with open(uca, encoding="utf-8") as f:
    text = f.read()
check("현 폴더에 백업하기" in text and "fernstow-backup" not in text, "korean uca.xml")

# Removed, the user's own files byte for byte as they were.
gone = run("install-menu", "--uninstall")
left = snapshot()
expected = {path: (text.encode(), mode) for path, (text, mode) in USER_FILES.items()}
check(left == expected, f"after --uninstall: {sorted(set(left) ^ set(expected))} differ or are left")
check(gone.stdout.count("removed ") == 4 and gone.stdout.count("wrote ") == 1, "uninstall: " + gone.stdout)

# A uca.xml that is no well-formed XML stops the command before it writes anything.
with open(uca, "w") as f:
    f.write(USER_UCA.replace("</action>\n</actions>", "</actions>"))
before = snapshot()
broken = run("install-menu", ok=False)
check(snapshot() == before, "a malformed uca.xml: files were written")
check("uca.xml" in broken.stderr and "well-formed" in broken.stderr, "malformed uca.xml: " + broken.stderr)

# A file of the user's own where one of ours would go stops it too.
os.remove(uca)
mine = os.path.join(nemo, "fernstow-here.nemo_action")
with open(mine, "w") as f:
    f.write("[Nemo Action]\nName=mine\n")
before = snapshot()
taken = run("install-menu", ok=False)
check(snapshot() == before, "a user's file in our place: files were written")
check("fernstow-here.nemo_action" in taken.stderr, "a user's file in our place: " + taken.stderr)
os.remove(mine)

# Without a uca.xml, one is made from the system's, whose actions Thunar would no longer read
# otherwise, and --uninstall takes it away again.
system = os.path.join(work, "xdg", "Thunar")
os.makedirs(system)
with open(os.path.join(system, "uca.xml"), "w") as f:
    f.write(USER_UCA)
dirs = {"XDG_CONFIG_DIRS": os.path.join(work, "none") + ":" + os.path.join(work, "xdg")}
run("install-menu", extra=dirs)
x = subprocess.run(["xmllint", "--noout", uca], capture_output=True, text=True)
check(x.returncode == 0, "xmllint on a new uca.xml: " + x.stderr)
with open(uca) as f:
    check("1700000000000000-1" in f.read(), "a new uca.xml keeps the system's actions")
run("install-menu", "--uninstall", extra=dirs)
check(not os.path.exists(uca), "--uninstall takes away the uca.xml it made")
run("install-menu")
run("install-menu", "--uninstall")
check(not os.path.exists(uca), "--uninstall takes away the uca.xml it made without a system one")

shutil.rmtree(work, ignore_errors=True)
if failures:
    sys.exit(f"{len(failures)} failures")
print("desktop menu: all passed")
