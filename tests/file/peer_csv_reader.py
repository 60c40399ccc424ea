#!/usr/bin/env python3
"""Loads a CSV channel list the way the usual readers of the common CSV
channel format do, and prints what each row becomes.

The format: a header line names the columns, and each later row is one
memory, its fields found by those names. Frequency and Offset are in MHz,
TStep in kHz, rToneFreq and cToneFreq in Hz. Tone is one of "", Tone, TSQL,
DTCS, DTCS-R, TSQL-R, Cross; Duplex one of "", +, -, split, off; Power, when
the column is there, a number of watts with an optional W, never empty. A
row whose field does not parse is dropped with its reason; a file that gives
no channel at all fails with "not one row gave a channel".

Prints one line per memory taken, in the order of the file:
  LOCATION FREQ_HZ DUPLEX OFFSET_HZ TONE RTONE CTONE DTCS POL RXDTCS CROSS MODE TSTEP SKIP POWER NAME
(an empty field as '', a column the file lacks as none), then a line per dropped row on standard error. Exit
status 0 when channels were found, 1 when none were.
"""
import csv
import sys

TONE_MODES = ["", "Tone", "TSQL", "DTCS", "DTCS-R", "TSQL-R", "Cross"]
DUPLEXES = ["", "+", "-", "split", "off"]
CROSS_MODES = ["Tone->Tone", "Tone->DTCS", "DTCS->Tone", "DTCS->", "->Tone", "->DTCS", "DTCS->DTCS"]
MODES = ["WFM", "FM", "NFM", "AM", "NAM", "DV", "USB", "LSB", "CW", "RTTY", "DIG", "PKT", "NCW",
         "NCWR", "CWR", "P25", "Auto", "RTTYR", "FSK", "FSKR", "DMR", "DN"]
STEPS = [5.0, 6.25, 10.0, 12.5, 15.0, 20.0, 25.0, 50.0, 100.0, 2.5, 8.33, 9.0, 30.0, 125.0, 200.0]
TONES = [67.0, 69.3, 71.9, 74.4, 77.0, 79.7, 82.5, 85.4, 88.5, 91.5, 94.8, 97.4, 100.0, 103.5,
         107.2, 110.9, 114.8, 118.8, 123.0, 127.3, 131.8, 136.5, 141.3, 146.2, 151.4, 156.7,
         159.8, 162.2, 165.5, 167.9, 171.3, 173.8, 177.3, 179.9, 183.5, 186.2, 189.9, 192.8,
         196.6, 199.5, 203.5, 206.5, 210.7, 218.1, 225.7, 229.1, 233.6, 241.8, 250.3, 254.1]
SKIPS = ["", "S", "P"]


class RowError(Exception):
    pass


def mhz_to_hz(text, what):
    """A frequency in MHz ("446.0125") in whole Hz, exactly."""
    text = text.strip()
    whole, _, frac = text.partition(".")
    if not whole.isdigit() or (frac and not frac.isdigit()) or len(frac) > 6:
        raise RowError("Invalid %s: %r" % (what, text))
    return int(whole) * 1000000 + int((frac + "000000")[:6])


def number(text, what):
    try:
        return float(text)
    except ValueError:
        raise RowError("Invalid %s: %r" % (what, text))


def one_of(text, allowed, what):
    if text not in allowed:
        raise RowError("Invalid %s: %r" % (what, text))
    return text


def power_watts(text):
    value = text.strip()
    if value.upper().endswith("W"):
        value = value[:-1].strip()
    try:
        return float(value)
    except ValueError:
        raise RowError("Power %r is not a number of watts" % text)


def parse_row(get, has):
    """The memory of one row; get(name) gives a field, has(name) whether the header has it."""
    m = {}
    m["location"] = int(number(get("Location"), "Location"))
    m["name"] = get("Name")
    m["freq"] = mhz_to_hz(get("Frequency"), "Frequency")
    m["duplex"] = one_of(get("Duplex"), DUPLEXES, "Duplex")
    m["offset"] = mhz_to_hz(get("Offset") or "0", "Offset")
    m["tmode"] = one_of(get("Tone"), TONE_MODES, "Tone")
    m["rtone"] = number(get("rToneFreq") or "88.5", "rToneFreq")
    m["ctone"] = number(get("cToneFreq") or "88.5", "cToneFreq")
    if m["tmode"] in ("Tone", "Cross") and m["rtone"] not in TONES:
        raise RowError("Invalid rToneFreq: %r" % get("rToneFreq"))
    if m["tmode"] in ("TSQL", "TSQL-R", "Cross") and m["ctone"] not in TONES:
        raise RowError("Invalid cToneFreq: %r" % get("cToneFreq"))
    m["dtcs"] = int(number(get("DtcsCode") or "23", "DtcsCode"))
    m["pol"] = get("DtcsPolarity") or "NN"
    m["rxdtcs"] = int(number(get("RxDtcsCode") or "23", "RxDtcsCode")) if has("RxDtcsCode") else m["dtcs"]
    m["cross"] = one_of(get("CrossMode") or "Tone->Tone", CROSS_MODES, "CrossMode")
    m["mode"] = one_of(get("Mode") or "FM", MODES, "Mode")
    step = number(get("TStep") or "5", "TStep")
    if step not in STEPS:
        raise RowError("Invalid TStep: %r" % get("TStep"))
    m["tstep"] = step
    m["skip"] = one_of(get("Skip"), SKIPS, "Skip")
    m["power"] = power_watts(get("Power")) if has("Power") else None
    return m


def shown(v):
    if v is None:
        return "none"
    if v == "":
        return "''"
    if isinstance(v, float):
        return ("%.2f" % v).rstrip("0").rstrip(".") if v != int(v) else "%.1f" % v
    return str(v)


def main(path):
    with open(path, newline="", encoding="utf-8-sig") as f:
        rows = list(csv.reader(f))
    if not rows:
        print("not one row gave a channel", file=sys.stderr)
        return 1
    header = [h.strip() for h in rows[0]]
    index = {name: i for i, name in enumerate(header)}
    found = 0
    for lineno, row in enumerate(rows[1:], start=2):
        if not row:
            continue

        def get(name, row=row):
            i = index.get(name)
            return row[i].strip() if i is not None and i < len(row) else ""

        try:
            m = parse_row(get, lambda name: name in index)
        except RowError as e:
            print("Line %d: %s" % (lineno, e), file=sys.stderr)
            continue
        found += 1
        print(" ".join(shown(m[k]) for k in ("location", "freq", "duplex", "offset", "tmode", "rtone",
                                              "ctone", "dtcs", "pol", "rxdtcs", "cross", "mode", "tstep",
                                              "skip", "power", "name")))
    if found == 0:
        print("not one row gave a channel", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
