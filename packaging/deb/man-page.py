#!/usr/bin/env python3
"""man-page.py README VERSION DATE: prints fernstow(1) in roff, made from the README's section
"The fernstow command": its block of commands becomes the COMMANDS list, its paragraphs the
DESCRIPTION, its table the list of exit statuses. Only the Markdown that section uses is read:
one fenced block, paragraphs with `code`, and tables."""
import re
import sys

SECTION = "## The fernstow command"


def escaped(text):
    """Plain text for roff: backslashes doubled, minus signs told from hyphens, other than ASCII as
    named characters, and no line that starts like a request."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    text = "".join(c if ord(c) < 128 else f"\\[u{ord(c):04X}]" for c in text)
    return "\\&" + text if text[:1] in (".", "'") else text


def inline(text):
    """A line of Markdown with `code` in bold."""
    parts = re.split(r"`([^`]*)`", text)
    return "".join(escaped(p) if i % 2 == 0 else f"\\fB{escaped(p)}\\fR" for i, p in enumerate(parts))


def section_lines(readme):
    lines = open(readme, encoding="utf-8").read().splitlines()
    start = lines.index(SECTION) + 1
    end = next((i for i in range(start, len(lines)) if lines[i].startswith("## ")), len(lines))
    return lines[start:end]


def commands(block):
    """Each command of the block, with the lines that tell what it does."""
    # An option of some commands stands on an indented line of its own: "    here, backup: --encrypt".
    option = re.compile(r"^\s+([a-z, ]+:)\s+(--\S+(?: [A-Z]+)?)\s*(.*)$")
    entries = []
    for line in block:
        if m := option.match(line):
            entries.append([m.group(2), [m.group(1)] + ([m.group(3)] if m.group(3) else [])])
        elif line.startswith("fernstow "):
            parts = re.split(r"\s{2,}", line.strip(), maxsplit=1)
            entries.append([parts[0], parts[1:]])
        elif entries and line.strip():
            entries[-1][1].append(line.strip())
    out = [".SH COMMANDS"]
    for usage, what in entries:
        out += [".TP", f"\\fB{escaped(usage)}\\fR", escaped(" ".join(what))]
    return out


def table(rows):
    """Rows of a two-column table, its header and rule aside, as a list of tagged paragraphs."""
    out = []
    for row in rows[2:]:
        tag, text = [cell.strip() for cell in row.strip().strip("|").split("|", 1)]
        out += [".TP", f"\\fB{inline(tag)}\\fR", inline(text)]
    return out


def main():
    readme, version, date = sys.argv[1:4]
    out = [f'.TH FERNSTOW 1 "{date}" "fernstow {version}" "User Commands"',
           ".SH NAME",
           "fernstow \\- back up project folders as dated ZIP archives, without the build junk",
           ".SH SYNOPSIS",
           "\\fBfernstow\\fR \\fICOMMAND\\fR [\\fIARGS\\fR...]"]
    lines = section_lines(readme)
    description = [".SH DESCRIPTION"]
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("```"):
            end = lines.index(lines[i][:3], i + 1)
            out += commands(lines[i + 1:end])
            i = end + 1
        elif line.startswith("|"):
            rows = []
            while i < len(lines) and lines[i].startswith("|"):
                rows.append(lines[i])
                i += 1
            description += table(rows)
        elif line.strip():
            paragraph = []
            while i < len(lines) and lines[i].strip() and not lines[i].startswith(("|", "```")):
                paragraph.append(inline(lines[i].strip()))
                i += 1
            description += [".PP"] + paragraph
        else:
            i += 1
    print("\n".join(out + description))


main()
