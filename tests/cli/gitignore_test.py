#!/usr/bin/env python3
"""fernstow preview judged by git itself, on generated trees with generated ignore files: a table
of rule shapes, then randomised trees and rules from fixed seeds. In every case the files Fernstow
would store are exactly those `git ls-files --others --exclude-standard` lists (a nested
repository asked in its turn), and each file or folder it leaves out is one git ignores, named
with the rule `git check-ignore -v` names.

    gitignore_test.py FERNSTOW [RUNNER]

With a runner (Wine) FERNSTOW is the Windows build, which matches without regard to case as git
does there by default: git then answers with core.ignoreCase=true, and the trees hold only names
Windows can hold, none two that differ in case alone.
"""
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

fernstow = os.path.abspath(sys.argv[1])
runner = sys.argv[2] if len(sys.argv) > 2 else None
ignore_case = runner is not None
work = tempfile.mkdtemp(prefix="fernstow-gitignore-")
base_env = {k: v for k, v in os.environ.items() if not k.startswith("GIT_")}
base_env["GIT_CONFIG_NOSYSTEM"] = "1"
failures = []

# The tree most rule shapes are tried on, under the project folder "proj".
STANDARD = [
    "a.c", "a.o", "b.txt", "Makefile", "README", ".env", ".hidden/h.txt", "#top", "!bang", "sp ace.txt",
    "Upper.TXT", "UPPER/x.c", "lit[1].txt", "foo", "bar/foo", "abc/foo/x", "abc/def/foo/y",
    "build/x.o", "build/y.c", "build/sub/z.c", "src/a.o", "src/main.c", "src/build/gen.c",
    "src/deep/er/a.c", "src/deep/er/foo.txt", "src/deep/foo/bar", "doc/Readme.md", "doc/#notes",
    "doc/!bang", "a/b/c/d", "a/d", "a/b/d", "ab/x", "logs/debug.log", "logs/2024/x.log", "logs/keep.txt",
    "한글/파일.txt", "한글.log", "파일.log", "node_modules/pkg/index.js", "node_modules/.bin/x", "empty/", "Ärger.txt",
    "x/ärger.md", " lead.c",
]
# Names only Unix holds: a trailing blank, characters Windows refuses, two that differ in case.
UNIX_ONLY = ["trail ", "star*name", "back\\slash", "q?mark", "Build/Out.o", "B.TXT"]


class Case:
    def __init__(self, name, rules, tree=None, repos=("proj",), select="proj", home=None, xdg=True,
                 setting=1, separate=None, portable=True):
        self.name = name
        self.rules = {(k if k.startswith(("proj", "store", "outer")) else "proj/" + k): v for k, v in rules.items()}
        tree = STANDARD + ([] if ignore_case else UNIX_ONLY) if tree is None else tree
        self.tree = [p if p.startswith(("proj", "outer")) else "proj/" + p for p in tree]
        self.repos, self.select, self.home, self.xdg = repos, select, home or {}, xdg
        self.setting, self.separate, self.portable = setting, separate or {}, portable


def shape(name, text, **kw):
    return Case(name, {".gitignore": text}, **kw)


