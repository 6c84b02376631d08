#!/usr/bin/env python3
"""Where `fernstow here --encrypt` takes its password from: the terminal, asked twice without echo
(driven here through a pseudo-terminal), or a file only its owner may read; never the arguments
or the settings file. A password that cannot be had stops the backup with exit status 2 before
anything is written.

    password_test.py FERNSTOW
"""
import os
import pty
import select
import shutil
import subprocess
import sys
import tempfile
import zipfile

fernstow = os.path.abspath(sys.argv[1])
work = tempfile.mkdtemp(prefix="fernstow-password-")
env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"))
failures = []
PASSWORD = "p4ss wörd"


def check(what, expected, actual):
    if expected != actual:
        failures.append(f"{what}\n  expected: {expected!r}\n  actual:   {actual!r}")


def project():
    """A fresh project folder with no archive beside it."""
    proj = os.path.join(work, "proj")
    shutil.rmtree(proj, ignore_errors=True)
    os.makedirs(os.path.join(proj, "Alpha"))
    with open(os.path.join(proj, "Alpha", "a.txt"), "w") as f:
        f.write("the project's text\n")
    return proj


def archives(proj):
    return sorted(n for n in os.listdir(proj) if n != "Alpha")


def run(*args, setting=None):
    """fernstow in a session of its own: no controlling terminal, as under cron or ssh -T."""
    if setting:
        subprocess.run([fernstow, "settings", setting], env=env, check=True, capture_output=True)
    return subprocess.run([fernstow, *args], env=env, capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=120,
                          start_new_session=True)


def on_terminal(args, answers):
    """fernstow on a pseudo-terminal, each answer typed after the prompt that asks for it; the
    terminal's whole output, the exit status, and the command line and environment the process
    showed while it asked."""
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(fernstow, [fernstow, *args], env)
    shown, seen = b"", b""

    def read_until(text):
        nonlocal shown
        while text not in shown:
            # A prompt that never comes fails the test rather than hanging it.
            if not select.select([fd], [], [], 60)[0]:
                raise AssertionError(f"no {text!r} on the terminal; it showed {shown!r}")
            shown += os.read(fd, 1024)

    for prompt, answer in zip([b"Password for the archive: ", b"The same password again: "], answers):
        read_until(prompt)
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            seen += f.read()
        with open(f"/proc/{pid}/environ", "rb") as f:
            seen += f.read()
        os.write(fd, answer.encode() + b"\n")
    try:
        while chunk := os.read(fd, 1024):
            shown += chunk
    except OSError:  # the terminal closed with the process
        pass
    status = os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1])
    return shown.decode(errors="replace"), status, seen


def judged(what, archive, password):
    """7-Zip restores the project with the password, and refuses the archive without it."""
    out = os.path.join(work, "out")
    shutil.rmtree(out, ignore_errors=True)
    restored = subprocess.run(["7z", "x", f"-p{password}", f"-o{out}", archive], capture_output=True)
    check(f"{what}: 7z x with the password", 0, restored.returncode)
    with open(os.path.join(out, "Alpha", "a.txt")) as f:
        check(f"{what}: restored", "the project's text\n", f.read())
    wrong = subprocess.run(["7z", "t", "-pwrong", archive], capture_output=True)
    check(f"{what}: 7z t with a wrong password fails", 2, wrong.returncode)
    with zipfile.ZipFile(archive) as z:
        files = [i for i in z.infolist() if not i.is_dir()]
        check(f"{what}: every file's entry is AES-encrypted", [(1, 99)] * len(files),
              [(i.flag_bits & 1, i.compress_type) for i in files])


# A password file only its owner may read or write is taken, its first line without the break;
# one that others may read or write is refused, as is one that is not there.
for mode, taken in [(0o600, True), (0o400, True), (0o644, False), (0o640, False), (0o604, False), (0o620, False)]:
    proj = project()
    secret = os.path.join(work, "pw")
    with open(secret, "w") as f:
        f.write(PASSWORD + "\nsecond line\n")
    os.chmod(secret, mode)
    done = run("here", "--password-file", secret, os.path.join(proj, "Alpha"))
    if taken:
        check(f"mode {mode:o}: exit 0", 0, done.returncode)
        check(f"mode {mode:o}: the summary says encrypted", True, done.stderr.rstrip().endswith(", encrypted (AES-256)"))
        check(f"mode {mode:o}: one archive", 1, len(archives(proj)))
        judged(f"mode {mode:o}", os.path.join(proj, archives(proj)[0]), PASSWORD)
    else:
        check(f"mode {mode:o}: exit 2", 2, done.returncode)
        check(f"mode {mode:o}: said", f'fernstow: "{secret}" may be read or written by others than its owner: '
              "make it its owner's alone (chmod 600)\n", done.stderr)
        check(f"mode {mode:o}: nothing written", [], archives(proj))
    check(f"mode {mode:o}: the password is not on stderr", False, PASSWORD in done.stderr)

