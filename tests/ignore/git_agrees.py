#!/usr/bin/env python3
"""Random ignore files and paths, answered by git check-ignore and by ignore_probe: both must name
the same rule (its line and pattern) for every path, or none.

The paths are made in git's work tree and asked without a trailing "/", so that git finds out
itself which are folders: given "a/", check-ignore matches the text "a/" with its slash ("a/**"
takes it) and never names a "!" rule. git check-ignore names the rule of an excluded parent folder
for every path below it, so each path's folders are asked of the probe too, from the top: the first
one a rule (not a "!" rule) excludes answers for the path."""
import os
import random
import subprocess
import sys
import tempfile

PROBE = sys.argv[1]
ROUNDS = 120

NAME_CHARS = ["a", "b", "A", "B", "o", ".", "-", "_", "1", " ", "#", "!", "]", "[", "\\", "é", "Z", "z"]


def random_name(rng):
    while True:
        name = "".join(rng.choice(NAME_CHARS) for _ in range(rng.randint(1, 4)))
        if name not in (".", ".."):
            return name


def bracket(rng):
    members = rng.choice(["ab", "a-c", "A-Z", "Z-a", "c-a", "]a", "a-", "[:alpha:]", "[:upper:]", "[:lower:]",
                          "[:digit:][:punct:]", "\\]", "oé", "-", "!", "[:space:]b", "[.a.]"])
    negation = rng.choice(["", "", "!", "^"])
    return "[" + negation + members + "]"


def random_atom(rng):
    kind = rng.randrange(12)
    if kind < 5:
        return rng.choice(NAME_CHARS[:-5])
    if kind == 5:
        return "?"
    if kind == 6:
        return "*"
    if kind == 7:
        return rng.choice(["**", "***"])
    if kind == 8:
        return bracket(rng)
    if kind == 9:
        return "\\" + rng.choice(["#", "!", " ", "*", "[", "\\", "a", "?"])
    if kind == 10:
        return rng.choice(["é", "Z", "z"])
    return rng.choice(["[[:nope:]]", "[ab", "\\"]) if rng.random() < 0.1 else "a"


def random_part(rng):
    shape = rng.randrange(6)
    if shape == 0:
        return rng.choice(["**", "***", "*"])
    if shape == 1:
        return random_name(rng)
    return "".join(random_atom(rng) for _ in range(rng.randint(1, 4)))


def random_pattern(rng):
    shape = rng.randrange(10)
    if shape == 0:
        return random_name(rng)
    if shape == 1:
        return "*" + random_name(rng)
    if shape == 2:
        return "**/" + random_part(rng)
    if shape == 3:
        return random_part(rng) + "/**"
    if shape == 4:
        return random_part(rng) + "/**/" + random_part(rng)
    parts = [random_part(rng) for _ in range(rng.randint(1, 3))]
    return ("/" if rng.random() < 0.3 else "") + "/".join(parts)


def random_line(rng):
    roll = rng.random()
    if roll < 0.05:
        return ""
    if roll < 0.1:
        return "#" + random_name(rng)
    line = ("!" if rng.random() < 0.25 else "") + random_pattern(rng) + ("/" if rng.random() < 0.25 else "")
    ending = rng.random()
    if ending < 0.1:
        line += " " * rng.randint(1, 2)
    elif ending < 0.15:
        line += "\\ "
    elif ending < 0.2:
        line += "\t"
    if rng.random() < 0.1:
        line += "\r"
    return line


def random_path(rng, names):
    parts = [rng.choice(names) if rng.random() < 0.6 else random_name(rng) for _ in range(rng.randint(1, 4))]
    return "/".join(parts) + ("/" if rng.random() < 0.4 else "")


def make_tree(repo, paths):
    """Makes the folders and files `paths` name; a name that is a folder in one path is one in all."""
    folders = {p for path in paths for p in with_folders(path) if p.endswith("/")}
    tree = sorted(folders | {p for p in paths if p + "/" not in folders})
    for path in tree:
        place = os.path.join(repo, path)
        if path.endswith("/"):
            os.makedirs(place, exist_ok=True)
        else:
            open(place, "wb").close()
    return tree


def ask_git(repo, paths, insensitive):
    command = ["git", "-c", "core.ignoreCase=" + ("true" if insensitive else "false"), "check-ignore",
               "--no-index", "-v", "-n", "-z", "--stdin"]
    out = subprocess.run(command, cwd=repo, input=b"".join(p.rstrip("/").encode() + b"\0" for p in paths),
                         capture_output=True, check=False).stdout.split(b"\0")
    answers = {}
    for i in range(0, len(out) - 1, 4):
        _, line, pattern, path = out[i:i + 4]
        answers[path.decode() + ("/" if os.path.isdir(os.path.join(repo, path.decode())) else "")] = (line.decode() + ":" + pattern.decode()) if line else ""
    return answers


def ask_probe(ignore_file, paths, insensitive):
    asked = sorted({p for path in paths for p in with_folders(path)})
    out = subprocess.run([PROBE, ignore_file, "insensitive" if insensitive else "sensitive"],
                         input=b"".join(p.encode() + b"\0" for p in asked), capture_output=True,
                         check=True).stdout.split(b"\0")
    return dict(zip(asked, (answer.decode() for answer in out)))


def with_folders(path):
    parts = path.rstrip("/").split("/")
    return ["/".join(parts[:k]) + "/" for k in range(1, len(parts))] + [path]


def expected(path, probe):
    for asked in with_folders(path)[:-1]:
        answer = probe[asked]
        if answer and not answer.split(":", 1)[1].startswith("!"):
            return answer
    return probe[path]


def main():
    failures = 0
    for round_number in range(ROUNDS):
        rng = random.Random(round_number)
        insensitive = round_number % 2 == 1
        lines = [random_line(rng) for _ in range(rng.randint(1, 12))]
        names = [n for line in lines for n in line.strip("!/ \r\t").split("/") if n not in ("", ".", "..", ".git")]
        with tempfile.TemporaryDirectory() as repo:
            subprocess.run(["git", "init", "-q", repo], check=True)
            ignore_file = os.path.join(repo, ".gitignore")
            with open(ignore_file, "wb") as f:
                f.write("\n".join(lines).encode() + b"\n")
            paths = make_tree(repo, {random_path(rng, names or ["a"]) for _ in range(60)})
            git = ask_git(repo, paths, insensitive)
            probe = ask_probe(ignore_file, paths, insensitive)
        for path in paths:
            ours = expected(path, probe)
            if git.get(path) != ours:
                failures += 1
                if failures <= 20:
                    print(f"round {round_number} ({'insensitive' if insensitive else 'sensitive'}): {path!r}: "
                          f"git {git.get(path)!r}, ours {ours!r}\n  rules {lines!r}")
    print(f"{ROUNDS} rounds, {failures} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