SHAPES = [
    shape("comments and blank lines", "# a.c\n#a.o\n\n   \nb.txt\n"),
    shape("escaped # and !", "\\#top\n\\!bang\n#notes\n"),
    shape("trailing spaces", "b.txt   \nsp ace.txt \nfoo\\ \ntrail\\ \n"),
    shape("a trailing tab counts", "b.txt\t\na.c\t \n"),
    shape("negation", "*.o\n!a.o\n"),
    shape("anchored negation", "*.o\n!/a.o\n"),
    shape("no re-inclusion under an excluded folder", "build/\n!build/y.c\n!build/sub/\n"),
    shape("re-inclusion under excluded contents", "build/*\n!build/y.c\n"),
    shape("whitelist", "*\n!*/\n!*.c\n"),
    shape("whitelist from the top", "/*\n!/src/\n/src/*\n!/src/deep/\n"),
    shape("negated then excluded again", "*.log\n!logs/*.log\nlogs/2024/\n"),
    shape("folder-only", "build/\nfoo/\n"),
    shape("folder-only with a slash inside", "src/build/\nabc/foo/\n"),
    shape("anchored", "/a.o\n/build\nsrc/a.o\ndeep/er\n"),
    shape("star", "*.c\nsrc/*.o\n*/foo\n"),
    shape("star inside names", "s*c/\nl*s/*.log\n*e*\n"),
    shape("question mark", "?.c\na.?\n???\n"),
    shape("brackets", "[ab].c\n[!a].o\n[^s]rc/\n[a-c]/\n"),
    shape("bracket classes", "[[:digit:]]*\n[[:upper:]]*\n*.[[:alpha:]][[:alpha:]]\n"),
    shape("bracket edges", "[]]x\n[!]]*.md\n[a-]*.txt\n\\[x\n*[[]1]*\n"),
    shape("escaped brackets", "lit\\[1\\].txt\n"),
    shape("leading **", "**/foo\n**/deep/er\n"),
    shape("trailing **", "abc/**\nsrc/deep/**\n"),
    shape("** in the middle", "a/**/d\nsrc/**/a.c\n"),
    shape("** with a folder-only slash", "**/foo/\nlogs/**/\n"),
    shape("** that is only a star", "x**y\na**d\n**.log\n"),
    shape("anchored **", "/**/x.o\n/**/deep/\n"),
    shape("every folder", "**/\n"),
    shape("** before ? and brackets", "**/?.c\n**/[!m]*.o\nsrc/**/?\n"),
    shape("dot files anywhere", "**/.*\n!.gitignore\n"),
    shape("** alone and around a name", "**/foo/**\nabc/**/foo/\n**\n!**/*.c\n"),
    shape("escapes inside patterns", "a\\.c\n\\*.o\n*\\.txt\n\\R\\E\\A\\D\\M\\E\n"),
    shape("more brackets", "*.[oa]\n*.[!c]\nsp[[:space:]]ace.txt\n[ab\n[Z-a]*\n"),
    shape("leading blanks and dots", " lead.c\n./a.c\n../b.txt\n"),
    shape("many stars", "*a*b*\n*.*.*\n**/*e*r*/*\n"),
    shape(".git named by the rules", ".git\n.git/\n**/.git/**\n"),
    shape("case beyond ASCII", "ärger.txt\n*.MD\n"),
    shape("lone slash, bang and backslash", "/\n!\n\\\n"),
    shape("unicode", "한글/\n*.log\n파일*\n"),
    shape("CRLF line ends", "*.o\r\nbuild/\r\n!a.o\r\n"),
    shape("a byte order mark", "\ufeff*.o\nb.txt\n"),
    shape("literal names and extensions", "Makefile\n.env\n*.md\n*.TXT\nREADME\nnode_modules/\n.hidden\n"),
    shape("case of letters", "*.txt\nupper/\nMAKEFILE\nbuild/\n[A-C]*\n"),
    shape("no final newline", "*.o\n!a.o"),
    Case("a folder Build against a build/ rule", {".gitignore": "build/\n*.o\n[[:lower:]]x.c\n"},
         tree=["Build/Out.o", "Build/keep/a.c", "src/BUILD/x", "a.O", "Xx.c", "notes.txt"]),
    Case("deeper ignore files with slashes inside",
         {"src/.gitignore": "deep/er/\n/deep/foo/bar\n", "a/.gitignore": "b/*/d\n/d\n", "a/b/.gitignore": "!c/\n"}),
    Case("ignore files at several levels",
         {".gitignore": "*.log\n/a.o\n", "logs/.gitignore": "!debug.log\n", "logs/2024/.gitignore": "*\n!.gitignore\n",
          "src/.gitignore": "/a.o\nbuild\n", "src/deep/.gitignore": "er/*.txt\n"}),
    Case("a deeper ignore file cannot re-include", {".gitignore": "src/deep/\n", "src/deep/er/.gitignore": "!a.c\n"}),
    Case("ignore files that ignore themselves", {".gitignore": ".gitignore\n*.o\n", "src/.gitignore": "*.c\n.gitignore\n"}),
    Case("info/exclude under .gitignore", {".git/info/exclude": "*.txt\n!b.txt\n", ".gitignore": "b.txt\n"}),
    Case("info/exclude taken back by .gitignore", {".git/info/exclude": "*.c\n", ".gitignore": "!main.c\n"}),
    Case("a nested repository starts afresh",
         {".gitignore": "*.o\n*.md\n", "sub/.gitignore": "!a.o\nkeep.c\n", "sub/.git/info/exclude": "*.txt\n"},
         tree=STANDARD + ["sub/a.o", "sub/keep.c", "sub/doc/x.md", "sub/n.txt", "sub/deep/b.o"], repos=("proj", "proj/sub")),
    Case("a nested repository left out whole", {".gitignore": "sub/\n"},
         tree=STANDARD + ["sub/a.o", "sub/k.c"], repos=("proj", "proj/sub")),
    Case("a repository whose .git is a file",
         {"store/proj.git/info/exclude": "*.txt\n", ".gitignore": "*.o\n"}, separate={"proj": "store/proj.git"}),
    Case("a nested repository whose .git is a file", {".gitignore": "*.c\n", "sub/.gitignore": "!*.c\n*.o\n"},
         tree=STANDARD + ["sub/a.o", "sub/k.c"], repos=("proj", "proj/sub"), separate={"proj/sub": "store/sub.git"}),
    Case("rules above the selected folder",
         {".gitignore": "src/a.o\n/src/build/\n*.txt\n!src/deep/er/foo.txt\ner/\n", ".git/info/exclude": "main.c\n"},
         select="proj/src"),
    Case("rules two levels above", {".gitignore": "src/deep/er/a.c\n*.txt\n", "src/.gitignore": "!foo.txt\n"},
         select="proj/src/deep"),
    Case("a selected folder that the rules above name", {".gitignore": "src/\n*.o\n"}, select="proj/src"),
    Case("a selected folder inside one that the rules above name", {".gitignore": "/src/\n*.txt\n[!a]*/\n"},
         select="proj/src/deep"),
    Case("without a repository the ignore files from the selected folder down",
         {"outer/.gitignore": "*.c\n", "outer/proj/.gitignore": "*.o\n", "outer/proj/src/.gitignore": "!a.o\n"},
         tree=["outer/" + p for p in ["proj/" + q for q in STANDARD]], repos=(), select="outer/proj"),
    Case(".fernstowignore alone, without git, the setting off",
         {".fernstowignore": "*.o\n!a.o\nbuild/\n", "src/.fernstowignore": "*.c\n", ".gitignore": "*.txt\n"},
         repos=(), setting=0),
    Case(".fernstowignore alone, without git, the setting on", {".fernstowignore": "*.o\n", "src/.fernstowignore": "/deep/\n"},
         repos=()),
    Case(".fernstowignore wins over .gitignore",
         {".gitignore": "*.o\nb.txt\n", ".fernstowignore": "!a.o\n*.md\n", "src/.fernstowignore": "main.c\n!*.o\n"}),
    Case(".fernstowignore without the setting in a repository",
         {".gitignore": "*.o\n", ".fernstowignore": "*.c\n", ".git/info/exclude": "*.txt\n"}, setting=0),
    Case(".fernstowignore above the selected folder", {".fernstowignore": "*.c\n", "src/.fernstowignore": "!main.c\n"},
         select="proj/src"),
    Case(".fernstowignore above the selected folder, the setting off",
         {".fernstowignore": "*.c\n", "src/.fernstowignore": "*.o\n", ".gitignore": "*.txt\n"}, select="proj/src",
         setting=0),
    Case(".fernstowignore across a nested repository, the setting off",
         {".fernstowignore": "*.o\n", "sub/.gitignore": "*.c\n", "sub/.fernstowignore": "!a.o\n*.md\n"},
         tree=STANDARD + ["sub/a.o", "sub/b.o", "sub/k.c", "sub/x.md"], repos=("proj", "proj/sub"), setting=0),
    Case("a global excludes file under XDG_CONFIG_HOME", {".gitignore": "!b.txt\n*.o\n"},
         home={"xdg/git/ignore": "*.txt\n!a.o\n"}, portable=False),
    Case("a global excludes file under HOME/.config", {".gitignore": "!b.txt\n"},
         home={".config/git/ignore": "*.txt\nbuild/\n"}, xdg=False, portable=False),
    Case("core.excludesFile in .gitconfig", {".gitignore": "*.o\n"},
         home={".gitconfig": "[core]\n\texcludesFile = {home}/my-ignores\n", "my-ignores": "*.c\n",
               "xdg/git/ignore": "*.txt\n"}, portable=False),
    Case("core.excludesfile with ~", {},
         home={".gitconfig": "[user]\n\tname = x\n[core]\n\texcludesfile = ~/.gitignore_global\n",
               ".gitignore_global": "*.md\nnode_modules/\n"}, portable=False),
    Case("core.excludesFile in XDG_CONFIG_HOME/git/config", {},
         home={"xdg/git/config": "[core]\n\texcludesFile = {home}/g\n", "g": "*.log\n"}, portable=False),
]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)


