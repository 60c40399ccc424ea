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
Numbers are kept as the document writes them (no rounding through float);
the tokens and typed settings are turned back into the words of the text.
"""
import decimal
import json
import sys


def plural(n, one, many):
    return f"{n} {one if n == 1 else many}"


SHIFTS = {"none": "", "minus": "-", "plus": "+"}
CTCSS = {"none": "None", "enc": "Enc", "tsq": "TSQ"}

# Each setting's key, the name of its line in the file, and its words there
# (None for a value the text gives as a number).
SETTINGS = [
    ("lcd_display", "LCD Display", ["Frequency", "Channel"]),
    ("display_mode", "Display mode", ["VFO", "Memory", "CALL"]),
    ("if_frequency_mhz", "IF Frequency", None),
    ("heterodyne", "Heterodyne", ["Lower", "Upper"]),
    ("auto_power_off_min", "Auto Power Off", None),
    ("key_lock", "Key Lock", None),
    ("tone_burst_hz", "Tone Burst", None),
    ("beep", "Beep", None),
    ("lamp_mode", "Lamp mode", ["5sec timer", "Hold"]),
    ("bell", "Bell", None),
    ("power", "Power", ["High", "Low"]),
    ("call_tone_burst", "CALL/Tone Burst", ["CALL", "Tone Burst"]),
    ("courtesy_beep", "Courtesy Beep", None),
    ("starting_memory_channel", "Starting memory number", None),
]


def setting_text(key, value):
    """The name of a setting's line and its value as the line gives it."""
    name, words = next((n, w) for k, n, w in SETTINGS if k == key)
    if words:
        [word] = [w for w in words if w.lower().replace(" ", "_") == value]
        return name, word
    if isinstance(value, bool):
        return name, "on" if value else "off"
    if key == "auto_power_off_min":
        return name, "off" if value is None else f"{value}min"
    if key == "starting_memory_channel":
        return name, f"{value} ch"
    return name, str(value)


def origin(o):
    assert (o["file"] is None) == (o["standard_input"] or o["port"] is not None), o
    return o["file"] or ("standard input" if o["standard_input"] else "the radio on " + o["port"])


def channel(c, blank):
    name = f"{c['number']:03d} ch"
    if not c["in_use"]:
        return "|".join([name] + blank)
    offset = SHIFTS[c["shift"]] + format(c["offset_mhz"], "07.4f")
    return "|".join([name, str(c["frequency_mhz"]), offset, CTCSS[c["ctcss"]], str(c["tsq_hz"]), str(c["enc_hz"]),
                     str(c["step_khz"])])


def show(d):
    lines = [origin(d["origin"])] + [channel(c, [""] * 6) for c in d["channels"]] + [""]
    return lines + ["%s: %s" % setting_text(k, v) for k, v in d["settings"].items()]


def diff(d):
    lines = ["< " + origin(d["a"]), "> " + origin(d["b"])]
    for c in d["channels"]:
        lines += ["< " + channel(c["a"], ["-"]), "> " + channel(c["b"], ["-"])]
    for s in d["settings"]:
        name, a = setting_text(s["name"], s["a"])
        lines += [f"< {name}: {a}", "> %s: %s" % setting_text(s["name"], s["b"])]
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
        source = {"default": "the default", "config": "EEP.CFG", "environment": f"EEP_COM{n}", "option": f"--com{n}"}
        lines.append(f"COM{n} is {c['device']} ({source[c['source']]})" + ("" if c["present"] else ", which is not among them"))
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
