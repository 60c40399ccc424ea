#!/usr/bin/env python3
"""Reads the JSON document of eep show, diff, ports or backups (the first
argument) on standard input with Python's own parser, and prints its values
as the plain text of the same command gives them, so that a test can compare
the two:
  show     the file's name, each channel's fields joined by "|" (trimmed, as
           the text's columns hold them), an empty line, the settings
  diff     the names, the channels as "< " and "> " lines ("-" for a blank
           side), the settings, the count line
  ports    standard output's device lines, then the COM lines of standard error
  backups  the paths, then the summary line of standard error
Numbers are kept as the document writes them (no rounding through float).
"""
import decimal
import json
import sys


def plural(n, one, many):
    return f"{n} {one if n == 1 else many}"


def channel(c, blank):
    name = f"{c['number']:03d} ch"
    if not c["in_use"]:
        return "|".join([name] + blank)
    offset = (c["shift"] or "") + format(c["offset"], "07.4f")
    return "|".join([name, str(c["frequency"]), offset, c["ctcss"], str(c["tsq"]), str(c["enc"]), str(c["step"])])


def show(d):
    lines = [d["file"]] + [channel(c, [""] * 6) for c in d["channels"]] + [""]
    return lines + [f"{k}: {v}" for k, v in d["settings"].items()]


def diff(d):
    lines = ["< " + d["a"], "> " + d["b"]]
    for c in d["channels"]:
        lines += ["< " + channel(c["a"], ["-"]), "> " + channel(c["b"], ["-"])]
    for s in d["settings"]:
        lines += [f"< {s['name']}: {s['a']}", f"> {s['name']}: {s['b']}"]
    assert d["channels_differ"] == len(d["channels"]) and d["settings_differ"] == len(d["settings"])
    counts = plural(d["channels_differ"], "channel", "channels"), plural(d["settings_differ"], "setting", "settings")
    return lines + [f"{counts[0]} and {counts[1]} differ"]


def ports(d):
    devices = d["devices"]
    stable = [x["stable"] or "-" for x in devices]
    sw = max([1] + [len(s) for s in stable])
    nw = max([0] + [len(x["node"]) for x in devices])
    lines = []
    for x, s in zip(devices, stable):
        parts = [x["driver"]] if x["driver"] else []
        if x["usb_id"]:
            parts.append(x["usb_id"] + (f' "{x["product"]}"' if x["product"] else ""))
        access = "you may open it" if x["may_open"] else "you may not open it"
        if not x["may_open"] and x["access"]:
            access += ": " + x["access"]
        if x["used_by"]:
            access += ", in use by " + x["used_by"]
        parts.append(access)
        parts += [f"COM{n}" for n in x["coms"]]
        lines.append(s.ljust(sw) + "  " + x["node"].ljust(nw) + "  " + "  ".join(parts))
    for n in (1, 2):
        c = d[f"com{n}"]
        lines.append(f"COM{n} is {c['device']} ({c['source']})" + ("" if c["present"] else ", which is not among them"))
    return lines


def backups(d):
    lines = []
    for i in d["images"]:
        assert i["path"].startswith(d["image_folder"])
        assert i["path"].endswith("-" + (i["radio"] + "-" if i["radio"] else "") + i["kind"] + ".img"), i
        lines.append(i["path"])
    lines += d["files"]
    images = plural(len(d["images"]), "image backup", "image backups")
    files = plural(len(d["files"]), "file backup", "file backups")
    return lines + [f"{images} in {d['image_folder']}, {files} in {d['file_folder']}"]


document = json.load(sys.stdin, parse_float=decimal.Decimal)
for line in {"show": show, "diff": diff, "ports": ports, "backups": backups}[sys.argv[1]](document):
    print(line)