def git(args, cwd, env, given=None, check=True):
    prefix = ["git", "-c", "core.ignoreCase=true"] if ignore_case else ["git"]
    return subprocess.run(prefix + args, cwd=cwd, env=env, input=given, capture_output=True, check=check).stdout


def listed(folder, env):
    """What git lists in folder, a nested repository listed by git run inside it."""
    names = set()
    for name in os.fsdecode(git(["ls-files", "--others", "--exclude-standard", "-z"], folder, env)).split("\0"):
        if name.endswith("/"):
            names |= {name + inner for inner in listed(os.path.join(folder, name), env)}
        elif name:
            names.add(name)
    return names


def build(case, root):
    for path in case.tree:
        if path.endswith("/"):
            os.makedirs(os.path.join(root, path), exist_ok=True)
        else:
            write(os.path.join(root, path), path)
    for repo in case.repos:
        if repo in case.separate:
            gitdir = os.path.join(root, case.separate[repo])
            os.makedirs(os.path.dirname(gitdir), exist_ok=True)
            subprocess.run(["git", "init", "-q", "--separate-git-dir", gitdir, os.path.join(root, repo)], check=True,
                           env=base_env)
            # Relative, so that the copy made for the expected answer and Windows find it too.
            write(os.path.join(root, repo, ".git"), "gitdir: " + os.path.relpath(gitdir, os.path.join(root, repo)) + "\n")
        else:
            subprocess.run(["git", "init", "-q", os.path.join(root, repo)], check=True, env=base_env)
    for path, text in case.rules.items():
        write(os.path.join(root, path), text)
    home = os.path.join(root, "home")
    for path, text in case.home.items():
        write(os.path.join(home, path), text.replace("{home}", home))
    env = dict(base_env, HOME=home)
    env.pop("XDG_CONFIG_HOME", None)
    if case.xdg:
        env["XDG_CONFIG_HOME"] = os.path.join(home, "xdg")
    return env