# 99 bytes are the most 7-Zip takes: one more is refused, and so is a line of a gigabyte, read no further.
for length, taken in [(99, True), (100, False), (1 << 30, False)]:
    proj = project()
    secret = os.path.join(work, "pw")
    with open(secret, "w") as f:
        f.truncate(0)
    os.truncate(secret, length)  # zero bytes: the password is NULs, and only the length matters here
    with open(secret, "r+b") as f:
        f.write(b"p" * min(length, 200))
    os.chmod(secret, 0o600)
    done = run("here", "--password-file", secret, os.path.join(proj, "Alpha"))
    what = f"a password file of {length} bytes"
    check(f"{what}: exit", 0 if taken else 2, done.returncode)
    if taken:
        judged(what, os.path.join(proj, archives(proj)[0]), "p" * 99)
    else:
        check(f"{what}: said", True, "longer than 99 bytes" in done.stderr)
    os.remove(secret)

proj = project()
done = run("here", "--password-file", os.path.join(work, "absent"), os.path.join(proj, "Alpha"))
check("a missing file: exit 2", 2, done.returncode)
check("a missing file: said", True, done.stderr.startswith(f'fernstow: Cannot open file "{work}/absent": '))
check("a missing file: nothing written", [], archives(proj))
fifo = os.path.join(work, "pw-pipe")
os.mkfifo(fifo, 0o600)
done = run("here", "--password-file", fifo, os.path.join(proj, "Alpha"))  # no writer: it must not wait for one
check("a named pipe: exit 2", 2, done.returncode)
check("a named pipe: nothing written", [], archives(proj))
done = run("here", os.path.join(proj, "Alpha"), "--password-file")
check("--password-file without a file: exit 2", 2, done.returncode)
check("--password-file without a file: said", "fernstow: --password-file needs a value after it",
      done.stderr.splitlines()[0])

# Without a terminal and without a file there is nobody to ask: by the option or by the setting.
for args, setting in [(["--encrypt"], None), ([], "Encrypt=1")]:
    proj = project()
    done = run("here", *args, os.path.join(proj, "Alpha"), setting=setting)
    what = " ".join(args) or setting
    check(f"{what}, no terminal: exit 2", 2, done.returncode)
    check(f"{what}, no terminal: said", "fernstow: encryption needs a password, and there is no terminal to ask "
          "for it on: give --password-file FILE\n", done.stderr)
    check(f"{what}, no terminal: nothing written", [], archives(proj))
run("settings", "Encrypt=0")

# On a terminal: asked twice, never echoed; two that differ, an empty one, or one 7-Zip would not
# take, are refused; Ctrl-C at the prompt stops, on a line of its own.
LONG = "x" * 100
for answers, status, said in [([PASSWORD, PASSWORD + "x"], 2, "fernstow: the two passwords differ; nothing was done"),
                              ([""], 2, "fernstow: the password is empty; nothing was done"),
                              ([LONG, LONG], 2, "fernstow: the password is longer than 99 bytes"),
                              (["\x03"], 130, "\nfernstow: Stopped before the backup was complete"),
                              ([PASSWORD, PASSWORD], 0, ", encrypted (AES-256)")]:
    proj = project()
    shown, exit_status, seen = on_terminal(["here", "--encrypt", os.path.join(proj, "Alpha")], answers)
    what = f"typed {len(answers)}, {'alike' if status == 0 else 'refused'}"
    check(f"{what}: exit {status}", status, exit_status)
    check(f"{what}: said", True, said in shown)
    check(f"{what}: no echo", False, PASSWORD in shown)
    check(f"{what}: not in the command line or the environment", False, PASSWORD.encode() in seen)
    check(f"{what}: archives", 1 if status == 0 else 0, len(archives(proj)))
    if status == 0:
        judged(what, os.path.join(proj, archives(proj)[0]), PASSWORD)

# Nothing the user has keeps the password: not the settings folder, where the settings live.
for root, _, files in os.walk(os.path.join(work, "config")):
    for name in files:
        with open(os.path.join(root, name), "rb") as f:
            check(f"{name} does not hold the password", False, PASSWORD.encode() in f.read())

shutil.rmtree(work)
for failure in failures:
    print("FAIL:", failure)
print("password_tests:", f"{len(failures)} failed" if failures else "all checks passed")
sys.exit(1 if failures else 0)
