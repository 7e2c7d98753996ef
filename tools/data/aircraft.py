"""Builds extra/icao24plus.txt from the US civil aircraft registry (FAA releasable aircraft
database, public domain; npm: @squawk/icao-registry-data).

One aircraft per line in ascending address order: six hexadecimal address digits, a blank,
registration, TAB, type (the registry's model), TAB, sub-type (the maker). The station holds
200,000 aircraft: where the registry has more, those likeliest to be heard stay (turbine
aircraft, multi-engine aircraft, helicopters, then the newest of the others).

usage: aircraft.py icao-registry.json.gz OUT_FILE
"""
import gzip
import json
import sys

CAPACITY = 200000
TURBINE = {"turboFan", "turboJet", "turboProp", "turboShaft"}
NEVER = {"balloon", "glider", "poweredParachute", "weightShiftControl"}


def clean(value, size):
    value = (value or "").replace("\t", " ").replace("\r", " ").replace("\n", " ").strip()
    return value.encode("ascii", "ignore").decode("ascii")[:size]


def rank(record):
    kind, engine = record.get("aircraftType"), record.get("engineType")
    if engine in TURBINE:
        return 0, 0
    if kind in ("fixedWingMultiEngine", "rotorcraft", "gyroplane", "blimpOrDirigible"):
        return 1, 0
    return 2, -(record.get("yearManufactured") or 0)


def main():
    records = json.load(gzip.open(sys.argv[1]))["records"]
    usable = []
    for r in records:
        try:
            address = int(r["icaoHex"], 16)
        except (KeyError, ValueError):
            continue
        if address == 0 or address > 0xFFFFFF or r.get("aircraftType") in NEVER:
            continue
        usable.append((rank(r), address, r))
    usable.sort(key=lambda u: (u[0], u[1]))
    kept = sorted(usable[:CAPACITY], key=lambda u: u[1])
    with open(sys.argv[2], "w", newline="") as out:
        for _rank, address, r in kept:
            out.write("%06X %s\t%s\t%s\r\n" % (address, clean(r.get("registration"), 16),
                                                 clean(r.get("model"), 16), clean(r.get("make"), 32)))
    print("icao24plus.txt: %d aircraft of %d" % (len(kept), len(records)))


if __name__ == "__main__":
    main()