def append(path, line):
    """Adds a line to an ignore file, made if missing; whether it was made."""
    made = not os.path.exists(path)
    text = "" if made else open(path, encoding="utf-8").read()
    write(path, text + ("\n" if text and not text.endswith("\n") else "") + line)
    return made


def escaped(name):
    return "".join("\\" + c if c in "*?[\\!# " else c for c in name)


def git_view(case, root, env):
    """The folder and environment in which git gives the expected answer: the tree itself, or a
    copy whose .gitignore files hold what Fernstow reads: the .fernstowignore files after them;
    without the setting, nothing of git's own, no repository but one made at the selected folder;
    and, since a selected folder is never left out by the rules above it, each folder from the
    repository's root down to it taken back in last. Also the names of the .gitignore files only the
    copy has, whether the copy's rules are the tree's, line for line, and its repositories."""
    uses_own = any(os.path.basename(p) == ".fernstowignore" for p in case.rules)
    repo = max((r for r in case.repos if case.select == r or case.select.startswith(r + "/")), key=len,
               default=None) if case.setting else None
    above = [] if repo in (None, case.select) else os.path.relpath(case.select, repo).split("/")
    exact = repo is not None and case.setting and not uses_own
    if exact and not above:
        return root, env, set(), True, case.repos
    view = root + ".view"
    shutil.copytree(root, view, symlinks=True)
    made = set()
    for folder, subfolders, files in os.walk(view):
        if ".git" in subfolders:
            subfolders.remove(".git")
            if not case.setting:
                shutil.rmtree(os.path.join(folder, ".git"))
        if ".git" in files and not case.setting:
            os.remove(os.path.join(folder, ".git"))
        own, theirs = os.path.join(folder, ".fernstowignore"), os.path.join(folder, ".gitignore")
        if not case.setting and os.path.exists(theirs):
            write(theirs, "")
        if os.path.exists(own) and append(theirs, open(own, encoding="utf-8").read()):
            made.add(os.path.relpath(theirs, view))
    for i, name in enumerate(above):
        append(os.path.join(view, repo, *above[:i], ".gitignore"), "!/" + escaped(name) + "/\n")
    if not case.setting:
        env = dict(env, HOME=os.path.join(view, "nohome"), XDG_CONFIG_HOME=os.path.join(view, "nohome"))
    repos = case.repos
    if repo is None:
        subprocess.run(["git", "init", "-q", os.path.join(view, case.select)], check=True, env=base_env)
        repos = [case.select] + [r for r in case.repos if r.startswith(case.select + "/") and case.setting]
    return view, env, made, exact, repos


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def preview(root, case, env, *options):
    selected = os.path.join(root, case.select)
    if runner:
        command = [runner, fernstow, "preview", *options, windows_path(selected)]
    else:
        command = [fernstow, "preview", *options, selected]
    done = subprocess.run(command, cwd=root, env=env, capture_output=True)
    # Bytes that would not print as themselves come as \xHH, a backslash before an x too.
    text = re.sub(rb"\\x([0-9A-F]{2})", lambda m: bytes([int(m.group(1), 16)]), done.stdout)
    lines = [line.rstrip("\r") for line in text.decode("utf-8", "replace").split("\n") if line.rstrip("\r")]
    return done.returncode, lines, done.stderr.decode("utf-8", "replace")


def fail(case, what):
    """Counts a failure; the first of a case shows how to make the case again."""
    if not failures or failures[-1][0] is not case:
        rules = "".join(f"\n    {path}: {text!r}" for path, text in {**case.rules, **case.home}.items())
        print(f"FAIL: {case.name}, select {case.select}, repositories {list(case.repos)}, "
              f"GitIgnore={case.setting}, rules:{rules}")
    failures.append((case, what))
    print("  " + what)


def stored_name(line, top):
    """The name relative to the selected folder; "" for the selected folder itself."""
    if not line.startswith(top + "/"):
        return None
    return line[len(top) + 1:]


def judge(case, number):
    root = os.path.join(work, str(number))
    env = build(case, root)
    settings_for(case, env)
    view, view_env, made, exact, repos = git_view(case, root, env)
    top = os.path.basename(case.select)
    selected = os.path.join(view, case.select)
    expected = listed(selected, view_env) - {os.path.relpath(os.path.join(view, m), selected) for m in made}

    status, lines, err = preview(root, case, env)
    if status != 0:
        return fail(case, f"preview exits {status}: {err.strip()}")
    names = [stored_name(line, top) for line in lines]
    if None in names:
        return fail(case, f"a name outside {top}/: {lines[names.index(None)]!r}")
    stored = {n for n in names if n and not n.endswith("/") and ".git" not in n.split("/")}
    if stored != expected:
        fail(case, f"stored but ignored by git: {sorted(stored - expected)}; "
                         f"listed by git but left out: {sorted(expected - stored)}")
    if case.select in case.repos and case.select not in case.separate and ".git/HEAD" not in names:
        fail(case, ".git is not kept")
    judge_excluded(case, root, env, view, view_env, repos, top, stored, exact)


def judge_excluded(case, root, env, view, view_env, repos, top, stored, exact):
    """Each name --excluded gives is ignored by git, by the rule git names (for the cases git reads
    as they are); together with the stored files they cover the tree."""
    status, lines, err = preview(root, case, env, "--excluded")
    if status != 0:
        return fail(case, f"preview --excluded exits {status}: {err.strip()}")
    left_out = {}
    for line in lines:
        rule, tab, name = line.rpartition("\t")
        name = stored_name(name, top)
        if not tab or name is None:
            return fail(case, f"--excluded prints {line!r}")
        left_out[name.rstrip("/")] = rule
    for path in case.tree:
        if not path.startswith(case.select + "/") or path.endswith("/"):
            continue
        name = path[len(case.select) + 1:]
        parts = name.split("/")
        covered = [p for p in ("/".join(parts[:i]) for i in range(len(parts) + 1)) if p in left_out]
        if (name in stored) == bool(covered):
            fail(case, f"{name} is {'stored and left out' if covered else 'neither stored nor left out'}")
    by_repo = {}
    for name in left_out:
        repo = max((r for r in repos if (case.select + "/" + name).startswith(r + "/")), key=len)
        by_repo.setdefault(os.path.join(view, repo), []).append(name)
    for repo_root, names in by_repo.items():
        paths = [os.path.relpath(os.path.join(view, case.select, name), repo_root) for name in names]
        for name, (source, line_number, pattern) in zip(names, check_ignore(repo_root, paths, view_env)):
            rule = left_out[name]
            if not source or pattern.startswith("!"):
                fail(case, f"{name} is left out by {rule!r}, but git does not ignore it")
            elif exact and not same_rule(rule, source, line_number, pattern, repo_root, root, view, case):
                fail(case, f"{name} is left out by {rule!r}; git names {source}:{line_number}:{pattern}")


def check_ignore(repo_root, paths, env):
    """git check-ignore -v's source, line and pattern for each path, empty where no rule matches."""
    out = git(["check-ignore", "-v", "-n", "-z", "--stdin"], repo_root, env,
              b"".join(os.fsencode(p) + b"\0" for p in paths), check=False)
    fields = os.fsdecode(out).split("\0") + [""] * (4 * len(paths))
    return [tuple(fields[i:i + 3]) for i in range(0, 4 * len(paths), 4)]


def same_rule(rule, source, line_number, pattern, repo_root, root, view, case):
    """Whether Fernstow's PATH:LINE:PATTERN names the line git names, wherever each counts its path
    from."""
    tail = f":{line_number}:{pattern}"
    if not rule.endswith(tail):
        return False
    path = rule[: -len(tail)]
    if runner:
        path = (path[2:] if path[1:3] == ":\\" else path).replace("\\", "/")
    git_file = os.path.join(repo_root, source)
    if git_file.startswith(view + "/"):
        git_file = root + git_file[len(view):]
    candidates = [os.path.join(root, path), os.path.join(root, os.path.dirname(case.select), path),
                  os.path.join(root, case.select, path)]
    return any(os.path.exists(c) and os.path.samefile(c, git_file) for c in candidates)


settings_in_force = {}


def settings_for(case, env):
    """Exclusion rows, Ext and Dir off, so that only the ignore rules decide; GitIgnore as the case
    says. Natively each case has its own settings folder; the Windows build has the prefix's."""
    flags_off = [f"{key}=0" for key, _, value in (l.partition("=") for l in settings_text.splitlines())
                 if value in ("0", "1") and key not in ("Verify", "GitIgnore")]
    values = [*flags_off, "Ext=", "Dir=", f"GitIgnore={case.setting}"]
    if runner:
        if settings_in_force.get("GitIgnore") != case.setting:
            subprocess.run([runner, fernstow, "settings", *values], check=True, stdout=subprocess.DEVNULL)
            settings_in_force["GitIgnore"] = case.setting
        return
    folder = env.get("XDG_CONFIG_HOME") or os.path.join(env["HOME"], ".config")
    subprocess.run([fernstow, "settings", *values], check=True, stdout=subprocess.DEVNULL,
                   env=dict(env, XDG_CONFIG_HOME=folder))


# Randomised cases: names and patterns from small sets, so that rules and names meet often.
FOLDERS = ["a", "b", "build", "src", "Ab", "lib", "x y", "가나", "node_modules", "out"]
FILES = ["a.c", "a.o", "b.o", "main.c", "x.txt", "Y.TXT", "foo", "foo.c", "run.log", "한.md", "c d.c", ".env",
         "A.O", "b"]


def random_tree(rng):
    """Paths of 20 to 60 files; no name is both a file and a folder, and under Wine no two names of a
    folder differ in case alone."""
    kinds, tree = {}, []
    for _ in range(rng.randint(20, 60)):
        parts = [rng.choice(FOLDERS) for _ in range(rng.choice([0, 1, 1, 2, 2, 3, 4]))] + [rng.choice(FILES)]
        fits = True
        for i, part in enumerate(parts):
            key = "/".join(parts[:i] + [part.lower() if ignore_case else part])
            kind = (part, i == len(parts) - 1)
            fits = fits and kinds.setdefault(key, kind) == kind
        if fits and "/".join(parts) not in tree:
            tree.append("/".join(parts))
    return tree


def random_segment(rng):
    name = rng.choice(FOLDERS + FILES)
    return rng.choice([name, name, "*", "**", "*" + os.path.splitext(name)[1], name[0] + "*", "?" + name[1:],
                       "[" + name[0] + "z]" + name[1:], "[!" + name[0] + "]*", name.upper(), "\\" + name])


def random_pattern(rng):
    pattern = "/".join(random_segment(rng) for _ in range(rng.choice([1, 1, 1, 2, 2, 3])))
    if rng.random() < 0.2:
        pattern = "/" + pattern
    if rng.random() < 0.2:
        pattern += "/"
    if rng.random() < 0.3:
        pattern = "!" + pattern
    if rng.random() < 0.1:
        pattern = rng.choice(["# ", "", ""]) + pattern + "  "
    return pattern


def random_case(seed):
    rng = random.Random(seed)
    tree = random_tree(rng)
    folders = sorted({os.path.dirname(p) for p in tree})
    rules = {}
    for folder in rng.sample(folders, min(len(folders), rng.randint(1, 4))):
        name = rng.choice([".gitignore"] * 4 + [".fernstowignore"])
        rules[os.path.join(folder, name)] = "".join(random_pattern(rng) + "\n" for _ in range(rng.randint(1, 6)))
    if rng.random() < 0.3:
        rules[".git/info/exclude"] = random_pattern(rng) + "\n"
    repos = ["proj"]
    inner = [f for f in folders if f and "/" not in f]
    if inner and rng.random() < 0.25:
        repos.append("proj/" + rng.choice(inner))
    select = "proj"
    if inner and rng.random() < 0.25:
        select = "proj/" + rng.choice(inner)
    return Case(f"random {seed}", rules, tree=tree, repos=tuple(repos), select=select)


def main():
    global settings_text
    if subprocess.run(["git", "rev-parse"], cwd=work, env=base_env, capture_output=True).returncode == 0:
        raise SystemExit(f"{work} is inside a git repository: set TMPDIR elsewhere")
    settings_text = subprocess.run((([runner] if runner else []) + [fernstow, "settings"]), capture_output=True,
                                   check=True, env=dict(base_env, XDG_CONFIG_HOME=os.path.join(work, "defaults")),
                                   text=True).stdout
    cases = [c for c in SHAPES if c.portable or not runner] + [random_case(seed) for seed in range(20 if runner else 120)]
    # The Windows build's settings are the prefix's: the cases that want the setting off come together.
    cases.sort(key=lambda c: -c.setting)
    try:
        for number, case in enumerate(cases):
            judge(case, number)
    finally:
        shutil.rmtree(work)
    print(f"gitignore: {len(cases)} cases, {len({id(c) for c, _ in failures})} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
